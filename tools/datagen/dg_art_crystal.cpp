/*
 * Draws the crystals and the bonus badges with cairo. Both public drawing functions move the
 * origin to the centre of the picture, so the helpers work around (0, 0) in multiples of r.
 * Crystals of kinds 1, 3 and 6 have curved outlines and a radial gradient; the others are polygons
 * split into flat-lit triangles. The outline from ShapePath is used again for shadow, rim and
 * sheen, so the layers line up. The helpers share the context's path, source and transform, which
 * makes the order of calls and the save and restore pairs matter.
 */
#include <cmath>
#include <vector>
#include "tools/datagen/dg_art.h"

namespace {

struct Pt {
    double x, y;
};

const DGColor kKindColors[DG_KIND_COUNT] = {
    DGRgb(95, 179, 237), DGRgb(131, 63, 23), DGRgb(49, 45, 28),  DGRgb(77, 213, 45),
    DGRgb(217, 116, 31), DGRgb(247, 0, 37),  DGRgb(126, 0, 117), DGRgb(255, 255, 255),
};

// Light comes from the upper left (cairo's y runs down).
const Pt kLight = {-0.6, -0.8};

// Alternates outer and inner radius, starting straight up and going clockwise on screen. With 5
// points this gives 10 corners, 36 degrees apart.
std::vector<Pt> StarPoints(int points, double outer, double inner, double rotation) {
    std::vector<Pt> v;
    for (int i = 0; i < points * 2; ++i) {
        const double a = rotation - M_PI / 2 + i * M_PI / points;
        const double r = (i % 2 == 0) ? outer : inner;
        v.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return v;
}

// Corners around the origin, listed clockwise on screen. FillFaceted relies on that order to get
// normals that point outwards. The curved kinds 1, 3 and 6 would fall into the default star, so
// callers must route them elsewhere.
std::vector<Pt> FacetedOutline(int kind, double r) {
    switch (kind) {
        case 0: return StarPoints(5, r, r * 0.5, 0);
        case 2: return {{0, -r}, {r * 0.74, 0}, {0, r}, {-r * 0.74, 0}};
        case 4: {
            const double s = r * 0.8;
            return {{-s, -s}, {s, -s}, {s, s}, {-s, s}};
        }
        case 5: {  // emerald cut: a square with broad corner facets
            // s is half the side and c the length cut off at each corner, so the top edge runs
            // from -0.46 r to 0.46 r.
            const double s = r * 0.82, c = r * 0.36;
            return {{-s + c, -s}, {s - c, -s}, {s, -s + c}, {s, s - c}, {s - c, s}, {-s + c, s}, {-s, s - c}, {-s, -s + c}};
        }
        default: return StarPoints(6, r, r * 0.58, 0);  // 7: six-pointed white star
    }
}

// The new sub-path keeps the first point from being joined to whatever was drawn before; the first
// line_to then acts as a move_to.
void PathOf(cairo_t* cr, const std::vector<Pt>& v) {
    cairo_new_sub_path(cr);
    for (const Pt& p : v) cairo_line_to(cr, p.x, p.y);
    cairo_close_path(cr);
}

// The tip is at -r. The sides widen to 0.64 r at y = 0.3 r, where a half circle closes the drop,
// reaching down to 0.94 r.
void DropPath(cairo_t* cr, double r) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 0, -r);
    cairo_curve_to(cr, r * 0.2, -r * 0.58, r * 0.64, -r * 0.16, r * 0.64, r * 0.3);
    cairo_arc(cr, 0, r * 0.3, r * 0.64, 0, M_PI);
    cairo_curve_to(cr, -r * 0.64, -r * 0.16, -r * 0.2, -r * 0.58, 0, -r);
    cairo_close_path(cr);
}

// Only adds the outline to the current path; the caller decides whether to fill, stroke or clip
// it.
void ShapePath(cairo_t* cr, int kind, double r) {
    switch (kind) {
        case 1: DropPath(cr, r); break;
        case 3: cairo_new_sub_path(cr); cairo_arc(cr, 0, 0, r * 0.84, 0, 2 * M_PI); break;
        case 6:
            cairo_save(cr);
            // Points are transformed when they are added, and restoring does not touch the path,
            // so the drop stays tilted while the caller's transform is unchanged. FillRound
            // repeats this angle for the cut.
            cairo_rotate(cr, 0.62);
            DropPath(cr, r * 0.98);
            cairo_restore(cr);
            break;
        default: PathOf(cr, FacetedOutline(kind, r)); break;
    }
}

// light runs from -1 (facing away) to 1 (facing the light), and its sign picks lightening or
// darkening. For an ordinary kind, 0.8 lightens by 0.44 and -0.6 darkens by 0.3.
DGColor Shade(int kind, const DGColor& base, double light) {
    if (kind == 7) {  // white: shadows go cool blue, not grey
        return light >= 0 ? base : DGMix(base, DGRgb(105, 135, 185), -light * 0.8);
    }
    if (kind == 2) {  // black: lit facets go warm grey so the shape reads
        return light >= 0 ? DGMix(base, DGRgb(170, 165, 140), light * 0.75) : DGDarker(base, -light * 0.6);
    }
    return light >= 0 ? DGLighter(base, light * 0.55) : DGDarker(base, -light * 0.5);
}

// Kinds 7 and 2 have fixed outline colours, so unlike the other kinds their outline does not
// follow the look's brightness.
DGColor OutlineOf(int kind, const DGColor& base) {
    if (kind == 7) return DGRgb(70, 90, 140);
    if (kind == 2) return DGRgb(12, 10, 6);
    return DGDarker(base, 0.55);
}

// Paints a fan of triangles from the centre, one per edge, each in a single tone. r must not be
// zero, because the edge length is a divisor.
void FillFaceted(cairo_t* cr, int kind, const DGColor& base, double r) {
    const std::vector<Pt> v = FacetedOutline(kind, r);
    const size_t n = v.size();
    for (size_t i = 0; i < n; ++i) {
        const Pt& a = v[i];
        const Pt& b = v[(i + 1) % n];
        // The edge turned by a quarter, which points outwards for a clockwise outline. The top
        // edge of the square gives (0, -1) once normalised.
        double nx = b.y - a.y, ny = -(b.x - a.x);
        const double len = std::sqrt(nx * nx + ny * ny);
        nx /= len;
        ny /= len;
        // Both vectors have length 1, so the product stays within -1 and 1. For the square the top
        // facet gets 0.8, the left 0.6, the right -0.6 and the bottom -0.8.
        const double light = nx * kLight.x + ny * kLight.y;
        DGSetColor(cr, Shade(kind, base, light));
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, a.x, a.y);
        cairo_line_to(cr, b.x, b.y);
        cairo_close_path(cr);
        // The path is kept for a hairline in the same colour, which covers the thin seams that
        // antialiasing leaves between neighbouring triangles.
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, r * 0.012);
        cairo_stroke(cr);
    }
    // The table: a smaller copy of the outline, lit from above.
    std::vector<Pt> table;
    for (const Pt& p : v) table.push_back({p.x * 0.42 - r * 0.04, p.y * 0.42 - r * 0.05});
    PathOf(cr, table);
    // Both light values are positive, so on the white kind, which Shade leaves unchanged when lit,
    // the table is plain base colour.
    DGVertical(cr, -r * 0.45, r * 0.4, Shade(kind, base, 0.9), Shade(kind, base, 0.1));
    cairo_fill(cr);
}

void FillRound(cairo_t* cr, int kind, const DGColor& base, double r) {
    // The small inner circle sits to the upper left and becomes the highlight. The outer one, at
    // 1.05 r, is larger than the shapes, so the darkest stop falls at their edge.
    cairo_pattern_t* p = cairo_pattern_create_radial(-r * 0.3, -r * 0.35, r * 0.05, 0, 0, r * 1.05);
    const DGColor hi = DGLighter(base, 0.6), mid = base, lo = DGDarker(base, 0.55);
    cairo_pattern_add_color_stop_rgba(p, 0, hi.r, hi.g, hi.b, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.45, mid.r, mid.g, mid.b, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, lo.r, lo.g, lo.b, 1);
    ShapePath(cr, kind, r);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this gives up only the local one.
    cairo_pattern_destroy(p);
    if (kind == 6) {  // the violet drop is cut: a darker right half and a bright ridge
        cairo_save(cr);
        ShapePath(cr, kind, r);
        cairo_clip(cr);
        // Turns the axis of the tilted drop onto the local y axis, so the rectangle from x = 0
        // covers exactly its right half. The clip was set before the turn and keeps its place.
        cairo_rotate(cr, 0.62);
        cairo_rectangle(cr, 0, -r, r, 2 * r);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.28);
        cairo_fill(cr);
        cairo_move_to(cr, 0, -r * 0.95);
        cairo_line_to(cr, 0, r * 0.9);
        cairo_set_source_rgba(cr, 1, 0.85, 1, 0.55);
        cairo_set_line_width(cr, r * 0.06);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    // Reflected light along the lower right rim.
    cairo_save(cr);
    ShapePath(cr, kind, r);
    cairo_clip(cr);
    cairo_pattern_t* rim = cairo_pattern_create_radial(r * 0.55, r * 0.65, 0, r * 0.55, r * 0.65, r * 0.6);
    cairo_pattern_add_color_stop_rgba(rim, 0, 1, 1, 1, 0.35);
    cairo_pattern_add_color_stop_rgba(rim, 1, 1, 1, 1, 0);
    cairo_set_source(cr, rim);
    // Paints the whole clip area, but the gradient has faded to nothing at 0.6 r from its centre,
    // so only the lower right is lightened.
    cairo_paint(cr);
    cairo_pattern_destroy(rim);
    cairo_restore(cr);
}

void Sparkle(cairo_t* cr, double x, double y, double s, double alpha) {
    cairo_save(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, alpha);
    DGStar(cr, x, y, 4, s, s * 0.22, 0);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace

// kind indexes the table directly and must be from 0 to DG_KIND_COUNT - 1.
DGColor DGKindColor(int kind) { return kKindColors[kind]; }

void DGDrawCrystal(cairo_t* cr, int kind, double cx, double cy, double r, const DGCrystalLook& look) {
    // Brightness is applied to the base colour, so the facets and gradients derived from it
    // brighten together.
    const DGColor base = DGLighter(kKindColors[kind], look.brightness);
    cairo_save(cr);
    // Shadow, body and glints are collected in a group, so that look.alpha fades the finished
    // picture once. Applied to separate layers it would let the lower ones show through.
    cairo_push_group(cr);
    cairo_translate(cr, cx, cy);
    // Scaling after the move keeps the centre in place. Stroke widths scale along, and none of the
    // factors may be zero, since cairo rejects such a matrix.
    cairo_scale(cr, look.scale * look.stretchX, look.scale * look.stretchY);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (look.shadow) {
        cairo_save(cr);
        // Shifted right and down, away from the light. The wide stroke below lets the shadow reach
        // 0.07 r beyond the outline.
        cairo_translate(cr, r * 0.06, r * 0.1);
        ShapePath(cr, kind, r);
        cairo_set_source_rgba(cr, 0, 0, 0.08, 0.4);
        cairo_set_line_width(cr, r * 0.14);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    // These must be the kinds that ShapePath draws as curves; another one sent to FillFaceted
    // would be filled as a star under a different outline.
    if (kind == 1 || kind == 3 || kind == 6) {
        FillRound(cr, kind, base, r);
    } else {
        FillFaceted(cr, kind, base, r);
    }
    ShapePath(cr, kind, r);
    DGSetColor(cr, OutlineOf(kind, base));
    cairo_set_line_width(cr, r * 0.075);
    cairo_stroke(cr);
    if (look.sheen >= 0) {
        cairo_save(cr);
        ShapePath(cr, kind, r);
        cairo_clip(cr);
        // The band's centre moves from -1.6 r through 0 at half way to 1.6 r. It reaches 0.4 r to
        // either side, so at the start it ends at -1.2 r on the diagonal, outside even the
        // square's corner at -0.8 r, and the sweep begins and ends unseen.
        const double c = -1.6 * r + look.sheen * 3.2 * r;
        cairo_pattern_t* p = cairo_pattern_create_linear(c - r * 0.4, c - r * 0.4, c + r * 0.4, c + r * 0.4);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0);
        cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 0.7);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
        cairo_restore(cr);
    }
    // Specular glint, fixed to the upper left of every kind.
    cairo_save(cr);
    cairo_translate(cr, -r * 0.3, -r * 0.38);
    cairo_scale(cr, 1.0, 0.6);
    cairo_arc(cr, 0, 0, r * 0.17, 0, 2 * M_PI);
    // Ends the squash before the sparkle is drawn. The flattened ellipse remains in the path for
    // the fill.
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, kind == 7 ? 0.6 : 0.75);
    cairo_fill(cr);
    Sparkle(cr, -r * 0.2, -r * 0.45, r * 0.16, 0.9);
    // Popping also brings back the transform from before the group, so the picture is painted
    // where it was drawn and not moved a second time.
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, look.alpha);
    cairo_restore(cr);
}

// --- bonus symbols ---------------------------------------------------------

namespace {

void Hammer(cairo_t* cr, double r, bool grey) {
    cairo_save(cr);
    // The hammer is built upright, handle first and head above it, and this tilts the whole to the
    // left by about 40 degrees.
    cairo_rotate(cr, -0.7);
    DGVertical(cr, -r * 0.1, r * 0.8, grey ? DGRgb(170, 170, 170) : DGRgb(200, 140, 70),
               grey ? DGRgb(110, 110, 110) : DGRgb(120, 70, 30));
    DGRoundRect(cr, -r * 0.09, -r * 0.2, r * 0.18, r * 0.95, r * 0.06);
    cairo_fill(cr);
    DGVertical(cr, -r * 0.6, -r * 0.2, DGRgb(230, 235, 245), DGRgb(120, 130, 150));
    DGRoundRect(cr, -r * 0.5, -r * 0.62, r * 1.0, r * 0.42, r * 0.08);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.2, 0.22, 0.3);
    cairo_set_line_width(cr, r * 0.05);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void LineBlast(cairo_t* cr, double r, bool grey) {
    const DGColor hot = grey ? DGRgb(200, 200, 200) : DGRgb(255, 240, 120);
    const DGColor edge = grey ? DGRgb(90, 90, 90) : DGRgb(230, 90, 20);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Mirrors one arrow to both sides. The two outlines share a path, so a single fill and stroke
    // paints both, and the sparkle fills the gap between them.
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, side * r * 0.85, 0);
        cairo_line_to(cr, side * r * 0.45, -r * 0.32);
        cairo_line_to(cr, side * r * 0.45, -r * 0.12);
        cairo_line_to(cr, side * r * 0.12, -r * 0.12);
        cairo_line_to(cr, side * r * 0.12, r * 0.12);
        cairo_line_to(cr, side * r * 0.45, r * 0.12);
        cairo_line_to(cr, side * r * 0.45, r * 0.32);
        cairo_close_path(cr);
    }
    DGSetColor(cr, hot);
    cairo_fill_preserve(cr);
    DGSetColor(cr, edge);
    cairo_set_line_width(cr, r * 0.07);
    cairo_stroke(cr);
    Sparkle(cr, 0, 0, r * 0.35, 1.0);
}

void Dynamite(cairo_t* cr, double r, bool grey) {
    for (int i = -1; i <= 1; ++i) {
        // The spacing equals the width of a stick, so the three touch. Together they are 0.72 r
        // wide, and the band across them, at 0.76 r, sticks out slightly on both sides.
        const double x = i * r * 0.24;
        DGVertical(cr, -r * 0.3, r * 0.7, grey ? DGRgb(180, 180, 180) : DGRgb(240, 70, 60),
                   grey ? DGRgb(100, 100, 100) : DGRgb(150, 20, 20));
        DGRoundRect(cr, x - r * 0.12, -r * 0.3, r * 0.24, r * 0.95, r * 0.06);
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 0.25, 0.05, 0.05, 1);
        cairo_set_line_width(cr, r * 0.04);
        cairo_stroke(cr);
    }
    cairo_set_source_rgb(cr, grey ? 0.5 : 0.25, grey ? 0.5 : 0.2, grey ? 0.5 : 0.15);
    cairo_rectangle(cr, -r * 0.38, r * 0.12, r * 0.76, r * 0.12);
    cairo_fill(cr);
    cairo_move_to(cr, 0, -r * 0.3);
    cairo_curve_to(cr, r * 0.05, -r * 0.55, r * 0.3, -r * 0.5, r * 0.35, -r * 0.68);
    cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
    cairo_set_line_width(cr, r * 0.06);
    cairo_stroke(cr);
    if (!grey) {
        DGGlow(cr, r * 0.36, -r * 0.7, r * 0.3, DGRgb(255, 220, 80, 0.95));
        Sparkle(cr, r * 0.36, -r * 0.7, r * 0.22, 1.0);
    }
}

void Flame(cairo_t* cr, double r, bool grey) {
    // Builds only the outline, at size s, after dropping any old path; the caller sets the
    // gradient and fills. The left side curves differently from the right, so the flame is not
    // symmetrical.
    auto flame = [cr, r](double s) {
        cairo_new_path(cr);
        cairo_move_to(cr, 0, -r * 0.85 * s);
        cairo_curve_to(cr, r * 0.25 * s, -r * 0.45 * s, r * 0.62 * s, -r * 0.2 * s, r * 0.55 * s, r * 0.25 * s);
        cairo_curve_to(cr, r * 0.5 * s, r * 0.62 * s, r * 0.2 * s, r * 0.75 * s, 0, r * 0.75 * s);
        cairo_curve_to(cr, -r * 0.2 * s, r * 0.75 * s, -r * 0.5 * s, r * 0.62 * s, -r * 0.55 * s, r * 0.25 * s);
        cairo_curve_to(cr, -r * 0.6 * s, -r * 0.1 * s, -r * 0.2 * s, -r * 0.3 * s, 0, -r * 0.85 * s);
        cairo_close_path(cr);
    };
    flame(1.0);
    DGVertical(cr, -r * 0.8, r * 0.75, grey ? DGRgb(200, 200, 200) : DGRgb(255, 120, 200),
               grey ? DGRgb(110, 110, 110) : DGRgb(220, 40, 20));
    cairo_fill(cr);
    cairo_save(cr);
    // Moves the smaller inner flame down, so it ends at about 0.61 r, inside the outer one's 0.75
    // r. The gradient set afterwards moves with it.
    cairo_translate(cr, 0, r * 0.2);
    flame(0.55);
    DGVertical(cr, -r * 0.4, r * 0.4, grey ? DGRgb(240, 240, 240) : DGRgb(255, 255, 200),
               grey ? DGRgb(160, 160, 160) : DGRgb(255, 190, 40));
    cairo_fill(cr);
    cairo_restore(cr);
}

void Shuffle(cairo_t* cr, double r, bool grey) {
    const DGColor fill = grey ? DGRgb(200, 200, 200) : DGRgb(120, 240, 140);
    const DGColor edge = grey ? DGRgb(90, 90, 90) : DGRgb(20, 110, 40);
    for (int half = 0; half < 2; ++half) {
        cairo_save(cr);
        // The second arrow is the first one turned by half a circle.
        cairo_rotate(cr, half * M_PI);
        cairo_new_path(cr);
        cairo_arc(cr, 0, 0, r * 0.62, M_PI * 1.05, M_PI * 1.8);
        // Must run backwards along the inner radius; a forward arc would go the long way round
        // instead of closing the band.
        cairo_arc_negative(cr, 0, 0, r * 0.36, M_PI * 1.8, M_PI * 1.05);
        cairo_close_path(cr);
        // The middle of the band's end, as 0.49 lies half way between 0.36 and 0.62. The
        // arrowhead's base reaches 0.26 r to both sides along the radius, and its tip lies a
        // quarter turn further, in the direction of travel.
        const double ax = r * 0.49 * std::cos(M_PI * 1.8), ay = r * 0.49 * std::sin(M_PI * 1.8);
        cairo_move_to(cr, ax - r * 0.26 * std::cos(M_PI * 1.8), ay - r * 0.26 * std::sin(M_PI * 1.8));
        cairo_line_to(cr, ax + r * 0.26 * std::cos(M_PI * 1.8), ay + r * 0.26 * std::sin(M_PI * 1.8));
        cairo_line_to(cr, ax + r * 0.3 * std::cos(M_PI * 2.3), ay + r * 0.3 * std::sin(M_PI * 2.3));
        cairo_close_path(cr);
        DGSetColor(cr, fill);
        cairo_fill_preserve(cr);
        DGSetColor(cr, edge);
        cairo_set_line_width(cr, r * 0.06);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

}  // namespace

void DGDrawBonusIcon(cairo_t* cr, int bonus, double cx, double cy, double r, bool grey) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Badge: gold rim around a deep blue disc.
    DGRadial(cr, -r * 0.3, -r * 0.3, r * 1.3, grey ? DGRgb(200, 200, 200) : DGRgb(255, 236, 150),
             grey ? DGRgb(90, 90, 90) : DGRgb(170, 110, 20));
    cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
    cairo_fill(cr);
    DGRadial(cr, -r * 0.2, -r * 0.3, r, grey ? DGRgb(120, 120, 130) : DGRgb(60, 120, 220),
             grey ? DGRgb(50, 50, 55) : DGRgb(10, 30, 90));
    cairo_arc(cr, 0, 0, r * 0.84, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_save(cr);
    // Shrinks the symbol to fit the blue disc: the line blast's tips at 0.85 r land at 0.68 r,
    // inside its 0.84 r edge.
    cairo_scale(cr, 0.8, 0.8);
    switch (bonus) {
        case 0: Hammer(cr, r, grey); break;
        case 1: LineBlast(cr, r, grey); break;
        case 2: Dynamite(cr, r, grey); break;
        case 3: Flame(cr, r, grey); break;
        // Draws the shuffle for 4 and for any other number without a case.
        default: Shuffle(cr, r, grey); break;
    }
    cairo_restore(cr);
    // Gloss over the upper half of the badge.
    cairo_save(cr);
    cairo_arc(cr, 0, 0, r * 0.84, 0, 2 * M_PI);
    cairo_clip(cr);
    // The clip to the disc comes first, so it stays round while the gloss is flattened. The
    // ellipse then spans from -0.96 r to 0.06 r and ends just below the middle.
    cairo_scale(cr, 1, 0.6);
    cairo_arc(cr, 0, -r * 0.75, r * 0.85, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.22);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_restore(cr);
}
