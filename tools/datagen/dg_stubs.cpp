#include "tools/datagen/dg_generators.h"
#include "tools/datagen/dg_art.h"
void DGDrawPenguin(cairo_t*, double, double, double, int, double) {}
void DGDrawWinterScene(cairo_t*, int, int, uint32_t, double) {}
void DGMakeFonts(DGOutput&) {}
void DGMakeWidgets(DGOutput&) {}
void DGMakeDialogs(DGOutput&) {}
void DGMakeScreens(DGOutput&) {}
void DGMakeCreatures(DGOutput&) {}
void DGMakeBoardArt(DGOutput&) {}
void DGMakeSounds(DGOutput&) {}
void DGMakeParticles(DGOutput&) {}
void DGMakeLevels(DGOutput&) {}
