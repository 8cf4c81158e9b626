/*
 * Decides whether a trophy may be given, runs the pop-up that announces it, and later flies a
 * comet onto the trophy's place on the shelf, where the profile gets its dated record. StartPopup
 * stores the trophy's index, and the comet reads the same index to find its target, so a pop-up
 * has to come before the comet. Both parts run on their own clocks, moved on by the frame time
 * passed to their update calls. The particle systems are owned here, and starting a new effect
 * destroys the one it replaces.
 */
#include "game/world/vkt_trophies.h"

#include <cstdio>

#include "engine/core/zk_globals.h"
#include "engine/core/zk_log.h"
#include "engine/core/zk_math.h"
#include "engine/core/zk_startup_params.h"
#include "engine/gui/zk_gui_manager.h"
#include "engine/gui/zk_gui_window.h"
#include "engine/render/zk_render_system.h"
#include "game/audio/vkt_sound_manager.h"
#include "game/board/vkt_game_names.h"
#include "game/particles/vkt_particle_system.h"
#include "game/world/vkt_frontend.h"
#include "game/world/vkt_owned.h"
#include "game/world/vkt_profile.h"
#include "game/world/vkt_texture_maps.h"
#include "host/system/system.h"

namespace {

const char* const kShadeId = "DLG_TROPHY_DUMMY";
const char* const kPictureId = "VKT_TROPHY_TEX_SHOWGETTING";
const char* const kNewTextId = "VKT_TROPHY_TEX_NEWTEXT";
const float kPopupWait = 0.5f;
const float kLevelGrace = 5.0f;
const float kCometSeconds = 2.0f;
const float kCometFadeSeconds = 0.1f;
const float kTwoPi = 6.28318530718f;

// The trophy's place on the achievements shelf, in 1024 x 768 layout units.
const int kShelf[TROPHY_COUNT][2] = {
    {99, 644},  {927, 282}, {747, 644}, {99, 281},  {99, 468},  {291, 645}, {515, 534}, {289, 281},
    {927, 466}, {929, 644}, {740, 467}, {515, 248}, {740, 281}, {287, 468}, {99, 79},   {927, 82},
};

// Trophies won by finishing levels may come at any moment of the next one.
bool WonByFinishing(int n) {
    return n == TROPHY_CLEAN_LEVELS || n == TROPHY_ALL_CREATURES || n == TROPHY_HALF_GAME || n == TROPHY_NO_HINTS;
}

// The screen size the particle systems measure their areas against.
void ScreenSize(float* pWidth, float* pHeight) {
    const ZKStartupParams* pParams = GetStartupParams();
    *pWidth = float(pParams->m_Width);
    *pHeight = float(pParams->m_Height);
}

void AttachShade(VKTFrontEnd& frontEnd) {
    // A shade that cannot be attached is still owned here and is deleted. An attached one is left
    // to the GUI, and EndPopup destroys it by its id.
    ZKGUIManager* pGUI = GetGUIManager();
    ZKGUIWindow* pShade = frontEnd.Dialog_Shade_New();
    if (!pShade) return;
    const ZKStartupParams* pParams = GetStartupParams();
    if (!pGUI || !pGUI->AttachGUIWindow(kShadeId, kShadeId, 0, 0, pParams->m_Width, pParams->m_Height, nullptr, 0,
                                        pShade)) {
        delete pShade;
    }
}

}  // namespace

VKTTrophies::~VKTTrophies() { Release(); }

bool VKTTrophies::Grant(int n, VKTProfile* pProfile, int mode, float levelSeconds) {
    if (n < 0 || n >= TROPHY_COUNT || !pProfile) return false;
    if (pProfile->m_Trophies[n].m_bEarned) return false;
    // At 2 seconds into a QUEST level a trophy for finishing levels passes and any other is
    // refused; from 5.0 seconds on both pass.
    if (!WonByFinishing(n) && levelSeconds < kLevelGrace && mode != MODE_LOGIC) return false;
    VKTSavedGame* pGame = VKTSavedGameOf(pProfile, mode);
    if (pGame) {
        // The mark is tested and set last, so a request refused above does not use up the level's
        // one award. A mode without a saved game has no such limit. The profile's own record is
        // not written here but in Record.
        if (pGame->m_bTrophyAwarded) return false;
        pGame->m_bTrophyAwarded = 1;
    }
    return true;
}

void VKTTrophies::StartPopup(int n, VKTTextureMaps& textures, VKTFrontEnd& frontEnd) {
    m_bPopup = 1;
    // The clock starts below zero, and the time up to zero is the wait. With frames of 0.25
    // seconds it reaches zero on the second update.
    m_PopupTime = -kPopupWait;
    m_Index = n;
    char picture[32];
    // The number is padded to two digits: trophy 7 gives trophy_07. LoadWithAlpha is given the
    // name without an extension.
    snprintf(picture, sizeof(picture), "gui\\trophy\\trophy_%02d", n);
    const ZKTextureParams params;
    textures.LoadWithAlpha(VKT_TEXTURES_DIALOG, picture, kPictureId, params);
    textures.LoadWithAlpha(VKT_TEXTURES_DIALOG, "gui\\trophy\\trophy_newtext", kNewTextId, params);

    VKTDestroyParticleSystem(&m_pPopupPS);
    m_pPopupPS = VKTTakeParticleSystem("PS_TROPHY_GAME");
    if (!m_pPopupPS) {
        GetLog()->Error("Can't load particle system for Trophy_GetStart");
    } else {
        float width = 0.0f, height = 0.0f;
        ScreenSize(&width, &height);
        const int big = n == TROPHY_ALL_CREATURES || n == TROPHY_LOGIC_COMPLETED;
        // The side scales with the screen's width: 128 or 256 pixels at 1024 wide, 100 or 200 at
        // 800.
        const float side = float(int(width * (big ? 256.0f : 128.0f) / 1024.0f));
        const float cx = float(int(width) / 2), cy = float(int(height) / 2);
        // The area is given as fractions of the screen. At 1024 x 768 with a side of 128 it runs
        // from 320 to 704 across, which is 0.3125 to 0.6875, and starts at 192 down, which is
        // 0.25.
        m_pPopupPS->SetStartPos((cx - 1.5f * side) / width, (cy - 1.5f * side) / height, (cx + 1.5f * side) / width,
                                (cy + 1.46f * side) / height);
    }
    AttachShade(frontEnd);
}

void VKTTrophies::UpdatePopup(float deltaSeconds) {
    if (!m_bPopup) return;
    // This holds only on the frame that crosses zero, so the sound plays once: from -0.1 a step of
    // 0.2 plays it, and the next frame already starts at 0.1. The test must come before the clock
    // moves.
    if (m_PopupTime < 0.0f && m_PopupTime + deltaSeconds >= 0.0f) g_SoundManager.PlaySample("SND_TROPHYGET_GAME");
    m_PopupTime += deltaSeconds;
    if (m_PopupTime >= 0.0f && m_pPopupPS) m_pPopupPS->Update();
}

void VKTTrophies::EndPopup(VKTTextureMaps& textures) {
    m_bPopup = 0;
    ZKGUIManager* pGUI = GetGUIManager();
    // The shade may be missing, as AttachShade can fail without stopping the pop-up.
    if (pGUI && pGUI->FindWindow(kShadeId)) pGUI->DestroyWindow(kShadeId);
    VKTDestroyParticleSystem(&m_pPopupPS);
    textures.Unload(VKT_TEXTURES_DIALOG, kPictureId);
    textures.Unload(VKT_TEXTURES_DIALOG, kNewTextId);
}

void VKTTrophies::StartComet(VKTParticleSystem* pComet) {
    // Whatever comet is held is destroyed first, so pComet must not be the one already held.
    EndComet();
    m_pCometPS = pComet;
    m_CometTime = 0.0f;
    m_bCometArrived = 0;
}

void VKTTrophies::UpdateComet(float deltaSeconds, VKTProfile* pProfile) {
    m_CometTime += deltaSeconds;
    if (!m_bCometArrived) {
        float x = 0.0f, y = 0.0f;
        // The place is worked out even without a comet effect, because the arrival needs it and
        // the trophy must be recorded all the same.
        PlaceComet(&x, &y);
        if (m_pCometPS) {
            m_pCometPS->SetStartPos(x, y, x, y);
            m_pCometPS->Update();
        }
        if (m_CometTime >= kCometSeconds) ArriveComet(x, y, pProfile);
        return;
    }
    // After the arrival the light on the shelf and the fading comet run side by side, each until
    // its own system finishes.
    UpdateUntilFinished(&m_pShowPS);
    UpdateUntilFinished(&m_pCometPS);
}

// The comet spirals in: its radius shrinks from 150 to 0 layout units while
// it turns once a second, given as fractions of the screen.
void VKTTrophies::PlaceComet(float* pX, float* pY) const {
    const int* pTarget = kShelf[m_Index];
    // The radius is cut to whole units: 150 at the start, 75 after one second and 0 after two,
    // when the comet arrives.
    const int radius = int(150.0f - 75.0f * m_CometTime);
    const float angle = m_CometTime * kTwoPi;
    *pX = (float(pTarget[0]) + float(radius) * g_pMath->Cos(angle)) / 1024.0f;
    *pY = (float(pTarget[1]) + float(radius) * g_pMath->Sin(angle)) / 768.0f;
}

void VKTTrophies::ArriveComet(float x, float y, VKTProfile* pProfile) {
    m_bCometArrived = 1;
    // The comet is not destroyed at once: it gets a lifetime of a tenth of a second, and
    // UpdateComet drops it when it reports that it is finished.
    if (m_pCometPS) m_pCometPS->SetLifetime(kCometFadeSeconds);
    VKTDestroyParticleSystem(&m_pShowPS);
    m_pShowPS = VKTTakeParticleSystem("PS_TROPHY_SHOW2");
    if (!m_pShowPS) {
        GetLog()->Error("Can't load particle system for Achievements_Update");
    } else {
        m_pShowPS->SetStartPos(x, y, x, y);
    }
    // Recording does not depend on either effect having loaded.
    Record(pProfile, m_Index);
}

void VKTTrophies::Record(VKTProfile* pProfile, int n) {
    if (!pProfile || n < 0 || n >= TROPHY_COUNT) return;
    VKTTrophyRecord& record = pProfile->m_Trophies[n];
    if (record.m_bEarned) return;
    const host::LocalTimeOfDay now = host::LocalTime();
    record.m_bEarned = 1;
    // The third and the last field of the date are not taken from the clock and stay 0.
    record.m_Date = VKTDateTime{uint16_t(now.year), uint16_t(now.month), 0, uint16_t(now.day),
                                uint16_t(now.hour), uint16_t(now.minute), uint16_t(now.second), 0};
}

void VKTTrophies::UpdateUntilFinished(VKTParticleSystem** ppSystem) {
    if (!*ppSystem) return;
    (*ppSystem)->Update();
    // The system is passed by address so that the destroy call works on the member itself, which
    // the null test above reads again on the next frame.
    if ((*ppSystem)->m_bFinished) VKTDestroyParticleSystem(ppSystem);
}

void VKTTrophies::EndComet() {
    VKTDestroyParticleSystem(&m_pShowPS);
    VKTDestroyParticleSystem(&m_pCometPS);
}

void VKTTrophies::ResetTimers() {
    for (VKTParticleSystem* pSystem : {m_pPopupPS, m_pCometPS, m_pShowPS}) {
        if (pSystem) pSystem->ResetTimers();
    }
}

void VKTTrophies::Release() {
    m_bPopup = 0;
    VKTDestroyParticleSystem(&m_pPopupPS);
    EndComet();
}
