/*
 * Draws a level button with a miniature of a 10 by 10 layout, and a page selector that shows the
 * current page as a large ball between its neighbours. SetPreview paints the miniature into a
 * texture once, and Draw only shows it. The selector has no timer of its own: a click just sets a
 * direction flag, Draw advances the step, and m_Page changes when the step has run for more than
 * half a second. Until then DrawBalls and DrawNumbers read m_Page as the page being left and place
 * everything by m_StepTime.
 */
#include "frontend/widgets/vkt_logic_buttons.h"

#include <cstdio>
#include <memory>

#include "engine/core/zk_globals.h"
#include "engine/core/zk_log.h"
#include "engine/core/zk_startup_params.h"
#include "engine/gui/zk_gui_manager.h"
#include "engine/image/zk_image.h"
#include "engine/image/zk_image_codec.h"
#include "engine/render/zk_gui_font.h"
#include "game/particles/vkt_particle_manager.h"
#include "game/particles/vkt_particle_system.h"
#include "game/world/vkt_owned.h"
#include "game/world/vkt_profile.h"
#include "game/world/vkt_texture_maps.h"

using vktui::FactorX;
using vktui::FactorY;

namespace {

const ZKTextureRect kHoverCell = {0.40625f, 0.4375f, 0.6796875f, 0.984375f};
const ZKTextureRect kFrameCell = {0.0f, 0.21875f, 0.390625f, 1.0f};
const ZKTextureRect kTickCell = {0.6875f, 0.4375f, 1.0f, 0.984375f};
const ZKTextureRect kBallCell = {0.0f, 0.1796875f, 0.39453125f, 1.0f};
const ZKTextureRect kBallLitCell = {0.5f, 0.1796875f, 0.89453125f, 1.0f};
// Indexed by the layout's cell values 0 to 7.
const ZKColor kPalette[8] = {{95, 179, 237}, {131, 63, 23}, {49, 45, 28},  {77, 213, 45},
                             {217, 116, 31}, {247, 0, 37},  {126, 0, 117}, {255, 255, 255}};
const int kMiniatureSide = 32;
const float kStepSeconds = 0.5f;
const vktui::VKTTextPasses kNumberPasses = {{1, 1, -1, -1, 0}, {1, -1, 1, -1, 0}};
const ZKColor kYellow(255, 255, 0, 255);
const ZKColor kGrey(196, 196, 196, 255);
// Ball areas in layout units from the drawing origin: left, centre, right.
const ZKGUIRect kAreas[3] = {{0, 5, 60, 65}, {58, 0, 153, 95}, {147, 5, 207, 65}};

ZKRenderTexture* LogicSkin(const char* id, const char* base) {
    return vktui::AcquireSkin(VKT_TEXTURES_GAME, id, base, ZK_WRAP_CLAMP);
}

void DrawRect(ZKRenderTexture* pTexture, const ZKGUIRect& r, const ZKTextureRect& cell) {
    vktui::DrawCell(pTexture, r.x1, r.y1, r.x2, r.y2, cell);
}

// A background the miniature can be drawn into: 32 x 32 or larger, 3 or 4 bytes a pixel.
bool IsMiniatureBackground(const ZKImage& image) {
    if (image.GetLevelCount() < 1) return false;
    const ZKImageLevel& level = image.GetLevel(0);
    const bool format = image.GetFormat() == ZK_FORMAT_RGB || image.GetFormat() == ZK_FORMAT_RGBA;
    return format && level.pixels && level.width >= kMiniatureSide && level.height >= kMiniatureSide;
}

// Expects 100 values, row by row. Each cell becomes a 2 x 2 block with a one-pixel gap, and row 0
// gets the highest y: row 9, column 9 fills x 28 to 29 and y 2 to 3, which is why a side of 32 is
// enough. Values outside 0 to 7 leave the background showing.
void DrawLayout(ZKImage* pImage, const int* pLayout) {
    for (int r = 0; r < 10; ++r) {
        for (int c = 0; c < 10; ++c) {
            const int kind = pLayout[r * 10 + c];
            if (kind < 0 || kind > 7) continue;
            const uint32_t colour = kPalette[kind].ToUint();
            const int x = 1 + 3 * c, y = 30 - 3 * r;
            pImage->SetPixel(x, y, colour);
            pImage->SetPixel(x + 1, y, colour);
            pImage->SetPixel(x, y - 1, colour);
            pImage->SetPixel(x + 1, y - 1, colour);
        }
    }
}

// The corners of r0 moved toward r1 by the share s, truncated.
ZKGUIRect Slide(const ZKGUIRect& r0, const ZKGUIRect& r1, float s) {
    // Halfway from the left area to the centre one, x1 is 0 + 0.5 * 58 = 29 and x2 is 60 + 0.5 *
    // 93 = 106 after truncation, so a ball grows or shrinks as it moves.
    return ZKGUIRect{int(r0.x1 + s * (r1.x1 - r0.x1)), int(r0.y1 + s * (r1.y1 - r0.y1)),
                     int(r0.x2 + s * (r1.x2 - r0.x2)), int(r0.y2 + s * (r1.y2 - r0.y2))};
}

ZKGUIRect Shifted(const ZKGUIRect& r, int dx, int dy) { return ZKGUIRect{r.x1 + dx, r.y1 + dy, r.x2 + dx, r.y2 + dy}; }

void DrawBall(ZKRenderTexture* pSkin, const ZKGUIRect& r, const ZKTextureRect& cell, int alpha) {
    vktui::SetColor(ZKColor(255, 255, 255, uint8_t(alpha)));
    DrawRect(pSkin, r, cell);
}

// A page number centred in its ball, moved left by k.
void DrawNumber(ZKGUIFont* pFont, const ZKGUIRect& r, int size, int k, int value, ZKColor colour) {
    char text[16];
    std::snprintf(text, sizeof(text), "%d", value);
    // The size has to be set before the text is measured for centring. It stays changed
    // afterwards, so Draw saves the font's old size and restores it after the last number.
    pFont->SetSize(size);
    const int x = r.x1 + ((r.x2 - r.x1) / 2 - pFont->GetTextWidth(text) / 2) - k;
    const int y = r.y1 + ((r.y2 - r.y1) / 2 - size / 2);
    vktui::DrawOutlinedText(pFont, float(x), float(y), text, kNumberPasses, colour);
}

}  // namespace

// --- Level button ---

VKTButtonLogicLevel::VKTButtonLogicLevel() : VKTSkinnedButton(GetDefaultSize(), 0), m_pPreview(nullptr) {}

VKTButtonLogicLevel::~VKTButtonLogicLevel() { ReleasePreview(); }

void VKTButtonLogicLevel::ReleasePreview() { VKTReleaseTexture(&m_pPreview); }

void VKTButtonLogicLevel::Release() {
    m_Type = 0;
    m_bMarked = 0;
    ReleasePreview();
    ZKGUIButton::Release();
    // Set after the base class's Release, so the default size stands whatever that call leaves
    // behind.
    m_Width = GetDefaultSize().x;
    m_Height = GetDefaultSize().y;
}

void VKTButtonLogicLevel::SetPreview(const int* pLayout) {
    // The old miniature goes first, so a background that fails to load or doesn't fit leaves the
    // button with none rather than with the previous level's.
    ReleasePreview();
    std::unique_ptr<ZKImage> image(GetImageCodecManager()->LoadImage("gui\\btn_logic1_back.tga"));
    if (!image || !IsMiniatureBackground(*image)) return;
    // A null layout still gives a preview, showing the bare background.
    if (pLayout) DrawLayout(image.get(), pLayout);
    // At a screen width of 1024 the texels are shown without blending; at other widths the
    // miniature is scaled, so linear filters smooth it.
    const bool exact = GetStartupParams()->m_Width == 1024;
    const ZKTextureParams params(exact ? ZK_FILTER_NEAREST : ZK_FILTER_LINEAR_MIPMAP_NEAREST,
                                 exact ? ZK_FILTER_NEAREST : ZK_FILTER_LINEAR, ZK_WRAP_REPEAT, ZK_WRAP_REPEAT, 1);
    m_pPreview = GetRenderSystem()->CreateTexture(image.get(), &params);
}

void VKTButtonLogicLevel::Draw() {
    if (!IsVisible()) return;
    ZKRenderTexture* pSkin = LogicSkin("VKTBTN_LOGICSMALL_TEX", "gui\\btn_logic1");
    if (!pSkin) return;
    const ZKPoint at = GetDrawPosition();
    const int x = at.x, y = at.y;
    pSkin->Bind();
    // The order is the stacking: hover glow, miniature, frame, then tick. The miniature has its
    // own texture, so the skin is bound again before the last two.
    if (m_bMouseOver) DrawRect(pSkin, ZKGUIRect{x, y, x + FactorX(35), y + FactorY(35)}, kHoverCell);
    if (m_pPreview) {
        m_pPreview->Bind();
        GetRenderSystem()->DrawTexturedRect(m_pPreview, x + FactorX(2), y + FactorY(1), x + FactorX(34),
                                            y + FactorY(33), 0.0f);
        pSkin->Bind();
    }
    if (m_Type) DrawRect(pSkin, ZKGUIRect{x - FactorX(8), y - FactorY(8), x + FactorX(42), y + FactorY(42)}, kFrameCell);
    if (m_bMarked) DrawRect(pSkin, ZKGUIRect{x - FactorX(3), y, x + FactorX(40), y + FactorY(35)}, kTickCell);
    vktui::SetWhite();
}

// --- Page selector ---

VKTButtonLogicTri::VKTButtonLogicTri() : m_pEffect(nullptr) { ResetTri(); }

VKTButtonLogicTri::~VKTButtonLogicTri() { VKTDestroyParticleSystem(&m_pEffect); }

// Leaves m_pEffect alone: the constructor has just nulled it and Release destroys it separately.
// Clearing m_bEffectMissing allows a new attempt to load the effect after a Release.
void VKTButtonLogicTri::ResetTri() {
    m_Width = GetDefaultSize().x;
    m_Height = GetDefaultSize().y;
    m_OnPageChange = nullptr;
    m_OnStepStart = nullptr;
    m_bStepForward = 0;
    m_bStepBack = 0;
    m_StepTime = 0.0f;
    m_Page = 1;
    m_PageCount = 10;
    m_UnlockedPages = 3;
    m_bEffectMissing = 0;
}

void VKTButtonLogicTri::Release() {
    ResetTri();
    VKTDestroyParticleSystem(&m_pEffect);
    ZKGUIButton::Release();
    m_Width = GetDefaultSize().x;
    m_Height = GetDefaultSize().y;
}

// Returns the page before the step, whether or not one starts, since m_Page changes only when
// Animate finishes the step. With 3 unlocked pages, page 3 stays where it is.
int VKTButtonLogicTri::NextPage() {
    const int page = m_Page;
    if (m_Page < m_PageCount && m_Page < m_UnlockedPages) StartStep(true);
    return page;
}

// Exactly one direction flag is set, and the state is complete before the handler runs. A call
// during a step would begin it anew from time 0, so OnLButtonUp checks IsStepping first.
void VKTButtonLogicTri::StartStep(bool bForward) {
    m_StepTime = 0.0f;
    m_bStepForward = bForward ? 1 : 0;
    m_bStepBack = bForward ? 0 : 1;
    if (m_OnStepStart) m_OnStepStart(nullptr, 0, 0);
}

void VKTButtonLogicTri::GetAreas(ZKGUIRect areas[3]) {
    const ZKPoint at = GetDrawPosition();
    for (int i = 0; i < 3; ++i) {
        // Clicks and drawing both take their areas from here, so the balls react where they are
        // seen at rest.
        areas[i] = ZKGUIRect{at.x + FactorX(float(kAreas[i].x1)), at.y + FactorY(float(kAreas[i].y1)),
                             at.x + FactorX(float(kAreas[i].x2)), at.y + FactorY(float(kAreas[i].y2))};
    }
}

bool VKTButtonLogicTri::CursorIn(const ZKGUIRect& area) const {
    const ZKPoint cursor = GetGUIManager()->GetCursorPos();
    return area.Contains(cursor.x, cursor.y);
}

int VKTButtonLogicTri::OnLButtonUp(int x, int y) {
    if (!m_bMouseOver || !m_bPressed || !IsEnabled()) {
        m_bPressed = 0;
        return 0;
    }
    // A click during a step turns no page, but the callbacks below still run. The centre ball has
    // no page action either.
    if (!IsStepping()) {
        ZKGUIRect areas[3];
        GetAreas(areas);
        if (CursorIn(areas[0])) {
            if (m_Page > 1) StartStep(false);
        } else if (CursorIn(areas[2])) {
            NextPage();
        }
    }
    m_bPressed = 0;
    // A nonzero result stops the click handler. A callback that returns 0 must leave the button
    // alive, because m_OnClick is read next.
    const int veto = Call(ZK_GUI_CB_LBUTTONUP, x, y);
    if (veto) return veto;
    // Last step: the handler may destroy this button.
    return m_OnClick ? m_OnClick(this, 0, 0) : 0;
}

// The effect is the manager's newest system once its load succeeded; a
// missing effect file is reported once and not looked for again.
void VKTButtonLogicTri::UpdateEffect() {
    const VKTProfile* pProfile = vktui::CurrentProfile();
    const bool newPage = pProfile && pProfile->m_bLogicNewPage;
    // With 10 pages the effect is created only on pages 1 to 8. Without a profile newPage is
    // false, so nothing is loaded.
    if (!m_pEffect && newPage && m_Page < m_PageCount - 1 && !m_bEffectMissing && g_pParticleManager) {
        if (g_pParticleManager->Load("PS_LOGIC_PAGENEW", 1) && !g_pParticleManager->m_Systems.empty()) {
            m_pEffect = g_pParticleManager->m_Systems.back();
            // Taking the system out of the manager's list makes this button its owner, which is
            // why the destructor and Release destroy it.
            g_pParticleManager->m_Systems.pop_back();
            // Emitters place their start area in fractions of the screen.
            const float x = 970.0f / 1024.0f;
            const float y = 244.0f / 768.0f;
            // Both corners are the same point, about 0.947 across and 0.318 in y, so the start
            // area has no extent.
            m_pEffect->SetStartPos(x, y, x, y);
        } else {
            GetLog()->Error("Can't load particle system for VKTButtonLogicTri");
            m_bEffectMissing = 1;
        }
    }
    if (!newPage && m_pEffect) {
        // Once the profile's flag is cleared, the lifetime of 0 lets the effect run out; it is
        // destroyed only when it reports itself finished.
        m_pEffect->SetLifetime(0.0f);
        if (m_pEffect->m_bFinished) VKTDestroyParticleSystem(&m_pEffect);
    }
    if (m_pEffect) m_pEffect->Update();
}

void VKTButtonLogicTri::Animate() {
    UpdateEffect();
    if (!IsStepping()) return;
    m_StepTime += vktui::FrameSeconds();
    // A step ends only past 0.5 seconds, so the draw methods get times up to 0.5 and shares up to
    // 1. Even a very long frame turns just one page.
    if (m_StepTime <= kStepSeconds) return;
    m_Page += m_bStepBack ? -1 : 1;
    // The flags and the time are cleared before the handler, so it finds the new page at rest and
    // may start another step.
    m_bStepBack = m_bStepForward = 0;
    m_StepTime = 0.0f;
    if (m_OnPageChange) m_OnPageChange(nullptr, 0, 0);
}

void VKTButtonLogicTri::DrawBalls(ZKRenderTexture* pSkin, const ZKGUIRect a[3]) {
    const int p = m_Page;
    // At 0.25 seconds s is 0.5, fadeIn is 127 and fadeOut 128, so the ball appearing on one side
    // balances the one vanishing on the other.
    const float s = 2.0f * m_StepTime;
    const int fadeIn = int(m_StepTime * 510.0f), fadeOut = 255 - fadeIn;
    if (m_bStepBack) {
        // Going back from page p brings up page p - 2 on the left, which exists only from page 3
        // on. The forward step has the matching test for page p + 2.
        if (p >= 3) DrawBall(pSkin, a[0], kBallCell, fadeIn);
        if (p < m_PageCount) DrawBall(pSkin, a[2], kBallCell, fadeOut);
        DrawBall(pSkin, Slide(a[1], a[2], s), kBallCell, 255);
        DrawBall(pSkin, Slide(a[0], a[1], s), kBallCell, 255);
    } else if (m_bStepForward) {
        if (p < m_PageCount - 1) DrawBall(pSkin, a[2], kBallCell, fadeIn);
        if (p >= 2) DrawBall(pSkin, a[0], kBallCell, fadeOut);
        DrawBall(pSkin, Slide(a[1], a[0], s), kBallCell, 255);
        DrawBall(pSkin, Slide(a[2], a[1], s), kBallCell, 255);
    } else {
        const int shift = m_bPressed && m_bMouseOver ? 2 : 0;
        if (p >= 2) {
            const bool lit = CursorIn(a[0]);
            DrawBall(pSkin, lit ? Shifted(a[0], shift, -shift) : a[0], lit ? kBallLitCell : kBallCell, 255);
        }
        DrawBall(pSkin, a[1], kBallCell, 255);
        if (p < m_PageCount) {
            // A locked next page still gets its ball, but it neither lights up nor shifts when
            // pressed.
            const bool lit = CursorIn(a[2]) && p < m_UnlockedPages;
            DrawBall(pSkin, lit ? Shifted(a[2], shift, -shift) : a[2], lit ? kBallLitCell : kBallCell, 255);
        }
    }
}

void VKTButtonLogicTri::DrawNumbers(ZKGUIFont* pFont, const ZKGUIRect a[3]) {
    const int p = m_Page, W42 = FactorX(42.0f), W32 = FactorX(32.0f);
    const float t = m_StepTime, s = 2.0f * t;
    // At a scale of 1 and 0.25 seconds both moving numbers have size 37, while the leaving and
    // coming ones have 16.
    const int shrinking = int(W42 - s * (W42 - W32)), growing = int(W32 + s * (W42 - W32));
    const int leaving = int(W32 * (1.0f - s)), coming = int(s * W32);
    if (m_bStepBack) {
        if (p >= 3) DrawNumber(pFont, a[0], coming, 3, p - 2, kYellow);
        // The leaving number is dropped halfway through the step, when it is down to half its
        // size, while its ball goes on fading.
        if (p < m_PageCount && t < 0.25f) DrawNumber(pFont, a[2], leaving, 3, p + 1, kYellow);
        // The left shift runs from 5 to 3 for the number leaving the centre and from 3 to 5 for
        // the one arriving. These are the shifts used at rest, so nothing jumps when the step
        // ends.
        DrawNumber(pFont, Slide(a[1], a[2], s), shrinking, int(5 - 4 * t), p, kYellow);
        DrawNumber(pFont, Slide(a[0], a[1], s), growing, int(3 + 4 * t), p - 1, kYellow);
    } else if (m_bStepForward) {
        if (p < m_PageCount - 1) DrawNumber(pFont, a[2], coming, 3, p + 2, kYellow);
        if (p >= 2 && t < 0.25f) DrawNumber(pFont, a[0], leaving, 3, p - 1, kYellow);
        DrawNumber(pFont, Slide(a[1], a[0], s), shrinking, int(5 - 4 * t), p, kYellow);
        DrawNumber(pFont, Slide(a[2], a[1], s), growing, int(3 + 4 * t), p + 1, kYellow);
    } else {
        DrawNumber(pFont, a[1], W42, 5, p, kYellow);
        if (p >= 2) DrawNumber(pFont, a[0], W32, 3, p - 1, kYellow);
        if (p < m_PageCount) DrawNumber(pFont, a[2], W32, 3, p + 1, p >= m_UnlockedPages ? kGrey : kYellow);
    }
}

void VKTButtonLogicTri::Draw() {
    if (!IsVisible()) return;
    // Runs before the skin is looked up, so a step goes on even when the texture can't be had. A
    // hidden button returns earlier and its step stands still.
    Animate();
    ZKRenderTexture* pSkin = LogicSkin("VKTBTN_LOGICTRI_TEX", "gui\\btn_logic2");
    if (!pSkin) return;
    ZKGUIRect areas[3];
    GetAreas(areas);
    DrawBalls(pSkin, areas);
    if (ZKGUIFont* pFont = vktui::BaseFont()) {
        const int oldSize = pFont->GetSize();
        zkgui::BindFont(pFont);
        DrawNumbers(pFont, areas);
        pFont->SetSize(oldSize);
    }
    // Drawn last, so the particles lie over the balls and numbers.
    if (m_pEffect) m_pEffect->Render();
    vktui::SetWhite();
}
