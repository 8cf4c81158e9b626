// Writes the seed corpora of the files fuzz targets: make_seeds <fuzz/corpus folder>.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/files/imp_writer.h"
#include "tests/files/zip_fixture.h"

namespace {

using namespace imptest;

void Save(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Builds repeatable data: the same size and seed give the same bytes on every run, and the few
// recurring words leave plenty of matches for the compressors.
Bytes Sample(size_t size, uint32_t seed) {
    Bytes data;
    uint32_t state = seed;
    const char* words[] = {"ice ", "crystal ", "\xE8\x01\x02", "board "};
    while (data.size() < size) {
        // The arithmetic wraps at 32 bits, and bits 16 and 17 pick the word. Seed 1 gives 2745024,
        // whose upper half is 41, and 41 & 3 = 1 picks "crystal ".
        state = state * 214013u + 2531011u;
        const char* w = words[(state >> 16) & 3];
        data.insert(data.end(), w, w + strlen(w));
    }
    // The last word can overshoot by up to 7 bytes, so the tail is cut to the exact size.
    data.resize(size);
    return data;
}

EntrySpec Entry(const std::string& name, const Bytes& data, uint8_t attributes = 0) {
    EntrySpec e;
    e.name = name;
    e.data = data;
    e.attributes = attributes;
    return e;
}

// The extract target's input: name length, name, archive.
void SaveExtract(const std::string& path, const std::string& name, const ArchiveLayout& layout) {
    Bytes input(name.begin(), name.end());
    // The length has to fit one byte, so a name may have at most 255 characters.
    input.insert(input.begin(), static_cast<uint8_t>(name.size()));
    const Bytes archive = Archive(layout);
    input.insert(input.end(), archive.begin(), archive.end());
    Save(path, input);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::string root = argv[1];
    for (const char* target : {"fuzz_imp_extract", "fuzz_imp_blocks", "fuzz_zip_load"}) {
        // The folders must exist before the first Save, because an ofstream does not create them.
        // Existing ones are left as they are.
        std::filesystem::create_directories(root + "/" + target);
    }
    const std::string ex = root + "/fuzz_imp_extract/";
    ArchiveLayout layout;
    layout.entries = {Entry("a.txt", Sample(600, 1)), Entry("Gui\\B.png", Sample(300, 2))};
    SaveExtract(ex + "stored", "a.txt", layout);
    // The same layout object is changed step by step, so each later seed keeps the two entries and
    // whatever was set before it.
    layout.chains = {{{BLOCK_LZ, 0}}};
    // The name is looked up in lower case while the entry is stored as "Gui\B.png", so this seed
    // also exercises names that differ in letter case.
    SaveExtract(ex + "lz", "gui\\b.png", layout);
    layout.chains = {{{BLOCK_BWT, 400, 0, 3}, {BLOCK_LZ, 0, 2}}};
    SaveExtract(ex + "bwt_lz", "gui\\b.png", layout);
    layout.compressDirectory = true;
    layout.hasComment = true;
    layout.comment = "comment";
    layout.junk = Bytes(30, 'j');
    SaveExtract(ex + "junk_comment_lzdir", "a.txt", layout);
    ArchiveLayout far;
    far.entries = {Entry("a.txt", Sample(200, 5)), Entry("far.txt", {})};
    // This position is 256 bytes short of 2 GiB, at the edge of a signed 32-bit offset, and the
    // seed looks up this very entry.
    far.entries[1].posOverride = 0x7FFFFF00;
    far.chains = {{{BLOCK_STORED, 64}, {BLOCK_LZ, 0}}};
    SaveExtract(ex + "far_entry", "far.txt", far);
    ArchiveLayout filters;
    filters.entries = {Entry("f16", Sample(200, 3), 2), Entry("f32", Sample(200, 4), 4), Entry("dir", {}, 1)};
    filters.chains = {{{BLOCK_LZ, 0}}};
    SaveExtract(ex + "filters", "f32", filters);

    const std::string bl = root + "/fuzz_imp_blocks/";
    const Bytes data = Sample(1500, 5);
    Save(bl + "stored", StoredBlock(data, true));
    Save(bl + "lz", LZBlock(LZTokens(data, 0, 0, data.size()), data.size(), true, 0, LZOptions()));
    LZOptions defaults;
    defaults.defaultSet = true;
    defaults.windowForDefault = data.size();
    Save(bl + "lz_default", LZBlock(LZTokens(data, 0, 0, data.size()), data.size(), true, 0, defaults));
    LZOptions mode3;
    mode3.mode = 3;
    mode3.setCount = 2;
    std::vector<LZToken> tokens = {{LZToken::DELTA, 1, 0}, {LZToken::LITERAL, 5, 0}, {LZToken::LITERAL, 1, 0},
                                   {LZToken::NEXT_SET, 0, 0}, {LZToken::MATCH, 2, 3}, {LZToken::MATCH, 1, 2}};
    Save(bl + "lz_mode3_delta", LZBlock(tokens, 7, true, 0, mode3));
    Save(bl + "bwt", BwtBlock(data, true, 4, 7));
    // Two blocks share the 1500 bytes: the first 700 go through BwtBlock, the other 800 through
    // LZBlock. The first is passed false where the single-block seeds pass true.
    Bytes chain = BwtBlock(Bytes(data.begin(), data.begin() + 700), false, 2, 0);
    const Bytes tail = LZBlock(LZTokens(data, 0, 700, data.size()), data.size() - 700, true, 1, LZOptions());
    chain.insert(chain.end(), tail.begin(), tail.end());
    Save(bl + "bwt_then_lz", chain);

    const std::string zp = root + "/fuzz_zip_load/";
    const std::string text(reinterpret_cast<const char*>(data.data()), data.size());
    // The entry names are those the ZIP target asks for; it requests "gui\b.png" with a backslash,
    // while the archive stores a forward slash.
    WriteZip(zp + "entries", {{"a.txt", text, true}, {"gui/b.png", "png", false}, {"empty", "", true}});
    WriteZip(zp + "bad_crc", {{"a.txt", "payload", false, true}});
    return 0;
}
