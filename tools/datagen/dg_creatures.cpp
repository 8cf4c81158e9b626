// Penguins, the ten frozen creatures, the ice cube stages and the trophies.
#include <cmath>
#include <cstdio>
#include "tools/datagen/dg_art.h"
#include "tools/datagen/dg_generators.h"

namespace {

// The unit circle is added under a scaled matrix that is undone before anything is painted, so a
// later stroke keeps an even width; cairo_restore leaves the path alone. Ellipses gather in the
// current path until the caller fills. A zero radius would make the matrix singular and put cr
// into an error state.
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

// blink is a switch, not an amount: above 0.5 the eye is one closed line, otherwise it is fully
// open. Pupil and highlight are offset the same way for either eye, so a pair looks in one
// direction.
void Eye(cairo_t* cr, double x, double y, double r, double blink) {
    if (blink > 0.5) {
        cairo_move_to(cr, x - r, y);
        cairo_line_to(cr, x + r, y);
        cairo_set_source_rgb(cr, 0.05, 0.05, 0.1);
        cairo_set_line_width(cr, r * 0.45);
        cairo_stroke(cr);
        return;
    }
    cairo_set_source_rgb(cr, 1, 1, 1);
    Ellipse(cr, x, y, r, r * 1.15);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.05, 0.05, 0.12);
    Ellipse(cr, x + r * 0.15, y + r * 0.1, r * 0.6, r * 0.72);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_arc(cr, x + r * 0.3, y - r * 0.25, r * 0.22, 0, 2 * M_PI);
    cairo_fill(cr);
}

}  // namespace

// The origin moves to the ground point between the feet, with y negative upwards. The head tops
// out at -78 - 22 = -100, so h is the standing height in the caller's units. Pose 1 raises the
// wings and lengthens the beak, 2 and 3 lean, 4 leaves the ground with wings up, and any other
// value stands still.
void DGDrawPenguin(cairo_t* cr, double cx, double bottom, double h, int pose, double blink) {
    const double u = h / 100.0;  // the penguin is drawn on a 100-unit height
    cairo_save(cr);
    cairo_translate(cr, cx, bottom);
    cairo_scale(cr, u, u);
    const double lean = pose == 2 ? -0.12 : pose == 3 ? 0.12 : 0;
    const double lift = pose == 4 ? -6 : 0;
    cairo_translate(cr, 0, lift);
    // Shadow on the ground.
    if (pose != 4) {
        cairo_set_source_rgba(cr, 0, 0, 0.1, 0.25);
        Ellipse(cr, 0, -2, 30, 5);
        cairo_fill(cr);
    }
    // Feet.
    for (int side = -1; side <= 1; side += 2) {
        DGVertical(cr, -8, 0, DGRgb(255, 180, 50), DGRgb(220, 110, 20));
        Ellipse(cr, side * 12, pose == 4 ? -1 : -4, 11, 5);
        cairo_fill(cr);
    }
    // Rotated after the shadow and feet are painted, so those stay flat while the rest swings
    // about the ground point. A lean of -0.12 carries the top of the head about 12 units to the
    // left.
    cairo_rotate(cr, lean);
    const bool wingsUp = pose == 1 || pose == 4;
    auto wings = [cr, wingsUp]() {
        for (int side = -1; side <= 1; side += 2) {
            cairo_save(cr);
            cairo_translate(cr, side * 24, -56);
            cairo_rotate(cr, side * (wingsUp ? -2.3 : 0.25));
            DGVertical(cr, 0, 34, DGRgb(50, 60, 90), DGRgb(15, 18, 35));
            Ellipse(cr, side * (wingsUp ? -2 : 2), 18, 8, 22);
            cairo_fill(cr);
            cairo_restore(cr);
        }
    };
    // Lowered wings go under the body, raised ones over it, so the lambda is called at one of two
    // places.
    if (!wingsUp) wings();
    // Body and belly.
    DGRadial(cr, -10, -65, 60, DGRgb(70, 80, 110), DGRgb(12, 14, 28));
    Ellipse(cr, 0, -44, 30, 40);
    cairo_fill(cr);
    DGRadial(cr, -4, -40, 34, DGRgb(255, 255, 255), DGRgb(200, 215, 235));
    Ellipse(cr, 0, -38, 21, 30);
    cairo_fill(cr);
    if (wingsUp) wings();
    // Head.
    DGRadial(cr, -8, -88, 30, DGRgb(70, 80, 110), DGRgb(12, 14, 28));
    cairo_arc(cr, 0, -78, 22, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    // Both patches share one path and overlap between x -1 and 1. The default winding rule fills
    // the union; even-odd would leave a hole there.
    Ellipse(cr, -8, -78, 9, 10);
    Ellipse(cr, 8, -78, 9, 10);
    cairo_fill(cr);
    Eye(cr, -7, -79, 4.5, blink);
    Eye(cr, 7, -79, 4.5, blink);
    // Beak.
    cairo_move_to(cr, -7, -71);
    cairo_line_to(cr, 7, -71);
    cairo_line_to(cr, 0, pose == 1 ? -60 : -64);
    cairo_close_path(cr);
    DGVertical(cr, -72, -62, DGRgb(255, 200, 60), DGRgb(230, 120, 20));
    cairo_fill(cr);
    // Cheeks.
    cairo_set_source_rgba(cr, 1, 0.45, 0.5, 0.45);
    // cairo joins the second arc to the first with a line at y -69. It encloses no area, so the
    // fill doesn't show it, but a stroke would.
    cairo_arc(cr, -14, -69, 3.5, 0, 2 * M_PI);
    cairo_arc(cr, 14, -69, 3.5, 0, 2 * M_PI);
    cairo_fill(cr);
    // A red scarf makes the penguins the game's own.
    DGVertical(cr, -62, -54, DGRgb(240, 60, 60), DGRgb(170, 20, 30));
    DGRoundRect(cr, -21, -62, 42, 9, 4);
    cairo_fill(cr);
    DGRoundRect(cr, 8, -58, 9, 20, 3);
    cairo_fill(cr);
    cairo_restore(cr);
}

namespace {

// Penguin sheet: 4 x 4 frames of 128, feet on the bottom of each frame.
void MakePenguinSheets(DGOutput& out) {
    // The sheets differ in one frame: frame 7 of the second has closed eyes. Frames 0 and 10 to 15
    // stand, 1 to 3 hop by 5, 10 and 15 pixels, 4 is the airborne pose, 5 to 8 lean left and right
    // in turn, and 9 is a low hop of 4.
    for (int sheet = 0; sheet < 3; ++sheet) {
        DGCanvas canvas(512, 512);
        cairo_t* cr = canvas.Cr();
        for (int f = 0; f < 16; ++f) {
            const double x = 128 * (f % 4), y = 128 * (f / 4);
            int pose = 0;
            double hop = 0;
            if (f == 4) pose = 4;
            if (f >= 5 && f <= 8) pose = (f % 2) ? 2 : 3;
            if (f == 1 || f == 2 || f == 3 || f == 9) {
                pose = 1;
                hop = f == 9 ? 4 : f * 5;
            }
            cairo_save(cr);
            cairo_rectangle(cr, x, y, 128, 128);
            cairo_clip(cr);
            if (sheet > 0) cairo_translate(cr, 0, 0);
            // The ground line is at 126, not 128, because the feet reach below it: -4 + 5 = 1
            // unit, times the scale 1.12, ends at about 127.1.
            DGDrawPenguin(cr, x + 64, y + 126 - hop, 112, pose, (f == 7 && sheet == 1) ? 1 : 0);
            cairo_restore(cr);
        }
        char name[32];
        snprintf(name, sizeof(name), "gui/penguin_%02d", sheet + 1);
        out.WritePair(name, canvas);
    }
}

// --- the ten creatures ------------------------------------------------------------

struct Critter {
    DGColor fur, belly;
    int ears;  // 0 none, 1 round, 2 pointed, 3 long, 4 tufts, 5 antlers
    bool tusks, spots, whiskers;
};

// The position sets the file number: entry 0 becomes animal_01. Values are matched to the fields
// by order, so a field added in the middle of Critter shifts the later ones in each row.
const Critter kCritters[10] = {
    {DGRgb(150, 160, 175), DGRgb(210, 215, 225), 0, false, true, true},    // seal pup
    {DGRgb(245, 245, 240), DGRgb(255, 255, 255), 1, false, false, false},  // polar bear
    {DGRgb(235, 120, 40), DGRgb(255, 240, 225), 2, false, false, true},    // fox
    {DGRgb(150, 110, 70), DGRgb(230, 210, 170), 4, false, false, false},   // owl
    {DGRgb(150, 100, 70), DGRgb(200, 160, 120), 0, true, false, true},     // walrus
    {DGRgb(245, 245, 250), DGRgb(255, 235, 240), 3, false, false, true},   // hare
    {DGRgb(140, 95, 60), DGRgb(225, 200, 170), 5, false, false, false},    // reindeer
    {DGRgb(120, 130, 150), DGRgb(245, 245, 250), 2, false, false, false},  // husky
    {DGRgb(215, 215, 205), DGRgb(245, 245, 240), 1, false, true, true},    // snow leopard
    {DGRgb(140, 145, 155), DGRgb(220, 225, 230), 0, false, false, false},  // penguin chick
};

// Has to run before the body and head are painted, so that the head hides the inner ends. A round
// ear has its centre about 52 units from the head's centre, inside the head's radius of 58, and
// sticks out by about 12.
void Ears(cairo_t* cr, const Critter& c) {
    for (int side = -1; side <= 1; side += 2) {
        switch (c.ears) {
            case 1:
                DGSetColor(cr, DGDarker(c.fur, 0.15));
                cairo_arc(cr, side * 46, -150, 18, 0, 2 * M_PI);
                cairo_fill(cr);
                break;
            case 2:
            case 4:
                cairo_move_to(cr, side * 28, -158);
                cairo_line_to(cr, side * (c.ears == 4 ? 62 : 52), -205);
                cairo_line_to(cr, side * 60, -140);
                cairo_close_path(cr);
                DGSetColor(cr, DGDarker(c.fur, 0.1));
                cairo_fill(cr);
                break;
            case 3:
                cairo_save(cr);
                cairo_translate(cr, side * 22, -170);
                cairo_rotate(cr, side * 0.18);
                Ellipse(cr, 0, -30, 12, 40);
                DGSetColor(cr, c.fur);
                cairo_fill(cr);
                Ellipse(cr, 0, -28, 6, 30);
                cairo_set_source_rgb(cr, 1, 0.75, 0.8);
                cairo_fill(cr);
                cairo_restore(cr);
                break;
            case 5:
                cairo_move_to(cr, side * 22, -160);
                cairo_line_to(cr, side * 40, -210);
                cairo_line_to(cr, side * 62, -225);
                // Both side branches start on the main beam, so the three lines join into one
                // antler when stroked.
                cairo_move_to(cr, side * 36, -198);
                cairo_line_to(cr, side * 18, -220);
                cairo_move_to(cr, side * 46, -214);
                cairo_line_to(cr, side * 72, -200);
                cairo_set_source_rgb(cr, 0.55, 0.4, 0.25);
                cairo_set_line_width(cr, 7);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                cairo_stroke(cr);
                break;
            default: break;
        }
    }
}

void DrawCritter(cairo_t* cr, const Critter& c) {
    // Drawn around (128, 250) on the 256 x 256 picture; a little cowering.
    cairo_save(cr);
    // With y 0 at pixel 240 the picture is nearly full: the body ends at -55 + 62 = 7, pixel 247,
    // and the long ears reach about -239, one pixel from the top. Moving the origin up or
    // lengthening those ears would cut them off.
    cairo_translate(cr, 128, 240);
    Ears(cr, c);
    DGRadial(cr, -20, -110, 130, DGLighter(c.fur, 0.3), DGDarker(c.fur, 0.3));
    Ellipse(cr, 0, -55, 72, 62);
    cairo_fill(cr);
    DGSetColor(cr, c.belly);
    Ellipse(cr, 0, -40, 44, 40);
    cairo_fill(cr);
    DGRadial(cr, -15, -150, 90, DGLighter(c.fur, 0.35), DGDarker(c.fur, 0.2));
    cairo_arc(cr, 0, -125, 58, 0, 2 * M_PI);
    cairo_fill(cr);
    // Spots go on after the head but before the muzzle, eyes and nose, which cover any spot that
    // falls there.
    if (c.spots) {
        DGRand rand(5);
        for (int i = 0; i < 9; ++i) {
            DGSetColor(cr, DGDarker(c.fur, 0.45));
            cairo_arc(cr, rand.Range(-48, 48), rand.Range(-170, -100), rand.Range(3, 6), 0, 2 * M_PI);
            cairo_fill(cr);
        }
    }
    DGSetColor(cr, c.belly);
    Ellipse(cr, 0, -108, 30, 20);
    cairo_fill(cr);
    Eye(cr, -22, -135, 12, 0);
    Eye(cr, 22, -135, 12, 0);
    cairo_set_source_rgb(cr, 0.15, 0.08, 0.08);
    Ellipse(cr, 0, -114, 9, 6);
    cairo_fill(cr);
    if (c.whiskers) {
        cairo_set_source_rgba(cr, 0.2, 0.2, 0.2, 0.7);
        cairo_set_line_width(cr, 1.5);
        for (int side = -1; side <= 1; side += 2)
            for (int k = -1; k <= 1; ++k) {
                // The whiskers fan out, 4 units apart at the muzzle and 9 at the tips. They share
                // one stroke, so the translucent grey is laid down once.
                cairo_move_to(cr, side * 16, -108 + k * 4);
                cairo_line_to(cr, side * 50, -112 + k * 9);
            }
        cairo_stroke(cr);
    }
    if (c.tusks) {
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, side * 10, -100);
            cairo_line_to(cr, side * 13, -70);
            cairo_line_to(cr, side * 4, -98);
            cairo_close_path(cr);
            cairo_set_source_rgb(cr, 1, 1, 0.92);
            cairo_fill(cr);
        }
    }
    // Paws.
    for (int side = -1; side <= 1; side += 2) {
        DGSetColor(cr, DGDarker(c.fur, 0.1));
        Ellipse(cr, side * 28, -8, 20, 12);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void MakeCreatures(DGOutput& out) {
    for (int i = 0; i < 10; ++i) {
        DGCanvas canvas(256, 256);
        DrawCritter(canvas.Cr(), kCritters[i]);
        char name[48];
        snprintf(name, sizeof(name), "items/Personages/animal_%02d", i + 1);
        out.WritePair(name, canvas);
    }
}

// Ice cube stages 1 (whole) to 5 (about to shatter); clear enough in the
// middle to show the creature behind it.
void MakeIceCubes(DGOutput& out) {
    for (int stage = 1; stage <= 5; ++stage) {
        DGCanvas canvas(256, 256);
        cairo_t* cr = canvas.Cr();
        DGRoundRect(cr, 6, 6, 244, 244, 26);
        DGVertical(cr, 6, 250, DGRgb(225, 248, 255, 0.5), DGRgb(130, 200, 245, 0.42));
        cairo_fill(cr);
        // Thicker, frostier rim.
        DGRoundRect(cr, 14, 14, 228, 228, 20);
        DGRoundRect(cr, 6, 6, 244, 244, 26);
        // Two outlines in one path leave a frame 14 - 6 = 8 pixels wide under the even-odd rule.
        // Under the winding rule, outlines running the same way would frost the middle too and
        // veil the creature.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_set_source_rgba(cr, 0.9, 0.97, 1, 0.55);
        cairo_fill(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        DGRoundRect(cr, 6, 6, 244, 244, 26);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        // Shine.
        cairo_move_to(cr, 30, 60);
        cairo_line_to(cr, 60, 26);
        cairo_line_to(cr, 90, 26);
        cairo_line_to(cr, 30, 95);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
        cairo_fill(cr);
        // Cracks grow with the stage.
        DGRand rand(900 + stage);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // Stage 1 gets no cracks, the next ones 3, 6, 9 and 12. Segments per crack grow as well,
        // from 5 at stage 2 to 8 at stage 5. The seed changes with the stage, so cracks are placed
        // afresh instead of extending those of the stage before.
        for (int crack = 0; crack < (stage - 1) * 3; ++crack) {
            double x = 128 + rand.Range(-30, 30), y = 128 + rand.Range(-30, 30);
            const double a0 = rand.Range(0, 2 * M_PI);
            cairo_move_to(cr, x, y);
            for (int seg = 0; seg < 3 + stage; ++seg) {
                // Each angle is taken around a0, not around the last segment, so the deviations
                // don't add up and the crack keeps its general heading.
                const double a = a0 + rand.Range(-0.6, 0.6);
                x += std::cos(a) * rand.Range(12, 24);
                y += std::sin(a) * rand.Range(12, 24);
                // The drawn point is held 6 pixels inside the cube's edges at 6 and 250, but x and
                // y run on. A crack that passes the edge therefore continues along it: x = 260 is
                // drawn at 244.
                cairo_line_to(cr, std::min(244.0, std::max(12.0, x)), std::min(244.0, std::max(12.0, y)));
            }
            cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
            cairo_set_line_width(cr, 2.2);
            // The path is kept for a second, thinner stroke, which puts a dark core inside the
            // white line.
            cairo_stroke_preserve(cr);
            cairo_set_source_rgba(cr, 0.3, 0.5, 0.7, 0.5);
            cairo_set_line_width(cr, 0.8);
            cairo_stroke(cr);
        }
        char name[48];
        snprintf(name, sizeof(name), "items/icecube/icecube_%d", stage);
        out.WritePair(name, canvas);
    }
}

// --- trophies ---------------------------------------------------------------------------

struct Trophy {
    const char* pEmblem;  // words on the plate
    int metal;            // 0 gold, 1 silver, 2 bronze
    int kind;             // crystal on top, -1 a star
};

// metal indexes metals[] in MakeTrophies, so it has to stay within 0 to 2. The position is the
// file number, counted from 0 here: the first entry is a bronze cup with crystal 5, saved as
// trophy_00.
const Trophy kTrophies[16] = {
    {"3 SAME", 2, 5},  {"3 LOCKS", 1, 2}, {"3 GROUPS", 2, 3}, {"4 GROUPS", 1, 4},
    {"PERFECT", 0, 7}, {"1 000 000", 0, 0}, {"ALL SAVED", 0, -1}, {"HALF WAY", 1, -1},
    {"NO HINTS", 1, 6}, {"CHAIN 7", 1, 1}, {"CHAIN 8", 0, 1}, {"LOGIC", 0, -1},
    {"50 PUZZLES", 1, 3}, {"PAGE 10", 2, 0}, {"10 000", 2, 4}, {"100 000", 1, 5},
};

// Parts are painted from back to front, starting with the handles. Coordinates are relative to
// (128, 128) before scaling: at 1.15 the plate from 56 to 84 lands on pixels 192 to 225, where
// MakeTrophies writes the words.
void Cup(cairo_t* cr, const DGColor& c, double scale) {
    cairo_save(cr);
    cairo_translate(cr, 128, 128);
    cairo_scale(cr, scale, scale);
    const DGColor hi = DGLighter(c, 0.6), lo = DGDarker(c, 0.45);
    // Handles.
    for (int side = -1; side <= 1; side += 2) {
        cairo_new_path(cr);
        cairo_arc(cr, side * 58, -40, 24, 0, 2 * M_PI);
        DGSetColor(cr, lo);
        cairo_set_line_width(cr, 11);
        cairo_stroke(cr);
    }
    // Bowl.
    cairo_move_to(cr, -66, -78);
    cairo_line_to(cr, 66, -78);
    cairo_curve_to(cr, 66, -10, 40, 18, 0, 22);
    cairo_curve_to(cr, -40, 18, -66, -10, -66, -78);
    cairo_close_path(cr);
    // The stops run across the bowl, dark at both edges with the highlight at -66 + 0.35 * 132 =
    // -20, left of the middle. This makes the flat shape look round.
    cairo_pattern_t* p = cairo_pattern_create_linear(-66, 0, 66, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, lo.r, lo.g, lo.b);
    cairo_pattern_add_color_stop_rgb(p, 0.35, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 0.6, c.r, c.g, c.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    DGSetColor(cr, DGDarker(c, 0.7));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    Ellipse(cr, 0, -78, 66, 9);
    DGSetColor(cr, DGDarker(c, 0.3));
    cairo_fill(cr);
    // Stem and base.
    DGVertical(cr, 20, 60, hi, lo);
    cairo_rectangle(cr, -10, 20, 20, 28);
    cairo_fill(cr);
    DGRoundRect(cr, -52, 48, 104, 44, 8);
    DGVertical(cr, 48, 92, DGRgb(90, 55, 30), DGRgb(45, 25, 12));
    cairo_fill(cr);
    DGRoundRect(cr, -42, 56, 84, 28, 4);
    DGVertical(cr, 56, 84, hi, c);
    cairo_fill(cr);
    cairo_restore(cr);
}

void MakeTrophies(DGOutput& out) {
    const DGColor metals[3] = {DGRgb(250, 195, 40), DGRgb(205, 210, 220), DGRgb(210, 130, 70)};
    for (int i = 0; i < 16; ++i) {
        const Trophy& t = kTrophies[i];
        DGCanvas canvas(256, 256);
        cairo_t* cr = canvas.Cr();
        DGGlow(cr, 128, 100, 120, DGRgb(255, 255, 220, 0.35));
        Cup(cr, metals[t.metal], 1.15);
        // The crystal or star is placed in pixels, not in Cup's units: y 68 is about -52 there,
        // inside the bowl. If the cup's scale changes, these positions have to follow.
        if (t.kind >= 0) {
            DGCrystalLook look;
            DGDrawCrystal(cr, t.kind, 128, 68, 26, look);
        } else {
            DGSetColor(cr, DGRgb(255, 245, 170));
            DGStar(cr, 128, 70, 5, 32, 14, 0);
            cairo_fill_preserve(cr);
            DGSetColor(cr, DGRgb(150, 90, 10));
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
        }
        DGTextStyle s;
        s.size = 18;
        s.top = DGRgb(60, 30, 5);
        s.bottom = DGRgb(30, 15, 0);
        s.outline = DGRgb(255, 245, 200);
        s.outlineWidth = 1.2;
        s.shadow = 0;
        // The limit of 92 keeps the words on the plate, which is 84 * 1.15 = 96.6 pixels wide.
        DGTextFit(cr, t.pEmblem, 128, 218, DG_CENTER, s, 92);
        char name[48];
        snprintf(name, sizeof(name), "gui/trophy/trophy_%02d", i);
        out.WritePair(name, canvas);
    }
    // The rays behind a new trophy: round, fading out well before the corners.
    DGCanvas rays(512, 512);
    cairo_t* cr = rays.Cr();
    // 24 wedges, 15 degrees apart and about 7 degrees wide, gather in one path and share a single
    // fill. The move to the centre starts each wedge; without it the arcs would be linked to one
    // another.
    for (int k = 0; k < 24; ++k) {
        const double a = k * M_PI / 12;
        cairo_move_to(cr, 256, 256);
        cairo_arc(cr, 256, 256, 250, a - 0.06, a + 0.06);
        cairo_close_path(cr);
    }
    // The last stop has alpha 0 at radius 250, just where the wedges end, so they show no edge and
    // fade out 6 pixels before the canvas border.
    cairo_pattern_t* p = cairo_pattern_create_radial(256, 256, 20, 256, 256, 250);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.85, 0.9);
    cairo_pattern_add_color_stop_rgba(p, 0.6, 1, 0.9, 0.4, 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.8, 0.2, 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    DGGlow(cr, 256, 256, 200, DGRgb(255, 250, 200, 0.6));
    out.WritePair("gui/trophy/trophy_newtext", rays);
}

}  // namespace

void DGMakeCreatures(DGOutput& out) {
    MakePenguinSheets(out);
    MakeCreatures(out);
    MakeIceCubes(out);
    MakeTrophies(out);
}
