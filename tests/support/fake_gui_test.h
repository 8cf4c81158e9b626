#pragma once
// The engine's GUI in a fresh temporary folder over the recording render
// system and the fake input devices: SetUp makes them the engine's singletons,
// TearDown releases them and gives back the singletons, hooks and start-up
// settings that were there before. Input goes in through the fake devices, a
// frame apart, as the test's Frame delivers it.
#include "engine/core/zk_globals.h"
#include "engine/files/zk_files_manager.h"
#include "engine/gui/zk_gui_font_manager.h"
#include "engine/gui/zk_gui_manager.h"
#include "engine/image/zk_image_codec.h"
#include "engine/image/zk_image_codecs.h"
#include "engine/platform/zk_input.h"
#include "tests/support/recording_render_system.h"
#include "tests/support/test_env.h"

namespace zktest {

class FakeGUITest : public TempDirTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // One frame of what reads the input.
    virtual void InputFrame() = 0;
    void MoveTo(int x, int y);
    void Press();
    void Release();
    void Key(int code);

    ZKRecordingRenderSystem m_Render;
    ZKGUIFontManager m_Fonts;
    ZKGUIManager m_Manager;
    ZKIInput m_Input;
    ZKFilesManager m_Files;
    ZKImageCodecManager m_Codecs;
    ZKEngineSingletons m_Saved = {};
};

}  // namespace zktest
