// Board pictures: cell backgrounds by ice level, the border atlas, locks,
// end banners, hint arrows and score pop-ups.
#include <cmath>
#include <cstdio>
#include "tools/datagen/dg_art.h"
#include "tools/datagen/dg_generators.h"

namespace {

// Cell backgrounds: quadrant by ice level (0 top left, 1 top right, 2 bottom
// right, 3 bottom left). No ice is a dark glassy tile; each level of ice is
// whiter, thicker and more cracked, so the level reads at a glance.
void IceTile(cairo_t* cr, double x, double y, int level) {
    // Both tables are indexed by level directly, so level must be 0 to 3.
    const DGColor tops[4] = {DGRgb(30, 60, 120), DGRgb(130, 200, 240), DGRgb(185, 230, 252), DGRgb(235, 250, 255)};
    const DGColor lows[4] = {DGRgb(15, 32, 75), DGRgb(70, 140, 210), DGRgb(120, 190, 235), DGRgb(170, 215, 245)};
    cairo_save(cr);
    // Holds the tile inside its own 64 x 64 cell; specks, cracks and the paint for level 0 would
    // otherwise run into the neighbouring quadrant.
    cairo_rectangle(cr, x, y, 64, 64);
    cairo_clip(cr);
    cairo_rectangle(cr, x, y, 64, 64);
    // This darker square covers the whole cell and stays visible in the corners the rounded tile
    // leaves free.
    DGSetColor(cr, DGDarker(lows[level], 0.35));
    cairo_fill(cr);
    DGRoundRect(cr, x + 1.5, y + 1.5, 61, 61, 7);
    DGVertical(cr, y, y + 64, tops[level], lows[level]);
    cairo_fill(cr);
    DGRoundRect(cr, x + 2, y + 2, 60, 60, 6.5);
    cairo_set_source_rgba(cr, 1, 1, 1, level == 0 ? 0.18 : 0.6);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // The seed depends on the level alone. Specks and cracks draw from the same sequence, so
    // adding or removing a draw changes everything that follows it.
    DGRand rand(40 + level);
    if (level > 0) {
        // Frost speckle and cracks, more with every level.
        for (int i = 0; i < 25 * level; ++i) {
            cairo_set_source_rgba(cr, 1, 1, 1, 0.25 + 0.3 * rand.Unit());
            cairo_arc(cr, x + 4 + rand.Unit() * 56, y + 4 + rand.Unit() * 56, 0.6 + rand.Unit() * 1.1, 0, 2 * M_PI);
            cairo_fill(cr);
        }
        // Two cracks per level, so level 3 gets six, each a random walk of three segments.
        for (int c = 0; c < level * 2; ++c) {
            double cx = x + 10 + rand.Unit() * 44, cy = y + 10 + rand.Unit() * 44;
            cairo_move_to(cr, cx, cy);
            for (int s = 0; s < 3; ++s) {
                cx += rand.Range(-11, 11);
                cy += rand.Range(-11, 11);
                // Only the drawn point is held to 4..60; cx and cy keep their free values, so a
                // crack that wanders out runs along the margin until the walk comes back.
                cairo_line_to(cr, std::min(x + 60, std::max(x + 4, cx)), std::min(y + 60, std::max(y + 4, cy)));
            }
            cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
            cairo_set_line_width(cr, 1.1);
            cairo_stroke(cr);
        }
        // Shine across the upper left.
        cairo_move_to(cr, x + 6, y + 20);
        cairo_line_to(cr, x + 20, y + 6);
        cairo_line_to(cr, x + 30, y + 6);
        cairo_line_to(cr, x + 6, y + 30);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.35 + 0.1 * level);
        cairo_fill(cr);
    } else {
        // Bare tiles get a faint blue glow instead of frost. The paint has no shape of its own and
        // relies on the cell clip.
        DGRadial(cr, x + 32, y + 28, 40, DGColor{0.4, 0.6, 1, 0.18}, DGColor{0, 0, 0.1, 0});
        cairo_paint(cr);
    }
    cairo_restore(cr);
}

// Each tile restores the context when done, so the next one is not cut by its clip. The 128 pixel
// width also meets the rule of WriteBmp24 that widths divide by 4.
void MakeFieldQuads(DGOutput& out) {
    DGCanvas canvas(128, 128);
    IceTile(canvas.Cr(), 0, 0, 0);
    IceTile(canvas.Cr(), 64, 0, 1);
    IceTile(canvas.Cr(), 64, 64, 2);
    IceTile(canvas.Cr(), 0, 64, 3);
    out.WriteBmp24("field_quad_states.bmp", canvas);
}

// Border atlas: frame t (1..14) is centred on a lattice point; the quadrants
// around it that hold cells are given by the table of the board's outline.
// The band is drawn along the edges between present and absent quadrants.
void MakeBorders(DGOutput& out) {
    // BL, BR, TR, TL per type.
    static const int kTypes[14][4] = {{1, 0, 1, 1}, {1, 1, 1, 0}, {0, 1, 1, 1}, {1, 1, 0, 1}, {0, 1, 0, 0},
                                      {0, 0, 0, 1}, {1, 0, 0, 0}, {0, 0, 1, 0}, {1, 1, 0, 0}, {0, 0, 1, 1},
                                      {0, 1, 1, 0}, {1, 0, 0, 1}, {1, 0, 1, 0}, {0, 1, 0, 1}};
    DGCanvas canvas(256, 256);
    cairo_t* cr = canvas.Cr();
    for (int t = 1; t <= 14; ++t) {
        // Frames fill the atlas row by row, four to a row: type 6 has index 5 and lands at (64,
        // 64). The last two of the 16 places stay empty.
        const double fx = 64 * ((t - 1) % 4), fy = 64 * ((t - 1) / 4);
        const double cx = fx + 32, cy = fy + 32;
        // Index 0 is bottom left, 1 bottom right, 2 top right, 3 top left. Type 1 {1, 0, 1, 1}
        // lacks only the bottom right cell, so down and right become border; type 13 {1, 0, 1, 0}
        // gets all four arms.
        const int* q = kTypes[t - 1];
        cairo_save(cr);
        // The arms overshoot the frame by 2 pixels and are cut here, leaving a 1 pixel empty
        // margin so that neighbouring frames never touch. The clip must be undone for each frame,
        // since a later clip could only narrow it.
        cairo_rectangle(cr, fx + 1, fy + 1, 62, 62);
        cairo_clip(cr);
        // A half-line from the centre is border where the quadrants either side
        // of it differ: up TL|TR, down BL|BR, left TL|BL, right TR|BR.
        const bool up = q[3] != q[2], down = q[0] != q[1], left = q[3] != q[0], right = q[2] != q[1];
        // Passes go from wide to narrow and paint over each other. What remains is a white core of
        // 3, then 3 of light blue and 2 of dark blue on each side.
        const struct {
            double width;
            DGColor color;
        } kPasses[3] = {{13, DGRgb(10, 30, 75)}, {9, DGRgb(170, 210, 245)}, {3, DGRgb(255, 255, 255)}};
        for (const auto& pass : kPasses) {
            const double half = pass.width / 2;
            cairo_new_path(cr);
            // Every arm goes half a band width past the centre, so two arms meeting at a corner
            // fill its outer square instead of leaving a notch.
            if (up) cairo_rectangle(cr, cx - half, fy - 2, pass.width, 34 + half);
            if (down) cairo_rectangle(cr, cx - half, cy - half, pass.width, 34 + half);
            if (left) cairo_rectangle(cr, fx - 2, cy - half, 34 + half, pass.width);
            if (right) cairo_rectangle(cr, cx - half, cy - half, 34 + half, pass.width);
            // The arms overlap at the centre. The winding rule keeps that overlap filled, where
            // even-odd could punch a hole in it.
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
            DGSetColor(cr, pass.color);
            cairo_fill(cr);
        }
        // Rounded knob where the outline turns.
        DGRadial(cr, cx - 2, cy - 2, 8, DGRgb(255, 255, 255), DGRgb(140, 190, 240));
        // The radius of 6.5 is half the widest band, so the knob covers the joint from edge to
        // edge. It is drawn for all types, the straight ones 9 to 12 included.
        cairo_arc(cr, cx, cy, 6.5, 0, 2 * M_PI);
        cairo_fill_preserve(cr);
        DGSetColor(cr, DGRgb(10, 30, 75));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    out.WritePair("field_borders", canvas);
}

// s is the width of the body and all other sizes are fractions of it. The body reaches from 0.1 s
// above cy to 0.6 s below, with the shackle above that. Line width and source are left changed for
// the caller.
void Padlock(cairo_t* cr, double cx, double cy, double s) {
    cairo_set_line_width(cr, s * 0.16);
    cairo_set_source_rgb(cr, 0.3, 0.32, 0.38);
    // With y pointing down, the sweep from pi to 2 pi passes over the top and ends on the right,
    // where the right leg continues it; the left leg needs its own move. The legs end at cy, below
    // the top edge of the body, which then hides their ends.
    cairo_arc(cr, cx, cy - s * 0.25, s * 0.32, M_PI, 2 * M_PI);
    cairo_line_to(cr, cx + s * 0.32, cy);
    cairo_move_to(cr, cx - s * 0.32, cy);
    cairo_line_to(cr, cx - s * 0.32, cy - s * 0.25);
    cairo_stroke(cr);
    DGVertical(cr, cy - s * 0.1, cy + s * 0.6, DGRgb(255, 230, 120), DGRgb(190, 120, 20));
    DGRoundRect(cr, cx - s * 0.5, cy - s * 0.1, s, s * 0.7, s * 0.12);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.35, 0.2, 0.02);
    cairo_set_line_width(cr, s * 0.05);
    cairo_stroke(cr);
    // The keyhole, a circle with a slot below, reuses the dark brown set for the body's outline.
    cairo_arc(cr, cx, cy + s * 0.18, s * 0.1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_rectangle(cr, cx - s * 0.04, cy + s * 0.2, s * 0.08, s * 0.22);
    cairo_fill(cr);
}

void MakeLockPictures(DGOutput& out) {
    {
        DGCanvas canvas(128, 128);
        DGGlow(canvas.Cr(), 64, 64, 62, DGRgb(180, 230, 255, 0.7));
        Padlock(canvas.Cr(), 64, 60, 62);
        out.WriteTga("items/lock_animation.tga", canvas, true);
    }
    // Red bars laid over a locked run while it is dragged.
    for (int vertical = 0; vertical < 2; ++vertical) {
        DGCanvas canvas(vertical ? 32 : 256, vertical ? 256 : 32);
        cairo_t* cr = canvas.Cr();
        if (vertical) {
            // Lets the same 256 x 32 drawing serve the upright bar: a point (x, y) lands on (32 -
            // y, x), which exactly fills the 32 x 256 canvas.
            cairo_translate(cr, 32, 0);
            cairo_rotate(cr, M_PI / 2);
        }
        DGVertical(cr, 0, 32, DGRgb(255, 60, 60, 0.0), DGRgb(255, 60, 60, 0.0));
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 32);
        // Alpha across the bar goes 0, 0.55, 0.8, 0.55, 0, so a pale core glows in the middle and
        // both long edges fade out without a visible border.
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.2, 0.15, 0);
        cairo_pattern_add_color_stop_rgba(p, 0.3, 1, 0.2, 0.15, 0.55);
        cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 0.75, 0.7, 0.8);
        cairo_pattern_add_color_stop_rgba(p, 0.7, 1, 0.2, 0.15, 0.55);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.2, 0.15, 0);
        cairo_set_source(cr, p);
        cairo_rectangle(cr, 0, 0, 256, 32);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        out.WriteTga(vertical ? "gui/red_line_ver.tga" : "gui/red_line_hor.tga", canvas, true);
    }
}

// Shared by the end banners and the score pop-ups, so a change to the outline or shadow ratio
// alters both sets of pictures.
DGTextStyle BannerStyle(double size, const DGColor& top, const DGColor& bottom) {
    DGTextStyle s;
    s.size = size;
    s.top = top;
    s.bottom = bottom;
    s.outline = DGRgb(30, 10, 0);
    s.outlineWidth = size * 0.09;
    s.shadow = size * 0.06;
    return s;
}

// Draws the two tails first so that the body covers their inner ends. The tails stick out 25
// pixels beyond x and x + w, and the caller has to leave room for them.
void Ribbon(cairo_t* cr, double x, double y, double w, double h, const DGColor& c) {
    for (int side = -1; side <= 1; side += 2) {
        // The sign of side mirrors one outline for both ends. On the left, ex - side * 30 is 30
        // pixels inside the body, the tips are 25 outside and the notch is 8 outside.
        const double ex = side < 0 ? x : x + w;
        cairo_move_to(cr, ex - side * 30, y + h * 0.25);
        cairo_line_to(cr, ex + side * 25, y + h * 0.25);
        cairo_line_to(cr, ex + side * 8, y + h * 0.65);
        cairo_line_to(cr, ex + side * 25, y + h * 1.05);
        cairo_line_to(cr, ex - side * 30, y + h * 1.05);
        cairo_close_path(cr);
        DGSetColor(cr, DGDarker(c, 0.4));
        cairo_fill(cr);
    }
    DGRoundRect(cr, x, y, w, h, 14);
    DGVertical(cr, y, y + h, DGLighter(c, 0.3), DGDarker(c, 0.25));
    cairo_fill_preserve(cr);
    DGSetColor(cr, DGDarker(c, 0.65));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    DGRoundRect(cr, x + 6, y + 5, w - 12, h * 0.4, 10);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.2);
    cairo_fill(cr);
}

// Draws one end banner and writes it as a picture pair. A null pLine2 means a single line, set
// larger at 60 instead of 46.
void Banner(DGOutput& out, const char* pName, int h, const char* pLine1, const char* pLine2, const DGColor& ribbon) {
    DGCanvas canvas(512, h);
    cairo_t* cr = canvas.Cr();
    // Height 256 gives a band of 120 starting at 68; any other height gets a band of 90, which for
    // 128 starts at 19.
    const double bandH = h == 256 ? 120 : 90, bandY = (h - bandH) / 2;
    DGGlow(cr, 256, h / 2.0, h * 0.9, DGRgb(255, 255, 220, 0.35));
    // With its tails the ribbon spans 15 to 497, inside the 512 canvas.
    Ribbon(cr, 40, bandY, 432, bandH, ribbon);
    const DGTextStyle s = BannerStyle(pLine2 ? 46 : 60, DGRgb(255, 255, 235), DGRgb(255, 205, 60));
    if (pLine2) {
        DGTextFit(cr, pLine1, 256, bandY + bandH * 0.47, DG_CENTER, s, 400);
        DGTextFit(cr, pLine2, 256, bandY + bandH * 0.9, DG_CENTER, s, 400);
    } else {
        // A single line sits 0.36 of its size below the middle of the band: 68 + 60 + 21.6 = 149.6
        // on a 256 high banner.
        DGTextFit(cr, pLine1, 256, bandY + bandH * 0.5 + s.size * 0.36, DG_CENTER, s, 400);
    }
    out.WritePair(pName, canvas);
}

void MakeBanners(DGOutput& out) {
    Banner(out, "level_complete", 256, "LEVEL", "COMPLETE!", DGRgb(40, 170, 70));
    Banner(out, "game_over", 256, "GAME OVER", nullptr, DGRgb(200, 40, 40));
    Banner(out, "no_moves", 256, "NO MORE", "MOVES!", DGRgb(210, 110, 20));
    Banner(out, "time_out", 128, "TIME OUT!", nullptr, DGRgb(180, 40, 120));
}

// Hint arrow, horizontal layout: phase 0 in the top half, phase 1 in the bottom
// half; tail x 0..128 (centred on the start cell), middle x 128..160, head
// x 160..220 ending at the target cell's centre.
void DrawHintArrows(cairo_t* cr) {
    for (int phase = 0; phase < 2; ++phase) {
        // Phase 0 is centred on y = 64 and phase 1 on y = 192, and everything below is placed
        // relative to cy.
        const double y0 = phase * 128, cy = y0 + 64;
        const DGColor fill = phase == 0 ? DGRgb(255, 235, 80) : DGRgb(255, 160, 40);
        const double shaft = 13;
        // Ring around the start cell.
        cairo_new_path(cr);
        // Needs an empty path, because cairo_arc would otherwise join the ring to the old current
        // point by a line. The dark stroke of 9 under the coloured one of 5 leaves a 2 pixel edge
        // on both sides.
        cairo_arc(cr, 64, cy, 36, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 0.1, 0.05, 0, 0.8);
        cairo_set_line_width(cr, 9);
        cairo_stroke_preserve(cr);
        DGSetColor(cr, fill);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        // Shaft from the ring to the end of the middle piece.
        for (int pass = 0; pass < 2; ++pass) {
            const double grow = pass == 0 ? 2.5 : 0;
            // Starts at 100, the ring's centre line (64 + 36), and ends at 162, slightly under the
            // head. The first pass is 2.5 larger on every side and becomes the dark edge.
            cairo_rectangle(cr, 100 - grow, cy - shaft / 2 - grow, 160 - 100 + 2 * grow + 2, shaft + 2 * grow);
            if (pass == 0) {
                cairo_set_source_rgba(cr, 0.1, 0.05, 0, 0.8);
            } else {
                DGVertical(cr, cy - shaft / 2, cy + shaft / 2, DGLighter(fill, 0.5), fill);
            }
            cairo_fill(cr);
        }
        // Head.
        cairo_move_to(cr, 160, cy - 26);
        cairo_line_to(cr, 216, cy);
        cairo_line_to(cr, 160, cy + 26);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 0.1, 0.05, 0, 0.85);
        cairo_set_line_width(cr, 5);
        // A round join ends the tip at 216 + 2.5 = 218.5. A mitred one would reach about 222, past
        // the 220 where the head's piece ends.
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
        DGVertical(cr, cy - 26, cy + 26, DGLighter(fill, 0.5), fill);
        cairo_fill(cr);
        // Covers the head's dark base line where the shaft enters, so both read as one shape.
        cairo_rectangle(cr, 158, cy - shaft / 2, 6, shaft);
        DGVertical(cr, cy - shaft / 2, cy + shaft / 2, DGLighter(fill, 0.5), fill);
        cairo_fill(cr);
    }
}

void MakeHintArrows(DGOutput& out) {
    {
        DGCanvas canvas(256, 256);
        DrawHintArrows(canvas.Cr());
        out.WritePair("gui/hint_arrow_hor", canvas);
    }
    {
        // Phase across u, tail to head up along v: pixel (x, y) shows (256 - y, x).
        DGCanvas canvas(256, 256);
        cairo_matrix_t m;
        // Maps (x, y) to (y, 256 - x). The ring centre of phase 0 moves from (64, 64) to (64, 192)
        // and the tip from (216, 64) to (64, 40), so the arrow points up and phase 1 takes the
        // right half.
        cairo_matrix_init(&m, 0, -1, 1, 0, 0, 256);
        cairo_set_matrix(canvas.Cr(), &m);
        DrawHintArrows(canvas.Cr());
        out.WritePair("gui/hint_arrow_ver", canvas);
    }
}

// Score-up atlas: chain images 0..7 in two rows of 64 x 32 cells, the wide
// chain-9 image, and the two combo banners.
void MakeScoreUp(DGOutput& out) {
    // From the top: the large combo banner in rows 0 to 63, the wide chain line from 64, the small
    // combo from 96 and the chain cells from 128 to 191. The last quarter stays empty.
    DGCanvas canvas(256, 256);
    cairo_t* cr = canvas.Cr();
    for (int i = 0; i < 8; ++i) {
        // Image i shows the factor i + 2: i = 5 reads x7 and sits at (64, 160). The blend factor t
        // runs from 0 at x2 to 1 at x9.
        const double x = 64 * (i % 4), y = i < 4 ? 128 : 160;
        char text[8];
        snprintf(text, sizeof(text), "x%d", i + 2);
        const double t = i / 7.0;
        DGTextFit(cr, text, x + 32, y + 27, DG_CENTER,
                  BannerStyle(28, DGRgb(255, 255, 230), DGMix(DGRgb(120, 255, 120), DGRgb(255, 90, 60), t)), 58);
    }
    DGTextFit(cr, "SUPER CHAIN x10!", 128, 64 + 27, DG_CENTER,
              BannerStyle(27, DGRgb(255, 255, 230), DGRgb(255, 80, 200)), 246);
    DGTextFit(cr, "COMBO!", 128, 96 + 28, DG_CENTER, BannerStyle(30, DGRgb(255, 255, 230), DGRgb(80, 220, 255)), 240);
    DGGlow(cr, 128, 32, 80, DGRgb(255, 240, 150, 0.5));
    DGTextFit(cr, "MEGA COMBO!", 128, 50, DG_CENTER, BannerStyle(44, DGRgb(255, 255, 230), DGRgb(255, 190, 40)), 244);
    out.WritePair("gui/scoreup", canvas);
}

}  // namespace

// Entry point for all board pictures. Each step owns its canvases and writes its own file names,
// so their order is free. A failed write throws out of here, skips the remaining steps and leaves
// the files already written in place.
void DGMakeBoardArt(DGOutput& out) {
    MakeFieldQuads(out);
    MakeBorders(out);
    MakeLockPictures(out);
    MakeBanners(out);
    MakeHintArrows(out);
    MakeScoreUp(out);
}
