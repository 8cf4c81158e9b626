/*
 * Wraps cairo for the generators: colour arithmetic, repeatable random numbers and noise, shapes,
 * gradients and styled text. The shape functions only add to the current path and the gradient
 * functions only set the source, so the caller still has to fill or stroke; the glow and the text
 * paint at once. Text is measured and drawn through the same face and font options, so a width
 * taken beforehand holds for the drawing. Faces are loaded on first use and kept in tables shared
 * by all text calls.
 */
#include "tools/datagen/dg_draw.h"
#include <cmath>
#include <stdexcept>
#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

DGColor DGRgb(int r, int g, int b, double a) { return DGColor{r / 255.0, g / 255.0, b / 255.0, a}; }

DGColor DGMix(const DGColor& x, const DGColor& y, double t) {
    return DGColor{x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

// The target colour borrows c's alpha, so only the hue moves and the opacity stays; DGDarker does
// the same.
DGColor DGLighter(const DGColor& c, double t) { return DGMix(c, DGColor{1, 1, 1, c.a}, t); }
DGColor DGDarker(const DGColor& c, double t) { return DGMix(c, DGColor{0, 0, 0, c.a}, t); }

void DGSetColor(cairo_t* cr, const DGColor& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

// An xorshift step: a state of zero would stay zero, and changing a shift or their order changes
// everything drawn from a given seed.
uint32_t DGRand::Next() {
    m_State ^= m_State << 13;
    m_State ^= m_State >> 17;
    m_State ^= m_State << 5;
    return m_State;
}

// Keeps the top 24 bits and divides by 2^24, so the result stays below 1 and Below(n) cannot reach
// n.
double DGRand::Unit() { return (Next() >> 8) / 16777216.0; }
double DGRand::Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }
int DGRand::Below(int n) { return static_cast<int>(Unit() * n); }

namespace {

double Lattice(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFFFF) / 16777215.0;
}

// In C++ % keeps the sign of v, hence the second step: -1 with period 4 gives -1, then 3. A period
// of 0 turns wrapping off.
int Wrap(int v, int period) { return period > 0 ? ((v % period) + period) % period : v; }

}  // namespace

double DGNoise(double x, double y, int periodX, int periodY, uint32_t seed) {
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const double fx = x - x0, fy = y - y0;
    // Smoothstep weights have zero slope at both ends, so neighbouring cells join without a
    // crease; 0.25 becomes 0.15625.
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    // Both corners are wrapped: with period 4 the right corner of cell 3 is column 0 again, which
    // makes the pattern tile.
    const int xa = Wrap(x0, periodX), xb = Wrap(x0 + 1, periodX);
    const int ya = Wrap(y0, periodY), yb = Wrap(y0 + 1, periodY);
    const double a = Lattice(xa, ya, seed), b = Lattice(xb, ya, seed);
    const double c = Lattice(xa, yb, seed), d = Lattice(xb, yb, seed);
    return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
}

double DGFractal(double x, double y, int periodX, int periodY, int octaves, uint32_t seed) {
    double sum = 0, weight = 0, amp = 1;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * DGNoise(x, y, periodX, periodY, seed + o * 101);
        weight += amp;
        amp *= 0.5;
        x *= 2;
        y *= 2;
        // The periods double along with the coordinates, so each octave repeats over the same
        // stretch as the first.
        periodX *= 2;
        periodY *= 2;
    }
    // Three octaves weigh 1 + 0.5 + 0.25 = 1.75. At least one octave is needed, or this divides
    // zero by zero.
    return sum / weight;
}

void DGRoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Limits the radius to half the shorter side: 20 x 10 with r = 8 uses 5 and gets fully round
    // ends.
    r = std::min(r, std::min(w, h) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void DGStar(cairo_t* cr, double cx, double cy, int points, double outer, double inner, double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // The quarter turn back puts the first point at the top when y runs down. Five points make
        // ten corners 36 degrees apart, outer and inner in turn.
        const double a = rotation - M_PI / 2 + i * M_PI / points;
        const double r = (i % 2 == 0) ? outer : inner;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void DGPolygon(cairo_t* cr, double cx, double cy, int sides, double radius, double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < sides; ++i) {
        const double a = rotation - M_PI / 2 + i * 2 * M_PI / sides;
        cairo_line_to(cr, cx + radius * std::cos(a), cy + radius * std::sin(a));
    }
    cairo_close_path(cr);
}

void DGVertical(cairo_t* cr, double y0, double y1, const DGColor& top, const DGColor& bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern, so this gives up only the local one.
    cairo_pattern_destroy(p);
}

void DGRadial(cairo_t* cr, double cx, double cy, double r, const DGColor& inner, const DGColor& outer) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void DGGlow(cairo_t* cr, double cx, double cy, double r, const DGColor& c) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, c.a);
    // Already down to 45% of the alpha at 0.4 of the radius, where a straight fade would have 60%,
    // which gives a bright core and a long soft edge.
    cairo_pattern_add_color_stop_rgba(p, 0.4, c.r, c.g, c.b, c.a * 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// --- fonts ---------------------------------------------------------------------

namespace {

FT_Library g_Ft = nullptr;
// The cairo faces draw through these, so they must stay open as long as g_CairoFaces is in use.
FT_Face g_Faces[DG_FACE_COUNT] = {};
cairo_font_face_t* g_CairoFaces[DG_FACE_COUNT] = {};

// Indexed by DGFace, so the order must match the enum.
const char* const kFaceFiles[DG_FACE_COUNT] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf",
                                               "DejaVuSansCondensed-Bold.ttf", "DejaVuSerif-Bold.ttf"};

}  // namespace

cairo_font_face_t* DGFontFace(DGFace face) {
    if (g_CairoFaces[face]) return g_CairoFaces[face];
    if (!g_Ft && FT_Init_FreeType(&g_Ft) != 0) throw std::runtime_error("FreeType init failed");
    std::string path = std::string(DG_FONT_DIR) + "/" + kFaceFiles[face];
    if (FT_New_Face(g_Ft, path.c_str(), 0, &g_Faces[face]) != 0) {
        // The condensed face comes with the extra set; the plain bold face stands in.
        if (face == DG_SANS_CONDENSED_BOLD) return g_CairoFaces[face] = cairo_font_face_reference(DGFontFace(DG_SANS_BOLD));
        throw std::runtime_error("cannot open font " + path);
    }
    g_CairoFaces[face] = cairo_ft_font_face_create_for_ft_face(g_Faces[face], 0);
    return g_CairoFaces[face];
}

namespace {

void SelectFace(cairo_t* cr, DGFace face, double size) {
    cairo_set_font_face(cr, DGFontFace(face));
    cairo_set_font_size(cr, size);
    cairo_font_options_t* pOptions = cairo_font_options_create();
    // Without hinting, widths grow in proportion to the size, which lets DGTextFit reach its width
    // with a single scaling.
    cairo_font_options_set_hint_style(pOptions, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(pOptions, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(pOptions, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, pOptions);
    cairo_font_options_destroy(pOptions);
}

}  // namespace

double DGTextWidth(const std::string& text, DGFace face, double size) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(s);
    SelectFace(cr, face, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return ext.x_advance;
}

double DGText(cairo_t* cr, const std::string& text, double x, double y, DGAlign align, const DGTextStyle& style) {
    cairo_save(cr);
    SelectFace(cr, style.face, style.size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    if (align == DG_CENTER) x -= ext.x_advance / 2;
    if (align == DG_RIGHT) x -= ext.x_advance;
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (style.shadow > 0) {
        cairo_new_path(cr);
        cairo_move_to(cr, x + style.shadow, y + style.shadow * 1.2);
        cairo_text_path(cr, text.c_str());
        cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
        cairo_set_line_width(cr, style.outlineWidth * 2);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text.c_str());
    if (style.outlineWidth > 0) {
        DGSetColor(cr, style.outline);
        // A stroke is centred on the contour and the gradient fill then covers its inner half, so
        // a doubled width leaves outlineWidth showing outside.
        cairo_set_line_width(cr, style.outlineWidth * 2);
        cairo_stroke_preserve(cr);
    }
    // Runs from about capital height to the baseline, 24 units at size 32; descenders below it
    // keep the bottom colour.
    DGVertical(cr, y - style.size * 0.75, y, style.top, style.bottom);
    cairo_fill(cr);
    cairo_restore(cr);
    return ext.x_advance;
}

double DGTextFit(cairo_t* cr, const std::string& text, double x, double y, DGAlign align, DGTextStyle style,
                 double maxWidth) {
    const double width = DGTextWidth(text, style.face, style.size);
    if (width > maxWidth) {
        const double scale = maxWidth / width;
        style.size *= scale;
        // The outline shrinks less than the letters, to 60% at most: a scale of 0.4 takes 3 to
        // 1.8, not 1.2.
        style.outlineWidth *= std::max(scale, 0.6);
    }
    return DGText(cr, text, x, y, align, style);
}
