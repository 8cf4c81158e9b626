#pragma once
// Game widgets over a world under test: the recording render system, a
// synthetic 16 x 16 font as "FONT_BASE_1" (every glyph 4 font pixels wide),
// the fake input, sound library and clock, and skins written as small BMP
// pictures under the names the widgets ask for.
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "game/world/vkt_game_world.h"
#include "tests/support/fake_gui_test.h"

namespace widgettest {

class WidgetTest : public zktest::FakeGUITest {
protected:
    void SetUp() override;
    void TearDown() override;
    // A new world over the fixture's devices, as a program start makes it:
    // the font, the screen size and the world timer.
    void StartWorld();

    // The screen size; the world's layout factors follow it.
    void SetScreen(int width, int height);
    // Advances the fake clock and the world timer: the next draws see dt.
    void Tick(float seconds);
    // A picture of the given size under any name; skins get base + ".jpg" and
    // base + "_alpha.png".
    void WritePicture(const std::string& name, int width = 8, int height = 8);
    void WriteSkin(const std::string& base, int width = 8, int height = 8);
    // Loads a sample under id so that plays can be counted.
    void LoadSample(const char* id);
    int Plays(const char* id);

    // Attaches a widget as a top-level window.
    template <class T>
    T* Attach(T* pWidget, const std::string& id, int x, int y, int w = -1, int h = -1,
              ZKGUIWindow* pParent = nullptr, const std::string& caption = "") {
        EXPECT_TRUE(m_Manager.AttachGUIWindow(id, caption, x, y, w, h, pParent, 0, pWidget)) << id;
        return pWidget;
    }
    std::vector<std::string> DrawCalls(ZKGUIWindow* pWindow);
    // Textures alive besides the font's.
    int TextureCount() const { return m_Render.LiveTextureCount() - m_FontTextures; }
    // Label ("T1", ...) of the texture stored under id, or "" when none is.
    std::string TextureLabel(int selector, const std::string& id);

    // Input through the devices and the manager, as a frame delivers it.
    void Frame();
    void InputFrame() override { Frame(); }

    ZKImageCodecBMP m_Bmp;
    VKTGameWorld* m_pWorld = nullptr;
    unsigned m_TimeMs = 1000;
    int m_FontTextures = 0;
};

// The recorded entries that draw (textured rectangles, quads, texts, fills).
std::vector<std::string> Draws(const std::vector<std::string>& calls);

}  // namespace widgettest
