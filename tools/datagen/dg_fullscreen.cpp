// Full-screen pages: the world map, the three help pages and the trophy shelf.
// Their explanations and headings live in the pictures; the places where the
// game puts its own controls are kept calm.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>
#include "tools/datagen/dg_art.h"
#include "tools/datagen/dg_generators.h"
#include "tools/datagen/dg_screens.h"

namespace {

// Layout units (1024 x 768, y up) onto a 1024 x 1024 picture.
void EnterScreen(cairo_t* cr) {
    cairo_translate(cr, 0, 1024);
    cairo_scale(cr, 1.0, -4.0 / 3.0);
}

// Text at layout (x, y) baseline, y up.
void TextAt(cairo_t* cr, const std::string& text, double x, double y, DGAlign align, const DGTextStyle& style,
            double maxWidth) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, 1, -1);
    DGTextFit(cr, text, 0, 0, align, style, maxWidth);
    cairo_restore(cr);
}

DGTextStyle BodyStyle(double size, DGFace face) {
    DGTextStyle s;
    s.face = face;
    s.size = size;
    s.top = DGRgb(255, 255, 255);
    s.bottom = DGRgb(200, 230, 255);
    s.outline = DGRgb(5, 20, 60);
    s.outlineWidth = 2.2;
    s.shadow = 1.5;
    return s;
}

DGTextStyle AccentStyle(double size, DGFace face) {
    DGTextStyle s = BodyStyle(size, face);
    s.top = DGRgb(255, 255, 230);
    s.bottom = DGRgb(255, 205, 60);
    s.outline = DGRgb(60, 25, 5);
    return s;
}

// A paragraph of a help page: a heading, then the text wrapped to the width,
// the first baseline at (x, y) in layout units. The places keep clear of every
// path the page's demonstrations take (their cursors, captions, crystals and
// flying ice).
struct HelpBlock {
    double x, y, size, width;
    DGFace face;
    const char* heading;
    const char* text;
};

// A '\n' starts a new line, so a sentence can keep its words together.
std::vector<std::string> Wrap(const std::string& text, DGFace face, double size, double width) {
    std::vector<std::string> lines;
    std::string line, word;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != ' ' && text[i] != '\n') {
            word += text[i];
            continue;
        }
        const std::string longer = line.empty() ? word : line + " " + word;
        if (!line.empty() && DGTextWidth(longer, face, size) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
        word.clear();
        if (i < text.size() && text[i] == '\n') {
            lines.push_back(line);
            line.clear();
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// A block's heading, then its wrapped text a line apart.
std::vector<DGHelpLine> PlaceBlock(const HelpBlock& block) {
    const auto line = [&](const std::string& text, int index) {
        const double width = std::min(DGTextWidth(text, block.face, block.size), block.width);
        return DGHelpLine{text, block.x, block.y - index * block.size * 1.3, width, block.size};
    };
    std::vector<DGHelpLine> placed = {line(block.heading, 0)};
    const std::vector<std::string> lines = Wrap(block.text, block.face, block.size, block.width);
    for (size_t i = 0; i < lines.size(); ++i) placed.push_back(line(lines[i], int(i) + 1));
    return placed;
}

void PaintBlock(cairo_t* cr, const HelpBlock& block) {
    const std::vector<DGHelpLine> lines = PlaceBlock(block);
    for (size_t i = 0; i < lines.size(); ++i) {
        const DGTextStyle style = i == 0 ? AccentStyle(block.size, block.face) : BodyStyle(block.size, block.face);
        TextAt(cr, lines[i].text, lines[i].x, lines[i].y, DG_LEFT, style, block.width);
    }
}

const DGFace kNarrow = DG_SANS_CONDENSED_BOLD;

// The drag beside the first board (its captions pass above the paragraph), the
// bonus below the second board (its cursor and hammer sweep the second board
// and the space right of it).
const HelpBlock kSlideBlock = {300, 640, 20, 236, kNarrow, "SLIDE CRYSTALS",
                               "Drag a row or a column. Three or more of a kind side by side pop, score points and "
                               "melt the ice below them."};
const HelpBlock kBonusBlock = {545, 500, 20, 470, kNarrow, "BONUSES",
                               "Long chains win a HAMMER, a LINE BLAST, DYNAMITE, a COLOUR BURN or a SHUFFLE. To use "
                               "one, click its button, then a cell: it works there. The right button puts it back "
                               "unused."};

std::vector<HelpBlock> HelpBlocks(int page) {
    switch (page) {
        case DG_HELP_LOGIC:
            return {{560, 650, 24, 450, kNarrow, "MATCH THE GOAL",
                     "Slide rows and columns of crystals until the board looks exactly like the goal picture in "
                     "the panel on the right."},
                    {480, 430, 22, 255, DG_SANS_BOLD, "SOLVED PUZZLES", "get a tick."},
                    {65, 320, 24, 900, DG_SANS_BOLD, "PAGES OF PUZZLES",
                     "Solve three puzzles of a page to open the next one. There are 100 puzzles on 20 pages. A "
                     "crystal that slides off one end of a row comes back in at the other end."}};
        case DG_HELP_QUEST:
            return {kSlideBlock, kBonusBlock,
                    {345, 362, 19, 150, kNarrow, "LOCKS",
                     "A lock on a crystal holds its row and column still. Pop the crystal in a group to break "
                     "the lock."},
                    {792, 366, 18, 226, kNarrow, "FREE THE CREATURE",
                     "Clear all the ice before the time runs out. Each cleared level cracks the ice cube; five "
                     "set a creature free. The penguins are your lives: one leaves when the time or the moves "
                     "run out, and with none left the game is over. A hint costs 30 seconds and 100 points."}};
        default:
            return {kSlideBlock, kBonusBlock,
                    {345, 330, 24, 660, DG_SANS_BOLD, "CLEAR THE ICE",
                     "Groups melt the ice below them. When all the ice is gone the level is complete. There is "
                     "no timer: just play and relax!\nA hint costs 100 points."}};
    }
}

// A rounded translucent plate in layout units.
void Plate(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    DGRoundRect(cr, x, y, w, h, 18);
    cairo_set_source_rgba(cr, 0.02, 0.08, 0.25, 0.6);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.7, 0.85, 1, 0.7);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void HelpBackground(DGCanvas& canvas, int look) {
    DGPaintSkyAndScene(canvas, look, 520);
    cairo_t* cr = canvas.Cr();
    cairo_set_source_rgba(cr, 0, 0.03, 0.12, 0.45);
    cairo_paint(cr);
}

void MakeHelpRelaxOrQuest(DGOutput& out, bool quest) {
    DGCanvas canvas(1024, 1024);
    HelpBackground(canvas, quest ? 3 : 0);
    cairo_t* cr = canvas.Cr();
    cairo_save(cr);
    EnterScreen(cr);
    // Plates behind the three demonstration boards, and the ice cube's.
    Plate(cr, 50, 446, 241, 241);
    Plate(cr, 541, 519, 241, 170);
    Plate(cr, 50, 133, 241, 241);
    if (quest) Plate(cr, 500, 96, 286, 286);
    cairo_restore(cr);
    DGPaintHelpText(canvas, quest ? DG_HELP_QUEST : DG_HELP_RELAX);
    out.WriteJpeg(quest ? "gui/help_quest_back.jpg" : "gui/help_relax_back.jpg", canvas);
}

void MakeHelpLogic(DGOutput& out) {
    DGCanvas canvas(1024, 1024);
    HelpBackground(canvas, 8);
    cairo_t* cr = canvas.Cr();
    cairo_save(cr);
    EnterScreen(cr);
    Plate(cr, 50, 368, 314, 314);
    cairo_restore(cr);
    DGPaintHelpText(canvas, DG_HELP_LOGIC);
    out.WriteJpeg("gui/help_logic_back.jpg", canvas);
}

// World map: an icy island with ten location spots (bottom-left corners given
// in layout units) joined by a dotted path in order.
void MakeMap(DGOutput& out) {
    static const int kSpots[10][2] = {{190, 365}, {145, 120}, {336, 217}, {663, 256}, {820, 120},
                                      {763, 400}, {830, 560}, {617, 450}, {400, 470}, {202, 580}};
    DGCanvas canvas(1024, 1024);
    cairo_t* cr = canvas.Cr();
    // Sea.
    DGVertical(cr, 0, 1024, DGRgb(20, 70, 140), DGRgb(10, 40, 100));
    cairo_paint(cr);
    cairo_save(cr);
    EnterScreen(cr);
    // Island from noise around the spots.
    for (int pass = 0; pass < 2; ++pass) {
        cairo_new_path(cr);
        for (int k = 0; k <= 180; ++k) {
            const double a = k * 2 * M_PI / 180;
            const double r = 1.0 + 0.12 * DGFractal(std::cos(a) * 3 + 5, std::sin(a) * 3 + 5, 0, 0, 3, 31) - pass * 0.04;
            cairo_line_to(cr, 500 + std::cos(a) * 460 * r, 360 + std::sin(a) * 320 * r);
        }
        cairo_close_path(cr);
        if (pass == 0) {
            cairo_set_source_rgba(cr, 0.6, 0.85, 1, 0.6);
            cairo_fill(cr);
        } else {
            DGRadial(cr, 480, 420, 520, DGRgb(250, 253, 255), DGRgb(175, 210, 240));
            cairo_fill(cr);
        }
    }
    // Mountains and trees as landmarks.
    DGRand rand(8);
    for (int i = 0; i < 26; ++i) {
        const double x = 120 + rand.Unit() * 760, y = 110 + rand.Unit() * 520;
        cairo_move_to(cr, x - 22, y);
        cairo_line_to(cr, x, y + 34);
        cairo_line_to(cr, x + 22, y);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 0.45, 0.6, 0.8, 0.55);
        cairo_fill(cr);
        cairo_move_to(cr, x - 8, y + 22);
        cairo_line_to(cr, x, y + 34);
        cairo_line_to(cr, x + 8, y + 22);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
        cairo_fill(cr);
    }
    // Path through the spots, in order.
    cairo_new_path(cr);
    for (const auto& s : kSpots) cairo_line_to(cr, s[0] + 32, s[1] + 32);
    const double dash[2] = {10, 8};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_source_rgba(cr, 0.55, 0.3, 0.1, 0.85);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    // Landing places under the spots, where the game draws its buttons.
    for (const auto& s : kSpots) {
        cairo_save(cr);
        cairo_translate(cr, s[0] + 32, s[1] + 28);
        cairo_scale(cr, 1, 0.45);
        cairo_arc(cr, 0, 0, 40, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_set_source_rgba(cr, 0.1, 0.25, 0.5, 0.35);
        cairo_fill(cr);
    }
    // No heading of its own: the game writes its title across the top.
    cairo_restore(cr);
    out.WriteJpeg("gui/dlg_map.jpg", canvas);
}

// Trophy shelf: 16 niches at the places the game puts the trophies.
void MakeAchievements(DGOutput& out) {
    static const int kPlaces[16][4] = {
        {35, 162, 81, 251},   {863, 990, 564, 733}, {683, 810, 81, 251},  {35, 162, 565, 735},
        {35, 162, 316, 485},  {227, 354, 80, 249},  {388, 643, 141, 481}, {225, 352, 565, 735},
        {863, 990, 319, 488}, {865, 992, 81, 251},  {676, 803, 317, 487}, {388, 643, 609, 779},
        {676, 803, 565, 735}, {223, 350, 316, 485}, {35, 162, 835, 1004}, {863, 990, 831, 1000}};
    DGCanvas canvas(1024, 1024);
    cairo_t* cr = canvas.Cr();
    DGRoundRect(cr, 8, 8, 1008, 1008, 30);
    DGVertical(cr, 0, 1024, DGRgb(60, 35, 20, 0.88), DGRgb(30, 18, 10, 0.9));
    cairo_fill(cr);
    DGRoundRect(cr, 8, 8, 1008, 1008, 30);
    DGSetColor(cr, DGRgb(220, 170, 90));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    for (const auto& p : kPlaces) {
        const double x = p[0] - 6, y = p[2] - 6, w = p[1] - p[0] + 12, h = p[3] - p[2] + 12;
        DGRoundRect(cr, x, y, w, h, 16);
        DGVertical(cr, y, y + h, DGRgb(20, 12, 6, 0.9), DGRgb(70, 45, 25, 0.9));
        cairo_fill(cr);
        DGRoundRect(cr, x, y, w, h, 16);
        DGSetColor(cr, DGRgb(200, 150, 80));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        // Shelf board under the trophy.
        DGVertical(cr, y + h - 18, y + h, DGRgb(170, 110, 60), DGRgb(90, 55, 25));
        cairo_rectangle(cr, x + 4, y + h - 18, w - 8, 14);
        cairo_fill(cr);
        // A faint outline of the cup that belongs here.
        const double cx = (p[0] + p[1]) / 2.0, cy = (p[2] + p[3]) / 2.0, s = (p[1] - p[0]) / 127.0;
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, s * 0.45, s * 0.45);
        cairo_move_to(cr, -66, -78);
        cairo_line_to(cr, 66, -78);
        cairo_curve_to(cr, 66, -10, 40, 18, 0, 22);
        cairo_curve_to(cr, -40, 18, -66, -10, -66, -78);
        cairo_close_path(cr);
        cairo_rectangle(cr, -10, 22, 20, 28);
        cairo_rectangle(cr, -50, 50, 100, 36);
        cairo_restore(cr);
        cairo_set_source_rgba(cr, 1, 0.9, 0.7, 0.12);
        cairo_fill(cr);
    }
    DGTextStyle s;
    s.size = 52;
    s.top = DGRgb(255, 250, 220);
    s.bottom = DGRgb(255, 200, 60);
    s.outline = DGRgb(60, 25, 5);
    s.outlineWidth = 4;
    s.shadow = 3;
    DGText(cr, "TROPHY ROOM", 515, 66, DG_CENTER, s);
    out.WritePair("gui/dlg_achievements", canvas);
}

}  // namespace

void DGPaintHelpText(DGCanvas& canvas, int page) {
    cairo_t* cr = canvas.Cr();
    cairo_save(cr);
    EnterScreen(cr);
    for (const HelpBlock& block : HelpBlocks(page)) PaintBlock(cr, block);
    cairo_restore(cr);
}

std::vector<DGHelpLine> DGHelpLines(int page) {
    std::vector<DGHelpLine> lines;
    for (const HelpBlock& block : HelpBlocks(page)) {
        const std::vector<DGHelpLine> placed = PlaceBlock(block);
        lines.insert(lines.end(), placed.begin(), placed.end());
    }
    return lines;
}

void DGMakeFullScreenDialogs(DGOutput& out) {
    MakeMap(out);
    MakeHelpLogic(out);
    MakeHelpRelaxOrQuest(out, false);
    MakeHelpRelaxOrQuest(out, true);
    MakeAchievements(out);
}
