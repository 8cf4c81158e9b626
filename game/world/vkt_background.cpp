// The play screen's background picture and its change to the next one: a
// dissolve, a wipe from the left or a wipe from the bottom over two seconds.
#include <memory>

#include "engine/core/zk_globals.h"
#include "engine/core/zk_startup_params.h"
#include "engine/image/zk_image.h"
#include "engine/image/zk_image_codec.h"
#include "engine/render/zk_render_system.h"
#include "game/world/vkt_game_world.h"

namespace {

const float kBackgroundDepth = -0.9f;
const ZKColor kWhite(255, 255, 255, 255);

// The alpha byte of a truncated level (a full 255 is never reached).
ZKColor WhiteWithAlpha(float level) { return ZKColor(255, 255, 255, static_cast<uint8_t>(static_cast<int>(level))); }

// The pictures are opaque: blending the current one over the cleared screen
// would only cost a read of every pixel.
void DrawOpaque(ZKIRenderSystem* pRender, ZKRenderTexture* pTexture, int width, int height) {
    pRender->DisableBlending();
    pRender->DisableAlphaTest();
    pRender->DrawTexturedRect(pTexture, 0, 0, width, height, kBackgroundDepth);
    pRender->EnableAlphaTest();
    pRender->EnableBlending();
}

}  // namespace

// Without a picture yet, the first of the list is made; when it cannot be,
// nothing is drawn behind the board.
bool VKTGameWorld::Background_Acquire() {
    if (m_pBackgroundTex) return true;
    if (m_Backgrounds.empty()) return false;
    const std::unique_ptr<ZKImage> pImage(GetImageCodecManager()->LoadImage(m_Backgrounds[0]));
    if (!pImage) return false;
    const ZKTextureParams params;
    m_pBackgroundTex = GetRenderSystem()->CreateTexture(pImage.get(), &params);
    m_BackgroundIndex = 0;
    return m_pBackgroundTex != nullptr;
}

void VKTGameWorld::Background_Render() {
    if (!Background_Acquire()) return;
    ZKIRenderSystem* pRender = GetRenderSystem();
    const int width = GetStartupParams()->m_Width, height = GetStartupParams()->m_Height;
    if (!m_bBackgroundChanging || !m_pNextBackgroundTex) {
        DrawOpaque(pRender, m_pBackgroundTex, width, height);
        return;
    }
    const float t = m_BackgroundTime, f = t * 0.5f;
    pRender->SetColor(kWhite);
    DrawOpaque(pRender, m_pBackgroundTex, width, height);
    if (m_BackgroundTransition == 1) {
        const ZKTextureRect leftPart{0.0f, 0.0f, f, 1.0f};
        pRender->SetColor(WhiteWithAlpha(f * 255.0f));
        pRender->DrawTexturedRect(m_pNextBackgroundTex, 0, 0, static_cast<int>(width * f), height, &leftPart,
                                  kBackgroundDepth);
    } else if (m_BackgroundTransition == 2) {
        const ZKTextureRect bottomPart{0.0f, 0.0f, 1.0f, f};
        pRender->SetColor(WhiteWithAlpha(f * 255.0f));
        pRender->DrawTexturedRect(m_pNextBackgroundTex, 0, 0, width, static_cast<int>(height * f), &bottomPart,
                                  kBackgroundDepth);
    } else {
        pRender->SetColor(WhiteWithAlpha(t * 127.5f));
        pRender->DrawTexturedRect(m_pNextBackgroundTex, 0, 0, width, height, kBackgroundDepth);
    }
    pRender->SetColor(kWhite);
}
