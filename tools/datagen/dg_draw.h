#pragma once
#include <cstdint>
#include <string>
#include <cairo.h>

// Colours as 0..1 doubles.
struct DGColor {
    double r, g, b, a;
};
DGColor DGRgb(int r, int g, int b, double a = 1.0);
DGColor DGMix(const DGColor& x, const DGColor& y, double t);
DGColor DGLighter(const DGColor& c, double t);  // towards white
DGColor DGDarker(const DGColor& c, double t);   // towards black
void DGSetColor(cairo_t* cr, const DGColor& c);

// A small deterministic generator for everything random in the data set.
class DGRand {
public:
    explicit DGRand(uint32_t seed) : m_State(seed * 2654435761u + 12345u) {}
    uint32_t Next();
    double Unit();                       // [0, 1)
    double Range(double lo, double hi);  // [lo, hi)
    int Below(int n);                    // [0, n)

private:
    uint32_t m_State;
};

// Smooth value noise in [0, 1], periodic with the given period (in cells).
double DGNoise(double x, double y, int periodX, int periodY, uint32_t seed);
// Sum of octaves of the above, still in [0, 1]; periodic when the periods are.
double DGFractal(double x, double y, int periodX, int periodY, int octaves, uint32_t seed);

// Paths.
void DGRoundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void DGStar(cairo_t* cr, double cx, double cy, int points, double outer, double inner, double rotation);
void DGPolygon(cairo_t* cr, double cx, double cy, int sides, double radius, double rotation);

// Gradients set as the source.
void DGVertical(cairo_t* cr, double y0, double y1, const DGColor& top, const DGColor& bottom);
void DGRadial(cairo_t* cr, double cx, double cy, double r, const DGColor& inner, const DGColor& outer);

// A soft round glow of colour c fading to transparent at radius r.
void DGGlow(cairo_t* cr, double cx, double cy, double r, const DGColor& c);

// Fonts from the DejaVu files, used through cairo.
enum DGFace { DG_SANS, DG_SANS_BOLD, DG_SANS_CONDENSED_BOLD, DG_SERIF_BOLD, DG_FACE_COUNT };
// Faces live until the program ends.
cairo_font_face_t* DGFontFace(DGFace face);

enum DGAlign { DG_LEFT, DG_CENTER, DG_RIGHT };

// Styled text, the look of the game's headings: fill gradient (top to bottom),
// dark outline and drop shadow. (x, y) is the baseline point given by align.
struct DGTextStyle {
    DGFace face = DG_SANS_BOLD;
    double size = 32;
    DGColor top = {1, 1, 1, 1};
    DGColor bottom = {0.8, 0.9, 1, 1};
    DGColor outline = {0.05, 0.12, 0.3, 1};
    double outlineWidth = 3;
    double shadow = 2;  // offset of the shadow, 0 for none
};
// Returns the text's advance width.
double DGText(cairo_t* cr, const std::string& text, double x, double y, DGAlign align, const DGTextStyle& style);
double DGTextWidth(const std::string& text, DGFace face, double size);
// Shrinks the size until the text fits maxWidth, then draws it.
double DGTextFit(cairo_t* cr, const std::string& text, double x, double y, DGAlign align, DGTextStyle style,
                 double maxWidth);
