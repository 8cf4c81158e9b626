#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include <cairo.h>

// A cairo ARGB picture the generators draw into. Rows run from the top, as in
// every file format written here; the writers convert.
class DGCanvas {
public:
    DGCanvas(int width, int height);
    ~DGCanvas();
    DGCanvas(const DGCanvas&) = delete;
    DGCanvas& operator=(const DGCanvas&) = delete;

    cairo_t* Cr() const { return m_pCr; }
    cairo_surface_t* Surface() const { return m_pSurface; }
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }

    // Straight (not premultiplied) RGBA, rows from the top. Colour under fully
    // transparent pixels is bled in from the nearest ink so that filtering
    // and mipmaps show no dark fringes.
    std::vector<uint8_t> StraightRGBA() const;
    // Draws another canvas scaled into the rectangle (x, y, w, h).
    void Blit(const DGCanvas& source, double x, double y, double w, double h, double alpha = 1.0);

private:
    int m_Width;
    int m_Height;
    cairo_surface_t* m_pSurface;
    cairo_t* m_pCr;
};

// The output folder: every name is a path below it with '/' separators.
class DGOutput {
public:
    explicit DGOutput(const std::string& root) : m_Root(root) {}
    const std::string& Root() const { return m_Root; }

    // base.jpg (colour) and base_alpha.png (8-bit grey alpha), same size.
    void WritePair(const std::string& base, const DGCanvas& canvas);
    // An opaque JPEG; transparent parts are composed over black.
    void WriteJpeg(const std::string& name, const DGCanvas& canvas);
    // Uncompressed TGA, 32-bit with alpha or 24-bit.
    void WriteTga(const std::string& name, const DGCanvas& canvas, bool withAlpha);
    // 24-bit BMP without row padding (width a multiple of 4).
    void WriteBmp24(const std::string& name, const DGCanvas& canvas);
    // Any bytes (sounds, music, levels, text files).
    void WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes);
    void WriteText(const std::string& name, const std::string& text);

    // Files written by the game's own code (levels) into this output.
    void CountWritten(int count) { m_FileCount += count; }
    int FileCount() const { return m_FileCount; }

private:
    std::string Prepare(const std::string& name);
    void Commit(const std::string& path, const std::vector<uint8_t>& bytes);

    std::string m_Root;
    int m_FileCount = 0;
};

// Encoders shared with the checks (the contact sheet).
std::vector<uint8_t> DGEncodeJpeg(const uint8_t* pRGB, int width, int height, int quality);
std::vector<uint8_t> DGEncodePng(const uint8_t* pPixels, int width, int height, int channels);
