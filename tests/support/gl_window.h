#pragma once
// A real OpenGL window for the gl tests: the engine singletons a frame needs,
// a script of steps run one a frame, and pixels and screenshots read back from
// the buffer the back end keeps the frame it showed last in.
#include <chrono>
#include <functional>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "engine/core/zk_hooks.h"
#include "engine/files/zk_files_manager.h"
#include "engine/gui/zk_gui_font_manager.h"
#include "engine/gui/zk_gui_manager.h"
#include "engine/image/zk_image_codec.h"
#include "engine/image/zk_image_codecs.h"
#include "engine/platform/zk_display_modes.h"
#include "engine/platform/zk_input.h"
#include "engine/platform/zk_window.h"
#include "engine/render/zk_gl_render_system.h"

namespace zktest {

struct Rgb {
    int r, g, b;
};

// The colour at (x, y), y up, of the frame that ended last.
Rgb ReadPixel(int x, int y);

// The lower left width x height pixels of the frame that ended last as a
// 24-bit BMP, rows bottom-up as both store them. Says on stdout where it went;
// false when the file cannot be written.
bool WriteBackBuffer(const std::string& path, int width, int height);

// Writes the frame that ends next as a BMP of the window's size, from the
// buffer the back end keeps it in (what the window shows is not read back
// reliably).
class CapturingGLRender : public ZKGLRenderSystem {
public:
    void ShootNextFrame(const std::string& path) { m_PendingShot = path; }
    void EndFrame() override;

private:
    std::string m_PendingShot;
};

// The GUI drawn in 2D over the cleared frame, as the game's frames draw it;
// the frame is not ended (its pixels are there once it has).
void DrawGUIFrame(ZKIRenderSystem& render, ZKGUIManager& gui);

// Steps asked once a frame, each until it answers true. The game moves by
// wall-clock time and unpaced frames come many times faster than 60 a
// second, so a step gives up only once it has had both kStepSeconds of
// wall-clock time and kStepFrames frames.
class FrameScript {
public:
    using Step = std::function<bool()>;
    static constexpr double kStepSeconds = 20.0;
    static constexpr int kStepFrames = 600;

    void Start(std::vector<Step> steps);
    // Asks the current step once; false once the script has ended or timed out.
    bool Advance();

    size_t StepIndex() const { return m_Step; }
    size_t StepCount() const { return m_Steps.size(); }
    int FramesInStep() const { return m_FramesInStep; }
    bool TimedOut() const { return m_bTimedOut; }
    // What timed out, with the frames and seconds it had.
    std::string Failure() const;
    // The current step (counted from 1) and how long it has run.
    std::string Where() const;

private:
    using Clock = std::chrono::steady_clock;
    double StepSeconds() const;
    void StartStep(size_t index);

    std::vector<Step> m_Steps;
    size_t m_Step = 0;
    int m_FramesInStep = 0;
    Clock::time_point m_StepStart;
    bool m_bTimedOut = false;
};

// A window of the real host with the GL render system, the input, the fonts
// and the GUI as the engine's singletons; TearDown releases them and empties
// the singletons and the hooks again.
class GLWindowTest : public ::testing::Test {
protected:
    // With a data root the test works in that folder, and the files manager
    // and the picture codecs are the engine's too.
    void OpenWindow(const char* caption, int width, int height, const char* dataRoot = nullptr);
    // The data set's "font_base_1.tga" as "FONT_BASE_1", the GUI's default
    // font, as the game's start gives it (a window with a data root only).
    void UseBaseFont();
    void TearDown() override;

    // The window's frames call frame until it answers 0; the script must have
    // ended then, no step timed out. The window is kept in front meanwhile: a
    // window that cannot get the focus back fails the test within seconds.
    void RunScript(FrameScript& script, std::vector<FrameScript::Step> steps,
                   int (*frame)(ZKApplication*, ZKIRenderSystem*));

    std::string m_OldDir;
    ZKDisplayModesManager m_Modes;
    ZKIWindow m_Window;
    ZKIInput m_Input;
    CapturingGLRender m_Render;
    ZKGUIFontManager m_Fonts;
    ZKGUIManager m_GUI;
    ZKFilesManager m_Files;
    ZKImageCodecSet m_CodecSet;
    ZKImageCodecManager m_Codecs;
};

}  // namespace zktest
