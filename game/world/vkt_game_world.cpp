#include "game/world/vkt_game_world.h"

#include "engine/core/zk_globals.h"
#include "engine/gui/zk_gui_font_manager.h"
#include "engine/gui/zk_gui_manager.h"
#include "engine/platform/zk_display_modes.h"
#include "game/audio/vkt_sound_manager.h"
#include "game/board/vkt_game_field.h"
#include "game/board/vkt_quest_map.h"
#include "game/particles/vkt_particle_manager.h"
#include "game/particles/vkt_particle_system.h"
#include "game/world/vkt_callbacks.h"
#include "game/world/vkt_cursor.h"
#include "game/world/vkt_owned.h"

namespace {

const float kBackgroundChangeSeconds = 2.0f;

}  // namespace

VKTGameWorld::VKTGameWorld() : m_pField(new VKTGameField(&m_BoardHost)) {}

VKTGameWorld::~VKTGameWorld() { Release(); }

void VKTGameWorld::Init() {
    m_Layout.Init();
    Title_Load();
    m_bLogicPagesRefresh = 0;
    g_SoundManager.Init();
    m_Timer.Start();
    // The game draws its own cursor.
    if (ZKDisplayModesManager* pModes = GetDisplayModesManager()) pModes->ShowCursor(0);
    if (ZKGUIManager* pGUI = GetGUIManager()) pGUI->SetCursorDrawCallback(Cursor_Render);
}

void VKTGameWorld::Release() {
    m_Timer.Stop();
    Background_Free();
    ReleaseField();
    ReleaseTextures();
    m_Trophies.Release();
    m_IceCube.Release();
    if (ZKGUIManager* pGUI = GetGUIManager()) pGUI->Release();
    if (ZKGUIFontManager* pFonts = GetGUIFontManager()) {
        for (const char* font : {"FONT_BASE_1", "FONT_BASE_2"}) {
            if (pFonts->FontExists(font)) pFonts->DeleteFont(font);
        }
    }
}

void VKTGameWorld::ReleaseField() {
    if (!m_pField) return;
    m_pField->Clear();
    m_pField->ReleaseQuadTexture();
    delete m_pField;
    m_pField = nullptr;
}

void VKTGameWorld::ReleaseTextures() {
    m_Textures.Release();
    for (ZKRenderTexture** ppTexture : {&m_pMenuBackTex, &m_pCloudsTex, &m_pBackgroundTex, &m_pNextBackgroundTex,
                                        &m_pTitleTex, &m_pLogoTex}) {
        VKTReleaseTexture(ppTexture);
    }
}

void VKTGameWorld::State_Update() {
    m_Fade.Update(m_Timer);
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
    if (VKTParticleSystem* pIceBreak = m_IceCube.Effect()) pIceBreak->ResetTimers();
    m_Trophies.ResetTimers();
    if (m_pField) m_pField->ResetEffectTimers();
}

void VKTGameWorld::Background_Update() {
    if (!m_bBackgroundChanging) return;
    m_BackgroundTime += m_Timer.GetDeltaSeconds();
    if (m_BackgroundTime < kBackgroundChangeSeconds) return;
    VKTReleaseTexture(&m_pBackgroundTex);
    m_pBackgroundTex = m_pNextBackgroundTex;
    m_pNextBackgroundTex = nullptr;
    m_bBackgroundChanging = 0;
    m_BackgroundTime = 0.0f;
}

void VKTGameWorld::Background_Free() {
    m_Backgrounds.clear();
    m_bBackgroundChanging = 0;
    VKTReleaseTexture(&m_pBackgroundTex);
    VKTReleaseTexture(&m_pNextBackgroundTex);
    m_BackgroundIndex = 0;
}

// The moment in progress is settled first: a cascade runs to its end (its
// chain scored, its bonus and trophies won, a game it loses not stored), a
// lock being placed is on its cell, a bonus in flight has landed, a completed
// level has changed to the next one (or to the map after a location) with its
// counters, every granted trophy is the profile's (a pop-up's, and those the
// settled board earns under it), and after a TIME OUT or NO MOVES banner (its
// creature already spent) the clock starts again. The board itself settles,
// so it never counts the moment again; the screens the moment brings (the
// map, a trophy's pop-up) wait for the next frame of play.
void VKTGameWorld::Game_Settle() {
    m_pField->Settle();
    if (!Game_IsLost()) {
        m_pField->LandLocks();
        m_pField->LandBonus();
        m_pField->LandFlyOut();
        if (m_pField->m_bTimeOut || m_pField->m_bNoMoves) m_PlayTime = 0.0f;
        Game_ShowSettled();
        Trophy_KeepCleanStreak();
    }
    Trophy_Keep();
}

bool VKTGameWorld::Game_Save() {
    if (!m_pField) return false;
    Game_Settle();
    if (Game_IsLost() || Game_IsLevelUnloadable()) return false;
    if (m_Run.Place() == RUN_BETWEEN_LOCATIONS) {
        if (!Game_SaveAtMap()) return false;
    } else {
        m_Profiles.SaveGame(m_Mode, *m_pField, m_PlayTime);
    }
    VKTProfile* pProfile = m_Profiles.Current();
    if (pProfile && m_Mode == MODE_QUEST) pProfile->m_QuestCreatures = FrontEnd().Penguins_Count();
    return true;
}

void VKTGameWorld::Game_ShowSettled() {
    if (m_Mode == MODE_RELAX) FrontEnd().Dialog_RelaxRating_Update();
    Game_ShowCountdown();
}

bool VKTGameWorld::Game_IsPlayHeld() const { return m_Run.IsHeldByScreen() || Game_IsHeldWithoutScreen(); }

bool VKTGameWorld::Game_IsCountdownRunning() const {
    return !Game_IsPlayHeld() && !(m_pField && m_pField->HasEndState());
}

void VKTGameWorld::Game_StartCountdown() {
    m_QuestCountdown.Reset();
    Game_ShowCountdown();
}

void VKTGameWorld::Game_ShowCountdown() {
    if (m_Mode != MODE_QUEST || !m_pField) return;
    const float total = VKTQuestCountdown::TotalSeconds(m_pField->m_LevelIndex);
    FrontEnd().QuestTimer_Show(total, m_PlayTime, m_QuestCountdown.IsWarning());
}

bool VKTGameWorld::Game_IsHeldWithoutScreen() const { return m_Run.IsOnMap() || Game_IsClosedToButtons(); }

bool VKTGameWorld::Game_IsClosedToButtons() const { return m_Run.IsLeaving() || m_Trophies.IsPopupRunning(); }

bool VKTGameWorld::Game_LeaveWithFade(VKTFadeCallback leave) {
    if (m_Fade.IsFading()) return false;
    m_Run.StartLeave();
    m_Fade.Start(leave);
    return true;
}

// What holds play without a screen is left by its own way (the world map's
// buttons, GAME SAVED's OK and the leave's fade, a click on the pop-up):
// Escape does nothing under it, not even to the in-game menu the map's MENU
// opened.
VKTEscapeAction VKTGameWorld::Game_EscapeAction() const {
    return Game_IsHeldWithoutScreen() ? ESCAPE_ACTION_NONE : m_Run.EscapeAction();
}

// The world map's own MENU is one of its ways on, though Escape does nothing there.
bool VKTGameWorld::Game_IsMenuAllowed() const {
    return !Game_IsClosedToButtons() && m_Run.EscapeAction() != ESCAPE_ACTION_NONE;
}

// Between two locations the run goes on where the map's PLAY takes it: the
// first level of the newest location reached, as its level file holds it,
// with the clock at 0 and no hint taken in the location.
bool VKTGameWorld::Game_SaveAtMap() {
    VKTProfile* pProfile = m_Profiles.Current();
    if (!pProfile) return false;
    VKTGameField next(&m_BoardHost);
    next.m_pRules = m_pField->m_pRules;
    const int location = WorldMap_ReachedLocations(pProfile->m_QuestProgress);
    if (!next.LoadLevelByIndex(WorldMap_FirstLevelOf(location))) return false;
    m_Profiles.SaveGame(m_Mode, next, 0.0f);
    pProfile->m_QuestGame.m_bHint = 0;
    return true;
}

bool VKTGameWorld::Game_IsLevelUnloadable() const { return m_pField && !m_pField->m_UnloadableLevel.empty(); }

bool VKTGameWorld::Game_MustLeaveUnloadableLevel() const { return !g_bEditorMode && Game_IsLevelUnloadable(); }

bool VKTGameWorld::Game_IsLost() const { return m_pField && m_pField->m_bGameOver; }

void VKTGameWorld::Game_EndLostQuest() {
    VKTProfile* pProfile = m_Profiles.Current();
    if (!pProfile) return;
    pProfile->m_QuestGame.m_bSaved = 0;
    m_Scores.Add(pProfile->m_QuestScore, pProfile);
}

void VKTGameWorld::Game_AddRelaxTime() {
    VKTProfile* pProfile = m_Profiles.Current();
    if (pProfile) pProfile->m_RelaxTime = VKTBoundedSeconds(pProfile->m_RelaxTime + m_PlayTime);
}

// A puzzle that cannot be loaded is never kept: the place goes back to the
// first puzzle, so the next LOGIC game opens one that plays instead of
// naming the same damaged puzzle at every start.
void VKTGameWorld::Game_KeepLogicPlace() {
    VKTProfile* pProfile = m_Profiles.Current();
    if (!pProfile || !m_pField) return;
    if (Game_IsLevelUnloadable()) {
        pProfile->m_LogicPage = 0;
        pProfile->m_LogicLevel = 0;
        return;
    }
    if (m_Run.LogicPage() >= 0) pProfile->m_LogicPage = m_Run.LogicPage();
    pProfile->m_LogicLevel = m_Run.LogicLevel() >= 0 ? m_Run.LogicLevel() : m_pField->m_LevelIndex;
}

void VKTGameWorld::Game_KeepAtClose() {
    if (!m_bInGame || g_bEditorMode || !m_pField) return;
    if (m_Mode == MODE_RELAX) Game_AddRelaxTime();
    if (m_Mode == MODE_LOGIC) Game_KeepLogicPlace();
    if (m_Mode == MODE_LOGIC || m_Run.Place() == RUN_BEFORE_FIRST_LEVEL || Game_IsLevelUnloadable()) {
        Trophy_Keep();
        return;
    }
    // The store runs a cascade to its end: a QUEST game it loses enters its
    // final score.
    if (!Game_Save() && Game_IsLost() && m_Mode == MODE_QUEST) Game_EndLostQuest();
}
