#pragma once
#include <cairo.h>
#include "tools/datagen/dg_draw.h"

// Shared motifs, used by several groups of pictures.

// The eight crystal kinds; their colours match the LOGIC preview palette.
const int DG_KIND_COUNT = 8;
DGColor DGKindColor(int kind);

struct DGCrystalLook {
    double scale = 1.0;      // size factor around the centre
    double stretchX = 1.0;   // extra squash or stretch (motion)
    double stretchY = 1.0;
    double sheen = -1.0;     // position 0..1 of a light band sweeping across, <0 none
    double brightness = 0.0; // added light 0..1
    double alpha = 1.0;
    bool shadow = true;
};
// A crystal of the kind centred at (cx, cy); r is the radius of its box.
void DGDrawCrystal(cairo_t* cr, int kind, double cx, double cy, double r, const DGCrystalLook& look);

// The five bonus symbols (0 hammer, 1 line blast, 2 dynamite, 3 colour flame,
// 4 shuffle) inside a round badge of radius r; grey draws them without colour.
void DGDrawBonusIcon(cairo_t* cr, int bonus, double cx, double cy, double r, bool grey);

// The button faces of the skin: one look per state (0 normal, 1 hover,
// 2 pressed, 3 disabled), a rounded glossy plate in the rectangle.
void DGDrawButtonPlate(cairo_t* cr, double x, double y, double w, double h, int state, double radius);
// Text style for words on a plate in a state.
DGTextStyle DGButtonTextStyle(int state, double size);

// A framed panel: frosted blue glass with a light rim, as all dialogs use.
void DGDrawPanel(cairo_t* cr, double x, double y, double w, double h, double radius);
// A sunken well for lists and edits that show light text.
void DGDrawWell(cairo_t* cr, double x, double y, double w, double h, double radius);
// An opaque light well for lists that show black text (the players list).
void DGDrawLightWell(cairo_t* cr, double x, double y, double w, double h, double radius);
// A heading in the dialog style, centred at x.
void DGDrawHeading(cairo_t* cr, const char* pText, double x, double y, double size, double maxWidth);

// Snowy scenery: sky gradient, distant ice mountains and snow ground.
void DGDrawWinterScene(cairo_t* cr, int w, int h, uint32_t seed, double horizon);

// A penguin standing with its feet at (cx, bottom), height h; pose 0 idle,
// 1 wings up (celebrate), 2 lean left, 3 lean right, 4 held (arms out).
void DGDrawPenguin(cairo_t* cr, double cx, double bottom, double h, int pose, double blink);
