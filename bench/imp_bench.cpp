// Extracting every file of a generated 20 MB archive through the archive codecs:
// IMP (LZ and Burrows-Wheeler blocks) beside ZIP (zlib inflate) of the same files.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/files/zk_archive_codec.h"
#include "tests/files/imp_writer.h"
#include "tests/files/zip_fixture.h"

namespace {

// 40 files of 524,288 bytes make 20,971,520 bytes unpacked.
const int kFiles = 40;
const size_t kFileSize = 512 * 1024;

// Text-like data with some noise: compresses about three to one.
imptest::Bytes FileData(uint32_t seed) {
    static const char* kWords[] = {"crystal ", "board ", "level ", "ice ", "bonus ", "QUEST ", "relax ",
                                   "chain ", "move ", "group ", "refill ", "trophy ", "\r\n", "score "};
    imptest::Bytes data;
    // Each file has its own seed, so contents differ between files but repeat from run to run.
    uint32_t state = seed;
    while (data.size() < kFileSize) {
        state = state * 214013u + 2531011u;
        // The divisor must equal the number of entries in kWords.
        const char* word = kWords[(state >> 16) % 14];
        data.insert(data.end(), word, word + strlen(word));
        // Two bits are both zero for about one word in four, and then a noise byte follows.
        if (((state >> 8) & 3) == 0) data.push_back(static_cast<uint8_t>(state >> 24));
    }
    // The last word may run past the target, so the data is cut to the exact size that LoadAll
    // checks.
    data.resize(kFileSize);
    return data;
}

std::string TempPath(const char* tag) {
    std::string pattern = std::string("/tmp/zkbench-") + tag + ".XXXXXX";
    // mkstemp creates the file and writes the unique name over the X's, so it needs a writable
    // buffer. The descriptor is closed because the archive is later written by path.
    const int fd = mkstemp(&pattern[0]);
    if (fd >= 0) close(fd);
    return pattern;
}

// The two archives, written once.
struct Archives {
    std::vector<std::string> names;
    // Member initialisers run before the constructor body, so both paths exist when the archives
    // are written.
    std::string impPath = TempPath("imp");
    std::string zipPath = TempPath("zip");
    size_t impSize = 0;

    Archives() {
        imptest::ArchiveLayout layout;
        std::vector<ZipEntry> zipEntries;
        for (int i = 0; i < kFiles; ++i) {
            imptest::EntrySpec e;
            // IMP names use a backslash and ZIP names a slash. LoadAll passes the backslash form
            // to both codecs, so the ZIP lookup has to accept it.
            e.name = "Data\\file" + std::to_string(i) + ".bin";
            e.data = FileData(static_cast<uint32_t>(i + 1));
            // Chain i is pushed in the same pass as entry i, so the index always refers to the
            // file's own chain.
            e.chain = i;
            layout.entries.push_back(e);
            // Half the files in LZ blocks, half in Burrows-Wheeler blocks.
            const imptest::BlockType type = i % 2 ? imptest::BLOCK_BWT : imptest::BLOCK_LZ;
            // Both blocks of a file share one type, so an even index means LZ and an odd one
            // Burrows-Wheeler. The first and step arguments of LoadAll depend on this.
            layout.chains.push_back({{type, 256 * 1024, 30, 4}, {type, 0, 30, 4}});
            names.push_back(e.name);
            zipEntries.push_back({"Data/file" + std::to_string(i) + ".bin",
                                  std::string(e.data.begin(), e.data.end()), true});
        }
        const imptest::Bytes imp = imptest::Archive(layout);
        impSize = imp.size();
        FILE* pFile = fopen(impPath.c_str(), "wb");
        fwrite(imp.data(), 1, imp.size(), pFile);
        fclose(pFile);
        WriteZip(zipPath, zipEntries);
    }
    // The only instance is a static, so the temporary files are removed at normal program exit.
    ~Archives() {
        unlink(impPath.c_str());
        unlink(zipPath.c_str());
    }
};

const Archives& GetArchives() {
    // Built on the first call. The benchmarks ask for a path before their timed loops start, so
    // generating the archives is not measured.
    static const Archives s_Archives;
    return s_Archives;
}

// Files of every kind (step 1), or only the LZ (first 0) or BWT (first 1) ones.
void LoadAll(benchmark::State& state, ZKArchiveCodec* pCodec, const std::string& path, int first = 0,
             int step = 1) {
    const Archives& archives = GetArchives();
    int64_t files = 0;
    for (auto _ : state) {
        // First 0 with step 2 visits 0, 2 up to 38, the 20 LZ files; first 1 visits the 20 odd
        // ones.
        for (size_t i = static_cast<size_t>(first); i < archives.names.size(); i += static_cast<size_t>(step)) {
            const std::string& name = archives.names[i];
            ++files;
            int size = 0;
            void* pBlock = pCodec->Load(path, name, &size);
            // The size check keeps a short extraction from passing as a fast one.
            if (!pBlock || size != static_cast<int>(kFileSize)) {
                state.SkipWithError("extraction failed");
                return;
            }
            benchmark::DoNotOptimize(pBlock);
            // The block belongs to the caller and is released with free, inside the timed loop.
            free(pBlock);
        }
    }
    // The rate counts unpacked bytes over all passes, so runs over 20 and 40 files compare
    // directly.
    state.SetBytesProcessed(files * static_cast<int64_t>(kFileSize));
    state.counters["archive_MB"] = static_cast<double>(archives.impSize) / 1e6;
}

void BM_ImpExtractAll(benchmark::State& state) {
    ZKArchiveCodecIMP codec;
    LoadAll(state, &codec, GetArchives().impPath);
}

void BM_ImpExtractLZ(benchmark::State& state) {
    // The codec is made outside the loop and serves every pass.
    ZKArchiveCodecIMP codec;
    LoadAll(state, &codec, GetArchives().impPath, 0, 2);
}

void BM_ImpExtractBWT(benchmark::State& state) {
    ZKArchiveCodecIMP codec;
    LoadAll(state, &codec, GetArchives().impPath, 1, 2);
}

void BM_ZipInflateAll(benchmark::State& state) {
    ZKArchiveCodecZIP codec;
    // The ZIP run uses the default first and step, so it compares with BM_ImpExtractAll over the
    // same 40 files.
    LoadAll(state, &codec, GetArchives().zipPath);
}

}  // namespace

BENCHMARK(BM_ImpExtractAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImpExtractLZ)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImpExtractBWT)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZipInflateAll)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
