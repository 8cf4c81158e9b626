#include "game/world/vkt_game_world.h"

#include "engine/core/zk_globals.h"
#include "engine/core/zk_startup_params.h"
#include "engine/gui/zk_gui_font_manager.h"
#include "engine/gui/zk_gui_manager.h"
#include "engine/gui/zk_gui_window.h"
#include "engine/platform/zk_display_modes.h"
#include "game/audio/vkt_sound_manager.h"
#include "game/particles/vkt_particle_manager.h"
#include "game/particles/vkt_particle_system.h"

namespace {

// A fade moves this many alpha levels per second, so each half takes 0.51 s.
const float kFadeSpeed = 500.0f;
const float kBackgroundChangeSeconds = 2.0f;

int ScreenWidth() { return GetStartupParams()->m_Width; }
int ScreenHeight() { return GetStartupParams()->m_Height; }

}  // namespace

VKTGameWorld::~VKTGameWorld() { Release(); }

void VKTGameWorld::DestroyParticleSystem(VKTParticleSystem** ppSystem) {
    if (!*ppSystem) return;
    (*ppSystem)->Clear();
    delete *ppSystem;
    *ppSystem = nullptr;
}

void VKTGameWorld::Init() {
    const int width = ScreenWidth();
    if (width >= 1024) {
        m_ScaleX = m_ScaleY = m_ScaleSize = 1.0f;
    } else {
        m_ScaleX = width / 1024.0f;
        m_ScaleY = ScreenHeight() / 768.0f;
        m_ScaleSize = width / 1024.0f;
    }
    m_bLogicPagesRefresh = 0;
    g_SoundManager.Init();
    m_Timer.Start();
    // The game draws its own cursor.
    if (ZKDisplayModesManager* pModes = GetDisplayModesManager()) pModes->ShowCursor(0);
}

void VKTGameWorld::Release() {
    m_Timer.Stop();
    Background_Free();
    ReleaseTextures();
    for (VKTParticleSystem** ppSystem : {&m_pTrophyPS, &m_pIceCubePS, &m_pAchievementsPS, &m_pTrophyShowPS}) {
        DestroyParticleSystem(ppSystem);
    }
    if (ZKGUIManager* pGUI = GetGUIManager()) pGUI->Release();
    if (ZKGUIFontManager* pFonts = GetGUIFontManager()) {
        for (const char* font : {"FONT_BASE_1", "FONT_BASE_2"}) {
            if (pFonts->FontExists(font)) pFonts->DeleteFont(font);
        }
    }
}

void VKTGameWorld::State_Update() {
    Fade_Update();
    Background_Update();
    switch (m_State) {
        case STATE_TITLE: Title_Update(); break;
        case STATE_MAINMENU: MainMenu_Update(); break;
        case STATE_ACHIEVEMENTS: Achievements_Update(); break;
        case STATE_GAME: Game_Update(); break;
        default: break;
    }
}

void VKTGameWorld::State_Render() {
    switch (m_State) {
        case STATE_TITLE: Title_Render(); break;
        case STATE_MAINMENU: MainMenu_Render(); break;
        case STATE_ACHIEVEMENTS: Achievements_Render(); break;
        case STATE_GAME: Game_Render(); break;
        default: break;
    }
}

void VKTGameWorld::App_Deactivate() { m_bInactive = 1; }

void VKTGameWorld::App_Activate() {
    m_bInactive = 0;
    // The time spent inactive must not arrive as one long frame, neither here
    // nor in any particle system (each emitter would spawn the whole absence).
    m_Timer.Reset();
    if (g_pParticleManager) g_pParticleManager->ResetTimers();
    for (VKTParticleSystem* pSystem : {m_pTrophyPS, m_pIceCubePS, m_pAchievementsPS, m_pTrophyShowPS}) {
        if (pSystem) pSystem->ResetTimers();
    }
}

void VKTGameWorld::Fade_Start(VKTFadeCallback callback) {
    if (m_bFading) return;
    m_FadeCallback = callback;
    m_bFading = 1;
    m_FadeLevel = 0.0f;
    m_FadeDir = 1;
}

void VKTGameWorld::Fade_Update() {
    if (!m_bFading) return;
    const float step = kFadeSpeed * m_Timer.GetDeltaSeconds();
    if (m_FadeDir == 1) {
        m_FadeLevel += step;
        if (m_FadeLevel < 255.0f) return;
        m_FadeLevel = 255.0f;
        if (m_FadeCallback) m_FadeCallback();
        // The callback may load for a long time; that is not frame time.
        m_Timer.Update();
        m_FadeDir = 0;
        return;
    }
    m_FadeLevel -= step;
    if (m_FadeLevel > 0.0f) return;
    m_FadeLevel = 0.0f;
    m_bFading = 0;
    m_FadeDir = 1;
}

void VKTGameWorld::Background_Update() {
    if (!m_bBackgroundChanging) return;
    m_BackgroundTime += m_Timer.GetDeltaSeconds();
    if (m_BackgroundTime < kBackgroundChangeSeconds) return;
    ReleaseTexture(&m_pBackgroundTex);
    m_pBackgroundTex = m_pNextBackgroundTex;
    m_pNextBackgroundTex = nullptr;
    m_bBackgroundChanging = 0;
    m_BackgroundTime = 0.0f;
}

void VKTGameWorld::Background_Free() {
    m_Backgrounds.clear();
    m_bBackgroundChanging = 0;
    ReleaseTexture(&m_pBackgroundTex);
    ReleaseTexture(&m_pNextBackgroundTex);
    m_BackgroundIndex = 0;
}

int VKTGameWorld::Screen_ScaleX(int x) const {
    return static_cast<int>(static_cast<float>(x * ScreenWidth()) * (1.0f / 1024.0f));
}

int VKTGameWorld::Screen_ScaleY(int y) const {
    return static_cast<int>(static_cast<float>(y * ScreenHeight()) * 0.0013020834f);
}

int VKTGameWorld::Layout_ScaleX(int x) const { return static_cast<int>(x * m_ScaleX); }

int VKTGameWorld::Layout_ScaleY(int y) const { return static_cast<int>(y * m_ScaleY); }

void VKTGameWorld::Dialog_Center(ZKGUIWindow* pWindow) const {
    const ZKPoint size = pWindow->GetSize();
    pWindow->SetPosition(ScreenWidth() / 2 - size.x / 2, ScreenHeight() / 2 - size.y / 2);
}

void VKTGameWorld::IceCube_Set(int stage, int creature) {
    if (m_Mode != MODE_QUEST) return;
    m_IceCubeStage = stage;
    m_IceCubeCreature = creature;
}

void VKTGameWorld::IceCube_SlideOut() {
    if (m_Mode != MODE_QUEST) return;
    m_bIceCubeOut = 1;
    m_IceCubeClock = 0.0f;
}

void VKTGameWorld::IceCube_Update() {
    if (m_Mode != MODE_QUEST) return;
    if (m_pIceCubePS) {
        m_pIceCubePS->Update();
        if (m_pIceCubePS->m_bFinished) DestroyParticleSystem(&m_pIceCubePS);
    }
    const int width = ScreenWidth();
    if (m_bIceCubeIn) {
        m_IceCubeClock += m_Timer.GetDeltaSeconds();
        m_IceCubeY = Screen_ScaleY(60);
        m_IceCubeX = static_cast<int>(1024 - m_IceCubeClock * 254) * width / 1024;
        if (m_IceCubeClock >= 1.0f) {
            m_IceCubeX = Screen_ScaleX(770);
            m_IceCubeY = Screen_ScaleY(60);
            m_bIceCubeIn = 0;
        }
    }
    if (m_bIceCubeOut) {
        m_IceCubeClock += m_Timer.GetDeltaSeconds();
        m_IceCubeX = static_cast<int>(770 + m_IceCubeClock * 254) * width / 1024;
        if (m_IceCubeClock >= 1.0f) {
            m_IceCubeX = Screen_ScaleX(1024);
            m_bIceCubeOut = 0;
        }
    }
}
