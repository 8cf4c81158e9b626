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

namespace {

const int kEscapeKey = 1;
const float kEscapeRepeatSeconds = 0.25f;
const float kTrophyClickSeconds = 1.0f;

// The shades the dialogs lay over the game; each keeps the mouse from the board.
const char* const kModalShades[] = {
    "DLG_INGAMEMENU_DUMMY", "DLG_GAMESAVED_DUMMY", "DLG_OPTIONS_DUMMY", "DLG_INFORMATION_DUMMY",
    "DLG_SCORES_DUMMY",     "DLG_QUIT_DUMMY",      "DLG_TROPHY_DUMMY",  "DLG_CONTINUE_DUMMY",
    "DLG_PROFILE_DUMMY",    "DLG_PROFILE_NEW_DUMMY", "DLG_PROFILE_DELETE_DUMMY",
};

// The creatures' click areas in layout units: x from, x to, y from, y to.
const int kCreatureAreas[3][4] = {{866, 930, 606, 715}, {815, 865, 606, 680}, {931, 978, 606, 680}};

bool WindowExists(const char* id) {
    ZKGUIManager* pGUI = GetGUIManager();
    return pGUI && pGUI->FindWindow(id);
}

bool AnyWindowExists(std::initializer_list<const char*> ids) {
    for (const char* id : ids) {
        if (WindowExists(id)) return true;
    }
    return false;
}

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

bool VKTPlayState::IsModalOpen() const {
    for (const char* id : kModalShades) {
        if (WindowExists(id)) return true;
    }
    return false;
}

void VKTPlayState::Update() {
    if (m_World.m_bInactive) return;
    m_World.m_Timer.Update();
    const float dt = m_World.m_Timer.GetDeltaSeconds();
    UpdatePlayClock(dt);
    if (g_pParticleManager) g_pParticleManager->Update();
    // A game that MAIN MENU has stored (or found nothing to store in) stands
    // still until it is left: under GAME SAVED and in the fade after its OK
    // neither the clocks nor the board move away from what was stored.
    bool bFrozen = m_World.m_bLeftFromMenu != 0;
    if (m_World.Trophies().IsPopupRunning()) {
        m_World.Trophy_Update();
        bFrozen |= m_World.Trophies().IsPopupShowing();
    }
    if (!bFrozen) {
        UpdateBoard();
        UpdateQuestClock();
    }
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
}

// A paused game (the map, the in-game menu and what it opened, the help, a
// showing trophy pop-up, GAME SAVED) keeps its clock.
void VKTPlayState::UpdatePlayClock(float dt) {
    if (g_bEditorMode || m_World.Game_IsPaused()) return;
    m_World.m_PlayTime += dt;
}

// The help stops the board and the creatures. A location the board has just
// finished opens its screens here, once the board's frame is over.
void VKTPlayState::UpdateBoard() {
    if (m_World.Run().IsHeldBy(HOLD_HELP)) return;
    m_World.IceCube().Update(m_World.m_Timer.GetDeltaSeconds(), m_World.Layout());
    m_World.FrontEnd().Penguins_Update();
    if (m_World.m_pField) m_World.m_pField->Update();
    m_World.Location_OpenDueScreens();
    // A level change (the next level, a QUEST location, a LOGIC puzzle) whose
    // level could not be loaded ends the game.
    if (!g_bEditorMode && m_World.m_pField && !m_World.m_pField->m_UnloadableLevel.empty()) {
        m_World.FrontEnd().Game_LeaveUnloadableLevel();
    }
    if (g_bEditorMode) EditorWnd_RunWaiting();
    if (m_World.m_Mode == MODE_RELAX) m_World.FrontEnd().Dialog_RelaxRating_Update();
}

// The countdown stands still while the game is paused, while a trophy pop-up
// runs, and under every end banner.
void VKTPlayState::UpdateQuestClock() {
    VKTGameField* pField = m_World.m_pField;
    if (m_World.m_Mode != MODE_QUEST || !pField || pField->HasEndState()) return;
    if (m_World.Game_IsPaused() || m_World.Trophies().IsPopupRunning()) return;
    const float total = m_World.FrontEnd().QuestTimer_GetTotal();
    if (total <= 0.0f) return;
    if (m_World.m_PlayTime < total) {
        m_World.FrontEnd().QuestTimer_SetElapsed(m_World.m_PlayTime);
        return;
    }
    if (m_World.FrontEnd().Penguin_Release()) pField->SetTimeOut();
    else pField->SetGameOver();
}

void VKTPlayState::HandleEvent(const ZKInputEvent& event) {
    VKTGameField* pField = m_World.m_pField;
    if (!pField) return;
    const ZKPoint at = CursorPos();
    const bool bLeft = event.m_Code == ZK_MOUSE_LEFT, bRight = event.m_Code == ZK_MOUSE_RIGHT;
    switch (event.m_Type) {
        case ZK_EVENT_MOUSE_MOVE: pField->DragMove(at.x, at.y); break;
        case ZK_EVENT_MOUSE_DOWN:
            if (bLeft) HandleLeftPress(at.x, at.y);
            if (bRight && m_World.m_bBonusArmed) DisarmBonus();
            break;
        case ZK_EVENT_MOUSE_UP:
            if (g_bEditorMode) HandleEditorRelease(event.m_Code, at.x, at.y);
            if (bLeft) HandleLeftRelease(at.x, at.y);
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

// With a bonus armed the press applies it, never starts a drag; under a modal
// shade or a trophy pop-up it waits, armed.
void VKTPlayState::HandleLeftPress(int x, int y) {
    VKTGameField& field = *m_World.m_pField;
    if (!m_World.m_bBonusArmed) {
        field.BeginDrag(x, y);
        return;
    }
    if (IsModalOpen() || m_World.Trophies().IsPopupRunning()) return;
    const int kind = m_World.m_BonusType;
    if (field.ApplyBonus(kind, x, y)) {
        VKTBoardHost& host = m_World.BoardHost();
        host.Profile_SetBonusCount(kind, host.Profile_GetBonusCount(kind) - 1);
    }
    DisarmBonus();
}

void VKTPlayState::HandleLeftRelease(int x, int y) {
    const VKTTrophies& trophies = m_World.Trophies();
    if (trophies.IsPopupShowing() && trophies.PopupTime() > kTrophyClickSeconds) m_World.Fade().Start(ShowAchievements);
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
// never over the world map, the help, the options, the saved-game note, a
// fade or a trophy pop-up.
void VKTPlayState::ToggleInGameMenu() {
    if (AnyWindowExists({"DLG_GAMEMAP", "DLG_HELP", "DLG_OPTIONS", "DLG_GAMESAVED"})) return;
    if (m_World.Fade().IsFading() || m_World.Trophies().IsPopupRunning() || m_EscapeTime <= kEscapeRepeatSeconds) return;
    m_EscapeTime = 0.0f;
    if (WindowExists("DLG_INGAMEMENU")) m_World.FrontEnd().Dialog_InGameMenu_Close();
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
    // The world map and a help page cover the whole play screen.
    const bool bBoardShown = !WindowExists("DLG_GAMEMAP") && !WindowExists("DLG_HELP");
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
