// Full-screen pictures: the title logo, the main-menu scenery and clouds, the
// game title, the ten play backgrounds. Pictures of 1024 x 1024 are shown on
// a 1024 x 768 screen, so they are drawn in screen units stretched by 4/3.
#include <cmath>
#include <cstdio>
#include <cstring>
#include "tools/datagen/dg_art.h"
#include "tools/datagen/dg_generators.h"
#include "tools/datagen/dg_screens.h"

namespace {

// One winter look: the two ends of the sky, the far and near ridge colours, and the snow. The
// night flag makes PaintSky add aurora and stars and thin the clouds.
struct Palette {
    DGColor skyTop, skyLow, far, near, snow;
    bool night;
};

// Sky and scenery pick a row by index modulo 10, so play backgrounds 0 to 9 use each row once. The
// logo takes row 1 and the menu scenery row 5, so reordering rows changes those pictures too.
const Palette kPalettes[10] = {
    {DGRgb(40, 110, 200), DGRgb(175, 220, 250), DGRgb(120, 160, 210), DGRgb(80, 120, 185), DGRgb(235, 245, 255), false},
    {DGRgb(10, 20, 70), DGRgb(50, 80, 150), DGRgb(50, 70, 130), DGRgb(30, 45, 100), DGRgb(170, 190, 230), true},
    {DGRgb(90, 60, 150), DGRgb(250, 170, 140), DGRgb(150, 120, 180), DGRgb(100, 80, 150), DGRgb(250, 225, 235), false},
    {DGRgb(20, 90, 140), DGRgb(140, 230, 230), DGRgb(90, 170, 190), DGRgb(50, 120, 150), DGRgb(225, 250, 250), false},
    {DGRgb(5, 10, 40), DGRgb(20, 80, 110), DGRgb(30, 60, 90), DGRgb(15, 35, 65), DGRgb(150, 185, 210), true},
    {DGRgb(60, 130, 220), DGRgb(230, 240, 250), DGRgb(160, 185, 220), DGRgb(110, 140, 190), DGRgb(245, 250, 255), false},
    {DGRgb(120, 60, 90), DGRgb(255, 200, 120), DGRgb(170, 110, 120), DGRgb(110, 70, 100), DGRgb(255, 235, 220), false},
    {DGRgb(15, 40, 90), DGRgb(80, 150, 200), DGRgb(60, 100, 160), DGRgb(35, 70, 130), DGRgb(200, 225, 245), true},
    {DGRgb(30, 120, 170), DGRgb(200, 240, 255), DGRgb(130, 190, 220), DGRgb(70, 140, 190), DGRgb(240, 250, 255), false},
    {DGRgb(40, 20, 80), DGRgb(120, 80, 170), DGRgb(80, 60, 140), DGRgb(50, 35, 100), DGRgb(200, 190, 240), true},
};

// Sky with optional stars and aurora, drawn pixel by pixel into rows 0..h.
void PaintSky(DGCanvas& canvas, const Palette& p, double horizonRow, uint32_t seed) {
    // The bytes are written directly, so cairo must finish its own drawing first, and must be told
    // by the mark-dirty call that they changed before it draws the stars.
    cairo_surface_flush(canvas.Surface());
    unsigned char* pData = cairo_image_surface_get_data(canvas.Surface());
    const int stride = cairo_image_surface_get_stride(canvas.Surface());
    const int w = canvas.Width();
    // Four rows past the horizon are painted as well, so a horizon of 560 ends at row 563. t is
    // held at 1 there; otherwise the gradient would run past skyLow.
    for (int y = 0; y < static_cast<int>(horizonRow) + 4 && y < canvas.Height(); ++y)
        for (int x = 0; x < w; ++x) {
            const double t = std::min(1.0, y / horizonRow);
            DGColor c = DGMix(p.skyTop, p.skyLow, t * t);
            if (p.night) {
                const double band = DGFractal(x / 180.0, y / 90.0, 0, 0, 3, seed);
                // The aurora shows only where the noise exceeds 0.5, in a bell-shaped band centred
                // at 35% of the sky's height. For a horizon of 560 that is row 196, and at row 336
                // the bell has dropped to about 0.37. The factor 1 - t takes it to nothing at the
                // horizon.
                const double glow = std::max(0.0, band - 0.5) * 2 * (1 - t) * std::exp(-std::pow((y - horizonRow * 0.35) / (horizonRow * 0.25), 2));
                c = DGMix(c, DGRgb(80, 255, 170), std::min(0.7, glow * 1.6));
            }
            const double cloud = DGFractal(x / 260.0, y / 70.0, 0, 0, 4, seed + 7);
            c = DGMix(c, DGColor{1, 1, 1, 1}, std::max(0.0, cloud - 0.58) * (p.night ? 0.4 : 1.2));
            // Packs opaque ARGB into one 32-bit word. With alpha at 255 the premultiplied and the
            // plain colour are the same, so no scaling is needed. Components must stay within 0 to
            // 1, or they would spill into the neighbouring channel's bits.
            const uint32_t v = 0xFF000000u | (static_cast<uint32_t>(c.r * 255) << 16) |
                               (static_cast<uint32_t>(c.g * 255) << 8) | static_cast<uint32_t>(c.b * 255);
            memcpy(pData + static_cast<size_t>(y) * stride + x * 4, &v, 4);
        }
    cairo_surface_mark_dirty(canvas.Surface());
    if (p.night) {
        DGRand rand(seed);
        cairo_t* cr = canvas.Cr();
        for (int i = 0; i < 160; ++i) {
            const double x = rand.Unit() * w, y = rand.Unit() * horizonRow * 0.8;
            cairo_set_source_rgba(cr, 1, 1, 1, 0.3 + 0.6 * rand.Unit());
            cairo_arc(cr, x, y, 0.6 + rand.Unit() * 1.2, 0, 2 * M_PI);
            cairo_fill(cr);
        }
    }
}

// A mountain ridge from noise, filled down to the bottom.
void Ridge(cairo_t* cr, double w, double h, double base, double height, double scale, uint32_t seed,
           const DGColor& top, const DGColor& bottom) {
    cairo_new_path(cr);
    cairo_move_to(cr, 0, h);
    // The outline is sampled every 4 pixels, so w should be a multiple of 4: with 1024 the last
    // point falls exactly on the right edge, otherwise the fill would slope down short of it.
    for (int x = 0; x <= w; x += 4) {
        const double n = DGFractal(x / scale, 0.5, 0, 0, 4, seed);
        // The seed shifts the sine's phase, so different seeds peak in different places. With
        // height 100, noise 0.5 and peak 0.2 the point lies 60 above base.
        const double peak = std::fabs(std::sin(x / scale * 2.1 + seed)) * 0.35;
        cairo_line_to(cr, x, base - height * (n * 0.8 + peak));
    }
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    DGVertical(cr, base - height, h, top, bottom);
    cairo_fill(cr);
}

// Scatters count translucent white dots over w x h. A flake uses its random numbers in the order
// x, y, radius, opacity, so an extra draw in the loop would move the flakes after it.
void SnowFlakes(cairo_t* cr, double w, double h, uint32_t seed, int count) {
    DGRand rand(seed);
    for (int i = 0; i < count; ++i) {
        const double x = rand.Unit() * w, y = rand.Unit() * h, r = 1 + rand.Unit() * 2.5;
        cairo_set_source_rgba(cr, 1, 1, 1, 0.25 + 0.5 * rand.Unit());
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

// Stacks three overlapping triangles from the top down, each wider than the one before. For h =
// 100 and bottom = 100 the tips are at 0, 25 and 50, the half widths 22, 30 and 38, and the lower
// edges 45, 70 and 95.
void PineTree(cairo_t* cr, double x, double bottom, double h, const DGColor& c) {
    for (int tier = 0; tier < 3; ++tier) {
        const double top = bottom - h + tier * h * 0.25, wide = h * (0.22 + tier * 0.08);
        const double low = top + h * 0.45;
        cairo_move_to(cr, x, top);
        cairo_line_to(cr, x + wide, low);
        cairo_line_to(cr, x - wide, low);
        cairo_close_path(cr);
        DGSetColor(cr, c);
        cairo_fill(cr);
        cairo_move_to(cr, x, top);
        cairo_line_to(cr, x + wide * 0.5, top + h * 0.22);
        cairo_line_to(cr, x - wide * 0.5, top + h * 0.22);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
        cairo_fill(cr);
    }
}

}  // namespace

// Draws from back to front: far ridge, near ridge, snow field, nine pines, each laid over what
// came before. It paints no sky, so whatever the canvas held above the ridges stays visible. The
// seed picks the palette row as well as the shapes.
void DGDrawWinterScene(cairo_t* cr, int w, int h, uint32_t seed, double horizon) {
    const Palette& p = kPalettes[seed % 10];
    Ridge(cr, w, h, horizon, h * 0.28, 230, seed * 3 + 1, DGLighter(p.far, 0.35), p.far);
    Ridge(cr, w, h, horizon + h * 0.08, h * 0.2, 150, seed * 3 + 2, DGLighter(p.near, 0.3), p.near);
    // Snow field.
    cairo_new_path(cr);
    cairo_move_to(cr, 0, h);
    for (int x = 0; x <= w; x += 8)
        cairo_line_to(cr, x, horizon + h * 0.12 + 18 * std::sin(x / 170.0 + seed) + 10 * std::sin(x / 61.0));
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    DGVertical(cr, horizon + h * 0.1, h, p.snow, DGMix(p.snow, p.near, 0.35));
    cairo_fill(cr);
    DGRand rand(seed + 99);
    for (int i = 0; i < 9; ++i) {
        const double x = rand.Unit() * w, size = h * (0.08 + rand.Unit() * 0.1);
        PineTree(cr, x, horizon + h * 0.14 + rand.Unit() * 12, size, DGDarker(p.near, 0.45));
    }
}

// The sky must come first because it writes its pixels outright. Both steps take index modulo 10
// for the palette, so sky and hills match; index must not be negative.
void DGPaintSkyAndScene(DGCanvas& canvas, int index, double horizon) {
    PaintSky(canvas, kPalettes[index % 10], horizon, 1000 + index);
    DGDrawWinterScene(canvas.Cr(), canvas.Width(), canvas.Height(), index, horizon);
}

namespace {

// Play backgrounds: the board covers the left, the side panels the right.
void MakeBackgrounds(DGOutput& out) {
    for (int i = 0; i < 10; ++i) {
        DGCanvas canvas(1024, 1024);
        DGPaintSkyAndScene(canvas, i, 560);
        SnowFlakes(canvas.Cr(), 1024, 1024, 300 + i, 220);
        // A soft frosty vignette helps the board stand out.
        DGRadial(canvas.Cr(), 390, 520, 760, DGColor{0, 0, 0, 0}, DGColor{0, 0.02, 0.1, 0.45});
        cairo_paint(canvas.Cr());
        char name[32];
        snprintf(name, sizeof(name), "back%d.jpg", i + 1);
        out.WriteJpeg(name, canvas);
    }
}

// Clouds: sky and clouds repeating every 1024 pixels sideways.
void MakeClouds(DGOutput& out) {
    DGCanvas canvas(1024, 512);
    cairo_surface_flush(canvas.Surface());
    unsigned char* pData = cairo_image_surface_get_data(canvas.Surface());
    const int stride = cairo_image_surface_get_stride(canvas.Surface());
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 1024; ++x) {
            const double t = y / 511.0;
            DGColor c = DGMix(DGRgb(35, 95, 190), DGRgb(170, 215, 250), t);
            // The picture is 1024 / 128 = 8 noise cells wide, the same 8 passed to DGFractal; the
            // sideways repeat depends on the two agreeing.
            const double n = DGFractal(x / 128.0, y / 64.0, 8, 0, 5, 4242);
            // Cloud begins at noise 0.47 and is full at about 0.78. The height factor thins it
            // towards the top: noise 0.57 covers 0.32 in the last row but 0.11 in the first.
            const double cover = std::max(0.0, std::min(1.0, (n - 0.47) * 3.2)) * (0.35 + 0.65 * t);
            const DGColor cloud = DGMix(DGRgb(255, 255, 255), DGRgb(170, 190, 220), std::max(0.0, n - 0.65) * 2);
            c = DGMix(c, cloud, cover);
            const uint32_t v = 0xFF000000u | (static_cast<uint32_t>(c.r * 255) << 16) |
                               (static_cast<uint32_t>(c.g * 255) << 8) | static_cast<uint32_t>(c.b * 255);
            memcpy(pData + static_cast<size_t>(y) * stride + x * 4, &v, 4);
        }
    cairo_surface_mark_dirty(canvas.Surface());
    out.WriteJpeg("gui/mainmenu_clouds.jpg", canvas);
}

// Main-menu scenery: transparent sky (the clouds show there), icy hills, the
// menu panel's place in the middle kept plain.
void MakeMenuBack(DGOutput& out) {
    DGCanvas canvas(1024, 1024);
    cairo_t* cr = canvas.Cr();
    DGDrawWinterScene(cr, 1024, 1024, 5, 600);
    // Ice crystals in the snow at both sides.
    const int kinds[6] = {0, 3, 5, 7, 4, 6};
    for (int i = 0; i < 6; ++i) {
        DGCrystalLook look;
        const double x = i < 3 ? 70 + i * 75 : 760 + (i - 3) * 80;
        DGDrawCrystal(cr, kinds[i], x, 890 + (i % 2) * 40, 34, look);
    }
    DGDrawPenguin(cr, 140, 860, 200, 1, 0);
    DGDrawPenguin(cr, 900, 860, 170, 0, 0);
    out.WritePair("gui/mainmenu_back", canvas);
}

// The title in two halves: word 1 to the left of the top half, word 2 to the
// right of the bottom half; the game draws them 270 pixels apart.
void MakeGameTitle(DGOutput& out) {
    DGCanvas canvas(512, 256);
    cairo_t* cr = canvas.Cr();
    DGTextStyle s;
    s.face = DG_SANS_BOLD;
    s.size = 104;
    s.top = DGRgb(255, 255, 255);
    s.bottom = DGRgb(110, 200, 255);
    s.outline = DGRgb(10, 30, 90);
    s.outlineWidth = 7;
    s.shadow = 5;
    const double w1 = DGTextWidth("BRIN", s.face, s.size), w2 = DGTextWidth("DOR", s.face, s.size);
    // Screen x of the whole word centred at 512; the halves start at 125 and 395.
    const double left = 512 - (w1 + w2) / 2;
    // With widths 300 and 200, left is 262: BRIN goes to 262 - 125 = 137 in its half and DOR to
    // 562 - 395 = 167 in the other.
    DGText(cr, "BRIN", left - 125, 104, DG_LEFT, s);
    DGText(cr, "DOR", left + w1 - 395, 128 + 104, DG_LEFT, s);
    for (int i = 0; i < 2; ++i) {
        cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
        DGStar(cr, i == 0 ? left - 125 + 18 : left + w1 - 395 + w2 - 12, i == 0 ? 22 : 150, 4, 13, 3, 0);
        cairo_fill(cr);
    }
    out.WritePair("gui/gametitle", canvas);
}

void MakeLogo(DGOutput& out) {
    DGCanvas canvas(1024, 1024);
    // The sky ignores cairo's transform because it writes pixels directly, so the scene is painted
    // before the 4/3 scale is set.
    DGPaintSkyAndScene(canvas, 1, 640);
    cairo_t* cr = canvas.Cr();
    SnowFlakes(cr, 1024, 1024, 17, 300);
    cairo_save(cr);
    cairo_scale(cr, 1.0, 4.0 / 3.0);  // screen units from here on
    DGGlow(cr, 512, 300, 380, DGRgb(120, 220, 255, 0.45));
    for (int k = 0; k < 8; ++k) {
        // The eight crystals fan out around the upward direction, 0.28 radians apart. The first
        // lands near (238, 329) and the last mirrors it near x = 786.
        const double a = -M_PI / 2 + (k - 3.5) * 0.28;
        DGCrystalLook look;
        DGDrawCrystal(cr, k, 512 + 330 * std::cos(a), 440 + 200 * std::sin(a), 40, look);
    }
    DGTextStyle s;
    s.size = 150;
    s.top = DGRgb(255, 255, 255);
    s.bottom = DGRgb(110, 200, 255);
    s.outline = DGRgb(10, 30, 90);
    s.outlineWidth = 9;
    s.shadow = 7;
    DGText(cr, "BRINDOR", 512, 360, DG_CENTER, s);
    DGTextStyle sub = s;
    sub.size = 40;
    sub.outlineWidth = 4;
    sub.shadow = 3;
    sub.top = DGRgb(255, 250, 220);
    sub.bottom = DGRgb(255, 200, 60);
    sub.outline = DGRgb(60, 25, 5);
    DGText(cr, "A CRYSTAL PUZZLE ADVENTURE", 512, 430, DG_CENTER, sub);
    DGDrawPenguin(cr, 512, 640, 170, 1, 0);
    // The bottom strip stays calm for the loading line.
    DGVertical(cr, 690, 768, DGColor{0, 0.02, 0.1, 0}, DGColor{0, 0.02, 0.1, 0.55});
    cairo_rectangle(cr, 0, 690, 1024, 78);
    cairo_fill(cr);
    cairo_restore(cr);
    out.WriteJpeg("logo_game.jpg", canvas);
}

}  // namespace

// The makers defined here draw on canvases of their own and share only out, so none depends on
// another's picture.
void DGMakeScreens(DGOutput& out) {
    MakeLogo(out);
    MakeBackgrounds(out);
    MakeClouds(out);
    MakeMenuBack(out);
    MakeGameTitle(out);
    DGMakeFullScreenDialogs(out);
}
