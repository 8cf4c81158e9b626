/*
 * Ramps a black alpha level up to 255, runs the callback there, then ramps back to 0. Start arms
 * the ramp and Update moves it by frame time. Render only draws the current level.
 */
#include "game/world/vkt_fade.h"

#include "engine/core/zk_globals.h"
#include "engine/core/zk_startup_params.h"
#include "engine/core/zk_timer.h"
#include "engine/render/zk_render_system.h"

namespace {

// A fade moves this many alpha levels per second, so each half takes 0.51 s.
const float kFadeSpeed = 500.0f;

}  // namespace

void VKTFade::Start(VKTFadeCallback callback) {
    if (m_bFading) return;
    m_Callback = callback;
    m_bFading = true;
    m_Level = 0.0f;
    m_bDarkening = true;
}

void VKTFade::Update(ZKTimer& timer) {
    if (!m_bFading) return;
    const float step = kFadeSpeed * timer.GetDeltaSeconds();
    if (m_bDarkening) {
        m_Level += step;
        if (m_Level < 255.0f) return;
        // Clamped so that Render's cast to uint8_t cannot wrap: 250 plus a step of 10 would be
        // 260, drawn as alpha 4.
        m_Level = 255.0f;
        // m_bFading is still set here, so a Start made by the callback itself is ignored.
        if (m_Callback) m_Callback();
        timer.Update();
        m_bDarkening = false;
        return;
    }
    m_Level -= step;
    if (m_Level > 0.0f) return;
    m_Level = 0.0f;
    m_bFading = false;
    m_bDarkening = true;
}

void VKTFade::Render() const {
    if (!m_bFading) return;
    ZKIRenderSystem* pRender = GetRenderSystem();
    const ZKStartupParams* pParams = GetStartupParams();
    pRender->DisableTexturing();
    pRender->SetColor(ZKColor(0, 0, 0, static_cast<uint8_t>(static_cast<int>(m_Level))));
    pRender->DrawRect(0, 0, pParams->m_Width, pParams->m_Height, 1, 0.0f);
    pRender->SetColor(ZKColor(255, 255, 255, 255));
    pRender->EnableTexturing();
}
