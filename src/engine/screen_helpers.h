#pragma once
// Small steps every screen and dialog takes: the four pictures of a button from its cells, and
// the pointer put on a dialog's default place.
#include "engine/mode.h"
#include "engine/sprite.h"

#include <cstdint>

// Normal, hover, on and disabled pictures from cells First + the given offsets; an offset of -1
// leaves that picture unset.
void SetButtonCells(TMode& Mode, TButtonSprite& Button, int32_t First, int32_t Normal,
                    int32_t Hover, int32_t On, int32_t Disabled);
// The pointer to the frame point (X, Y - CaptionHeight): X and Y are measured from the outer
// corner of a captioned window, with or without full screen and a window manager.
void PlacePointer(TMode& Mode, int32_t X, int32_t Y);
// The running animation clock, as the sprites read it.
uint32_t Now();
