/*
 * Keeps the holds on play as window ids and asks the GUI which of them still stand. Closed ones
 * are dropped before a hold is added or the list is read, so closing a screen needs no call here.
 */
#include "game/world/vkt_run_state.h"

#include <algorithm>

#include "engine/core/zk_globals.h"
#include "engine/gui/zk_gui_manager.h"

bool VKTWindowStands(const std::string& id) {
    ZKGUIManager* pGUI = GetGUIManager();
    return pGUI && pGUI->FindWindow(id);
}

void VKTRunState::Reset() {
    m_Place = RUN_IN_LEVEL;
    m_bLeaving = false;
    m_LogicPage = m_LogicLevel = -1;
    ClearLocationScreens();
}

void VKTRunState::HoldWhileOpen(const std::string& windowId, VKTEscapeRule escape) {
    DropClosedScreens();
    // The window must stand by the next query, or this hold is dropped as closed.
    m_ScreenHolds.push_back({windowId, escape});
}

void VKTRunState::DropClosedScreens() const {
    const auto gone = [](const ScreenHold& hold) { return !VKTWindowStands(hold.windowId); };
    m_ScreenHolds.erase(std::remove_if(m_ScreenHolds.begin(), m_ScreenHolds.end(), gone), m_ScreenHolds.end());
}

bool VKTRunState::IsHeldByScreen() const {
    DropClosedScreens();
    return !m_ScreenHolds.empty();
}

VKTEscapeAction VKTRunState::EscapeAction() const {
    DropClosedScreens();
    bool bMenuOpen = false;
    for (const ScreenHold& hold : m_ScreenHolds) {
        // One such screen outweighs an open menu, whatever their order.
        if (hold.escape == ESCAPE_RULE_IGNORED) return ESCAPE_ACTION_NONE;
        bMenuOpen |= hold.escape == ESCAPE_RULE_CLOSES;
    }
    return bMenuOpen ? ESCAPE_ACTION_CLOSE_MENU : ESCAPE_ACTION_OPEN_MENU;
}
