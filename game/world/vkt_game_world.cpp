#include "game/world/vkt_game_world.h"

VKTGameWorld::~VKTGameWorld() { Release(); }

void VKTGameWorld::Release() { m_Timer.Stop(); }

void VKTGameWorld::App_Deactivate() { m_bInactive = 1; }

void VKTGameWorld::App_Activate() {
    m_bInactive = 0;
    // The time spent inactive must not arrive as one long frame.
    m_Timer.Reset();
}
