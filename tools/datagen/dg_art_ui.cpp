/*
 * Draws the skins of interface widgets with cairo: button plates and the matching lettering style,
 * framed panels, sunken wells and headings. The shape functions paint into the caller's context
 * from back to front, so the order of the fills decides what stays visible. They bracket their
 * work in cairo_save and cairo_restore, which keeps colours, line widths and clips from leaking to
 * the caller. Nothing is remembered between calls, so a button's plate and its text match only if
 * both get the same state number.
 */
#include <cmath>
#include "tools/datagen/dg_art.h"

namespace {

struct PlateColors {
    DGColor top, bottom, rim, outline;
    // Alpha at the top of the highlight; 0 leaves the highlight out altogether.
    double gloss;
};

// State 1 is hover, 2 pressed, 3 a grey set, and any other number falls back to the normal blue.
// The pressed gradient is darker at the top than at the bottom, the reverse of the others, so the
// plate looks pushed in.
PlateColors PlateOf(int state) {
    switch (state) {
        case 1: return {DGRgb(120, 215, 255), DGRgb(25, 115, 225), DGRgb(255, 225, 90), DGRgb(10, 40, 110), 0.45};
        case 2: return {DGRgb(15, 50, 130), DGRgb(45, 110, 200), DGRgb(80, 140, 220), DGRgb(5, 20, 60), 0.0};
        case 3: return {DGRgb(165, 170, 180), DGRgb(100, 105, 115), DGRgb(200, 200, 205), DGRgb(60, 62, 70), 0.2};
        default: return {DGRgb(85, 160, 240), DGRgb(18, 65, 170), DGRgb(190, 225, 255), DGRgb(8, 28, 85), 0.38};
    }
}

}  // namespace

void DGDrawButtonPlate(cairo_t* cr, double x, double y, double w, double h, int state, double radius) {
    const PlateColors c = PlateOf(state);
    cairo_save(cr);
    // The hover glow starts 0.5 in from the edge and the outline 2.5 in, so 2 pixels of glow stay
    // visible all round.
    const double inset = state == 1 ? 2.5 : 1.5;
    if (state == 1) {  // hover: a warm glowing edge around the whole plate
        DGRoundRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, radius + 1);
        DGSetColor(cr, DGRgb(255, 210, 70, 0.9));
        cairo_fill(cr);
    }
    DGRoundRect(cr, x + inset, y + inset, w - 2 * inset, h - 2 * inset, radius);
    DGSetColor(cr, c.outline);
    cairo_fill(cr);
    // The face sits 1.5 inside the outline fill, which leaves the outline as a band. On hover a
    // 100 wide plate gets a face of 100 - 5 - 3 = 92.
    const double bx = x + inset + 1.5, by = y + inset + 1.5, bw = w - 2 * inset - 3, bh = h - 2 * inset - 3;
    DGRoundRect(cr, bx, by, bw, bh, radius - 1.5);
    DGVertical(cr, by, by + bh, c.top, c.bottom);
    cairo_fill(cr);
    if (state == 2) {  // pressed: shadow falls inside from the top edge
        cairo_save(cr);
        DGRoundRect(cr, bx, by, bw, bh, radius - 1.5);
        // cairo_paint fills everything inside the clip, so the clip is what keeps the shadow on
        // the face. The inner restore lifts it again.
        cairo_clip(cr);
        DGVertical(cr, by, by + bh * 0.35, DGRgb(0, 0, 20, 0.55), DGRgb(0, 0, 20, 0));
        cairo_paint(cr);
        cairo_restore(cr);
    }
    if (c.gloss > 0) {
        cairo_save(cr);
        DGRoundRect(cr, bx + 2, by + 1.5, bw - 4, bh * 0.46, radius - 2.5);
        DGVertical(cr, by, by + bh * 0.5, DGColor{1, 1, 1, c.gloss}, DGColor{1, 1, 1, c.gloss * 0.15});
        cairo_fill(cr);
        cairo_restore(cr);
    }
    // A thin light rim along the top edge.
    DGRoundRect(cr, bx + 0.5, by + 0.5, bw - 1, bh - 1, radius - 2);
    // The rim's own alpha is ignored in favour of 0.55. With the path half a pixel in, the 1 wide
    // line lies flush with the edge of the face.
    DGSetColor(cr, DGColor{c.rim.r, c.rim.g, c.rim.b, 0.55});
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Takes the same state numbers as PlateOf. Outline and shadow scale with the text: size 40 gives
// 3.6 and 2, and a pressed button loses its shadow. Only state 3 sets an outline colour; the
// others keep the default of DGTextStyle.
DGTextStyle DGButtonTextStyle(int state, double size) {
    DGTextStyle s;
    s.size = size;
    s.outlineWidth = size * 0.09;
    s.shadow = state == 2 ? 0 : size * 0.05;
    switch (state) {
        case 1: s.top = DGRgb(255, 255, 220); s.bottom = DGRgb(255, 215, 60); break;
        case 2: s.top = DGRgb(210, 225, 245); s.bottom = DGRgb(150, 180, 220); break;
        case 3: s.top = DGRgb(225, 225, 225); s.bottom = DGRgb(170, 170, 175); s.outline = DGRgb(70, 70, 80); break;
        default: s.top = DGRgb(255, 255, 255); s.bottom = DGRgb(190, 225, 255); break;
    }
    return s;
}

void DGDrawPanel(cairo_t* cr, double x, double y, double w, double h, double radius) {
    cairo_save(cr);
    // Drop shadow.
    DGRoundRect(cr, x + 4, y + 6, w - 6, h - 6, radius);
    // The shadow ends 2 pixels right of the frame and 4 below it, which is why the frame gives up
    // 4 pixels of w and h.
    cairo_set_source_rgba(cr, 0, 0.02, 0.1, 0.35);
    cairo_fill(cr);
    // Outer frame: icy silver-blue.
    DGRoundRect(cr, x, y, w - 4, h - 4, radius);
    DGVertical(cr, y, y + h, DGRgb(225, 240, 255), DGRgb(95, 140, 200));
    cairo_fill(cr);
    DGRoundRect(cr, x, y, w - 4, h - 4, radius);
    DGSetColor(cr, DGRgb(20, 45, 100));
    cairo_set_line_width(cr, 2.0);
    cairo_stroke(cr);
    // Inner glass.
    const double m = 9;
    // Leaves a 9 pixel frame on each side: at w = 300 the frame ends at 296 and the glass runs
    // from 9 to 287.
    DGRoundRect(cr, x + m, y + m, w - 4 - 2 * m, h - 4 - 2 * m, radius - m * 0.6);
    DGVertical(cr, y + m, y + h - m, DGRgb(40, 95, 185, 0.96), DGRgb(15, 40, 110, 0.96));
    cairo_fill(cr);
    // Soft frost in the upper part of the glass.
    cairo_save(cr);
    // The fill above used up the path, so it is built again for the clip that confines the paint
    // below.
    DGRoundRect(cr, x + m, y + m, w - 4 - 2 * m, h - 4 - 2 * m, radius - m * 0.6);
    cairo_clip(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(x + w * 0.3, y + m, 0, x + w * 0.3, y + m, w * 0.7);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.22);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    // The context holds its own reference to the pattern, so this drops only ours.
    cairo_pattern_destroy(p);
    cairo_restore(cr);
    DGRoundRect(cr, x + m, y + m, w - 4 - 2 * m, h - 4 - 2 * m, radius - m * 0.6);
    DGSetColor(cr, DGRgb(10, 30, 80));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_restore(cr);
}

namespace {

// Shared body of both wells. The rim is stroked a third of its width inside the box, so a sixth of
// it still falls outside: 0.25 pixels for a 1.5 rim.
void PaintWell(cairo_t* cr, double x, double y, double w, double h, double radius, const DGColor& top,
               const DGColor& bottom, const DGColor& rim, double rimWidth) {
    cairo_save(cr);
    DGRoundRect(cr, x, y, w, h, radius);
    DGVertical(cr, y, y + h, top, bottom);
    cairo_fill(cr);
    const double inset = rimWidth / 3;
    DGRoundRect(cr, x + inset, y + inset, w - 2 * inset, h - 2 * inset, radius);
    DGSetColor(cr, rim);
    cairo_set_line_width(cr, rimWidth);
    cairo_stroke(cr);
    cairo_restore(cr);
}

}  // namespace

void DGDrawWell(cairo_t* cr, double x, double y, double w, double h, double radius) {
    PaintWell(cr, x, y, w, h, radius, DGRgb(5, 15, 45, 0.85), DGRgb(15, 35, 85, 0.85), DGRgb(150, 200, 255, 0.7),
              1.5);
}

void DGDrawLightWell(cairo_t* cr, double x, double y, double w, double h, double radius) {
    PaintWell(cr, x, y, w, h, radius, DGRgb(236, 244, 252), DGRgb(206, 224, 243), DGRgb(40, 80, 150, 0.9), 2.0);
}

void DGDrawHeading(cairo_t* cr, const char* pText, double x, double y, double size, double maxWidth) {
    DGTextStyle s;
    s.size = size;
    s.top = DGRgb(255, 255, 235);
    s.bottom = DGRgb(255, 200, 60);
    s.outline = DGRgb(60, 25, 5);
    // Outline and shadow follow the size, so a heading of 50 gets 4 and 3.
    s.outlineWidth = size * 0.08;
    s.shadow = size * 0.06;
    DGTextFit(cr, pText, x, y, DG_CENTER, s, maxWidth);
}
