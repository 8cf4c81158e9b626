// The two bitmap fonts: 16 x 16 cells of 32 pixels, character c in column
// c mod 16 and row c div 16 from the top, white ink whose alpha is coverage.
// The game measures each glyph by its ink, so every cell but the space's has
// some: codes without a printable character get a small box.
#include <cairo-ft.h>
#include <cstring>
#include "tools/datagen/dg_draw.h"
#include "tools/datagen/dg_generators.h"

namespace {

const int kCell = 32;
const double kBaseline = 25;  // from the cell's top; descenders fit below
const double kEm = 24;

std::string Utf8Of(int code) {
    std::string s;
    if (code < 0x80) {
        s += static_cast<char>(code);
    } else {
        s += static_cast<char>(0xC0 | (code >> 6));
        s += static_cast<char>(0x80 | (code & 0x3F));
    }
    return s;
}

bool HasCharacter(int code) { return (code > 32 && code < 127) || (code > 160 && code <= 255 && code != 173); }

void SetupFace(cairo_t* cr, DGFace face) {
    cairo_set_font_face(cr, DGFontFace(face));
    cairo_set_font_size(cr, kEm);
    cairo_font_options_t* pOptions = cairo_font_options_create();
    cairo_font_options_set_hint_style(pOptions, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(pOptions, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(pOptions, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, pOptions);
    cairo_font_options_destroy(pOptions);
}

void DrawBox(cairo_t* cr, double x, double y, bool bold) {
    cairo_set_line_width(cr, bold ? 2.4 : 1.6);
    cairo_rectangle(cr, x + 9, y + kBaseline - 15, 12, 15);
    cairo_stroke(cr);
}

void DrawGlyph(cairo_t* cr, int code, double x, double y, bool bold) {
    const std::string text = Utf8Of(code);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    if (!HasCharacter(code) || ext.width <= 0) {
        DrawBox(cr, x, y, bold);
        return;
    }
    // Centre the ink in the cell; the rare glyph wider than the cell is narrowed.
    const double room = kCell - 2;
    const double squeeze = ext.width > room ? room / ext.width : 1.0;
    cairo_save(cr);
    cairo_translate(cr, x + (kCell - ext.width * squeeze) / 2 - ext.x_bearing * squeeze, y + kBaseline);
    cairo_scale(cr, squeeze, 1.0);
    cairo_move_to(cr, 0, 0);
    cairo_show_text(cr, text.c_str());
    cairo_restore(cr);
}

void MakeFont(DGOutput& out, const char* pName, DGFace face, bool bold) {
    DGCanvas canvas(16 * kCell, 16 * kCell);
    cairo_t* cr = canvas.Cr();
    SetupFace(cr, face);
    cairo_set_source_rgb(cr, 1, 1, 1);
    for (int code = 0; code < 256; ++code) {
        if (code == 32) continue;
        const double x = (code % 16) * kCell, y = (code / 16) * kCell;
        cairo_save(cr);
        cairo_rectangle(cr, x, y, kCell, kCell);
        cairo_clip(cr);
        DrawGlyph(cr, code, x, y, bold);
        cairo_restore(cr);
    }
    out.WriteTga(pName, canvas, true);
}

}  // namespace

void DGMakeFonts(DGOutput& out) {
    MakeFont(out, "font_base_1.tga", DG_SANS, false);
    MakeFont(out, "font_base_2.tga", DG_SANS_BOLD, true);
}
