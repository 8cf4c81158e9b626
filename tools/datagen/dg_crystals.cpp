/*
 * Draws the crystal artwork: one animation sheet per crystal kind, a strip of tiny crystals, and
 * the bonus icons and buttons. For a sheet, the cell's row and column pick a drawing function and
 * its frame number, and that function turns the frame into sizes, offsets and alphas for the
 * shared crystal painter. Cells are clipped because trails and bursts spread beyond the crystal.
 * Each picture has its own canvas and goes to the output as a colour and alpha pair.
 */
#include <cmath>
#include <cstdio>
#include <string>
#include "tools/datagen/dg_art.h"
#include "tools/datagen/dg_generators.h"

namespace {

const int kFrame = 64;
const double kRadius = 26.5;
// Pop frames are drawn 106 pixels wide in place of 71: the same crystal is smaller.
const double kPopRadius = kRadius * 71.0 / 106.0;

// Frame 0 is the crystal at rest. In frames 1 to 7 the sheen runs from 0 to 1 while size and
// brightness follow half a sine wave, peaking at frame 4 with scale 1.06, so the loop returns
// smoothly to frame 0.
void DrawHover(cairo_t* cr, int kind, int f, double cx, double cy) {
    DGCrystalLook look;
    if (f > 0) {
        look.sheen = (f - 1) / 6.0;
        look.scale = 1.0 + 0.06 * std::sin(f * M_PI / 8.0);
        look.brightness = 0.12 * std::sin(f * M_PI / 8.0);
    }
    DGDrawCrystal(cr, kind, cx, cy, kRadius, look);
}

// Moving frames: a crystal pulled along its direction with a fading trail.
void DrawMoving(cairo_t* cr, int kind, int dir, int f, double cx, double cy) {
    static const double kDx[4] = {-1, 1, 0, 0}, kDy[4] = {0, 0, -1, 1};
    const double dx = kDx[dir], dy = kDy[dir];
    const double pulse = 0.5 + 0.5 * std::sin(f * M_PI / 4.0);
    // The farther, fainter ghost is painted first so the nearer one lies over it. At frame 2 the
    // pulse is 1: the ghosts trail by 10 and 5 pixels with alphas 0.15 and 0.24.
    for (int ghost = 2; ghost >= 1; --ghost) {
        DGCrystalLook g;
        g.alpha = 0.18 / ghost + 0.06 * pulse;
        g.shadow = false;
        const double back = ghost * (3.5 + 1.5 * pulse);
        DGDrawCrystal(cr, kind, cx - dx * back, cy - dy * back, kRadius * 0.94, g);
    }
    DGCrystalLook look;
    look.stretchX = dx != 0 ? 1.05 : 0.96;
    look.stretchY = dy != 0 ? 1.05 : 0.96;
    look.brightness = 0.08;
    look.sheen = f / 7.0;
    DGDrawCrystal(cr, kind, cx, cy, kRadius * 0.95, look);
}

// f runs from 0 to 11, so t goes from 0 to 1. The crystal swells and fades until its alpha reaches
// 0 at t = 0.8; from frame 9 on just the ring and shards are drawn.
void DrawPop(cairo_t* cr, int kind, int f, double cx, double cy) {
    const double t = f / 11.0;
    const DGColor color = DGKindColor(kind);
    if (f < 4) DGGlow(cr, cx, cy, kPopRadius * (1.3 + t * 2), DGRgb(255, 255, 255, 0.8 - f * 0.18));
    DGCrystalLook look;
    look.scale = 1.0 + 0.55 * t;
    look.alpha = std::max(0.0, 1.0 - t * 1.25);
    look.brightness = 0.2 + 0.6 * t;
    look.shadow = false;
    if (look.alpha > 0) DGDrawCrystal(cr, kind, cx, cy, kPopRadius, look);
    // Expanding ring and flying shards.
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85 * (1 - t));
    cairo_set_line_width(cr, 3.0 * (1 - t) + 0.5);
    // The ring grows to 17.75 * 1.75 = 31.1 pixels at t = 1, still inside the half frame of 32.
    // The shards end within the same distance, so a larger kPopRadius would get them clipped.
    cairo_arc(cr, cx, cy, kPopRadius * (0.9 + 0.85 * t), 0, 2 * M_PI);
    cairo_stroke(cr);
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4 + 0.3;
        const double d = kPopRadius * (0.6 + 1.05 * t);
        const double s = 4.5 * (1 - t * 0.6);
        cairo_save(cr);
        cairo_translate(cr, cx + d * std::cos(a), cy + d * std::sin(a));
        cairo_rotate(cr, a + t * 3);
        cairo_move_to(cr, 0, -s);
        cairo_line_to(cr, s * 0.55, 0);
        cairo_line_to(cr, 0, s);
        cairo_line_to(cr, -s * 0.55, 0);
        cairo_close_path(cr);
        const DGColor c = DGLighter(color, 0.35);
        cairo_set_source_rgba(cr, c.r, c.g, c.b, 1 - t * 0.8);
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.7 * (1 - t));
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

// Locked crystals sit behind a frosted bar with a padlock; the frames move a glint.
void DrawLocked(cairo_t* cr, int kind, int f, double cx, double cy) {
    DGCrystalLook look;
    look.brightness = -0.0;
    DGDrawCrystal(cr, kind, cx, cy, kRadius * 0.92, look);
    cairo_set_source_rgba(cr, 0.75, 0.9, 1.0, 0.35);
    DGRoundRect(cr, cx - 29, cy - 29, 58, 58, 9);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 0.85, 0.95, 1.0, 0.95);
    cairo_set_line_width(cr, 2.5);
    DGRoundRect(cr, cx - 28, cy - 28, 56, 56, 9);
    cairo_stroke(cr);
    // Padlock.
    const double lx = cx, ly = cy + 9;
    cairo_set_line_width(cr, 3.2);
    cairo_set_source_rgb(cr, 0.35, 0.35, 0.4);
    // y points down, so the arc from pi to 2 pi is the upper half: the shackle.
    cairo_arc(cr, lx, ly - 6, 6.5, M_PI, 2 * M_PI);
    cairo_stroke(cr);
    DGVertical(cr, ly - 6, ly + 10, DGRgb(255, 225, 110), DGRgb(190, 120, 20));
    DGRoundRect(cr, lx - 10, ly - 6, 20, 16, 3);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.35, 0.2, 0.02);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    cairo_arc(cr, lx, ly + 0.5, 2.2, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_rectangle(cr, lx - 0.9, ly + 1, 1.8, 5);
    cairo_fill(cr);
    const double gx = cx - 26 + f * 14;
    cairo_save(cr);
    DGRoundRect(cr, cx - 28, cy - 28, 56, 56, 9);
    cairo_clip(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(gx - 8, cy - 28, gx + 8, cy - 20);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 0.55);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_set_source(cr, p);
    // Paint fills the whole clip, so the rounded clip is what keeps the glint on the bar. Its
    // centre moves 14 pixels a frame, from cx - 26 to cx + 16.
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void MakeItemSheet(DGOutput& out, int kind) {
    DGCanvas canvas(512, 512);
    cairo_t* cr = canvas.Cr();
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col) {
            const double cx = col * kFrame + kFrame / 2.0, cy = row * kFrame + kFrame / 2.0;
            cairo_save(cr);
            cairo_rectangle(cr, col * kFrame, row * kFrame, kFrame, kFrame);
            cairo_clip(cr);
            // Row 0 is the hover loop, rows 1 to 4 the four directions, and row 5 repeats the
            // resting crystal. The 12 pop frames fill row 6 and half of row 7; the 4 locked frames
            // take the rest.
            if (row == 0 || row == 5) {
                DrawHover(cr, kind, row == 0 ? col : 0, cx, cy);
            } else if (row <= 4) {
                DrawMoving(cr, kind, row - 1, col, cx, cy);
            } else if (row == 6) {
                DrawPop(cr, kind, col, cx, cy);
            } else if (col < 4) {
                DrawPop(cr, kind, 8 + col, cx, cy);
            } else {
                DrawLocked(cr, kind, col - 4, cx, cy);
            }
            cairo_restore(cr);
        }
    char name[64];
    snprintf(name, sizeof(name), "items/game_item_%02d", kind + 1);
    out.WritePair(name, canvas);
}

void MakeLogicItems(DGOutput& out) {
    DGCanvas canvas(128, 64);
    for (int kind = 0; kind < DG_KIND_COUNT; ++kind) {
        DGCrystalLook look;
        look.shadow = false;
        // Cells are 16 pixels wide along the top edge, so kind 3 is centred at x 56. The 128-pixel
        // canvas holds 8 kinds; more would need a wider one.
        DGDrawCrystal(canvas.Cr(), kind, kind * 16 + 8, 8, 7.6, look);
    }
    out.WritePair("gui/logic_items", canvas);
}

void MakeBonusIcons(DGOutput& out) {
    for (int bonus = 0; bonus < 5; ++bonus) {
        DGCanvas canvas(64, 64);
        DGDrawBonusIcon(canvas.Cr(), bonus, 32, 32, 30, false);
        char name[64];
        snprintf(name, sizeof(name), "items/bonuses/bonus_%02d", bonus + 1);
        out.WritePair(name, canvas);
    }
}

// Bonus buttons: four columns of 46 x 81 (none left, normal, hover, pressed).
// The count is drawn by the game in the lower right, so that corner stays calm.
void MakeBonusButtons(DGOutput& out) {
    // Maps the column to the plate state: column 0, none left, uses state 3, and the others use 0,
    // 1 and 2. State 2 also shifts plate, icon and count well down by 1.5 pixels together.
    static const int kPlateState[4] = {3, 0, 1, 2};
    for (int bonus = 0; bonus < 5; ++bonus) {
        DGCanvas canvas(256, 128);
        cairo_t* cr = canvas.Cr();
        for (int col = 0; col < 4; ++col) {
            const double x = 64 * col;
            const int state = kPlateState[col];
            const double press = state == 2 ? 1.5 : 0;
            DGDrawButtonPlate(cr, x + 1, 1 + press, 44, 79, state, 10);
            DGDrawBonusIcon(cr, bonus, x + 23, 28 + press, state == 1 ? 19.5 : 18, col == 0);
            // Count well.
            cairo_set_source_rgba(cr, 0, 0.05, 0.2, col == 0 ? 0.25 : 0.45);
            DGRoundRect(cr, x + 6, 52 + press, 34, 22, 6);
            cairo_fill(cr);
        }
        char name[64];
        snprintf(name, sizeof(name), "gui/btn_bonus_%02d", bonus + 1);
        out.WritePair(name, canvas);
    }
}

}  // namespace

void DGMakeCrystals(DGOutput& out) {
    for (int kind = 0; kind < DG_KIND_COUNT; ++kind) MakeItemSheet(out, kind);
    MakeLogicItems(out);
    MakeBonusIcons(out);
    MakeBonusButtons(out);
}
