/*
 * Sets up and takes down what the game's screens need in order to run inside a benchmark. The
 * parts object comes first and publishes its members through global pointers, so it must outlive
 * each scene. A scene then starts a render system, draws, releases what its screens left and stops
 * the render system, in that order.
 */
#include "bench/support/bench_game.h"

#include <cstdio>
#include <filesystem>

#include "engine/core/zk_globals.h"

ZKBenchGameParts::ZKBenchGameParts() {
    m_CodecSet.RegisterWith(m_Codecs);
    g_ZKSingletons.pFilesManager = &m_Files;
    g_ZKSingletons.pImageCodecManager = &m_Codecs;
    g_ZKSingletons.pGUIFontManager = &m_Fonts;
    g_ZKSingletons.pGUIManager = &m_GUI;
    g_pParticleManager = &m_Particles;
}

// The body runs before the members are destroyed, so the globals are already null when the parts
// they pointed to go away.
ZKBenchGameParts::~ZKBenchGameParts() {
    g_pParticleManager = nullptr;
    g_ZKSingletons.pGUIManager = nullptr;
    g_ZKSingletons.pGUIFontManager = nullptr;
    g_ZKSingletons.pImageCodecManager = nullptr;
    g_ZKSingletons.pFilesManager = nullptr;
}

void ZKBenchGameParts::ReleaseScreens() {
    m_GUI.Release();
    m_Particles.DestroyAll();
    m_Particles.ReleaseTextures();
    m_Fonts.Release();
}

bool ZKBenchEnterDataCopy(const char* pProgram, const char* pFolderName) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / pFolderName;
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    std::filesystem::create_directories(folder, error);
    // From here each step runs only if the one before it succeeded, so the message below reports
    // the step that failed.
    if (!error) std::filesystem::copy(BRINDOR_DATA, folder / "Data", std::filesystem::copy_options::recursive, error);
    if (!error) std::filesystem::current_path(folder, error);
    if (error) std::fprintf(stderr, "%s: can't copy the data set from %s to %s: %s\n", pProgram, BRINDOR_DATA,
                            folder.c_str(), error.message().c_str());
    return !error;
}

bool ZKBenchStartRender(ZKIRenderSystem* pRender) {
    g_ZKSingletons.pRenderSystem = pRender;
    if (!pRender->Init()) return false;
    ZKSetDefaultRenderStates(pRender);
    pRender->OnWndResize();
    return true;
}

void ZKBenchStopRender(ZKIRenderSystem* pRender) {
    pRender->Release();
    delete pRender;
    g_ZKSingletons.pRenderSystem = nullptr;
}

void ZKBenchEmptyFrame(ZKIRenderSystem* pRender) {
    pRender->ClearColorBuffer();
    pRender->ClearDepthBuffer();
    pRender->BeginFrame();
    pRender->EndFrame();
}
