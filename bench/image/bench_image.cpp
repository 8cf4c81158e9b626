// Decoding through the engine's codecs against the libraries' own direct calls
// on the same bytes, so that the engine's overhead reads as a ratio; TGA and the
// mip chain, which have no library, against a plain copy and an integer box
// filter.
#include <benchmark/benchmark.h>

#include <jpeglib.h>
#include <png.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "engine/core/zk_constants.h"
#include "engine/core/zk_globals.h"
#include "engine/core/zk_log.h"
#include "engine/files/zk_file.h"
#include "engine/files/zk_files_manager.h"
#include "engine/image/zk_image.h"
#include "engine/image/zk_image_codecs.h"
#include "tests/image/image_fixtures.h"

using zkimagetest::Bytes;

namespace {

// A photo-like picture: a gradient with fine noise, so the codecs do real work.
Bytes Picture(int width, int height, int components) {
    // The components count must match the pixel format that the caller encodes: 3 for JPEG and
    // TGA, 4 for the RGBA PNG and the mip chain.
    Bytes pixels = zkimagetest::Gradient(width, height, components);
    // The seed is fixed, so each call with the same arguments adds the same noise and figures from
    // separate runs stay comparable.
    uint32_t state = 12345;
    for (unsigned char& value : pixels) {
        // Unsigned arithmetic wraps modulo 2^32, which this generator relies on.
        state = state * 214013u + 2531011u;
        // Bits 16 to 20 add 0 to 31. The clamp keeps bright pixels from wrapping to dark: 240 + 31
        // = 271 is stored as 255, where a bare cast would store 15.
        value = static_cast<unsigned char>(std::min(255u, value + ((state >> 16) & 31u)));
    }
    return pixels;
}

const std::string& JpegBytes() {
    // The static is built on the first call and shared afterwards, so the engine and library
    // benchmarks decode identical bytes.
    static const std::string s_Bytes = zkimagetest::MakeJpeg(1024, 1024, 3, Picture(1024, 1024, 3));
    return s_Bytes;
}

const std::string& PngBytes() {
    static const std::string s_Bytes = [] {
        zkimagetest::PngLayout layout;
        layout.width = 1024;
        layout.height = 1024;
        layout.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
        layout.rows = Picture(1024, 1024, 4);
        return zkimagetest::MakePng(layout);
    }();
    return s_Bytes;
}

const std::string& TgaBytes() {
    static const std::string s_Bytes = [] {
        // The side is 512 here but 1024 for JPEG and PNG, so a TGA time compares only with other
        // TGA times. At 24 bits a pixel takes 3 bytes, which gives 786,432 bytes of pixels.
        zkimagetest::TgaFields fields;
        fields.width = 512;
        fields.height = 512;
        fields.bitsPerPixel = 24;
        return zkimagetest::MakeTga(fields, Picture(512, 512, 3));
    }();
    return s_Bytes;
}

void InstallEngine() {
    // Both objects are static because the globals keep pointing at them after the return. Later
    // calls just store the same addresses again.
    static ZKILog s_Log;
    static ZKFilesManager s_Files;
    g_ZKSingletons.pLog = &s_Log;
    g_ZKSingletons.pFilesManager = &s_Files;
}

// Codec must offer a static Decode taking a file and a name. The TGA decoder is called with a
// pointer and a size instead, hence its separate benchmark.
template <class Codec>
void EngineDecode(benchmark::State& state, const std::string& bytes) {
    InstallEngine();
    for (auto _ : state) {
        // A new file object in each pass makes decoding start from the first byte. Opening it is
        // inside the loop, so it counts in the engine's time.
        ZKFile file;
        file.OpenMemoryCopy(bytes.data(), static_cast<int>(bytes.size()));
        ZKImage* pImage = Codec::Decode(&file, "bench");
        // A null result may fall through, since deleting a null pointer does nothing.
        if (pImage == nullptr) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(pImage);
        delete pImage;
    }
}

void BM_JpegEngine(benchmark::State& state) { EngineDecode<ZKImageCodecJPG>(state, JpegBytes()); }
void BM_PngEngine(benchmark::State& state) { EngineDecode<ZKImageCodecPNG>(state, PngBytes()); }

void BM_TgaEngine(benchmark::State& state) {
    InstallEngine();
    const std::string& bytes = TgaBytes();
    for (auto _ : state) {
        ZKImage* pImage = ZKImageCodecTGA::Decode(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                  bytes.size(), "bench");
        if (pImage == nullptr) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(pImage);
        delete pImage;
    }
}

// The whole load as the game does it: files manager, disk file, extension lookup.
void LoadFromDisk(benchmark::State& state, const char* pName, const std::string& bytes) {
    InstallEngine();
    FILE* pFile = fopen(pName, "wb");
    fwrite(bytes.data(), 1, bytes.size(), pFile);
    // Closing flushes the buffered bytes, so the loads below find the complete file.
    fclose(pFile);
    // Declared before the manager and therefore destroyed after it, so the set outlives the
    // manager it registers with.
    ZKImageCodecSet codecs;
    ZKImageCodecManager manager;
    codecs.RegisterWith(manager);
    for (auto _ : state) {
        ZKImage* pImage = manager.LoadImage(pName);
        if (pImage == nullptr) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(pImage);
        delete pImage;
    }
    // Reached after a failed load too, because the loop has no early return.
    remove(pName);
}

// The extension selects the codec, so each name must agree with the bytes written under it.
void BM_JpegEngineLoadImage(benchmark::State& state) { LoadFromDisk(state, "bench_image.jpg", JpegBytes()); }
void BM_PngEngineLoadImage(benchmark::State& state) { LoadFromDisk(state, "bench_image.png", PngBytes()); }
void BM_TgaEngineLoadImage(benchmark::State& state) { LoadFromDisk(state, "bench_image.tga", TgaBytes()); }

// libjpeg straight from memory into a top-down RGB buffer (djpeg's work).
void BM_JpegLibrary(benchmark::State& state) {
    const std::string& bytes = JpegBytes();
    for (auto _ : state) {
        jpeg_decompress_struct info;
        jpeg_error_mgr err;
        // The error manager must be in place before the decompressor is created. The standard one
        // exits the process on a fatal error, so no failure path follows here.
        info.err = jpeg_std_error(&err);
        jpeg_create_decompress(&info);
        // libjpeg reads from this buffer in place, so it must outlive the decompression.
        jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        jpeg_read_header(&info, TRUE);
        // Reading the header sets the default output colour space, so the override has to come
        // after it and before the start call.
        info.out_color_space = JCS_RGB;
        jpeg_start_decompress(&info);
        // The output size is settled by jpeg_start_decompress. Here a row is 1024 x 3 = 3072
        // bytes.
        const size_t rowBytes = static_cast<size_t>(info.output_width) * 3;
        std::vector<unsigned char> pixels(rowBytes * info.output_height);
        while (info.output_scanline < info.output_height) {
            // The library advances output_scanline as it delivers rows, so it serves both as loop
            // counter and as row index.
            JSAMPROW row = pixels.data() + info.output_scanline * rowBytes;
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        benchmark::DoNotOptimize(pixels.data());
    }
}

// A read position over bytes owned by the caller; both fields move together, so pData + left stays
// at the end of the data.
struct MemoryReader {
    const unsigned char* pData;
    size_t left;
};

void ReadMemory(png_structp pPng, png_bytep pDst, png_size_t size) {
    MemoryReader* pReader = static_cast<MemoryReader*>(png_get_io_ptr(pPng));
    // libpng expects exactly size bytes. With too few left, png_error does not return but jumps to
    // the setjmp in LibraryPngDecode.
    if (size > pReader->left) png_error(pPng, "short");
    memcpy(pDst, pReader->pData, size);
    pReader->pData += size;
    pReader->left -= size;
}

// libpng straight from memory into rows (pngtopnm's work), same gamma set-up.
bool LibraryPngDecode(const std::string& bytes) {
    MemoryReader reader = {reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()};
    png_structp pPng = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop pInfo = png_create_info_struct(pPng);
    // Both pointers change after setjmp and are read after a longjmp, so they must be volatile or
    // their values would be indeterminate. Starting at null lets the failure path free them before
    // they are allocated.
    unsigned char* volatile pPixels = nullptr;
    png_bytep* volatile pRows = nullptr;
    if (setjmp(png_jmpbuf(pPng))) {
        free(pPixels);
        free(pRows);
        png_destroy_read_struct(&pPng, &pInfo, nullptr);
        return false;
    }
    png_set_read_fn(pPng, &reader, ReadMemory);
    png_read_info(pPng, pInfo);
    // The two gammas multiply to about 1, so almost no correction is asked for. The call must
    // precede png_read_update_info, which applies the chosen transforms to the row size read next.
    png_set_gamma(pPng, 2.2, 0.45455);
    png_read_update_info(pPng, pInfo);
    const size_t rowBytes = png_get_rowbytes(pPng, pInfo);
    const png_uint_32 height = png_get_image_height(pPng, pInfo);
    pPixels = static_cast<unsigned char*>(malloc(rowBytes * height));
    pRows = static_cast<png_bytep*>(malloc(sizeof(png_bytep) * height));
    // The rows point into one block, so freeing pPixels and the pointer table releases everything.
    for (png_uint_32 i = 0; i < height; ++i) pRows[i] = pPixels + i * rowBytes;
    png_read_image(pPng, pRows);
    // Reads the chunks after the pixels up to the end of the stream; their contents are dropped.
    png_read_end(pPng, nullptr);
    png_destroy_read_struct(&pPng, &pInfo, nullptr);
    benchmark::DoNotOptimize(pPixels[0]);
    free(pPixels);
    free(pRows);
    return true;
}

void BM_PngLibrary(benchmark::State& state) {
    for (auto _ : state) {
        if (!LibraryPngDecode(PngBytes())) state.SkipWithError("decode failed");
    }
}

// The least a TGA reader must do: copy the pixels and swap B and R.
void BM_TgaPlainCopy(benchmark::State& state) {
    const std::string& bytes = TgaBytes();
    // The pixels follow the 18-byte TGA header. The swap loop steps by 3 and touches i + 2, so
    // this size must be a multiple of 3.
    const size_t size = bytes.size() - 18;
    for (auto _ : state) {
        unsigned char* pPixels = static_cast<unsigned char*>(malloc(size));
        memcpy(pPixels, bytes.data() + 18, size);
        for (size_t i = 0; i < size; i += 3) std::swap(pPixels[i], pPixels[i + 2]);
        benchmark::DoNotOptimize(pPixels);
        free(pPixels);
    }
}

void BM_BuildMipLevelsEngine(benchmark::State& state) {
    ZKImage image;
    image.GetFormat() = ZK_FORMAT_RGBA;
    // The base level is made once, outside the timed loop. Level 0 is this picture and level 1 the
    // first reduced one.
    zkimagetest::AddLevel(&image, 1024, 1024, Picture(1024, 1024, 4));
    for (auto _ : state) {
        if (!image.BuildMipLevels()) state.SkipWithError("mips failed");
        benchmark::DoNotOptimize(image.GetLevel(1).pixels);
    }
}

// An integer 2 x 2 box chain down to 1 x 1, the usual hand-written mip builder.
void BM_BuildMipLevelsIntegerBox(benchmark::State& state) {
    const Bytes base = Picture(1024, 1024, 4);
    for (auto _ : state) {
        std::vector<Bytes> levels;
        // Points at the level being halved: first the base, then the last one stored. It is reset
        // after each push_back, which may move the vector's elements.
        const Bytes* pPrev = &base;
        // Sides run 1024, 512 and so on down to 2, giving ten new levels. Exact halving needs a
        // power of two.
        for (int side = 1024; side > 1; side /= 2) {
            const int half = side / 2;
            Bytes next(static_cast<size_t>(half) * half * 4);
            for (int y = 0; y < half; ++y)
                for (int x = 0; x < half; ++x)
                    for (int c = 0; c < 4; ++c) {
                        // With side 4, x = 1, y = 1 and c = 0 the offset is (8 + 2) * 4 = 40. The
                        // four samples are then at 40, 44, 56 and 60, and the result goes to (2 +
                        // 1) * 4 = 12.
                        const unsigned char* p = pPrev->data() + ((2 * y) * side + 2 * x) * 4 + c;
                        const size_t row = static_cast<size_t>(side) * 4;
                        // The sum is at most 1020 and fits an int; the division truncates, so 10,
                        // 11, 11, 11 gives 10.
                        next[(static_cast<size_t>(y) * half + x) * 4 + c] =
                            static_cast<unsigned char>((p[0] + p[4] + p[row] + p[row + 4]) / 4);
                    }
            levels.push_back(std::move(next));
            pPrev = &levels.back();
        }
        benchmark::DoNotOptimize(levels.back().data());
    }
}

}  // namespace

// Each engine decode is registered beside its disk load and its baseline, so the figures to
// compare sit together in the table.
BENCHMARK(BM_JpegEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegEngineLoadImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegLibrary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngEngineLoadImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngLibrary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TgaEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TgaEngineLoadImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TgaPlainCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildMipLevelsEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildMipLevelsIntegerBox)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
