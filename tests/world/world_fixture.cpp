/*
 * Gives each world test a fresh world wired to fake or recording engine parts through
 * g_ZKSingletons. SetUp saves the globals and puts the fixture's own members in their place before
 * it creates the world, and TearDown undoes this in reverse. InputWorldTest adds input and a GUI
 * on top.
 */
#include "tests/world/world_fixture.h"

#include "engine/core/zk_startup_params.h"
#include "host/input/fake/fake_input.h"
#include "host/sound/fake/fake_sound.h"
#include "host/system/fake/fake_system.h"
#include "tests/support/test_pictures.h"

namespace worldtest {

void WorldTest::SetUp() {
    TempDirTest::SetUp();
    m_Saved = g_ZKSingletons;
    m_Codecs.RegisterCodec(&m_Bmp);
    g_ZKSingletons.pFilesManager = &m_Files;
    g_ZKSingletons.pImageCodecManager = &m_Codecs;
    g_ZKSingletons.pRenderSystem = &m_Render;
    SetScreen(1024, 768);
    host::fake::SetTimeMs(1000);
    host::fake::ResetSound();
    m_pWorld = new VKTGameWorld;
    zktest::TakeLogText();
}

void WorldTest::TearDown() {
    delete m_pWorld;
    // Counted only after the delete, since each RecordingTexture lowers the count in its
    // destructor.
    EXPECT_EQ(m_Render.m_LiveTextures, 0) << "the world leaked textures";
    g_ZKSingletons = m_Saved;
    SetScreen(1024, 768);
    TempDirTest::TearDown();
}

void WorldTest::SetScreen(int width, int height) {
    GetStartupParams()->m_Width = width;
    GetStartupParams()->m_Height = height;
}

void WorldTest::WritePicture(const std::string& name, int width, int height, unsigned char value) {
    // A failed assert leaves only this helper, so the calling test runs on.
    ASSERT_TRUE(zktest::WritePicture(m_Bmp, name, width, height, value)) << name;
}

void InputWorldTest::SetUp() {
    WorldTest::SetUp();
    host::fake::ResetInput();
    g_ZKSingletons.pInput = &m_Input;
    g_ZKSingletons.pGUIManager = &m_GUI;
    ASSERT_TRUE(m_Input.Init());
}

// The world goes first: its release reaches the GUI.
void InputWorldTest::TearDown() {
    delete m_pWorld;
    // WorldTest::TearDown deletes m_pWorld again, which is harmless only on null.
    m_pWorld = nullptr;
    m_GUI.Release();
    m_Input.Release();
    WorldTest::TearDown();
}

}  // namespace worldtest
