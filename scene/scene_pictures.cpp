#include "scene/scene_pictures.h"

uint8_t* ReadAbmFile(const char*, size_t*) { return nullptr; }
uint8_t* ReadGrpFile(const char*, size_t*) { return nullptr; }
void LoadNameWindow(PictureHolder*, uint8_t*) {}
void LoadMessageCells(const char*, PictureHolder*, uint8_t*) {}
void ReleasePictureHolder(PictureHolder*) {}
void LoadGameNameWindow(CZorBase*) {}
void LoadGameMessageCells(CZorBase*) {}
void ReleaseGamePictures(CZorBase*) {}
