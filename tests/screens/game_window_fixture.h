#pragma once
// The game's world and front end drawn in a real 1024 x 768 window on the
// fixed clock, in a working folder of its own that holds a copy of the data
// set: what the screens' window tests of whole frames start from.
#include <filesystem>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "engine/files/zk_files_manager.h"
#include "engine/gui/zk_gui_font_manager.h"
#include "engine/gui/zk_gui_manager.h"
#include "engine/image/zk_image_codec.h"
#include "engine/image/zk_image_codecs.h"
#include "engine/platform/zk_display_modes.h"
#include "engine/platform/zk_window.h"
#include "game/particles/vkt_particle_manager.h"

class VKTGameWorld;
struct VKTProfile;

namespace screenstest {

const int kWidth = 1024;
const int kHeight = 768;
const uint32_t kFrameMs = 16;
const uint32_t kStartMs = 100000;

class GameWindowTest : public ::testing::Test {
public:
    // Writes the profiles file of the one player, the current one.
    static void WritePlayer(const VKTProfile& player);
    // The clock and the random generators as every run starts them; the
    // render system made the engine's one and started as the game starts it.
    static void StartRender(ZKIRenderSystem* pRender);
    // As the title hands over: the resources loaded, the stored player
    // greeted, the menu's buttons up.
    static void EnterMenu(VKTGameWorld& world);
    // A new game of the mode as its menu button starts it; the QUEST map that
    // opens first is closed, as the player's first click on it does.
    static void StartLevel(VKTGameWorld& world, int mode);
    // One frame on the fixed clock.
    static void RunFrame(VKTGameWorld& world);
    // The picture (RGB rows from the bottom) upright as a PNG, for a person
    // to look at; says on stdout where it went.
    static void WritePicture(const std::string& path, const std::vector<unsigned char>& bottomUp);

protected:
    void SetUp() override;
    void TearDown() override;
    // Forgets the world's GUI, particles and fonts once the world has gone.
    void ForgetWorld();

    std::filesystem::path m_OldDir, m_Dir;
    ZKDisplayModesManager m_Modes;
    ZKIWindow m_Window;
    ZKFilesManager m_Files;
    ZKImageCodecSet m_CodecSet;
    ZKImageCodecManager m_Codecs;
    ZKGUIFontManager m_Fonts;
    ZKGUIManager m_GUI;
    VKTParticleManager m_Particles;
};

}  // namespace screenstest
