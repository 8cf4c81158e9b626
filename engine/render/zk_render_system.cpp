/*
 * Carries the share of drawing that does not depend on the device: integer calls are widened to
 * floats for the overload a back end supplies, and whole-texture draws are reduced to rectangles
 * or quads. The projection mode and the current texture are remembered here so that repeated
 * switches and binds can be skipped. The free functions at the end set the starting states and
 * bracket a 2D frame; Begin and End belong in pairs, because the 3D state saved on entry is given
 * back only by the switch out of 2D.
 */
#include "engine/render/zk_render_system.h"

#include "engine/core/zk_globals.h"
#include "engine/platform/zk_window.h"

namespace {

const ZKTextureRect WHOLE_TEXTURE = {0.0f, 0.0f, 1.0f, 1.0f};

// The cast is valid because ListenForResize registers this as a ZKIRenderSystem pointer; the
// context must stay exactly that type.
void ResizeRenderSystem(void* pContext) { static_cast<ZKIRenderSystem*>(pContext)->OnWndResize(); }

}  // namespace

int ZKIRenderSystem::SetProjectionMode(int mode) {
    switch (mode) {
        case ZK_PROJECTION_2D:
            // A second entry would save the 2D state over the 3D one.
            if (m_ProjectionMode != ZK_PROJECTION_2D && EnterScreenProjection()) m_ProjectionMode = ZK_PROJECTION_2D;
            // Also returned when EnterScreenProjection fails. The mode then stays 3D, so the
            // closing END_2D does not give back a state that was not saved.
            return 0;
        case ZK_PROJECTION_3D:
        case ZK_PROJECTION_END_2D:
            if (m_ProjectionMode == ZK_PROJECTION_2D) LeaveScreenProjection();
            m_ProjectionMode = ZK_PROJECTION_3D;
            return 0;
        default:
            return mode - ZK_PROJECTION_END_2D;
    }
}

void ZKIRenderSystem::SetTexture(ZKRenderTexture* pTexture) {
    // The new texture is not recorded here: Bind has to report it through NoteBound, or the next
    // call would bind it again.
    if (pTexture && pTexture != m_pCurrentTexture) pTexture->Bind();
}

void ZKIRenderSystem::ForgetTexture(const ZKRenderTexture* pTexture) {
    // Without this, a new texture allocated at the same address would compare equal in SetTexture
    // and not be bound.
    if (m_pCurrentTexture == pTexture) m_pCurrentTexture = nullptr;
}

void ZKIRenderSystem::ResetRenderState() {
    m_ProjectionMode = ZK_PROJECTION_3D;
    m_pCurrentTexture = nullptr;
}

void ZKIRenderSystem::ListenForResize() {
    if (ZKIWindow* pWindow = GetWindow()) pWindow->SetResizeHandler(ResizeRenderSystem, this);
}

void ZKIRenderSystem::StopListeningForResize() {
    if (ZKIWindow* pWindow = GetWindow()) pWindow->RemoveResizeHandler(this);
}

void ZKIRenderSystem::SetColor(const ZKColor* pColor) {
    if (pColor) SetColor(*pColor);
}

void ZKIRenderSystem::DrawPoint(int x, int y, float z) { DrawPoint(float(x), float(y), z); }

void ZKIRenderSystem::DrawLine(int x1, int y1, int x2, int y2, float z) {
    DrawLine(float(x1), float(y1), float(x2), float(y2), z);
}

void ZKIRenderSystem::DrawTexturedQuad(ZKRenderTexture* pTexture, int x1, int y1, int x2, int y2, int x3, int y3,
                                       int x4, int y4, float z) {
    DrawTexturedQuad(pTexture, x1, y1, x2, y2, x3, y3, x4, y4, &WHOLE_TEXTURE, z);
}

void ZKIRenderSystem::DrawRect(int x1, int y1, int x2, int y2, int filled, float z) {
    DrawRect(float(x1), float(y1), float(x2), float(y2), filled, z);
}

void ZKIRenderSystem::DrawTexturedRect(ZKRenderTexture* pTexture, int x1, int y1, int x2, int y2, float z) {
    DrawTexturedRect(pTexture, float(x1), float(y1), float(x2), float(y2), z);
}

void ZKIRenderSystem::DrawTexture(ZKRenderTexture* pTexture, int x, int y, float z) {
    DrawTexture(pTexture, float(x), float(y), z);
}

void ZKIRenderSystem::DrawTexture(ZKRenderTexture* pTexture, float x, float y, float z) {
    ZKRenderTexture* pSized = pTexture ? pTexture : m_pCurrentTexture;
    if (!pSized) return;
    const float w = float(pSized->GetWidth());
    const float h = float(pSized->GetHeight());
    // The null goes on as it came, so the current texture is only measured, not bound again. A 64
    // x 32 texture at (10, 20) reaches to (74, 52).
    DrawTexturedRect(pTexture, x, y, x + w, y + h, z);
}

void ZKIRenderSystem::DrawSprites(const ZKSprite* pSprites, int count, float z) {
    for (int i = 0; i < count; ++i) {
        const ZKSprite& sprite = pSprites[i];
        const ZKPoint* c = sprite.corners;
        SetColor(sprite.color);
        DrawTexturedQuad(nullptr, c[0].x, c[0].y, c[1].x, c[1].y, c[2].x, c[2].y, c[3].x, c[3].y, z);
        DrawPoint(sprite.centre.x, sprite.centre.y, z);
    }
}

void ZKIRenderSystem::DrawCircle(int cx, int cy, int radius, int filled, float z) {
    DrawCircle(float(cx), float(cy), float(radius), filled, z);
}

void ZKSetDefaultRenderStates(ZKIRenderSystem* pRender) {
    pRender->DisableLighting();
    pRender->SetClearColor(ZKColor(0x60, 0x80, 0x80, 0xFF));
    // Alpha 0 would blend to the unchanged destination anyway (source x 0 + destination x 1), so
    // dropping those pixels leaves the colours the same.
    pRender->SetAlphaFunc(ZK_CMP_NOTEQUAL, 0.0f);
    pRender->SetBlendFunc(ZK_BLEND_SRC_ALPHA, ZK_BLEND_ONE_MINUS_SRC_ALPHA);
    pRender->EnableAlphaTest();
    pRender->EnableBlending();
    pRender->DisableTexturing();
}

void ZKBegin2DFrame(ZKIRenderSystem* pRender) {
    pRender->BeginFrame();
    pRender->SetProjectionMode(ZK_PROJECTION_2D);
    pRender->SetColor(ZKColor(255, 255, 255, 255));
    pRender->EnableTexturing();
}

void ZKEnd2DFrame(ZKIRenderSystem* pRender) {
    pRender->DisableTexturing();
    pRender->SetProjectionMode(ZK_PROJECTION_END_2D);
    pRender->EndFrame();
}
