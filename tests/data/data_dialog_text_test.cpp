// Every place of a dialog picture where the game writes text of its own is
// plain enough for that text's colour: black player names on the players
// list, white and yellow lines, numbers and names elsewhere. Read from the
// generated pictures through the game's loaders, at the art rectangle each
// dialog class draws.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>
#include "tests/data/data_fixture.h"

namespace zkdata {
namespace {

struct Rgb {
    int r, g, b;
};

double Luminance(double r, double g, double b) {
    const auto linear = [](double c) {
        const double v = c / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}
double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

struct DialogText {
    const char* what;
    const char* picture;        // the colour and alpha pair
    int u1, v1, u2, v2;         // art rectangle in 512ths, v from the bottom
    int layoutW, layoutH;       // the dialog's design size
    int x1, y1, x2, y2;         // where the text goes, in the dialog's layout units
    std::vector<Rgb> colours;   // the text's colours there
};

const Rgb kBlack = {0, 0, 0}, kWhite = {255, 255, 255}, kYellow = {255, 255, 0}, kZero = {201, 221, 232};

const DialogText kTexts[] = {
    {"players list", "gui\\dlg_profile", 39, 30, 497, 504, 457, 473, 52, 242, 356, 388, {kBlack}},
    {"new player lines", "gui\\dlg_newprofile", 62, 73, 462, 422, 399, 348, 55, 222, 345, 270, {kWhite}},
    {"new player name", "gui\\dlg_newprofile", 62, 73, 462, 422, 399, 348, 58, 176, 332, 210, {kWhite, kYellow}},
    {"information and delete question", "gui\\dlg_information", 35, 115, 490, 419, 454, 303, 34, 150, 420, 232,
     {kWhite}},
    {"high scores", "gui\\dlg_highscores", 41, 0, 492, 512, 450, 511, 65, 148, 420, 428, {kWhite, kYellow}},
    {"options labels", "gui\\dlg_options", 0, 0, 512, 512, 511, 511, 55, 179, 480, 423, {kWhite}},
    {"game saved lines", "gui\\dlg_gamesaved", 56, 117, 464, 418, 407, 300, 40, 155, 370, 217, {kWhite}},
    {"save failed line", "gui\\dlg_notsaved", 56, 117, 464, 418, 407, 300, 35, 175, 370, 197, {kWhite}},
    // Right of the SCORE word the picture carries itself.
    {"score", "gui\\dlg_gamemenu", 0, 0, 512, 512, 255, 255, 110, 192, 216, 222, {kYellow, kZero}},
};

class DataDialogText : public DataTest {};

// Each pixel is judged over a black and over a white screen behind the
// picture, whichever is worse; all but the rim and stray ornament pixels
// (the worst twentieth) must give a contrast of 4.5 or more.
TEST_F(DataDialogText, TheGamesTextStandsOutWhereverItIsWritten) {
    for (const DialogText& t : kTexts) {
        SCOPED_TRACE(t.what);
        std::unique_ptr<ZKImage> image = LoadImage(std::string(t.picture) + ".jpg");
        std::unique_ptr<ZKImage> alpha = LoadImage(std::string(t.picture) + "_alpha.png");
        ASSERT_TRUE(image && alpha && image->SetAlphaFromImage(*alpha));
        const int w = image->GetLevel(0).width, h = image->GetLevel(0).height;
        for (const Rgb& text : t.colours) {
            const double ink = Luminance(text.r, text.g, text.b);
            std::vector<double> contrasts;
            for (int y = t.y1; y < t.y2; ++y)
                for (int x = t.x1; x < t.x2; ++x) {
                    const int px = int((t.u1 + (t.u2 - t.u1) * (x + 0.5) / t.layoutW) * w / 512.0);
                    const int py = int((t.v1 + (t.v2 - t.v1) * (y + 0.5) / t.layoutH) * h / 512.0);
                    const ZKPixelRGB c = image->GetPixel(px, py);
                    const double a = image->GetAlpha(px, py) / 255.0;
                    double worst = 1e9;
                    for (double behind : {0.0, 255.0}) {
                        const double shade = Luminance(c.r * a + behind * (1 - a), c.g * a + behind * (1 - a),
                                                       c.b * a + behind * (1 - a));
                        worst = std::min(worst, Contrast(ink, shade));
                    }
                    contrasts.push_back(worst);
                }
            std::sort(contrasts.begin(), contrasts.end());
            EXPECT_GE(contrasts[contrasts.size() / 20], 4.5)
                << "text colour " << text.r << "," << text.g << "," << text.b;
        }
    }
}

}  // namespace
}  // namespace zkdata
