// Dialog backgrounds. Each is drawn in the dialog's own layout units (origin
// at the bottom left, y up, as the code places its controls), mapped onto the
// art rectangle of its texture. Captions are never drawn by the game, so
// headings and questions are part of the pictures.
#include <cmath>
#include <string>
#include "tools/datagen/dg_art.h"
#include "tools/datagen/dg_generators.h"

namespace {

// One row of kDialogs: where the art sits in its texture, and the dialog's size in layout units.
// The rectangle is in 512ths whatever the texture's size, so u2 = 512 means pixel 512 in a 512
// wide texture and pixel 256 in a 256 wide one.
struct DialogArt {
    const char* pName;
    int texW, texH;
    int u1, v1, u2, v2;  // art rectangle in 512ths, v from the bottom
    double layoutW, layoutH;
};

// Sets up cr so that dialog layout units (y up) land on the art rectangle.
void EnterLayout(cairo_t* cr, const DialogArt& d) {
    // For gui/dlg_profile x0 = 39, x1 = 497, yTop = 512 - 504 = 8 and yBottom = 512 - 30 = 482, so
    // 457 x 473 layout units cover 458 x 474 pixels.
    const double x0 = d.u1 * d.texW / 512.0, x1 = d.u2 * d.texW / 512.0;
    const double yTop = (512 - d.v2) * d.texH / 512.0, yBottom = (512 - d.v1) * d.texH / 512.0;
    // Translating first keeps the offset in pixels. It puts the origin at the rectangle's bottom
    // left, and the negative y scale then turns y up.
    cairo_translate(cr, x0, yBottom);
    cairo_scale(cr, (x1 - x0) / d.layoutW, -(yBottom - yTop) / d.layoutH);
}

// Text needs y down; this draws a heading centred at layout (x, y) baseline.
void Heading(cairo_t* cr, const char* pText, double x, double y, double size, double maxWidth) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // Cancels the flip made by EnterLayout; without it the letters would come out mirrored top to
    // bottom.
    cairo_scale(cr, 1, -1);
    DGDrawHeading(cr, pText, 0, 0, size, maxWidth);
    cairo_restore(cr);
}

void Label(cairo_t* cr, const char* pText, double x, double y, double size, DGAlign align) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, 1, -1);
    DGTextStyle s;
    s.size = size;
    s.top = DGRgb(220, 240, 255);
    s.bottom = DGRgb(160, 200, 240);
    s.outlineWidth = size * 0.08;
    s.shadow = 1.5;
    DGText(cr, pText, 0, 0, align, s);
    cairo_restore(cr);
}

// Panels are drawn in a y-down frame of the same units.
void Panel(cairo_t* cr, const DialogArt& d, double inset) {
    cairo_save(cr);
    // Moves the origin to the layout's top left before flipping. Taking the inset off twice leaves
    // an equal margin on all sides: 390 x 511 with inset 4 gives a panel of 382 x 503.
    cairo_translate(cr, 0, d.layoutH);
    cairo_scale(cr, 1, -1);
    DGDrawPanel(cr, inset, inset, d.layoutW - 2 * inset, d.layoutH - 2 * inset, 26);
    cairo_restore(cr);
}

using WellPainter = void (*)(cairo_t*, double, double, double, double, double);

// Takes the lower left corner with y up and hands paint the upper left corner with y down. The
// profile's well at y 232, 162 high in a layout of 473, starts 473 - 232 - 162 = 79 from the top.
void Well(cairo_t* cr, const DialogArt& d, double x, double y, double w, double h, WellPainter paint = DGDrawWell) {
    cairo_save(cr);
    cairo_translate(cr, 0, d.layoutH);
    cairo_scale(cr, 1, -1);
    paint(cr, x, d.layoutH - y - h, w, h, 8);
    cairo_restore(cr);
}

// A row of small crystals as an ornament under a heading.
void Ornament(cairo_t* cr, double cx, double y, double spacing) {
    for (int i = -2; i <= 2; ++i) {
        DGCrystalLook look;
        look.shadow = false;
        cairo_save(cr);
        cairo_translate(cr, cx + i * spacing, y);
        cairo_scale(cr, 1, -1);
        // The second argument runs 0, 2, 4, 6, 0 along the row, so the two ends match; the middle
        // one is larger.
        DGDrawCrystal(cr, (i + 2) * 2 % 8, 0, 0, i == 0 ? 9 : 6.5, look);
        cairo_restore(cr);
    }
}

using DialogPainter = void (*)(cairo_t*, const DialogArt&);

void PaintMainMenu(cairo_t* cr, const DialogArt& d) {
    Panel(cr, d, 4);
    Ornament(cr, d.layoutW / 2, 490, 26);
}

void PaintProfile(cairo_t* cr, const DialogArt& d) {
    Panel(cr, d, 4);
    Heading(cr, "PLAYERS", d.layoutW / 2, 415, 44, d.layoutW - 60);
    // The game writes the names in black.
    Well(cr, d, 46, 232, 350, 162, DGDrawLightWell);
}

void PaintNewProfile(cairo_t* cr, const DialogArt& d) {
    Panel(cr, d, 4);
    Heading(cr, "NEW PLAYER", d.layoutW / 2, 282, 40, d.layoutW - 60);
    Well(cr, d, 48, 168, 294, 50);
}

void PaintInformation(cairo_t* cr, const DialogArt& d) {
    Panel(cr, d, 4);
    Ornament(cr, d.layoutW / 2, 262, 24);
}

// With y up, the first of the two lines needs the larger baseline, 362 against 310.
void PaintContinue(cairo_t* cr, const DialogArt& d) {
    Panel(cr, d, 4);
    Heading(cr, "CONTINUE", d.layoutW / 2, 362, 44, d.layoutW - 60);
    Heading(cr, "SAVED GAME?", d.layoutW / 2, 310, 40, d.layoutW - 60);
}

void PaintOptions(cairo_t* cr, const DialogArt& d) {
    Panel(cr, d, 10);
    Heading(cr, "OPTIONS", d.layoutW / 2, 440, 50, d.layoutW - 80);
    Well(cr, d, 30, 160, d.layoutW - 60, 262);
}

void PaintScores(cairo_t* cr, const DialogArt& d) {
    Panel(cr, d, 4);
    Heading(cr, "HIGH SCORES", d.layoutW / 2, 445, 46, d.layoutW - 60);
    Well(cr, d, 40, 135, d.layoutW - 80, 300);
}

void PaintQuit(cairo_t* cr, const DialogArt& d) {
    Panel(cr, d, 4);
    Heading(cr, "DO YOU REALLY", d.layoutW / 2, 205, 34, d.layoutW - 60);
    Heading(cr, "WANT TO QUIT?", d.layoutW / 2, 172, 34, d.layoutW - 60);
}

void PaintMenu(cairo_t* cr, const DialogArt& d) {
    Panel(cr, d, 4);
    Heading(cr, "MENU", d.layoutW / 2, 350, 50, d.layoutW - 60);
}

void PaintGameSaved(cairo_t* cr, const DialogArt& d) {
    Panel(cr, d, 4);
    Heading(cr, "GAME SAVED", d.layoutW / 2, 236, 44, d.layoutW - 60);
}

void PaintNotSaved(cairo_t* cr, const DialogArt& d) {
    Panel(cr, d, 4);
    Heading(cr, "NOT SAVED", d.layoutW / 2, 236, 44, d.layoutW - 60);
}

void PaintLogicSolved(cairo_t* cr, const DialogArt& d) {
    Panel(cr, d, 4);
    Heading(cr, "PUZZLE SOLVED!", d.layoutW / 2, 230, 48, d.layoutW - 60);
    Ornament(cr, d.layoutW / 2, 272, 30);
}

void PaintGameMenu(cairo_t* cr, const DialogArt& d) {
    Panel(cr, d, 2);
    Well(cr, d, 16, 188, 208, 36);
    Label(cr, "SCORE", 24, 199, 18, DG_LEFT);
    // The wells start at 24, 65, 106, 147 and 188. At 47 wide on a step of 41 neighbours overlap
    // by 6, and the last ends at 235 of 255. Their tops, 104 + 84 = 188, meet the bottom of the
    // score well.
    for (int i = 0; i < 5; ++i) Well(cr, d, 25 + 41 * i - 1, 104, 47, 84);
}

void PaintGameMenuLogic(cairo_t* cr, const DialogArt& d) {
    Panel(cr, d, 2);
    Heading(cr, "GOAL", d.layoutW / 2, 478, 30, 200);
    Well(cr, d, 40, 298, 178, 178);
    Well(cr, d, 17, 231, 222, 50);
    Well(cr, d, 24, 117, 207, 101);
}

void PaintRelaxRating(cairo_t* cr, const DialogArt& d) {
    Panel(cr, d, 2);
    Well(cr, d, 18, 140, 220, 58);
}

// Painters place things by fixed layout numbers, so a row's layout size and its painter must
// change together. The art need not fill the texture: gui/dlg_relaxrating starts at v = 159, so
// its layout ends 159 pixel rows above the bottom.
const struct {
    DialogArt art;
    DialogPainter paint;
} kDialogs[] = {
    {{"gui/dlg_mainmenu", 512, 512, 55, 0, 446, 512, 390, 511}, PaintMainMenu},
    {{"gui/dlg_profile", 512, 512, 39, 30, 497, 504, 457, 473}, PaintProfile},
    {{"gui/dlg_newprofile", 512, 512, 62, 73, 462, 422, 399, 348}, PaintNewProfile},
    {{"gui/dlg_information", 512, 512, 35, 115, 490, 419, 454, 303}, PaintInformation},
    {{"gui/dlg_continue", 512, 512, 59, 17, 468, 463, 408, 445}, PaintContinue},
    {{"gui/dlg_options", 512, 512, 0, 0, 512, 512, 511, 511}, PaintOptions},
    {{"gui/dlg_highscores", 512, 512, 41, 0, 492, 512, 450, 511}, PaintScores},
    {{"gui/dlg_quit", 512, 256, 59, 0, 468, 512, 408, 255}, PaintQuit},
    {{"gui/dlg_menu", 512, 512, 88, 42, 445, 454, 356, 412}, PaintMenu},
    {{"gui/dlg_gamesaved", 512, 512, 56, 117, 464, 418, 407, 300}, PaintGameSaved},
    {{"gui/dlg_notsaved", 512, 512, 56, 117, 464, 418, 407, 300}, PaintNotSaved},
    {{"gui/dlg_logic_solved", 512, 512, 38, 84, 497, 405, 458, 320}, PaintLogicSolved},
    {{"gui/dlg_gamemenu", 256, 256, 0, 0, 512, 512, 255, 255}, PaintGameMenu},
    {{"gui/dlg_gamemenulogic", 256, 512, 0, 0, 512, 512, 255, 511}, PaintGameMenuLogic},
    {{"gui/dlg_relaxrating", 256, 512, 0, 159, 512, 512, 256, 352}, PaintRelaxRating},
};

// The timer: a frame over a transparent slot, and three bars below it that the
// game shows through the slot (empty, running, warning).
void MakeTimer(DGOutput& out) {
    DGCanvas canvas(256, 128);
    cairo_t* cr = canvas.Cr();
    DGDrawPanel(cr, 0, 0, 256, 64, 18);
    cairo_rectangle(cr, 10, 27, 198, 17);
    // Clearing wipes the panel's pixels down to zero alpha, which painting a transparent colour
    // over them would not do. It has to follow the panel, and the operator must go back to OVER or
    // later drawing would erase too.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // Set 0.75 outside the slot, half the line width of 1.5, so the line's inner edge meets the
    // slot's edge and covers none of it.
    cairo_rectangle(cr, 9.25, 26.25, 199.5, 18.5);
    cairo_set_source_rgb(cr, 0.85, 0.93, 1.0);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    DGTextStyle s = DGButtonTextStyle(0, 16);
    DGText(cr, "TIME", 128, 20, DG_CENTER, s);
    // A small clock at the right end of the frame.
    DGRadial(cr, 228, 35, 18, DGRgb(255, 250, 220), DGRgb(220, 170, 60));
    // The gradient's centre lies 4 left of the face's for an off-centre highlight. Its radius of
    // 18 still reaches the far rim, 13 + 4 = 17 away.
    cairo_arc(cr, 232, 35, 13, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.3, 0.15, 0);
    cairo_set_line_width(cr, 1.8);
    // The fill used up the first circle, so the rim is laid down again. Each move_to starts a
    // separate hand, and one stroke draws rim and hands together.
    cairo_arc(cr, 232, 35, 13, 0, 2 * M_PI);
    cairo_move_to(cr, 232, 35);
    cairo_line_to(cr, 232, 26);
    cairo_move_to(cr, 232, 35);
    cairo_line_to(cr, 239, 37);
    cairo_stroke(cr);
    const struct {
        double y;
        DGColor top, bottom;
    } kBars[3] = {{65, DGRgb(25, 35, 60), DGRgb(10, 18, 35)},
                  {84, DGRgb(140, 240, 255), DGRgb(20, 120, 220)},
                  {103, DGRgb(255, 170, 120), DGRgb(210, 30, 20)}};
    for (const auto& bar : kBars) {
        cairo_rectangle(cr, 1, bar.y, 189, 18);
        DGVertical(cr, bar.y, bar.y + 18, bar.top, bar.bottom);
        cairo_fill(cr);
        cairo_rectangle(cr, 1, bar.y + 2, 189, 5);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
        cairo_fill(cr);
    }
    out.WritePair("gui/ctrl_timer", canvas);
}

}  // namespace

void DGMakeDialogs(DGOutput& out) {
    for (const auto& dialog : kDialogs) {
        DGCanvas canvas(dialog.art.texW, dialog.art.texH);
        cairo_t* cr = canvas.Cr();
        // The painters depend on the transform EnterLayout sets from the same row; the restore
        // drops it again before the canvas is written.
        cairo_save(cr);
        EnterLayout(cr, dialog.art);
        dialog.paint(cr, dialog.art);
        cairo_restore(cr);
        out.WritePair(dialog.art.pName, canvas);
    }
    MakeTimer(out);
}
