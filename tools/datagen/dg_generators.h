#pragma once
#include "tools/datagen/dg_canvas.h"

// One function per group of files; each writes its files below Data.
void DGMakeCrystals(DGOutput& out);     // crystal sheets, previews, bonus icons and buttons
void DGMakeFonts(DGOutput& out);        // the two bitmap fonts
void DGMakeWidgets(DGOutput& out);      // buttons, cursor, check box, sliders and other skins
void DGMakeDialogs(DGOutput& out);      // dialog and panel backgrounds
void DGMakeScreens(DGOutput& out);      // logo, menu, backgrounds, map, help pages, achievements
void DGMakeCreatures(DGOutput& out);    // penguins, animals, ice cubes, trophies
void DGMakeBoardArt(DGOutput& out);     // cell backgrounds, borders, banners, arrows, pop-ups
void DGMakeSounds(DGOutput& out);       // samples and music loops
void DGMakeParticles(DGOutput& out);    // particle systems and their textures
void DGMakeLevels(DGOutput& out);       // level lists and level files
