// Every static engine and game object, in the order the system builds them:
// codecs first, then the log and the application (which opens the log, so the
// head and banner come before anything else), the settings, the processor
// table, display modes and the managers. Destroyed in reverse order at exit;
// the log is a heap object and is never destroyed, so late lines still land.
#include "app/zk_statics.h"

#include "engine/core/zk_application.h"
#include "engine/core/zk_class_factory.h"
#include "engine/core/zk_constants.h"
#include "engine/core/zk_cpu_info.h"
#include "engine/core/zk_globals.h"
#include "engine/core/zk_log.h"
#include "engine/core/zk_startup_params.h"
#include "engine/files/zk_archive_codec.h"
#include "engine/files/zk_files_manager.h"
#include "engine/image/zk_image_codec.h"
#include "engine/gui/zk_gui_font_manager.h"
#include "engine/gui/zk_gui_manager.h"
#include "engine/image/zk_image_codecs.h"
#include "engine/platform/zk_display_modes.h"
#include "engine/platform/zk_input.h"
#include "engine/platform/zk_window.h"
#include "engine/render/zk_d3d8_render_system.h"
#include "engine/render/zk_gl_render_system.h"
#include "frontend/screens/vkt_game_front_end.h"
#include "game/particles/vkt_particle_manager.h"
#include "game/world/vkt_game_world.h"

namespace {

template <class T, class U>
T* Register(T* pObject, U** ppSlot) {
    *ppSlot = pObject;
    return pObject;
}

// Created once and never destroyed: effects may still be released late at exit.
VKTParticleManager* const s_pParticleManager = Register(new VKTParticleManager, &g_pParticleManager);

ZKArchiveCodecZIP s_ZipCodec;
ZKArchiveCodecIMP s_ImpCodec;
ZKImageCodecSet s_ImageCodecs;

ZKILog* const s_pLog =
    Register(static_cast<ZKILog*>(ZKClassFactory::GetClassObject(ZK_CLASS_LOG)), &g_ZKSingletons.pLog);
ZKApplication s_Application;
ZKApplication* const s_pApplication = Register(&s_Application, &g_ZKSingletons.pApplication);
ZKStartupParams s_StartupParams;
ZKStartupParams* const s_pStartupParams = Register(&s_StartupParams, &g_ZKSingletons.pStartupParams);
ZKCPUInfo s_CPUInfo;
ZKCPUInfo* const s_pCPUInfo = Register(&s_CPUInfo, &g_ZKSingletons.pCPUInfo);
ZKDisplayModesManager s_DisplayModes;
ZKDisplayModesManager* const s_pDisplayModes =
    Register(&s_DisplayModes, &g_ZKSingletons.pDisplayModesManager);
ZKFilesManager s_FilesManager;
ZKFilesManager* const s_pFilesManager = Register(&s_FilesManager, &g_ZKSingletons.pFilesManager);
ZKImageCodecManager s_ImageCodecManager;
ZKImageCodecManager* const s_pImageCodecManager =
    Register(&s_ImageCodecManager, &g_ZKSingletons.pImageCodecManager);
ZKGUIFontManager s_GUIFontManager;
ZKGUIFontManager* const s_pGUIFontManager = Register(&s_GUIFontManager, &g_ZKSingletons.pGUIFontManager);
ZKGUIManager s_GUIManager;
ZKGUIManager* const s_pGUIManager = Register(&s_GUIManager, &g_ZKSingletons.pGUIManager);
// The screens and dialogs the world opens.
VKTGameFrontEnd s_FrontEnd;

}  // namespace

void RegisterEngineClasses() {
    ZKRegisterClass<ZKIWindow>(ZK_CLASS_WINDOW);
    ZKRegisterClass<ZKIInput>(ZK_CLASS_INPUT);
    ZKRegisterClass<ZKGLRenderSystem>(ZK_CLASS_RENDER_GL);
    ZKRegisterClass<ZKD3D8RenderSystem>(ZK_CLASS_RENDER_D3D8);
}

void RegisterCodecs() {
    s_pFilesManager->RegisterCodec(&s_ZipCodec);
    s_pFilesManager->RegisterCodec(&s_ImpCodec);
    s_ImageCodecs.RegisterWith(*s_pImageCodecManager);
}

void InstallFrontEnd(VKTGameWorld* pWorld) {
    if (pWorld) s_FrontEnd.Install(*pWorld);
}
