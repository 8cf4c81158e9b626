/*
 * Opens a real window with the fixture's members as the engine's singletons, runs test steps from
 * the frame hook and reads pixels back through OpenGL. OpenWindow comes first, then UseBaseFont if
 * the default font is needed, then RunScript, which starts the script and installs the frame
 * function that has to call Advance for the steps to move on. A screenshot asked for with
 * ShootNextFrame is written inside EndFrame. TearDown releases the members and restores the
 * working folder.
 */
#include "tests/support/gl_window.h"

#include <GL/gl.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/core/zk_constants.h"
#include "engine/core/zk_globals.h"
#include "engine/core/zk_startup_params.h"
#include "engine/image/zk_image.h"
#include "tests/support/window_focus.h"

namespace zktest {

Rgb ReadPixel(int x, int y) {
    // Stays black if the read fails, since glReadPixels then leaves the buffer untouched.
    unsigned char rgba[4] = {0, 0, 0, 0};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return Rgb{rgba[0], rgba[1], rgba[2]};
}

bool WriteBackBuffer(const std::string& path, int width, int height) {
    const int rowBytes = width * 3;
    std::vector<unsigned char> rgb(size_t(rowBytes) * height);
    // GL pads rows to 4 bytes by default; with alignment 1 each row takes exactly width * 3 bytes,
    // which is what the buffer is sized for.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_BGR, GL_UNSIGNED_BYTE, rgb.data());
    unsigned char header[54] = {'B', 'M'};
    // Stores the low byte first, as BMP wants on any host: 54 becomes the bytes 54, 0, 0, 0.
    const auto put32 = [&header](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i) header[at + i] = uint8_t(v >> (8 * i));
    };
    // The file size counts the 54 header bytes too: 640 x 480 gives 921600 bytes of pixels and
    // 921654 here.
    put32(2, 54 + uint32_t(rgb.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(width));
    // A positive height means bottom-up rows, the order glReadPixels delivers, so nothing has to
    // be flipped.
    put32(22, uint32_t(height));
    header[26] = 1;
    header[28] = 24;
    std::FILE* pFile = std::fopen(path.c_str(), "wb");
    if (!pFile) return false;
    const bool bWritten = std::fwrite(header, 1, sizeof(header), pFile) == sizeof(header) &&
                          std::fwrite(rgb.data(), 1, rgb.size(), pFile) == rgb.size();
    // Closed whether or not the writes worked; its result counts because buffered bytes may reach
    // the disk only now.
    const bool bClosed = std::fclose(pFile) == 0;
    if (bWritten && bClosed) std::printf("screenshot: %s/%s\n", std::filesystem::current_path().c_str(), path.c_str());
    return bWritten && bClosed;
}

void CapturingGLRender::EndFrame() {
    // The base class ends the frame first, so the capture reads the finished one. The request is
    // then cleared even if the file could not be written, so one request makes one attempt.
    ZKGLRenderSystem::EndFrame();
    if (!m_PendingShot.empty()) {
        const ZKStartupParams& params = *GetStartupParams();
        WriteBackBuffer(m_PendingShot, params.m_Width, params.m_Height);
        m_PendingShot.clear();
    }
}

void DrawGUIFrame(ZKIRenderSystem& render, ZKGUIManager& gui) {
    render.ClearColorBuffer();
    render.ClearDepthBuffer();
    ZKBegin2DFrame(&render);
    gui.Draw();
    render.DisableTexturing();
    render.SetProjectionMode(ZK_PROJECTION_END_2D);
}

void FrameScript::Start(std::vector<Step> steps) {
    m_Steps = std::move(steps);
    m_bTimedOut = false;
    StartStep(0);
}

// The step is asked before the limits are checked, so a late success still counts. Both limits
// must be passed: 700 frames in 5 seconds do not time out, nor do 100 frames in 30 seconds. When
// the last step succeeds, m_Step equals the count and the answer is false.
bool FrameScript::Advance() {
    if (m_Step < m_Steps.size() && m_Steps[m_Step]()) {
        StartStep(m_Step + 1);
    } else if (++m_FramesInStep > kStepFrames && StepSeconds() > kStepSeconds) {
        m_bTimedOut = true;
    }
    return m_Step < m_Steps.size() && !m_bTimedOut;
}

std::string FrameScript::Failure() const { return m_bTimedOut ? Where() + " timed out" : ""; }

std::string FrameScript::Where() const {
    return "step " + std::to_string(m_Step + 1) + " of " + std::to_string(m_Steps.size()) + ", after " +
           std::to_string(m_FramesInStep) + " frames and " + std::to_string(StepSeconds()) + " s in it,";
}

double FrameScript::StepSeconds() const { return std::chrono::duration<double>(Clock::now() - m_StepStart).count(); }

// Frames and clock restart together, which gives each step its own full allowance.
void FrameScript::StartStep(size_t index) {
    m_Step = index;
    m_FramesInStep = 0;
    m_StepStart = Clock::now();
}

void GLWindowTest::UseBaseFont() {
    m_Files.SetSearchPath("Data", 1);
    // The image is owned here and freed on return, after AddFont has used it.
    std::unique_ptr<ZKImage> font(m_Codecs.LoadImage("font_base_1.tga"));
    ASSERT_TRUE(font && m_Fonts.AddFont("FONT_BASE_1", font.get()));
    m_GUI.SetDefaultFontName("FONT_BASE_1");
}

void GLWindowTest::OpenWindow(const char* caption, int width, int height, const char* dataRoot) {
    if (dataRoot) {
        // Remembered before the folder changes; an empty m_OldDir tells TearDown that there is
        // nothing to go back to.
        m_OldDir = std::filesystem::current_path().string();
        std::filesystem::current_path(dataRoot);
    }
    ZKStartupParams& params = *GetStartupParams();
    params.m_Caption = caption;
    params.m_Width = width;
    params.m_Height = height;
    params.m_FullScreen = 0;
    params.m_RenderClass = ZK_CLASS_RENDER_GL;
    params.m_StencilBits = 0;
    params.m_ExclusiveMouse = 0;
    // The pointers are set before Create and Init, so whatever these look up through the globals
    // finds the fixture's members.
    g_ZKSingletons.pDisplayModesManager = &m_Modes;
    g_ZKSingletons.pWindow = &m_Window;
    g_ZKSingletons.pInput = &m_Input;
    g_ZKSingletons.pRenderSystem = &m_Render;
    g_ZKSingletons.pGUIFontManager = &m_Fonts;
    g_ZKSingletons.pGUIManager = &m_GUI;
    if (dataRoot) {
        g_ZKSingletons.pFilesManager = &m_Files;
        g_ZKSingletons.pImageCodecManager = &m_Codecs;
        m_CodecSet.RegisterWith(m_Codecs);
    }
    g_ZKGameHooks = {};
    ASSERT_TRUE(m_Window.Create(&params, &params));
    ASSERT_TRUE(m_Render.Init());
    ASSERT_TRUE(m_Input.Init());
    ZKSetDefaultRenderStates(&m_Render);
    m_Window.Show();
}

void GLWindowTest::TearDown() {
    // The GUI and fonts go before the render system, and that goes before the window its OpenGL
    // context belongs to.
    m_GUI.Release();
    m_Fonts.Release();
    m_Input.Release();
    m_Render.Release();
    m_Window.Release();
    // The log and the start-up parameters stay; the other ten pointers become null so that none is
    // left on a member of this fixture.
    g_ZKSingletons = ZKEngineSingletons{GetLog(), nullptr, nullptr, GetStartupParams(), nullptr, nullptr,
                                        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    g_ZKGameHooks = {};
    if (!m_OldDir.empty()) std::filesystem::current_path(m_OldDir);
}

void GLWindowTest::RunScript(FrameScript& script, std::vector<FrameScript::Step> steps,
                             int (*frame)(ZKApplication*, ZKIRenderSystem*)) {
    script.Start(std::move(steps));
    // Installed after Start, so the first frame already finds step 0 ready.
    g_ZKGameHooks.pFrame = frame;
    const std::string lostFocus = RunInFront(m_Window);
    if (!lostFocus.empty()) {
        ADD_FAILURE() << script.Where() << " did not end: " << lostFocus;
        return;
    }
    EXPECT_FALSE(script.TimedOut()) << script.Failure();
    // Catches a frame function that answered 0 early: no step timed out then, but the index is
    // still below the count.
    EXPECT_EQ(script.StepIndex(), script.StepCount());
}

}  // namespace zktest
