/*
 * Sets up the fake devices, one font and a game world for a widget test, and takes them down
 * again. SetUp prepares the fakes and then calls StartWorld, which makes the font first and the
 * world second; the helpers rely on that world. Drawing helpers empty the call log, draw one
 * window and return what was recorded, so tests compare text instead of pixels.
 */
#include "tests/widgets/widget_fixture.h"

#include <cstdlib>
#include <cstring>

#include "engine/core/zk_globals.h"
#include "engine/core/zk_hooks.h"
#include "engine/core/zk_startup_params.h"
#include "engine/image/zk_image.h"
#include "game/audio/vkt_sound_manager.h"
#include "game/world/vkt_callbacks.h"
#include "host/sound/fake/fake_sound.h"
#include "host/system/fake/fake_system.h"
#include "tests/support/test_pictures.h"

namespace widgettest {

namespace {

// Builds a one-level image with all bytes set to value. RGBA at 64 x 64 takes 16384 bytes.
ZKImage* NewImage(int width, int height, int format, unsigned char value) {
    auto* pImage = new ZKImage();
    pImage->GetFormat() = format;
    const int bytes = format == ZK_FORMAT_RGBA ? 4 : 3;
    auto* pPixels = static_cast<unsigned char*>(std::malloc(size_t(width) * height * bytes));
    std::memset(pPixels, value, size_t(width) * height * bytes);
    pImage->GetLevels().push_back(ZKImageLevel{width, height, pPixels});
    return pImage;
}

}  // namespace

void WidgetTest::SetUp() {
    FakeGUITest::SetUp();
    host::fake::ResetSound();
    // The clock is set before the world exists, because StartWorld takes the first timer reading
    // from it.
    host::fake::SetTimeMs(m_TimeMs);
    m_Codecs.RegisterCodec(&m_Bmp);
    StartWorld();
    for (const char* id : {"SND_BTNCLICK", "SND_KEYPRESS", "SND_TIMER"}) LoadSample(id);
    // Drops what the set-up itself recorded, so a test starts with an empty call log and log text.
    m_Render.ClearCalls();
    zktest::TakeLogText();
}

void WidgetTest::StartWorld() {
    ZKImage* pFont = NewImage(64, 64, ZK_FORMAT_RGBA, 0xFF);
    ASSERT_TRUE(m_Fonts.AddFont("FONT_BASE_1", pFont));
    delete pFont;
    // Counted after the font and before the world, so TextureCount leaves out the font alone.
    m_FontTextures = m_Render.LiveTextureCount();
    m_Manager.SetDefaultFontName("FONT_BASE_1");
    m_pWorld = new VKTGameWorld;
    // The global is set before SetScreen, whose Init already runs on this world.
    g_pGameWorld = m_pWorld;
    SetScreen(1024, 768);
    // Takes the starting time, so the first Tick measures from here.
    m_pWorld->m_Timer.Update();
}

void WidgetTest::TearDown() {
    delete m_pWorld;
    g_pGameWorld = nullptr;
    FakeGUITest::TearDown();
    // Checked after the base class has shut down, so the font's texture must be gone too.
    EXPECT_EQ(m_Render.LiveTextureCount(), 0) << "textures outlived the world";
}

void WidgetTest::SetScreen(int width, int height) {
    GetStartupParams()->m_Width = width;
    GetStartupParams()->m_Height = height;
    // Init is run again because the layout factors are derived from the startup size.
    m_pWorld->Init();
}

void WidgetTest::Tick(float seconds) {
    // Rounds to the nearest millisecond, so 0.0166 adds 17. The value must not be negative.
    m_TimeMs += unsigned(seconds * 1000.0f + 0.5f);
    host::fake::SetTimeMs(m_TimeMs);
    m_pWorld->m_Timer.Update();
}

void WidgetTest::WritePicture(const std::string& name, int width, int height) {
    EXPECT_TRUE(zktest::WritePicture(m_Bmp, name, width, height)) << name;
}

void WidgetTest::WriteSkin(const std::string& base, int width, int height) {
    WritePicture(base + ".jpg", width, height);
    WritePicture(base + "_alpha.png", width, height);
}

void WidgetTest::LoadSample(const char* id) {
    zktest::WriteFile("sample.wav", "RIFF");
    ASSERT_TRUE(g_SoundManager.LoadSample("sample.wav", id)) << id;
}

int WidgetTest::Plays(const char* id) {
    const VKTSoundEntry* pEntry = g_SoundManager.FindSample(id);
    if (!pEntry) return 0;
    // The trailing space keeps sample 1 from also counting the plays of sample 12.
    return host::fake::CountSoundCalls("Play " + std::to_string(pEntry->m_SampleId) + " ");
}

std::vector<std::string> WidgetTest::DrawCalls(ZKGUIWindow* pWindow) {
    m_Render.ClearCalls();
    pWindow->Draw();
    return m_Render.TakeCalls();
}

std::string WidgetTest::TextureLabel(int selector, const std::string& id) {
    const VKTTextureMap& textures = m_pWorld->Textures().Map(selector);
    const auto it = textures.find(id);
    return it == textures.end() ? "" : ZKRecordingRenderSystem::Label(it->second);
}

void WidgetTest::Frame() {
    m_Input.Update();
    m_Manager.ProcessInput(true);
}

std::vector<std::string> Draws(const std::vector<std::string>& calls) {
    std::vector<std::string> draws;
    for (const std::string& call : calls) {
        // Keeps calls whose name begins with Draw, and drops others such as CreateTexture or
        // SetColor.
        if (call.rfind("Draw", 0) == 0) draws.push_back(call);
    }
    return draws;
}

}  // namespace widgettest
