#pragma once
// The whole-file readers of the pictures folder and the game object's picture holders: the name
// window "namewnd1.abm" and the message cells "msgcell1.bmp" and "namecell1.bmp".
#include <cstddef>
#include <cstdint>

#include "scene/scene_records.h"

class CZorBase;

// "<base>\grp\<name>.abm" loose, else the member "<name>.abm" of the picture archive; a block from
// malloc (the caller frees it) or null. *size gets the byte count.
uint8_t* ReadAbmFile(const char* name, size_t* size);
// The same with the name unchanged.
uint8_t* ReadGrpFile(const char* name, size_t* size);

// The holder gets the picture and a view over the target pixels (vs4's); a missing file leaves
// it without a picture and shows nothing.
void LoadNameWindow(PictureHolder* holder, uint8_t* targetPixels);
void LoadMessageCells(const char* name, PictureHolder* holder, uint8_t* targetPixels);
void ReleasePictureHolder(PictureHolder* holder);

// The game object's three holders: made and loaded at game start, released at shutdown.
void LoadGameNameWindow(CZorBase* zor);
void LoadGameMessageCells(CZorBase* zor);
void ReleaseGamePictures(CZorBase* zor);
