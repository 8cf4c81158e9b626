#pragma once
#include "tools/datagen/dg_canvas.h"

// Sky (pixel by pixel) and scenery of one of the ten winter looks.
void DGPaintSkyAndScene(DGCanvas& canvas, int index, double horizon);
// The full-screen pages: world map, help pages, achievements shelf.
void DGMakeFullScreenDialogs(DGOutput& out);
