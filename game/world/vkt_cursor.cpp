/*
 * Steps an animated cursor and draws it at the GUI's position, with Cursor_Render passing in the
 * world's frame time, sheet and layout on each call.
 */
#include "game/world/vkt_cursor.h"

#include "engine/core/zk_globals.h"
#include "engine/gui/zk_gui_manager.h"
#include "engine/render/zk_render_system.h"
#include "game/world/vkt_callbacks.h"
#include "game/world/vkt_game_world.h"
#include "game/world/vkt_layout.h"

namespace {

const float kFrameSeconds = 0.1f;
const int kFrames = 16;

}  // namespace

// Each call advances the clock, at most one frame per call.
void VKTCursor::Render(float deltaSeconds, ZKRenderTexture* pSheet, const VKTLayout& layout) {
    m_Clock += deltaSeconds;
    if (m_Clock > kFrameSeconds) {
        // Subtracting keeps the remainder: a clock of 0.13 leaves 0.03 towards the next frame,
        // where a reset to 0 would slow the animation.
        m_Clock -= kFrameSeconds;
        m_Frame = (m_Frame + 1) % kFrames;
    }
    ZKIRenderSystem* pRender = GetRenderSystem();
    ZKGUIManager* pGUI = GetGUIManager();
    if (!pRender || !pGUI || !pSheet) return;
    const ZKPoint at = pGUI->GetCursorPos();
    const int width = layout.ScaleX(24);
    const int height = layout.ScaleY(24);
    const float left = float(m_Frame % 4) * 0.25f;
    // Rows count down from the sheet's top edge, at 1.0: frame 6 is column 2 of row 1, so left is
    // 0.5 and top is 0.75.
    const float top = 1.0f - float(m_Frame / 4) * 0.25f;
    const ZKTextureRect frame = {left, top - 0.25f, left + 0.25f, top};
    pRender->SetColor(ZKColor(255, 255, 255, 255));
    pRender->DrawTexturedRect(pSheet, at.x, at.y - height, at.x + width, at.y, &frame, 0.0f);
}

void Cursor_Render() {
    if (!g_pGameWorld) return;
    ZKRenderTexture* pSheet = g_pGameWorld->Textures().Find(VKT_TEXTURES_GAME, "VKT_CURSOR_TEX");
    g_pGameWorld->Cursor().Render(g_pGameWorld->m_Timer.GetDeltaSeconds(), pSheet, g_pGameWorld->Layout());
}
