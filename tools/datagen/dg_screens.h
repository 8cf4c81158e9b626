#pragma once
#include <string>
#include <vector>
#include "tools/datagen/dg_canvas.h"

// Sky (pixel by pixel) and scenery of one of the ten winter looks.
void DGPaintSkyAndScene(DGCanvas& canvas, int index, double horizon);
// The full-screen pages: world map, help pages, achievements shelf.
void DGMakeFullScreenDialogs(DGOutput& out);

// The explanations of a help page drawn alone over the canvas (1024 x 1024,
// the page's picture), as the page's picture carries them.
enum DGHelpPage { DG_HELP_LOGIC, DG_HELP_QUEST, DG_HELP_RELAX };
void DGPaintHelpText(DGCanvas& canvas, int page);
// A line of a help page's explanations where its picture carries it, in
// layout units (1024 x 768, y up): the left end of its baseline, its width
// and its type size. Each paragraph's heading comes first.
struct DGHelpLine {
    std::string text;
    double x, y, width, size;
};
std::vector<DGHelpLine> DGHelpLines(int page);
