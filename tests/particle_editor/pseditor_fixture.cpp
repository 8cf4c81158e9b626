/*
 * Runs the particle editor inside a test and turns control ids into mouse and key input. SetUp
 * prepares the clock, globals, hooks and data files, StartEditor runs the game's init callback,
 * and TearDown undoes this with the editor going first. Clicks and typing find a control's place
 * on the screen and pass through the base class's input helpers, whose frame hook leads back to
 * Frame. The lookups at the end let a test read what the controls and the current emitter then
 * hold.
 */
#include "tests/particle_editor/pseditor_fixture.h"

#include <filesystem>

#include "engine/core/zk_constants.h"
#include "engine/core/zk_globals.h"
#include "engine/core/zk_hooks.h"
#include "engine/core/zk_math.h"
#include "engine/core/zk_startup_params.h"
#include "engine/gui/zk_gui_button.h"
#include "game/world/vkt_callbacks.h"
#include "host/input/input.h"
#include "host/system/fake/fake_system.h"
#include "tests/image/image_fixtures.h"

namespace psedtest {

namespace {

int IsParticleEditor() { return 1; }

// Covers lower-case letters, digits, point, minus and space. Another character fails the test and
// yields a space, so the typing can go on.
uint8_t KeyCodeOf(char c) {
    // The two tables are paired by index, so a letter and its key code must stand at the same
    // place in both.
    static const char kLetters[] = "qwertyuiopasdfghjklzxcvbnm";
    static const uint8_t kLetterCodes[] = {
        host::DIK_Q, host::DIK_W, host::DIK_E, host::DIK_R, host::DIK_T, host::DIK_Y, host::DIK_U,
        host::DIK_I, host::DIK_O, host::DIK_P, host::DIK_A, host::DIK_S, host::DIK_D, host::DIK_F,
        host::DIK_G, host::DIK_H, host::DIK_J, host::DIK_K, host::DIK_L, host::DIK_Z, host::DIK_X,
        host::DIK_C, host::DIK_V, host::DIK_B, host::DIK_N, host::DIK_M};
    if (c == '0') return host::DIK_0;
    // The codes for 1 to 9 follow each other, so '3' is two after DIK_1. Zero comes after 9 in
    // that order and is handled on its own.
    if (c >= '1' && c <= '9') return uint8_t(host::DIK_1 + (c - '1'));
    if (c == '.') return host::DIK_PERIOD;
    if (c == '-') return host::DIK_MINUS;
    if (c == ' ') return host::DIK_SPACE;
    for (int i = 0; kLetters[i]; ++i) {
        if (kLetters[i] == c) return kLetterCodes[i];
    }
    ADD_FAILURE() << "no key for '" << c << "'";
    return host::DIK_SPACE;
}

}  // namespace

void EditorTest::SetUp() {
    FakeGUITest::SetUp();
    // A fixed start time and a fixed random seed make the particles behave the same in each run.
    host::fake::SetTimeMs(1000);
    InitMathFunctions(ZK_MATH_FPU);
    ZKCRandSeed(1);
    m_Codecs.RegisterCodec(&m_Tga);
    g_ZKSingletons.pDisplayModesManager = nullptr;
    ZKStartupParams* pParams = GetStartupParams();
    pParams->m_Width = 1024;
    pParams->m_Height = 768;
    g_pParticleManager = &m_Particles;
    g_ZKGameHooks.pIsParticleEditor = IsParticleEditor;
    // Emitter names are numbered from this counter, so resetting it keeps names independent of
    // earlier tests.
    g_EmitterNameCounter = 0;
    g_bPSEditorMode = 1;
    VKTInstallParticleEditor();
    WriteData();
}

// The editor and its particles go before the GUI.
void EditorTest::TearDown() {
    StopEditor();
    m_Particles.Shutdown();
    g_pParticleManager = nullptr;
    g_bPSEditorMode = 0;
    g_PSEditorHooks = {};
    FakeGUITest::TearDown();
}

void EditorTest::WriteTexture(const std::string& path) {
    zkimagetest::TgaFields fields;
    fields.width = 4;
    fields.height = 4;
    // Three bytes for each of the 4 x 4 pixels, 48 in all.
    zktest::WriteFile(path, zkimagetest::MakeTga(fields, zkimagetest::Bytes(4 * 4 * 3, 0xC0)));
}

void EditorTest::WriteData() {
    std::filesystem::create_directories("Data/ps");
    zkimagetest::TgaFields font;
    font.width = 64;
    font.height = 64;
    font.bitsPerPixel = 32;
    zktest::WriteFile("Data/font_base_1.tga", zkimagetest::MakeTga(font, zkimagetest::Bytes(64 * 64 * 4, 0xFF)));
    WriteTexture("Data/ps/spark.tga");
    WriteTexture("Data/ps/glow.tga");
}

void EditorTest::StartEditor() {
    GameInit(nullptr);
    // Set before the check below, so that TearDown still shuts the game down when the editor
    // failed to appear.
    m_bRunning = true;
    ASSERT_NE(g_pPSEditor, nullptr);
    // Drops the draw calls recorded during the start, leaving a test only those of its own frames.
    m_Render.ClearCalls();
}

void EditorTest::StopEditor() {
    // A test may stop the editor itself; the call from TearDown then does nothing.
    if (!m_bRunning) return;
    m_bRunning = false;
    GameShutdown(nullptr);
}

void EditorTest::Frame() {
    // The clock moves before the frame runs, so each frame sees 16 ms gone by.
    host::fake::AdvanceTimeMs(16);
    GameFrame(nullptr, &m_Render);
}

void EditorTest::MoveOver(const std::string& id, int x, int y) {
    ZKGUIWindow* pControl = Find(id);
    ASSERT_NE(pControl, nullptr) << id;
    const ZKPoint at = pControl->GetAbsolutePosition();
    const ZKPoint size = pControl->GetSize();
    // A negative offset means the middle: on a control 100 wide, -1 gives 50 pixels from its left
    // edge.
    MoveTo(at.x + (x < 0 ? size.x / 2 : x), at.y + (y < 0 ? size.y / 2 : y));
}

void EditorTest::Click(const std::string& id, int x, int y) {
    MoveOver(id, x, y);
    Press();
    Release();
}

void EditorTest::Type(const std::string& id, const std::string& text, int erase) {
    MoveOver(id);
    for (int i = 0; i < erase; ++i) Key(host::DIK_BACK);
    for (char c : text) Key(KeyCodeOf(c));
}

void EditorTest::Retype(const std::string& id, const std::string& text) {
    // One Backspace for each character shown, so "6.00" takes four.
    Type(id, text, int(Caption(id).size()));
}

ZKGUIWindow* EditorTest::Find(const std::string& id) { return m_Manager.FindWindow(id); }
// Null both for an unknown id and for a control of another type.
ZKGUISlider* EditorTest::Slider(const std::string& id) { return dynamic_cast<ZKGUISlider*>(Find(id)); }
ZKGUIListBox* EditorTest::List(const std::string& id) { return dynamic_cast<ZKGUIListBox*>(Find(id)); }

// An unknown id fails the test but returns an empty text, so the caller does not touch a null
// window.
std::string EditorTest::Caption(const std::string& id) {
    ZKGUIWindow* pWindow = Find(id);
    EXPECT_NE(pWindow, nullptr) << id;
    return pWindow ? pWindow->GetCaption() : std::string();
}

// Unlike the caption and check box lookups, an unknown id is no failure here and counts as not
// visible.
bool EditorTest::Visible(const std::string& id) {
    ZKGUIWindow* pWindow = Find(id);
    return pWindow && pWindow->IsVisible();
}

bool EditorTest::Checked(const std::string& id) {
    ZKGUICheckBox* pBox = dynamic_cast<ZKGUICheckBox*>(Find(id));
    EXPECT_NE(pBox, nullptr) << id;
    return pBox && pBox->IsChecked();
}

VKTParticleSystem* EditorTest::System() { return GetCurrentSystem(); }
VKTParticleEmitter* EditorTest::Emitter() { return GetSelectedEmitter(); }

}  // namespace psedtest
