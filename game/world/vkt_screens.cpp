// The frames of the four screens. Every update ticks the world timer, which
// drives the fade and all animation; every render draws one whole frame. The
// screens' own input handling and drawing go inside these frames.
#include "engine/core/zk_globals.h"
#include "engine/render/zk_render_system.h"
#include "game/world/vkt_game_world.h"

void VKTGameWorld::MainMenu_Update() {
    m_Timer.Update();
    m_pFrontEnd->MainMenu_Update();
}

void VKTGameWorld::MainMenu_Render() { RenderScreenFrame(&VKTFrontEnd::MainMenu_Draw); }

void VKTGameWorld::Achievements_Render() { RenderScreenFrame(&VKTFrontEnd::Achievements_Draw); }

// The frame shared by the main menu, achievements and play screens: the
// front end's drawing of the screen, then the fade over everything.
void VKTGameWorld::RenderScreenFrame(void (VKTFrontEnd::*pDraw)()) {
    ZKIRenderSystem* pRender = GetRenderSystem();
    if (!pRender) return;
    pRender->ClearDepthBuffer();
    ZKBegin2DFrame(pRender);
    (m_pFrontEnd->*pDraw)();
    m_Fade.Render();
    ZKEnd2DFrame(pRender);
}
