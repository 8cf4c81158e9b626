// Every picture on disk becomes a texture in the world's maps, as the game
// loads them: colour .jpg with its _alpha.png as one texture, the rest alone.
#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>
#include "engine/core/zk_globals.h"
#include "engine/core/zk_math.h"
#include "game/world/vkt_game_world.h"
#include "tests/data/data_fixture.h"
#include "tests/support/recording_render_system.h"

namespace zkdata {
namespace {

const char kAlphaSuffix[] = "_alpha.png";

bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The pictures under Data in the game's Windows form: pair bases (without
// extension) and single files. An alpha picture without its colour half is
// listed as missing.
struct DiskPictures {
    std::set<std::string> pairs;
    std::set<std::string> singles;
    std::vector<std::string> orphanAlphas;
};

DiskPictures FindPictures() {
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator("Data")) {
        if (!entry.is_regular_file()) continue;
        std::string name = std::filesystem::relative(entry.path(), "Data").string();
        std::replace(name.begin(), name.end(), '/', '\\');
        files.insert(name);
    }
    DiskPictures found;
    for (const std::string& name : files) {
        if (!EndsWith(name, kAlphaSuffix)) continue;
        const std::string base = name.substr(0, name.size() - (sizeof(kAlphaSuffix) - 1));
        if (files.count(base + ".jpg")) {
            found.pairs.insert(base);
        } else {
            found.orphanAlphas.push_back(name);
        }
    }
    for (const std::string& name : files) {
        const bool picture = EndsWith(name, ".jpg") || EndsWith(name, ".png") || EndsWith(name, ".tga") ||
                             EndsWith(name, ".bmp");
        if (!picture || EndsWith(name, kAlphaSuffix)) continue;
        if (EndsWith(name, ".jpg") && found.pairs.count(name.substr(0, name.size() - 4))) continue;
        found.singles.insert(name);
    }
    return found;
}

class DataTextures : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        InitMathFunctions(ZK_MATH_FPU);
        g_ZKSingletons.pRenderSystem = &m_Render;
    }
    void TearDown() override {
        m_World.Release();
        EXPECT_EQ(m_Render.LiveTextureCount(), 0);
        g_ZKSingletons.pRenderSystem = nullptr;
        DataTest::TearDown();
    }
    ZKRecordingRenderSystem m_Render;
    VKTGameWorld m_World;
};

TEST_F(DataTextures, EveryPictureOnDiskLoadsIntoTheWorldsMaps) {
    const DiskPictures disk = FindPictures();
    EXPECT_TRUE(disk.orphanAlphas.empty()) << "first alpha without colour: " << disk.orphanAlphas.front();
    // The walk found at least every picture the data set must have.
    for (const DataPicture& picture : AllPictures()) {
        const bool listed = picture.kind == PIC_PAIR ? disk.pairs.count(picture.name) : disk.singles.count(picture.name);
        EXPECT_TRUE(listed) << picture.name;
    }

    const ZKTextureParams params;
    for (const std::string& base : disk.pairs) m_World.Textures().LoadWithAlpha(VKT_TEXTURES_GAME, base, base, params);
    for (const std::string& name : disk.singles) m_World.Textures().Load(VKT_TEXTURES_DIALOG, name, name, params);
    for (const std::string& base : disk.pairs) EXPECT_EQ(m_World.Textures().Map(VKT_TEXTURES_GAME).count(base), 1u) << base;
    for (const std::string& name : disk.singles)
        EXPECT_EQ(m_World.Textures().Map(VKT_TEXTURES_DIALOG).count(name), 1u) << name;
    EXPECT_EQ(m_World.Textures().Map(VKT_TEXTURES_GAME).size(), disk.pairs.size());
    EXPECT_EQ(m_World.Textures().Map(VKT_TEXTURES_DIALOG).size(), disk.singles.size());
}

}  // namespace
}  // namespace zkdata
