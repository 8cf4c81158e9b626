// The program's entry: builds the command line, creates the window, input and
// render system through the class factory, hands control to the game's
// callbacks and the message loop, and tears the three objects down again.
#include <cstdio>
#include <string>

#include "app/zk_statics.h"
#include "engine/core/zk_class_factory.h"
#include "engine/core/zk_constants.h"
#include "engine/core/zk_cpu_info.h"
#include "engine/core/zk_globals.h"
#include "engine/core/zk_log.h"
#include "engine/core/zk_math.h"
#include "engine/core/zk_startup_params.h"
#include "engine/platform/zk_input.h"
#include "engine/platform/zk_window.h"
#include "engine/render/zk_render_system.h"
#include "game/world/vkt_callbacks.h"
#include "particle_editor/vkt_particle_editor.h"

namespace {

bool CreateWindowObject(ZKStartupParams* pParams) {
    ZKIWindow* pWindow = static_cast<ZKIWindow*>(ZKClassFactory::GetClassObject(ZK_CLASS_WINDOW));
    g_ZKSingletons.pWindow = pWindow;
    if (!pWindow) {
        GetLog()->Error("(ZKIWindow*)ZKClassFactory::GetClassObject(ZK_CLASS_WINDOW) failed.");
        return false;
    }
    return pWindow->Create(pParams, pParams);
}

void ReleaseWindowObject() {
    ZKClassFactory::ReleaseObject(GetWindow());
    g_ZKSingletons.pWindow = nullptr;
}

// A window size the display cannot give (a hand-edited settings file, the
// command line's) must not stop every start: the game tries others.
bool TryWindow(ZKStartupParams* pParams) {
    if (CreateWindowObject(pParams)) return true;
    ReleaseWindowObject();
    return false;
}

bool CreateInputObject() {
    ZKIInput* pInput = static_cast<ZKIInput*>(ZKClassFactory::GetClassObject(ZK_CLASS_INPUT));
    g_ZKSingletons.pInput = pInput;
    if (!pInput) {
        GetLog()->Error("(ZKIInput*)ZKClassFactory::GetClassObject(ZK_CLASS_INPUT) failed.");
        return false;
    }
    return pInput->Init();
}

bool CreateRenderObject(int renderClass) {
    // Only the two render classes may come from the settings; any other id would
    // make the factory build an object of an unrelated class.
    if (renderClass != ZK_CLASS_RENDER_GL && renderClass != ZK_CLASS_RENDER_D3D8) {
        GetLog()->Error("Render class %d is not a render system.", renderClass);
        return false;
    }
    ZKIRenderSystem* pRender = static_cast<ZKIRenderSystem*>(ZKClassFactory::GetClassObject(renderClass));
    g_ZKSingletons.pRenderSystem = pRender;
    if (!pRender) {
        GetLog()->Error(renderClass == ZK_CLASS_RENDER_GL
                            ? "(ZKIRenderSystem*)ZKClassFactory::GetClassObject(ZK_CLASS_RENDER_GL) failed."
                            : "(ZKIRenderSystem*)ZKClassFactory::GetClassObject(ZK_CLASS_RENDER_D3D8) failed.");
        return false;
    }
    return pRender->Init();
}

// Without a window nobody reads the log: a start that fails also says so on
// standard error. The exit code stays 0, as for every end of the program.
int CannotStart(const char* pWhat) {
    std::fprintf(stderr, "Brindor cannot start: %s; the log Data\\g.html says why.\n", pWhat);
    return 0;
}

void ReleaseEngineObjects() {
    ZKClassFactory::ReleaseObject(GetInput());
    g_ZKSingletons.pInput = nullptr;
    ReleaseWindowObject();
    ZKClassFactory::ReleaseObject(GetRenderSystem());
    g_ZKSingletons.pRenderSystem = nullptr;
}

}  // namespace

int WinMain(ZKHandle hInstance, ZKHandle, const char* pCommandLine, int) {
    RegisterCodecs();
    RegisterEngineClasses();
    ZKStartupParams* pParams = GetStartupParams();
    pParams->m_hInstance = hInstance;
    InitMathFunctions(ZK_MATH_AUTO);
    VKTInstallParticleEditor();

    GameConfigure(GetApplication(), pParams, pCommandLine);
    InstallFrontEnd(g_pGameWorld);
    // A failure here ends the program at once; what was made stays until exit.
    if (!GameMakeWindow(pParams, TryWindow)) return CannotStart("the window could not be created");
    if (!CreateInputObject()) return CannotStart("the keyboard and mouse could not be opened");
    if (!CreateRenderObject(pParams->m_RenderClass)) return CannotStart("the renderer could not be started");

    GetWindow()->Show();
    if (ZKCPUInfo* pCPUInfo = GetCPUInfo()) pCPUInfo->FinishMeasurement();
    ZKSetDefaultRenderStates(GetRenderSystem());
    GameInit(GetApplication());
    GetWindow()->Run();
    GameShutdown(GetApplication());
    ReleaseEngineObjects();
    return 0;
}

int main(int argc, char** argv) {
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    return WinMain(nullptr, nullptr, commandLine.c_str(), 1);
}
