/*
 * Checks the texture maps, which keep loaded pictures by id in separate groups for the game and
 * the dialogs. Pictures are written to disk and loaded through a recording renderer, whose counts
 * of created and live textures show whether a call really loaded or freed something. A load that
 * fails leaves its id out of the map, so callers have to expect an absent id.
 */
#include <gtest/gtest.h>

#include "engine/core/zk_constants.h"
#include "game/world/vkt_texture_maps.h"
#include "tests/world/world_fixture.h"

namespace {

class TextureMapsTest : public worldtest::WorldTest {
protected:
    // The textures report their end to m_Render in the base fixture, so the maps are emptied
    // before the base is torn down.
    void TearDown() override {
        m_Maps.Release();
        WorldTest::TearDown();
    }
    VKTTextureMaps m_Maps;
};

TEST_F(TextureMapsTest, TexturesLoadOnceAndUnload) {
    WritePicture("items\\one.bmp", 8, 8);
    ZKTextureParams params;
    m_Maps.Load(VKT_TEXTURES_GAME, "items\\one.bmp", "VKT_ONE", params);
    // The id is already in the map, so the second call creates no texture.
    m_Maps.Load(VKT_TEXTURES_GAME, "items\\one.bmp", "VKT_ONE", params);
    EXPECT_EQ(m_Render.m_Created, 1);
    ASSERT_EQ(m_Maps.Map(VKT_TEXTURES_GAME).count("VKT_ONE"), 1u);
    EXPECT_TRUE(m_Maps.Map(VKT_TEXTURES_DIALOG).empty());
    EXPECT_EQ(m_Maps.Find(VKT_TEXTURES_GAME, "VKT_ONE")->GetFormat(), ZK_FORMAT_RGB);

    // The id exists only in the game group, so unloading it from the dialog group frees nothing.
    m_Maps.Unload(VKT_TEXTURES_DIALOG, "VKT_ONE");
    EXPECT_EQ(m_Render.m_LiveTextures, 1);
    m_Maps.Unload(VKT_TEXTURES_GAME, "VKT_ONE");
    EXPECT_EQ(m_Render.m_LiveTextures, 0);
    EXPECT_TRUE(m_Maps.Map(VKT_TEXTURES_GAME).empty());

    // A missing picture or one the render system refuses leaves the id absent.
    WritePicture("odd.bmp", 6, 6);
    m_Maps.Load(VKT_TEXTURES_DIALOG, "missing.bmp", "VKT_MISSING", params);
    m_Maps.Load(VKT_TEXTURES_DIALOG, "odd.bmp", "VKT_ODD", params);
    EXPECT_TRUE(m_Maps.Map(VKT_TEXTURES_DIALOG).empty());
}

TEST_F(TextureMapsTest, AlphaPairsMergeAndMismatchesAreRefusedOnce) {
    WritePicture("gui\\btn.jpg", 16, 8, 10);
    WritePicture("gui\\btn_alpha.png", 16, 8, 90);
    WritePicture("gui\\bad.jpg", 16, 8);
    WritePicture("gui\\bad_alpha.png", 8, 8);
    WritePicture("gui\\lonely.jpg", 16, 8);
    ZKTextureParams params;
    m_Maps.LoadWithAlpha(VKT_TEXTURES_DIALOG, "gui\\btn", "VKT_BTN", params);
    ASSERT_EQ(m_Maps.Map(VKT_TEXTURES_DIALOG).count("VKT_BTN"), 1u);
    // The colours come from the jpg and the alpha from the png of equal size, which turns an RGB
    // picture into RGBA.
    EXPECT_EQ(m_Maps.Find(VKT_TEXTURES_DIALOG, "VKT_BTN")->GetFormat(), ZK_FORMAT_RGBA);

    zktest::TakeLogText();
    // Repeats the failing loads as a screen would on each frame. The pair that differs in size
    // must be logged only once.
    for (int frame = 0; frame < 3; ++frame) {
        m_Maps.LoadWithAlpha(VKT_TEXTURES_DIALOG, "gui\\bad", "VKT_BAD", params);
        m_Maps.LoadWithAlpha(VKT_TEXTURES_DIALOG, "gui\\lonely", "VKT_LONELY", params);
    }
    EXPECT_EQ(m_Maps.Map(VKT_TEXTURES_DIALOG).size(), 1u);
    EXPECT_EQ(m_Render.m_Created, 1);
    const std::string log = zktest::TakeLogText();
    const std::string mismatch = "gui\\bad.jpg and gui\\bad_alpha.png differ in size.";
    EXPECT_NE(log.find(mismatch), std::string::npos);
    // The first and last match are at the same position, so the line occurs exactly once.
    EXPECT_EQ(log.find(mismatch), log.rfind(mismatch));
    EXPECT_NE(log.find("Can't load gui\\lonely_alpha.png"), std::string::npos);
}

}  // namespace
