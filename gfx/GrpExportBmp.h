#pragma once
// The worker of the script command `bmp`: finds a picture file by name, as the picture loader
// does (loose file under GRP\ first, then the archive; ".abm" before ".bmp"), and stores its bytes
// unchanged in save\bmp\ through WriteBmpFile.
class CArc;

void GrpExportBmp(const char* name, CArc* arc);
