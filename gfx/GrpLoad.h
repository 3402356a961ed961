#pragma once
// The graphics loader: a picture by name into a GrpImage, from a loose file under GRP\ or else
// from the picture archive, packed (.cmp) or not.
#include "gfx/GrpImage.h"

class CArc;

// A name without an extension is tried as "<name>.abm", "<name>.bmp" and "<name>.cmp" (packed);
// a name with one is looked up as given and never unpacked. Loose files "<base>\GRP\<name>" come
// before archive members. Mode 6 makes the record 1280x720 (transition masks); other modes load
// normally. With `filter` 1 the scene's colour filter is applied when one is set; `trueColour`
// loads 8-bit pictures as kind 24. A picture that cannot be found or read is reported in a
// message box and leaves the record unchanged.
void GrpLoad(GrpImage* image, const char* name, int mode, CArc* arc, int filter, int trueColour);
