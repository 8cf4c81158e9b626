#include "game/world/vkt_play_state.h"

#include "engine/core/zk_globals.h"
#include "engine/core/zk_math.h"
#include "engine/core/zk_startup_params.h"
#include "engine/gui/zk_gui_listbox.h"
#include "engine/gui/zk_gui_manager.h"
#include "engine/platform/zk_input.h"
#include "engine/render/zk_render_system.h"
#include "game/board/vkt_game_field.h"
#include "game/board/vkt_level_editor.h"
#include "game/particles/vkt_particle_manager.h"
#include "game/world/vkt_callbacks.h"
#include "game/world/vkt_frontend.h"
#include "game/world/vkt_game_world.h"
#include "game/world/vkt_run_state.h"

namespace {

const int kEscapeKey = 1;
const float kEscapeRepeatSeconds = 0.25f;
const float kTrophyClickSeconds = 1.0f;

// The creatures' click areas in layout units: x from, x to, y from, y to.
const int kCreatureAreas[3][4] = {{866, 930, 606, 715}, {815, 865, 606, 680}, {931, 978, 606, 680}};

ZKPoint CursorPos() {
    ZKGUIManager* pGUI = GetGUIManager();
    return pGUI ? pGUI->GetCursorPos() : ZKPoint{-1000, -1000};
}

void ShowGUICursor() {
    if (ZKGUIManager* pGUI = GetGUIManager()) pGUI->ShowCursor(true);
}

// The fade callback of a click on a showing trophy pop-up.
void ShowAchievements() {
    if (g_pGameWorld) g_pGameWorld->FrontEnd().Dialog_Achievements_Show();
}

}  // namespace

bool VKTPlayScreenIsCovered() { return VKTWindowStands("DLG_GAMEMAP") || VKTWindowStands("DLG_HELP"); }

// Without the focus nothing of the play screen runs. Held play
// (Game_IsPlayHeld) keeps both clocks and the board where they stand: a game
// being left stays as it was when its leave began, a stored one as it was
// stored. The hold is asked again after the board's frame, which may have
// finished a location or started a trophy's pop-up; a finished location's
// screens open then, unless the game is being left.
void VKTPlayState::Update() {
    if (m_World.m_bInactive) return;
    m_World.m_Timer.Update();
    const float dt = m_World.m_Timer.GetDeltaSeconds();
    if (g_pParticleManager) g_pParticleManager->Update();
    if (m_World.Trophies().IsPopupRunning()) m_World.Trophy_Update();
    if (!m_World.Game_IsPlayHeld()) {
        UpdatePlayClock(dt);
        UpdateBoard();
    }
    m_World.Location_OpenDueScreens();
    if (m_World.Game_IsCountdownRunning()) UpdateQuestClock();
    if (ZKIInput* pInput = GetInput()) {
        pInput->Update();
        m_EscapeTime += dt;
        ZKInputEvent event;
        const int count = pInput->GetEventCount();
        for (int i = 0; i < count; ++i) {
            if (pInput->PeekEvent(&event, i)) HandleEvent(event);
        }
    }
    if (ZKGUIManager* pGUI = GetGUIManager()) pGUI->ProcessInput(true);
    // After the frame's clicks: the frame draws the buttons as the hold now stands.
    m_World.FrontEnd().Dialog_GameMenu_UpdateButtons();
}

void VKTPlayState::UpdatePlayClock(float dt) {
    if (!g_bEditorMode) m_World.m_PlayTime += dt;
}

void VKTPlayState::UpdateBoard() {
    m_World.IceCube().Update(m_World.m_Timer.GetDeltaSeconds(), m_World.Layout());
    m_World.FrontEnd().Penguins_Update();
    if (m_World.m_pField) m_World.m_pField->Update();
    // A level change (the next level, a QUEST location, a LOGIC puzzle) whose
    // level could not be loaded ends the game.
    if (m_World.Game_MustLeaveUnloadableLevel()) m_World.FrontEnd().Game_LeaveUnloadableLevel();
    if (g_bEditorMode) EditorWnd_RunWaiting();
    if (m_World.m_Mode == MODE_RELAX) m_World.FrontEnd().Dialog_RelaxRating_Update();
}

// The level's countdown against the play clock: its last seconds tick, and
// once they are gone the level is timed out, or the game is over.
void VKTPlayState::UpdateQuestClock() {
    VKTGameField* pField = m_World.m_pField;
    if (m_World.m_Mode != MODE_QUEST || !pField) return;
    const float total = VKTQuestCountdown::TotalSeconds(pField->m_LevelIndex);
    if (m_World.m_PlayTime < total) {
        m_World.QuestCountdown().Run(total - m_World.m_PlayTime, m_World.m_Timer.GetDeltaSeconds());
        m_World.Game_ShowCountdown();
        return;
    }
    if (m_World.FrontEnd().Penguin_Release()) pField->SetTimeOut();
    else pField->SetGameOver();
}

// Each event reads the hold as it stands at that event: a drag held when a
// screen opens over the board (Escape in the same frame too) is given up, and
// while play is held the board, the armed bonus and the creatures take no
// click. A showing trophy pop-up still takes its own.
void VKTPlayState::HandleEvent(const ZKInputEvent& event) {
    VKTGameField* pField = m_World.m_pField;
    if (!pField) return;
    const bool bHeld = m_World.Game_IsPlayHeld();
    if (bHeld) pField->CancelDrag();
    const ZKPoint at = CursorPos();
    const bool bLeft = event.m_Code == ZK_MOUSE_LEFT, bRight = event.m_Code == ZK_MOUSE_RIGHT;
    switch (event.m_Type) {
        case ZK_EVENT_MOUSE_MOVE:
            if (!bHeld) pField->DragMove(at.x, at.y);
            break;
        case ZK_EVENT_MOUSE_DOWN:
            if (bLeft && !bHeld) HandleLeftPress(at.x, at.y);
            if (bRight && m_World.m_bBonusArmed) DisarmBonus();
            break;
        case ZK_EVENT_MOUSE_UP:
            if (g_bEditorMode && !bHeld) HandleEditorRelease(event.m_Code, at.x, at.y);
            if (bLeft) HandleLeftRelease(at.x, at.y, bHeld);
            break;
        case ZK_EVENT_KEY_DOWN:
            if (event.m_Code == kEscapeKey) ToggleInGameMenu();
            break;
        default: break;
    }
}

// The ticked tool of the editor window works on the released place.
void VKTPlayState::HandleEditorRelease(int button, int x, int y) {
    VKTBoardHost& host = m_World.BoardHost();
    VKTGameField& field = *m_World.m_pField;
    const bool bNew = host.CheckBox_IsChecked("EDITOR_LEVELNEWDEL") != 0;
    const bool bBreak = !bNew && host.CheckBox_IsChecked("EDITOR_LEVELBREAKED");
    const bool bItem = !bNew && !bBreak && host.CheckBox_IsChecked("EDITOR_LEVELSETITEM");
    if (button == ZK_MOUSE_LEFT) {
        if (bNew) Editor_CreateCellAt(field, x, y);
        if (bBreak) Editor_BreakAt(field, x, y);
        if (bItem) {
            ZKGUIManager* pGUI = GetGUIManager();
            ZKGUIListBox* pList = pGUI ? dynamic_cast<ZKGUIListBox*>(pGUI->FindWindow("EDITOR_LISTBOXITEMS")) : nullptr;
            Editor_SetItemAt(field, x, y, pList ? pList->GetSelectedIndex() : VKT_KIND_EMPTY);
        }
    } else if (button == ZK_MOUSE_RIGHT) {
        if (bNew) Editor_DeleteCellAt(field, x, y);
        if (bBreak) Editor_UnbreakAt(field, x, y);
        if (bItem) Editor_RemoveItemAt(field, x, y);
    }
}

// With a bonus armed the press applies it, never starts a drag.
void VKTPlayState::HandleLeftPress(int x, int y) {
    VKTGameField& field = *m_World.m_pField;
    if (!m_World.m_bBonusArmed) {
        field.BeginDrag(x, y);
        return;
    }
    const int kind = m_World.m_BonusType;
    if (field.ApplyBonus(kind, x, y)) {
        VKTBoardHost& host = m_World.BoardHost();
        host.Profile_SetBonusCount(kind, host.Profile_GetBonusCount(kind) - 1);
    }
    DisarmBonus();
}

void VKTPlayState::HandleLeftRelease(int x, int y, bool bHeld) {
    const VKTTrophies& trophies = m_World.Trophies();
    if (trophies.IsPopupShowing() && trophies.PopupTime() > kTrophyClickSeconds) m_World.Fade().Start(ShowAchievements);
    if (bHeld) return;
    m_World.m_pField->HandleMouseButton(x, y);
    ClickCreature(x, y);
}

void VKTPlayState::DisarmBonus() {
    m_World.m_bBonusArmed = 0;
    ShowGUICursor();
}

void VKTPlayState::ClickCreature(int x, int y) {
    const VKTLayout& layout = m_World.Layout();
    const int standing = m_World.FrontEnd().Penguins_Count();
    for (int i = 0; i < 3; ++i) {
        const int* area = kCreatureAreas[i];
        const int left = layout.ScreenScaleX(area[0]), bottom = layout.ScreenScaleY(area[2]);
        const int width = layout.ScreenScaleX(area[1]) - left, height = layout.ScreenScaleY(area[3]) - bottom;
        if (!PointInRect(x, y, left, bottom, width, height)) continue;
        if (standing > i) m_World.FrontEnd().Penguin_Click(i);
        return;
    }
}

// Escape opens or closes the in-game menu at most once in a quarter second,
// never in a fade, as the hold on play allows.
void VKTPlayState::ToggleInGameMenu() {
    if (m_World.Fade().IsFading() || m_EscapeTime <= kEscapeRepeatSeconds) return;
    const VKTEscapeAction action = m_World.Game_EscapeAction();
    if (action == ESCAPE_ACTION_NONE) return;
    m_EscapeTime = 0.0f;
    if (action == ESCAPE_ACTION_CLOSE_MENU) m_World.FrontEnd().Dialog_InGameMenu_Close();
    else m_World.FrontEnd().Dialog_InGameMenu_Show();
}

// The play screen: its background, the running effects, the board, the GUI
// with the cursor, and the fade over everything.
void VKTPlayState::Render() {
    ZKIRenderSystem* pRender = GetRenderSystem();
    if (!pRender) return;
    pRender->SetClearColor(ZKColor(0, 0, 0, 255));
    pRender->ClearColorBuffer();
    pRender->ClearDepthBuffer();
    ZKBegin2DFrame(pRender);
    const bool bBoardShown = !VKTPlayScreenIsCovered();
    VKTGameField* pField = m_World.m_pField;
    if (bBoardShown) {
        // The manager's systems (the snow, the pops) lie between the
        // background and the board, so the crystals stay in front of them.
        m_World.Background_Render();
        if (g_pParticleManager) g_pParticleManager->RenderAll();
        if (pField) pField->Render();
        m_World.FrontEnd().PlayScreen_DrawBesideBoard();
    }
    if (ZKGUIManager* pGUI = GetGUIManager()) pGUI->Draw();
    if (bBoardShown && pField && pField->m_pBonusButtonEffect) {
        m_World.BoardHost().Effect_Render(pField->m_pBonusButtonEffect);
    }
    m_World.FrontEnd().PlayScreen_DrawOverGUI();
    m_World.Fade().Render();
    ZKEnd2DFrame(pRender);
}

void VKTGameWorld::Game_Update() { m_Play.Update(); }

void VKTGameWorld::Game_Render() { m_Play.Render(); }
