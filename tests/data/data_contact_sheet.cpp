// Writes data_contact_sheet.png next to Data: every picture of the data set,
// scaled into a tile over a checkerboard, with its name. For people to look at.
#include <cstdio>
#include <cstring>
#include <vector>
#include <cairo.h>
#include "engine/core/zk_constants.h"
#include "tests/data/data_fixture.h"
#include "tools/datagen/dg_canvas.h"
#include "tools/datagen/dg_draw.h"

namespace zkdata {
namespace {

// Sizes are in sheet pixels. One cell is kTile wide and kTile + kLabel high, with the label strip
// under the picture.
const int kTile = 180;
const int kLabel = 22;
const int kColumns = 10;

// An engine image (rows from the bottom) as a cairo surface (rows from the top).
cairo_surface_t* SurfaceOf(const ZKImage& image) {
    const ZKImageLevel& level = image.GetLevel(0);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, level.width, level.height);
    unsigned char* pData = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < level.height; ++y)
        for (int x = 0; x < level.width; ++x) {
            // Flips the rows: in a picture 64 high, surface row 0 reads engine row 63.
            const ZKPixelRGB p = image.GetPixel(x, level.height - 1 - y);
            const unsigned a = image.GetFormat() == ZK_FORMAT_RGBA ? image.GetAlpha(x, level.height - 1 - y) : 255;
            // ARGB32 holds colour already multiplied by alpha, in one native-endian word: red 200
            // at alpha 128 is stored as 200 * 128 / 255 = 100.
            const uint32_t v = (a << 24) | ((p.r * a / 255) << 16) | ((p.g * a / 255) << 8) | (p.b * a / 255);
            // Rows are placed by cairo's stride, which may be larger than width * 4.
            memcpy(pData + static_cast<size_t>(y) * stride + x * 4, &v, 4);
        }
    // Cairo has to be told that its pixels were written directly, or it may go on using cached
    // contents.
    cairo_surface_mark_dirty(s);
    return s;
}

// Squares are 12 units wide, and the last ones are cut to the area: at w = 172 the fifteenth
// starts at 168 and is 4 wide.
void DrawChecker(cairo_t* cr, double x, double y, double w, double h) {
    for (int cy = 0; cy * 12 < h; ++cy)
        for (int cx = 0; cx * 12 < w; ++cx) {
            const double g = ((cx + cy) % 2) ? 0.55 : 0.75;
            cairo_set_source_rgb(cr, g, g, g);
            cairo_rectangle(cr, x + cx * 12, y + cy * 12, std::min(12.0, w - cx * 12), std::min(12.0, h - cy * 12));
            cairo_fill(cr);
        }
}

class ContactSheet : public DataTest {};

TEST_F(ContactSheet, ShowsEveryPictureWithItsName) {
    const std::vector<DataPicture>& pictures = AllPictures();
    // Rounds up so that a partly filled last row gets its space: 101 pictures give (101 + 9) / 10
    // = 11 rows.
    const int rows = (static_cast<int>(pictures.size()) + kColumns - 1) / kColumns;
    DGCanvas sheet(kColumns * kTile, rows * (kTile + kLabel));
    cairo_t* cr = sheet.Cr();
    cairo_set_source_rgb(cr, 0.12, 0.12, 0.14);
    cairo_paint(cr);
    int loaded = 0;
    for (size_t i = 0; i < pictures.size(); ++i) {
        const DataPicture& picture = pictures[i];
        const double x = (i % kColumns) * kTile, y = (i / kColumns) * (kTile + kLabel);
        std::unique_ptr<ZKImage> image = LoadImage(FilesOf(picture)[0]);
        // Only a pair has a second file. If its alpha does not load, the colour picture is still
        // drawn and counted.
        if (image && picture.kind == PIC_PAIR) {
            std::unique_ptr<ZKImage> alpha = LoadImage(FilesOf(picture)[1]);
            if (alpha) image->SetAlphaFromImage(*alpha);
        }
        if (image) {
            const ZKImageLevel& level = image->GetLevel(0);
            // One scale for both axes keeps the proportions and leaves at least 4 pixels on each
            // side: 512 by 256 is scaled by 172 / 512 and drawn 172 by 86. Small pictures are
            // enlarged the same way.
            const double scale = std::min((kTile - 8.0) / level.width, (kTile - 8.0) / level.height);
            const double w = level.width * scale, h = level.height * scale;
            const double ox = x + (kTile - w) / 2, oy = y + (kTile - h) / 2;
            DrawChecker(cr, ox, oy, w, h);
            cairo_surface_t* s = SurfaceOf(*image);
            // The shift and scale must not reach the label below or the next cell.
            cairo_save(cr);
            cairo_translate(cr, ox, oy);
            cairo_scale(cr, scale, scale);
            cairo_set_source_surface(cr, s, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_paint(cr);
            cairo_restore(cr);
            cairo_surface_destroy(s);
            ++loaded;
        }
        DGTextStyle style;
        style.face = DG_SANS;
        style.size = 11;
        style.outlineWidth = 0;
        style.shadow = 0;
        // A picture that did not load leaves an empty tile with its name in red.
        style.top = style.bottom = image ? DGRgb(230, 230, 230) : DGRgb(255, 80, 80);
        DGTextFit(cr, picture.name, x + kTile / 2.0, y + kTile + 14, DG_CENTER, style, kTile - 6);
    }
    const std::vector<uint8_t> rgba = sheet.StraightRGBA();
    std::vector<uint8_t> rgb(rgba.size() / 4 * 3);
    // Drops the fourth byte of each pixel. The sheet was first painted with an opaque colour, so
    // no transparency is lost.
    for (size_t p = 0; p < rgba.size() / 4; ++p) memcpy(&rgb[p * 3], &rgba[p * 4], 3);
    const std::vector<uint8_t> png = DGEncodePng(rgb.data(), sheet.Width(), sheet.Height(), 3);
    FILE* pFile = fopen("data_contact_sheet.png", "wb");
    ASSERT_NE(pFile, nullptr);
    fwrite(png.data(), 1, png.size(), pFile);
    fclose(pFile);
    // Compared only after the file is written, so the sheet can be looked at even when pictures
    // are missing from it.
    EXPECT_EQ(loaded, static_cast<int>(pictures.size()));
}

}  // namespace
}  // namespace zkdata
