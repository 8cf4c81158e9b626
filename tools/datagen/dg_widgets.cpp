// Skins of the game's widgets: every state in its cell of the texture, in
// top-down pixel rectangles as the widgets' UV tables read them.
#include <cmath>
#include <cstdio>
#include "tools/datagen/dg_art.h"
#include "tools/datagen/dg_generators.h"

namespace {

// The pointer: tip at the top-left corner of each 32-pixel frame, with a
// sparkle travelling around it over the 16 frames.
void MakeCursor(DGOutput& out) {
    DGCanvas canvas(128, 128);
    cairo_t* cr = canvas.Cr();
    for (int f = 0; f < 16; ++f) {
        const double x = 32 * (f % 4), y = 32 * (f / 4);
        cairo_save(cr);
        // The clip keeps the sparkle's glow out of the neighbouring frames, which share the
        // texture. After the translate below, coordinates count from the frame's own corner.
        cairo_rectangle(cr, x, y, 32, 32);
        cairo_clip(cr);
        cairo_translate(cr, x, y);
        cairo_new_path(cr);
        // The tip is inset by 1.2, half the outline's width of 2.4, so the outline reaches the
        // frame's edge without being cut along its straight side.
        cairo_move_to(cr, 1.2, 1.2);
        cairo_line_to(cr, 1.2, 23);
        cairo_line_to(cr, 7, 17.5);
        cairo_line_to(cr, 11, 26);
        cairo_line_to(cr, 14.5, 24.5);
        cairo_line_to(cr, 10.5, 16);
        cairo_line_to(cr, 18.5, 16);
        cairo_close_path(cr);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_source_rgba(cr, 0.02, 0.08, 0.25, 1);
        cairo_set_line_width(cr, 2.4);
        cairo_stroke_preserve(cr);
        // f * pi / 8 completes one turn in 16 frames, so brightness and sparkle lead from the last
        // frame into the first without a jump.
        const double glow = 0.5 + 0.5 * std::sin(f * M_PI / 8);
        DGVertical(cr, 1, 26, DGRgb(255, 255, 255), DGMix(DGRgb(120, 200, 255), DGRgb(190, 235, 255), glow));
        cairo_fill(cr);
        const double a = f * M_PI / 8;
        // With the 4 added below, the sparkle circles the point (20, 20), reaching 8 pixels
        // sideways and 6 up and down: frame 0 has it at (28, 20), frame 4 at (20, 26).
        const double sx = 16 + 8 * std::cos(a), sy = 16 + 6 * std::sin(a);
        DGGlow(cr, sx + 4, sy + 4, 5, DGRgb(255, 250, 200, 0.8));
        cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
        DGStar(cr, sx + 4, sy + 4, 4, 4.2, 1.0, a);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    out.WritePair("gui/cursor", canvas);
}

// Draws a triangle centred on (cx, cy) that points right until it is turned by dir. The path is
// built in the turned system but stroked and filled after the restore, so the gradient runs from
// top to bottom whatever the direction.
void ArrowGlyph(cairo_t* cr, double cx, double cy, double s, int dir, int state) {
    // Indexed left, right, up, down; y grows downward, so up is minus a quarter turn.
    static const double kAngle[4] = {M_PI, 0, -M_PI / 2, M_PI / 2};
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, kAngle[dir]);
    cairo_move_to(cr, s * 0.55, 0);
    cairo_line_to(cr, -s * 0.35, -s * 0.5);
    cairo_line_to(cr, -s * 0.35, s * 0.5);
    cairo_close_path(cr);
    cairo_restore(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgba(cr, 0.02, 0.1, 0.3, 1);
    cairo_set_line_width(cr, 2.0);
    cairo_stroke_preserve(cr);
    const DGTextStyle t = DGButtonTextStyle(state, 20);
    DGVertical(cr, cy - s * 0.5, cy + s * 0.5, t.top, t.bottom);
    cairo_fill(cr);
}

// 4 x 4 cells of 32: column = state, row = direction (left, right, up, down).
void MakeArrowButtons(DGOutput& out) {
    DGCanvas canvas(128, 128);
    cairo_t* cr = canvas.Cr();
    for (int dir = 0; dir < 4; ++dir)
        for (int state = 0; state < 4; ++state) {
            const double x = 32 * state, y = 32 * dir;
            // State 2, the pressed one, shifts the glyph by one pixel to the right and down.
            const double press = state == 2 ? 1 : 0;
            DGDrawButtonPlate(cr, x + 0.5, y + 0.5, 31, 31, state, 8);
            ArrowGlyph(cr, x + 16 + press, y + 16 + press, 15, dir, state);
        }
    out.WritePair("gui/btn_arrow", canvas);
}

// Plates for one button per row s (y 64s), at the given x and width.
void PlateRows(cairo_t* cr, double x, double w, double h, double radius) {
    // Cells are 64 rows high; the callers' height of 63 leaves one row free below each plate.
    for (int state = 0; state < 4; ++state) DGDrawButtonPlate(cr, x, 64 * state, w, h, state, radius);
}

// Writes the word once per state, centred on cx. The baseline lies 0.36 of the size below the
// cell's middle, which centres capitals: for size 34 in row 1 it is 64 + 32 + 12.24 = 108.24. The
// text may take w - 24, so 12 pixels stay free on either side.
void WordRows(cairo_t* cr, const char* pWord, double cx, double w, double size) {
    for (int state = 0; state < 4; ++state) {
        const double press = state == 2 ? 1.5 : 0;
        DGTextFit(cr, pWord, cx + press, 64 * state + 32 + size * 0.36 + press, DG_CENTER,
                  DGButtonTextStyle(state, size), w - 24);
    }
}

void MakeTextButtons(DGOutput& out) {
    {
        DGCanvas canvas(256, 256);
        PlateRows(canvas.Cr(), 0.5, 255, 63, 27);
        out.WritePair("gui/btn_big", canvas);
    }
    {
        DGCanvas canvas(256, 256);
        PlateRows(canvas.Cr(), 0.5, 137, 63, 24);
        out.WritePair("gui/btn_small", canvas);
    }
    {
        DGCanvas canvas(256, 256);
        // 26.5 + 211 / 2 = 132, the centre handed to WordRows; the two must move together.
        PlateRows(canvas.Cr(), 26.5, 211, 63, 26);
        WordRows(canvas.Cr(), "MENU", 132, 211, 34);
        out.WritePair("gui/btn_gamelogicmenu", canvas);
    }
    {
        DGCanvas canvas(256, 256);
        // Two columns of buttons share the texture, with their centres at 0.5 + 63.5 = 64 and
        // 128.5 + 63.5 = 192.
        PlateRows(canvas.Cr(), 0.5, 127, 63, 24);
        PlateRows(canvas.Cr(), 128.5, 127, 63, 24);
        WordRows(canvas.Cr(), "HINT", 64, 127, 30);
        WordRows(canvas.Cr(), "MENU", 192, 127, 30);
        out.WritePair("gui/btn_gamemenuhint", canvas);
    }
}

// --- game-type cards ------------------------------------------------------------

void CardFrame(cairo_t* cr, double x, bool hover, const DGColor& tint) {
    // Built from the outside in, each layer painted over the last. The gold plate is inset by 1
    // and the dark edge by 4, so hovering shows as a gold rim 3 pixels wide around an otherwise
    // equal frame.
    const double w = 256, h = 512;
    cairo_save(cr);
    if (hover) {
        DGRoundRect(cr, x + 1, 1, w - 2, h - 2, 26);
        DGSetColor(cr, DGRgb(255, 215, 80));
        cairo_fill(cr);
    }
    DGRoundRect(cr, x + 4, 4, w - 8, h - 8, 24);
    DGSetColor(cr, DGRgb(10, 30, 80));
    cairo_fill(cr);
    DGRoundRect(cr, x + 7, 7, w - 14, h - 14, 21);
    DGVertical(cr, 7, h - 7, hover ? DGLighter(tint, 0.35) : tint, DGDarker(tint, 0.55));
    cairo_fill(cr);
    // The name band along the top edge, behind the mode's name, which the
    // game writes over the card's first forty rows.
    DGRoundRect(cr, x + 14, 8, w - 28, 40, 14);
    cairo_set_source_rgba(cr, 0, 0.05, 0.2, 0.45);
    cairo_fill(cr);
    // Gloss.
    DGRoundRect(cr, x + 10, 9, w - 20, 150, 20);
    DGVertical(cr, 9, 160, DGColor{1, 1, 1, hover ? 0.3 : 0.2}, DGColor{1, 1, 1, 0});
    cairo_fill(cr);
    cairo_restore(cr);
}

// x is the left edge of the card half being drawn. The board is 4 x 46 = 184 wide, so it starts at
// x + 36 and is centred on x + 128.
void LogicPicture(cairo_t* cr, double x, bool hover) {
    // A small board with a row being slid and the goal miniature.
    const int pattern[4][4] = {{0, 3, 3, 0}, {3, 5, 5, 3}, {3, 3, 5, 5}, {0, 3, 3, 0}};
    const double cell = 46, ox = x + 128 - 2 * cell, oy = 150;
    DGDrawWell(cr, ox - 8, oy - 8, 4 * cell + 16, 4 * cell + 16, 12);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            DGCrystalLook look;
            look.brightness = hover ? 0.1 : 0;
            // Pattern value 0 is not an empty cell: it is drawn as kind 7, while 3 and 5 are used
            // as they are.
            DGDrawCrystal(cr, pattern[r][c] == 0 ? 7 : pattern[r][c] == 3 ? 3 : 5, ox + cell * (c + 0.5),
                          oy + cell * (r + 0.5), 19, look);
        }
    // Arrows either side of the slid row.
    for (int side = -1; side <= 1; side += 2) {
        // The sign of side mirrors both position and shape, so the arrows point outward, at x + 18
        // and x + 238, level with the middle of the third row at 150 + 2.5 * 46 = 265.
        const double ax = x + 128 + side * (2 * cell + 18), ay = oy + cell * 2.5;
        cairo_move_to(cr, ax + side * 10, ay);
        cairo_line_to(cr, ax - side * 6, ay - 11);
        cairo_line_to(cr, ax - side * 6, ay + 11);
        cairo_close_path(cr);
        DGSetColor(cr, DGRgb(255, 220, 80));
        cairo_fill(cr);
    }
    DGDrawHeading(cr, "SLIDE ROWS", x + 128, 400, 26, 220);
    DGDrawHeading(cr, "MATCH THE GOAL", x + 128, 436, 22, 220);
}

// The penguin is drawn first so that the half-transparent ice lies over it, then the clock in
// front of both. hover changes nothing here; this card's hover look comes from CardFrame.
void QuestPicture(cairo_t* cr, double x, bool hover) {
    // A creature frozen in a block of ice, a clock beside it.
    const double cx = x + 128, cy = 250;
    DGDrawPenguin(cr, cx, cy + 70, 150, 0, 0);
    DGRoundRect(cr, cx - 82, cy - 95, 164, 170, 18);
    DGVertical(cr, cy - 95, cy + 75, DGRgb(210, 245, 255, 0.55), DGRgb(120, 190, 240, 0.5));
    cairo_fill(cr);
    DGRoundRect(cr, cx - 82, cy - 95, 164, 170, 18);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_move_to(cr, cx - 60, cy - 80);
    cairo_line_to(cr, cx - 30, cy - 40);
    cairo_line_to(cr, cx - 45, cy + 10);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Clock.
    const double kx = cx + 70, ky = cy + 70;
    DGRadial(cr, kx - 8, ky - 8, 34, DGRgb(255, 250, 220), DGRgb(220, 170, 60));
    cairo_arc(cr, kx, ky, 28, 0, 2 * M_PI);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.3, 0.15, 0.0);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_move_to(cr, kx, ky);
    cairo_line_to(cr, kx, ky - 18);
    cairo_move_to(cr, kx, ky);
    cairo_line_to(cr, kx + 13, ky + 4);
    cairo_stroke(cr);
    (void)hover;
    DGDrawHeading(cr, "FREE THE", x + 128, 400, 26, 220);
    DGDrawHeading(cr, "CREATURES", x + 128, 436, 26, 220);
}

void RelaxPicture(cairo_t* cr, double x, bool hover) {
    // Crystals tumbling down past a warm sun: no clock, no hurry.
    const double cx = x + 128;
    DGGlow(cr, cx + 40, 160, 90, DGRgb(255, 230, 140, hover ? 0.9 : 0.7));
    DGRadial(cr, cx + 30, 150, 45, DGRgb(255, 250, 210), DGRgb(255, 190, 60));
    cairo_arc(cr, cx + 40, 160, 38, 0, 2 * M_PI);
    cairo_fill(cr);
    // The fixed seed gives both halves of the card the same crystals, so the arrangement does not
    // jump when the card is hovered.
    DGRand rand(77);
    for (int i = 0; i < 11; ++i) {
        DGCrystalLook look;
        look.scale = 0.7 + rand.Unit() * 0.45;
        DGDrawCrystal(cr, i % 8, x + 40 + rand.Unit() * 176, 130 + i * 21 + rand.Unit() * 10, 22, look);
    }
    DGDrawHeading(cr, "NO TIMER", x + 128, 400, 26, 220);
    DGDrawHeading(cr, "JUST PLAY", x + 128, 436, 26, 220);
}

// Writes one 512 x 512 texture per game type, the normal card in the left half and the hovered one
// in the right. kNames, tints and the type checks below go by the same index, so a new type needs
// an entry in each.
void MakeGameTypeCards(DGOutput& out) {
    static const char* const kNames[3] = {"gui/btn_gametype_logic", "gui/btn_gametype_quest",
                                          "gui/btn_gametype_relax"};
    const DGColor tints[3] = {DGRgb(60, 110, 210), DGRgb(40, 150, 200), DGRgb(70, 160, 110)};
    for (int type = 0; type < 3; ++type) {
        DGCanvas canvas(512, 512);
        cairo_t* cr = canvas.Cr();
        for (int half = 0; half < 2; ++half) {
            const double x = 256 * half;
            cairo_save(cr);
            cairo_rectangle(cr, x, 0, 256, 512);
            cairo_clip(cr);
            CardFrame(cr, x, half == 1, tints[type]);
            if (type == 0) LogicPicture(cr, x, half == 1);
            if (type == 1) QuestPicture(cr, x, half == 1);
            if (type == 2) RelaxPicture(cr, x, half == 1);
            cairo_restore(cr);
        }
        out.WritePair(kNames[type], canvas);
    }
}

// --- small skins ----------------------------------------------------------------------

// Map spots: a medallion whose middle stays calm for the location number.
void MakeMapButtons(DGOutput& out) {
    for (int yellow = 0; yellow < 2; ++yellow) {
        DGCanvas canvas(128, 128);
        cairo_t* cr = canvas.Cr();
        const DGColor base = yellow ? DGRgb(250, 200, 40) : DGRgb(225, 40, 40);
        // The quarters run row by row: 0 is the plain look, 1 is lighter with a glow, 2 is darker
        // and shifted by 1.5, and 3 is the darkest, with a fainter gloss.
        for (int q = 0; q < 4; ++q) {
            const double cx = 64 * (q % 2) + 32, cy = 64 * (q / 2) + 32;
            const bool off = q == 3;
            const double press = q == 2 ? 1.5 : 0;
            const DGColor c = q == 1 ? DGLighter(base, 0.3) : q == 2 ? DGDarker(base, 0.3) : off ? DGDarker(base, 0.55) : base;
            if (q == 1) DGGlow(cr, cx, cy, 32, DGRgb(255, 255, 200, 0.9));
            // The shadow takes no part in the shift, so the pressed medallion seems to sink onto
            // it.
            cairo_arc(cr, cx + 1.5, cy + 2.5, 27, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 0, 0, 0.1, 0.4);
            cairo_fill(cr);
            DGRadial(cr, cx - 8, cy - 10, 34, DGLighter(c, 0.5), DGDarker(c, 0.35));
            cairo_arc(cr, cx + press, cy + press, 27, 0, 2 * M_PI);
            cairo_fill_preserve(cr);
            cairo_set_source_rgb(cr, 0.2, 0.05, 0.0);
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
            DGRadial(cr, cx + press, cy + press, 20, DGDarker(c, 0.45), DGDarker(c, 0.2));
            cairo_arc(cr, cx + press, cy + press, 19, 0, 2 * M_PI);
            cairo_fill(cr);
            cairo_save(cr);
            cairo_translate(cr, cx + press, cy - 12 + press);
            // Squeezing the circle gives a gloss 32 wide and 16 high. The path survives the
            // restore, so the fill below works in plain pixels again.
            cairo_scale(cr, 1, 0.5);
            cairo_arc(cr, 0, 0, 16, 0, 2 * M_PI);
            cairo_restore(cr);
            cairo_set_source_rgba(cr, 1, 1, 1, off ? 0.12 : 0.35);
            cairo_fill(cr);
        }
        out.WritePair(yellow ? "gui/btn_map_yellow" : "gui/btn_map_red", canvas);
    }
}

// Fits a tick into the box at x, y by stroking one path twice, wide and dark, then narrower and
// green. For h = 40 the widths are 11.2 and 6.8, which leaves a dark rim of 2.2 on either side;
// the first stroke must keep the path for the second.
void Tick(cairo_t* cr, double x, double y, double w, double h) {
    cairo_new_path(cr);
    cairo_move_to(cr, x + w * 0.12, y + h * 0.55);
    cairo_line_to(cr, x + w * 0.4, y + h * 0.85);
    cairo_line_to(cr, x + w * 0.9, y + h * 0.12);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgb(cr, 0.05, 0.25, 0.0);
    cairo_set_line_width(cr, h * 0.28);
    cairo_stroke_preserve(cr);
    DGVertical(cr, y, y + h, DGRgb(190, 255, 120), DGRgb(40, 170, 30));
    cairo_set_line_width(cr, h * 0.17);
    cairo_stroke(cr);
}

void MakeCheckBox(DGOutput& out) {
    DGCanvas canvas(128, 64);
    cairo_t* cr = canvas.Cr();
    for (int hover = 0; hover < 2; ++hover) {
        // The two boxes stand one above the other at x 50, the hovered one 29 rows lower. The
        // inner field is inset by 2.5, which leaves the border.
        const double y = hover ? 29 : 0;
        DGRoundRect(cr, 50, y + 1, 31, 27, 6);
        DGSetColor(cr, hover ? DGRgb(255, 215, 80) : DGRgb(190, 225, 255));
        cairo_fill(cr);
        DGRoundRect(cr, 52.5, y + 3.5, 26, 22, 4.5);
        DGVertical(cr, y + 3, y + 26, DGRgb(8, 25, 70), DGRgb(30, 70, 140));
        cairo_fill(cr);
    }
    Tick(cr, 1, 1, 47, 40);
    out.WritePair("gui/checkbox", canvas);
}

// Shows a turning coin by squeezing a flat one sideways by the cosine of spin: full width at 0,
// narrowest at a quarter turn. The floor of 0.12 keeps it visible edge-on and keeps the scale away
// from zero, which cairo cannot invert.
void Coin(cairo_t* cr, double cx, double cy, double r, double spin, const DGColor& c) {
    const double sx = std::max(0.12, std::fabs(std::cos(spin)));
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, sx, 1);
    cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
    DGSetColor(cr, DGDarker(c, 0.45));
    cairo_fill(cr);
    DGRadial(cr, -r * 0.3, -r * 0.4, r * 1.3, DGLighter(c, 0.6), DGDarker(c, 0.2));
    cairo_arc(cr, 0, 0, r * 0.86, 0, 2 * M_PI);
    cairo_fill(cr);
    DGSetColor(cr, DGDarker(c, 0.3));
    DGStar(cr, 0, 0, 5, r * 0.5, r * 0.22, 0);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_save(cr);
    // The glint is drawn outside the squeezed system, so it keeps its shape; only its distance
    // from the centre and its brightness shrink with the coin.
    cairo_set_source_rgba(cr, 1, 1, 1, 0.7 * sx);
    DGStar(cr, cx - r * 0.35 * sx, cy - r * 0.45, 4, r * 0.25, r * 0.06, 0);
    cairo_fill(cr);
    cairo_restore(cr);
}

void MakeMoney(DGOutput& out) {
    DGCanvas canvas(256, 128);
    const DGColor metals[3] = {DGRgb(245, 190, 40), DGRgb(200, 205, 215), DGRgb(200, 120, 60)};
    // A row is one metal and its eight frames cover half a turn. The width repeats after that, so
    // frame 7 leads back into frame 0; frame 4 is the edge-on one.
    for (int row = 0; row < 3; ++row)
        for (int f = 0; f < 8; ++f) Coin(canvas.Cr(), 32 * f + 16, 32 * row + 16, 14.5, f * M_PI / 8, metals[row]);
    out.WritePair("gui/money", canvas);
}

void MakeSliders(DGOutput& out) {
    {
        DGCanvas canvas(128, 64);
        for (int state = 0; state < 4; ++state) {
            DGDrawButtonPlate(canvas.Cr(), 32 * state + 0.5, 0.5, 31, 46, state, 9);
            for (int g = -1; g <= 1; ++g) {
                cairo_rectangle(canvas.Cr(), 32 * state + 9, 22.5 + g * 5, 14, 1.6);
                cairo_set_source_rgba(canvas.Cr(), 1, 1, 1, 0.6);
                cairo_fill(canvas.Cr());
            }
        }
        out.WritePair("gui/scroll_slider", canvas);
    }
    {
        DGCanvas canvas(256, 32);
        cairo_t* cr = canvas.Cr();
        DGDrawWell(cr, 1, 3, 208, 11, 5.5);
        DGVertical(cr, 5, 12, DGRgb(90, 200, 255), DGRgb(30, 110, 210));
        DGRoundRect(cr, 3, 5.5, 204, 6, 3);
        cairo_fill(cr);
        // The thumb is light, because the game tints it yellow on hover.
        DGRoundRect(cr, 212, 1, 29, 30, 9);
        cairo_set_source_rgb(cr, 0.15, 0.2, 0.3);
        cairo_fill(cr);
        DGRoundRect(cr, 214, 3, 25, 26, 7.5);
        DGVertical(cr, 3, 29, DGRgb(255, 255, 255), DGRgb(180, 190, 205));
        cairo_fill(cr);
        out.WritePair("gui/trackbar", canvas);
    }
}

// LOGIC level buttons: a ring around the 37-pixel miniature, a hover glow and
// the solved tick; the miniature's background grid is its own 32 x 32 picture.
void MakeLogicButtons(DGOutput& out) {
    {
        DGCanvas canvas(128, 64);
        cairo_t* cr = canvas.Cr();
        DGRoundRect(cr, 1, 1, 48, 48, 9);
        DGVertical(cr, 1, 49, DGRgb(235, 245, 255), DGRgb(90, 140, 210));
        cairo_fill(cr);
        // The opening is centred in the ring, 6.5 + 18.5 = 25 = 1 + 24. The clear operator makes
        // it fully transparent and stays in force until changed, so without the return to OVER the
        // outline and tick would erase instead of draw.
        DGRoundRect(cr, 6.5, 6.5, 37, 37, 5);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        DGRoundRect(cr, 1, 1, 48, 48, 9);
        DGSetColor(cr, DGRgb(15, 40, 95));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        // Hover: a warm translucent light over the button.
        DGRoundRect(cr, 53, 2, 33, 33, 6);
        DGRadial(cr, 69.5, 18.5, 24, DGRgb(255, 250, 200, 0.55), DGRgb(255, 200, 60, 0.25));
        cairo_fill(cr);
        DGRoundRect(cr, 53.5, 2.5, 32, 32, 6);
        DGSetColor(cr, DGRgb(255, 220, 80));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        Tick(cr, 89, 2, 38, 33);
        out.WritePair("gui/btn_logic1", canvas);
    }
    {
        DGCanvas canvas(32, 32);
        cairo_t* cr = canvas.Cr();
        cairo_set_source_rgb(cr, 0.06, 0.12, 0.28);
        cairo_paint(cr);
        // Ten cells of two pixels with one pixel between them: cell 0 covers pixels 1 and 2, cell
        // 9 covers 28 and 29, inside the 32.
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 10; ++c) {
                cairo_rectangle(cr, 1 + 3 * c, 1 + 3 * r, 2, 2);
                cairo_set_source_rgb(cr, 0.13, 0.2, 0.38);
                cairo_fill(cr);
            }
        out.WriteTga("gui/btn_logic1_back.tga", canvas, false);
    }
    {
        DGCanvas canvas(256, 128);
        cairo_t* cr = canvas.Cr();
        for (int lit = 0; lit < 2; ++lit) {
            // The blue disc is centred at 50.5 and the lit one 128 further, at 178.5; a radius of
            // 47 keeps both within their halves.
            const double cx = 128 * lit + 50.5, cy = 52.5;
            const DGColor c = lit ? DGRgb(255, 190, 40) : DGRgb(50, 120, 230);
            cairo_arc(cr, cx + 2, cy + 3, 47, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 0, 0, 0.1, 0.35);
            cairo_fill(cr);
            DGRadial(cr, cx - 15, cy - 18, 70, DGLighter(c, 0.55), DGDarker(c, 0.5));
            cairo_arc(cr, cx, cy, 47, 0, 2 * M_PI);
            cairo_fill_preserve(cr);
            DGSetColor(cr, DGDarker(c, 0.7));
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
            cairo_save(cr);
            cairo_translate(cr, cx - 6, cy - 24);
            cairo_scale(cr, 1, 0.55);
            cairo_arc(cr, 0, 0, 28, 0, 2 * M_PI);
            cairo_restore(cr);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.4);
            cairo_fill(cr);
        }
        out.WritePair("gui/btn_logic2", canvas);
    }
}

}  // namespace

// The makers share only out and draw on canvases of their own, so their order does not affect the
// pictures. The cell positions inside them do matter, because the widgets read fixed rectangles.
void DGMakeWidgets(DGOutput& out) {
    MakeCursor(out);
    MakeArrowButtons(out);
    MakeTextButtons(out);
    MakeGameTypeCards(out);
    MakeMapButtons(out);
    MakeCheckBox(out);
    MakeMoney(out);
    MakeSliders(out);
    MakeLogicButtons(out);
}
