/*
 * Turns cairo drawings into picture files below the Data directory of the output root. A canvas
 * holds premultiplied pixels; StraightRGBA converts them to plain colour plus alpha, and every
 * picture writer starts from that result. The writers then build the complete file in memory and
 * pass it to WriteBytes, which creates the directory and commits the bytes through a temporary
 * file. PNG and file errors surface as exceptions, and the file count rises only after a file has
 * reached its final name.
 */
#include "tools/datagen/dg_canvas.h"
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <jpeglib.h>
#include <png.h>

DGCanvas::DGCanvas(int width, int height) : m_Width(width), m_Height(height) {
    // A new ARGB32 surface starts fully transparent, so areas nobody draws on end up with alpha 0.
    m_pSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    m_pCr = cairo_create(m_pSurface);
    cairo_set_antialias(m_pCr, CAIRO_ANTIALIAS_GOOD);
}

DGCanvas::~DGCanvas() {
    cairo_destroy(m_pCr);
    cairo_surface_destroy(m_pSurface);
}

namespace {

// Channels stay on the 0 to 255 scale but as doubles, so a single faint pixel still leaves an
// alpha above zero after many rounds of averaging.
struct Premult {
    double r, g, b, a;
};

// Mean of premultiplied pixels in ever coarser levels; a transparent pixel
// takes the colour of the first level whose block around it has ink.
std::vector<std::vector<Premult>> BuildPyramid(const std::vector<Premult>& base, int w, int h,
                                               std::vector<std::pair<int, int>>* pSizes) {
    std::vector<std::vector<Premult>> levels{base};
    pSizes->push_back({w, h});
    while (w > 1 || h > 1) {
        // Rounding up keeps the odd last row and column: 5 x 3 becomes 3 x 2, then 2 x 1, then 1 x
        // 1. The size list gets one entry per level, and the lookup in StraightRGBA depends on
        // that match.
        const int nw = (w + 1) / 2, nh = (h + 1) / 2;
        std::vector<Premult> next(static_cast<size_t>(nw) * nh, Premult{0, 0, 0, 0});
        // Refers into levels, so it must not be used after the push_back below, which may move the
        // storage.
        const std::vector<Premult>& prev = levels.back();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Premult& p = prev[static_cast<size_t>(y) * w + x];
                Premult& q = next[static_cast<size_t>(y / 2) * nw + x / 2];
                // Blocks at an odd edge have fewer than four pixels and sum too low, but colour
                // and alpha shrink by the same factor, so the colour recovered by dividing stays
                // right.
                q.r += p.r * 0.25; q.g += p.g * 0.25; q.b += p.b * 0.25; q.a += p.a * 0.25;
            }
        levels.push_back(std::move(next));
        w = nw;
        h = nh;
        pSizes->push_back({w, h});
    }
    return levels;
}

}  // namespace

std::vector<uint8_t> DGCanvas::StraightRGBA() const {
    // Drawing may still be pending in cairo; without the flush the data could be out of date.
    cairo_surface_flush(m_pSurface);
    const unsigned char* pData = cairo_image_surface_get_data(m_pSurface);
    const int stride = cairo_image_surface_get_stride(m_pSurface);
    const size_t count = static_cast<size_t>(m_Width) * m_Height;
    std::vector<Premult> base(count);
    std::vector<uint8_t> out(count * 4);
    for (int y = 0; y < m_Height; ++y)
        for (int x = 0; x < m_Width; ++x) {
            uint32_t v;
            // Rows are stride bytes apart, which need not equal width * 4. The pixel is a 32-bit
            // number in the machine's own byte order with alpha in the top byte, hence the copy
            // into v before shifting.
            memcpy(&v, pData + static_cast<size_t>(y) * stride + x * 4, 4);
            base[static_cast<size_t>(y) * m_Width + x] = Premult{double((v >> 16) & 255), double((v >> 8) & 255),
                                                                double(v & 255), double(v >> 24)};
        }
    std::vector<std::pair<int, int>> sizes;
    const std::vector<std::vector<Premult>> levels = BuildPyramid(base, m_Width, m_Height, &sizes);
    for (int y = 0; y < m_Height; ++y)
        for (int x = 0; x < m_Width; ++x) {
            const size_t i = static_cast<size_t>(y) * m_Width + x;
            uint8_t* p = &out[i * 4];
            Premult c = base[i];
            // Climbs until a level has some ink: pixel (5, 3) looks at (1, 0) in level 2. This
            // gives empty pixels the colour of nearby ink, which matters where colour is stored
            // apart from alpha, as in WritePair. On a blank canvas no level helps, and the divisor
            // of 1 below yields black.
            for (size_t l = 1; c.a <= 0.0 && l < levels.size(); ++l)
                c = levels[l][static_cast<size_t>(y >> l) * sizes[l].first + (x >> l)];
            const double a = c.a > 0.0 ? c.a : 1.0;
            auto channel = [a](double v) {
                // Undoes the premultiplication with rounding: 64 at alpha 128 gives 127.5 and
                // becomes 128. The clamp keeps the result within a byte.
                const double s = v * 255.0 / a;
                return static_cast<uint8_t>(s > 255.0 ? 255 : (s < 0.0 ? 0 : static_cast<int>(s + 0.5)));
            };
            p[0] = channel(c.r);
            p[1] = channel(c.g);
            p[2] = channel(c.b);
            // Alpha comes from the pixel itself, not from the level that lent the colour, so
            // filled pixels stay invisible.
            p[3] = static_cast<uint8_t>(base[i].a);
        }
    return out;
}

void DGCanvas::Blit(const DGCanvas& source, double x, double y, double w, double h, double alpha) {
    cairo_save(m_pCr);
    cairo_translate(m_pCr, x, y);
    // Scales so that the whole source covers w x h, which needs a source of non-zero size. A 64
    // wide source drawn at w = 32 is scaled by 0.5.
    cairo_scale(m_pCr, w / source.Width(), h / source.Height());
    cairo_set_source_surface(m_pCr, source.Surface(), 0, 0);
    // The filter belongs to the pattern created by the line above, so it has to be set after it.
    cairo_pattern_set_filter(cairo_get_source(m_pCr), CAIRO_FILTER_GOOD);
    cairo_paint_with_alpha(m_pCr, alpha);
    cairo_restore(m_pCr);
}

// --- encoders ---------------------------------------------------------------

namespace {

void PngWriteBytes(png_structp pPng, png_bytep pData, png_size_t length) {
    auto* pOut = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(pPng));
    pOut->insert(pOut->end(), pData, pData + length);
}

void PngFlush(png_structp) {}

}  // namespace

// Expects tightly packed rows of width * channels bytes. One channel means grey, three RGB, and
// any other count is declared as RGBA, so it must then be 4.
std::vector<uint8_t> DGEncodePng(const uint8_t* pPixels, int width, int height, int channels) {
    std::vector<uint8_t> out;
    png_structp pPng = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop pInfo = png_create_info_struct(pPng);
    // libpng reports errors by jumping back to this point; the structures are freed here and the
    // failure becomes an exception.
    if (setjmp(png_jmpbuf(pPng))) {
        png_destroy_write_struct(&pPng, &pInfo);
        throw std::runtime_error("PNG encoding failed");
    }
    png_set_write_fn(pPng, &out, PngWriteBytes, PngFlush);
    const int type = channels == 1 ? PNG_COLOR_TYPE_GRAY : channels == 3 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA;
    png_set_IHDR(pPng, pInfo, width, height, 8, type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(pPng, 6);
    png_write_info(pPng, pInfo);
    for (int y = 0; y < height; ++y)
        png_write_row(pPng, const_cast<png_bytep>(pPixels + static_cast<size_t>(y) * width * channels));
    png_write_end(pPng, pInfo);
    png_destroy_write_struct(&pPng, &pInfo);
    return out;
}

std::vector<uint8_t> DGEncodeJpeg(const uint8_t* pRGB, int width, int height, int quality) {
    jpeg_compress_struct info;
    jpeg_error_mgr err;
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* pMem = nullptr;
    unsigned long memSize = 0;
    // Because pMem starts as null, the library allocates the buffer and enlarges it as needed.
    // Pointer and size are final only after jpeg_finish_compress, and the buffer is ours to free.
    jpeg_mem_dest(&info, &pMem, &memSize);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Reads the input colour space, so that must be set before. It also resets the parameters, so
    // quality and sampling have to come after it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    // Full-resolution chroma: thin coloured edges and small text stay clean.
    for (int c = 0; c < 3; ++c) {
        info.comp_info[c].h_samp_factor = 1;
        info.comp_info[c].v_samp_factor = 1;
    }
    info.dct_method = JDCT_ISLOW;
    jpeg_start_compress(&info, TRUE);
    // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(pRGB + static_cast<size_t>(info.next_scanline) * width * 3);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<uint8_t> out(pMem, pMem + memSize);
    free(pMem);
    return out;
}

// --- output ------------------------------------------------------------------

std::string DGOutput::Prepare(const std::string& name) {
    // The name may contain folders: "gui/scoreup.jpg" creates Data/gui on first use.
    const std::filesystem::path path = std::filesystem::path(m_Root) / "Data" / name;
    std::filesystem::create_directories(path.parent_path());
    return path.string();
}

// Writes beside the target and then renames, so an interrupted write never leaves a half-written
// file under the final name. An existing file is replaced.
void DGOutput::Commit(const std::string& path, const std::vector<uint8_t>& bytes) {
    const std::string temp = path + ".tmp";
    FILE* pFile = fopen(temp.c_str(), "wb");
    if (!pFile) throw std::runtime_error("cannot create " + temp);
    const bool ok = fwrite(bytes.data(), 1, bytes.size(), pFile) == bytes.size();
    // fclose comes first in the condition so the file is closed even after a short write. It is
    // also where buffered data may first fail to reach the disk.
    if (fclose(pFile) != 0 || !ok) throw std::runtime_error("cannot write " + temp);
    std::filesystem::rename(temp, path);
    ++m_FileCount;
}

void DGOutput::WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
    Commit(Prepare(name), bytes);
}

void DGOutput::WriteText(const std::string& name, const std::string& text) {
    WriteBytes(name, std::vector<uint8_t>(text.begin(), text.end()));
}

// JPEG cannot carry alpha, so "gui/scoreup" becomes scoreup.jpg with the plain colour and
// scoreup_alpha.png with the alpha as grey. The colour is not multiplied by alpha, so a reader has
// to combine the two.
void DGOutput::WritePair(const std::string& base, const DGCanvas& canvas) {
    const std::vector<uint8_t> rgba = canvas.StraightRGBA();
    const size_t count = static_cast<size_t>(canvas.Width()) * canvas.Height();
    std::vector<uint8_t> rgb(count * 3), alpha(count);
    for (size_t i = 0; i < count; ++i) {
        memcpy(&rgb[i * 3], &rgba[i * 4], 3);
        alpha[i] = rgba[i * 4 + 3];
    }
    WriteBytes(base + ".jpg", DGEncodeJpeg(rgb.data(), canvas.Width(), canvas.Height(), 92));
    WriteBytes(base + "_alpha.png", DGEncodePng(alpha.data(), canvas.Width(), canvas.Height(), 1));
}

void DGOutput::WriteJpeg(const std::string& name, const DGCanvas& canvas) {
    const std::vector<uint8_t> rgba = canvas.StraightRGBA();
    const size_t count = static_cast<size_t>(canvas.Width()) * canvas.Height();
    std::vector<uint8_t> rgb(count * 3);
    for (size_t i = 0; i < count; ++i)
        for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = static_cast<uint8_t>(rgba[i * 4 + c] * rgba[i * 4 + 3] / 255);
    WriteBytes(name, DGEncodeJpeg(rgb.data(), canvas.Width(), canvas.Height(), 92));
}

void DGOutput::WriteTga(const std::string& name, const DGCanvas& canvas, bool withAlpha) {
    const int w = canvas.Width(), h = canvas.Height();
    const std::vector<uint8_t> rgba = canvas.StraightRGBA();
    const int bpp = withAlpha ? 4 : 3;
    // The header fields left at zero mean no identifier, no colour map and an origin at (0, 0).
    std::vector<uint8_t> out(18, 0);
    out[2] = 2;  // uncompressed true colour
    // Sizes are stored low byte first in two bytes, so 256 is written as 0, 1 and neither side may
    // exceed 65535.
    out[12] = static_cast<uint8_t>(w & 255); out[13] = static_cast<uint8_t>(w >> 8);
    out[14] = static_cast<uint8_t>(h & 255); out[15] = static_cast<uint8_t>(h >> 8);
    out[16] = static_cast<uint8_t>(bpp * 8);
    out[17] = withAlpha ? 8 : 0;  // alpha bits; origin bottom left
    // The origin is at the bottom left, so the last canvas row goes out first, with each pixel in
    // blue, green, red order.
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            const int a = p[3];
            if (withAlpha) {
                out.insert(out.end(), {p[2], p[1], p[0], p[3]});
            } else {
                out.insert(out.end(), {static_cast<uint8_t>(p[2] * a / 255), static_cast<uint8_t>(p[1] * a / 255),
                                       static_cast<uint8_t>(p[0] * a / 255)});
            }
        }
    WriteBytes(name, out);
}

void DGOutput::WriteBmp24(const std::string& name, const DGCanvas& canvas) {
    const int w = canvas.Width(), h = canvas.Height();
    // BMP rows are padded to a multiple of 4 bytes and none is written here. A width divisible by
    // 4 makes w * 3 divisible too, while a width of 6 would need 2 extra bytes.
    if (w % 4 != 0) throw std::runtime_error("BMP width must keep rows unpadded");
    const std::vector<uint8_t> rgba = canvas.StraightRGBA();
    const uint32_t dataSize = static_cast<uint32_t>(w) * h * 3;
    std::vector<uint8_t> out;
    // Splits values by shifting, so the file is little-endian on any machine.
    auto le16 = [&out](uint32_t v) { out.push_back(v & 255); out.push_back((v >> 8) & 255); };
    auto le32 = [&le16](uint32_t v) { le16(v & 0xFFFF); le16(v >> 16); };
    out.push_back('B'); out.push_back('M');
    // 54 is the 14 byte file header plus the 40 byte info header, and also the offset of the
    // pixels. A 128 x 128 picture has 49152 bytes of data and 49206 in total.
    le32(54 + dataSize); le32(0); le32(54);
    le32(40); le32(w); le32(h); le16(1); le16(24); le32(0); le32(dataSize);
    le32(2835); le32(2835); le32(0); le32(0);
    // A positive height in the header means the bottom row comes first. Alpha is dropped without
    // blending, so translucent pixels are stored at full colour.
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            out.insert(out.end(), {p[2], p[1], p[0]});
        }
    WriteBytes(name, out);
}
