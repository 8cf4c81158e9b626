#pragma once
// The particle editor started through the callbacks in particle-editor mode,
// over the recording render system and the fake input: a 1024 x 768 screen,
// "Data\font_base_1.tga" and two particle textures ("glow.tga", "spark.tga")
// in "Data\ps" of the test's folder. Input goes in as a frame delivers it.
#include <string>
#include <gtest/gtest.h>

#include "engine/gui/zk_gui_listbox.h"
#include "engine/gui/zk_gui_static.h"
#include "game/particles/vkt_particle_emitter.h"
#include "game/particles/vkt_particle_manager.h"
#include "game/particles/vkt_particle_system.h"
#include "particle_editor/vkt_particle_editor.h"
#include "tests/support/fake_gui_test.h"

// The editor's window ids; a control's id is its window's id and a suffix.
#define MAIN "PSEDITOR_MAINWND"
#define EW "PSEDITOR_EMITEREDITWND"
#define MW "PSEDITOR_MOVEMENTWND"
#define VW "PSEDITOR_VISUALIZATIONEWND"
#define BACK "PSEDITOR_BACKCOLORWND"

namespace psedtest {

class EditorTest : public zktest::FakeGUITest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the fixture files, then starts the editor. Tests that need other
    // files change them between WriteData and StartEditor.
    void WriteData();
    void StartEditor();
    void StopEditor();
    static void WriteTexture(const std::string& path);

    // One frame of the editor: input, GUI handlers, particles, drawing.
    void Frame();
    void InputFrame() override { Frame(); }
    // The cursor on the control's point (x from its left, y from its bottom,
    // -1 for its middle).
    void MoveOver(const std::string& id, int x = -1, int y = -1);
    // Move over the control's point (x from its left, y from its bottom, -1
    // for its middle), press, release, each a frame apart.
    void Click(const std::string& id, int x = -1, int y = -1);
    // Over the edit: Backspace `erase` times, then the text's keys.
    void Type(const std::string& id, const std::string& text, int erase = 0);
    void Retype(const std::string& id, const std::string& text);

    ZKGUIWindow* Find(const std::string& id);
    ZKGUISlider* Slider(const std::string& id);
    ZKGUIListBox* List(const std::string& id);
    std::string Caption(const std::string& id);
    bool Visible(const std::string& id);
    bool Checked(const std::string& id);
    VKTParticleSystem* System();
    VKTParticleEmitter* Emitter();

    ZKImageCodecTGA m_Tga;
    VKTParticleManager m_Particles;
    bool m_bRunning = false;
};

}  // namespace psedtest
