/*
 * Draws the ice cube, the armed bonus icon and the trophy pop-up from state held in the game
 * world, keeping nothing of its own between calls. The three render functions test their own
 * condition first and draw nothing when it fails, so a caller needs no checks. IceCube_Break is
 * the one that changes state: it moves the cube on a stage and hands it the particle effect that
 * IceCube_Render draws from then on. What is drawn later covers what came before, so the order of
 * calls matters. Heights grow upward from the bottom of the screen.
 */
#include "frontend/screens/vkt_play_overlays.h"

#include <cstdio>

#include "engine/core/zk_globals.h"
#include "engine/core/zk_log.h"
#include "engine/core/zk_math.h"
#include "engine/core/zk_startup_params.h"
#include "engine/gui/zk_gui_font_manager.h"
#include "engine/gui/zk_gui_manager.h"
#include "engine/render/zk_gui_font.h"
#include "engine/render/zk_render_system.h"
#include "game/audio/vkt_sound_manager.h"
#include "game/particles/vkt_particle_system.h"
#include "game/world/vkt_game_world.h"
#include "game/world/vkt_owned.h"

namespace {

const int kCubeSize = 256;
const int kNarrowCreatureWidth = 128;
// Stages below this one have a picture of the ice; from it on no ice is drawn and IceCube_Break
// returns 0.
const int kCubeBrokenStage = 6;
// The cube's place once slid in, as fractions of the screen, for the sparks.
const float kBreakAreaX1 = 790.0f / 1024.0f;
const float kBreakAreaX2 = 1006.0f / 1024.0f;
const float kBreakAreaY1 = 60.0f / 768.0f;
const float kBreakAreaY2 = 286.0f / 768.0f;
const int kBonusIconHalf = 32;
const float kPi = 3.14159265f;

ZKRenderTexture* DialogTexture(VKTGameWorld& world, const char* id) {
    return world.Textures().Find(VKT_TEXTURES_DIALOG, id);
}

void DrawCreature(VKTGameWorld& world, ZKIRenderSystem& render, int x, int y, int size, int top) {
    char id[32];
    // The fixed text takes 19 characters and an int at most 11, so with the closing zero the name
    // fits in 32 whatever the creature's number.
    snprintf(id, sizeof id, "VKT_ICECUBEPERS%d_TEX", world.IceCube().Creature());
    ZKRenderTexture* pCreature = DialogTexture(world, id);
    if (!pCreature) return;
    // A narrow picture keeps its shape in the middle of the cube.
    const int inset = pCreature->GetWidth() == kNarrowCreatureWidth ? world.Layout().ScreenScaleX(64) : 0;
    // The inset is taken off both sides: at design scale 256 - 2 * 64 leaves 128, the narrow
    // picture's own width. The height still fills the cube.
    render.DrawTexturedRect(pCreature, x + inset, y, x + size - inset, top, 0.0f);
}

void DrawCube(VKTGameWorld& world, ZKIRenderSystem& render, int x, int y, int size, int top) {
    const int stage = world.IceCube().Stage();
    if (stage >= kCubeBrokenStage) return;
    char id[32];
    snprintf(id, sizeof id, "VKT_ICECUBE%d_TEX", stage);
    if (ZKRenderTexture* pCube = DialogTexture(world, id)) render.DrawTexturedRect(pCube, x, y, x + size, top, 0.0f);
}

// Measures of one pop-up frame in pixels, worked out once in Trophy_Render so that its parts
// agree. scale and scaleY are 256 design units across and up; pulse is a sine between -1 and 1.
struct VKTPopupFrame {
    int w, h, cx, cy, scale, scaleY;
    float pulse;
};

// Leaves texturing off and a dark colour set, so the caller has to turn texturing on and set white
// again before it draws pictures.
void DrawVeil(ZKIRenderSystem& render, const VKTPopupFrame& f) {
    render.DisableTexturing();
    render.SetColor(ZKColor(0, 0, 0, 196));
    render.DrawRect(5, 5, f.w - 5, f.h - 5, 1, 0.0f);
}

// The rays turn counter-clockwise at 15 degrees a second about the centre.
void DrawRays(VKTGameWorld& world, ZKIRenderSystem& render, const VKTPopupFrame& f, float t) {
    ZKRenderTexture* pRays = DialogTexture(world, "VKT_TROPHY_TEX_NEWTEXT");
    if (!pRays) return;
    // Half the side of the square of rays: a scale of 256 gives 232, so the rays span 464 pixels.
    const int k = static_cast<int>(f.scale * 0.90909088f);
    // In radians: after 6 seconds this is a quarter turn, after 24 a full one.
    const float angle = 15.0f * t * kPi / 180.0f;
    const float c = g_pMath->Cos(angle), s = g_pMath->Sin(angle);
    const int corners[4][2] = {{-k, -k}, {k, -k}, {k, k}, {-k, k}};
    int p[4][2];
    // Each corner is turned about the origin and only then moved to the centre; the other order
    // would swing the picture round the screen's corner. After a quarter turn (232, -232) comes to
    // about (232, 232).
    for (int i = 0; i < 4; ++i) {
        const float u = static_cast<float>(corners[i][0]), v = static_cast<float>(corners[i][1]);
        p[i][0] = static_cast<int>(u * c - v * s) + f.cx;
        p[i][1] = static_cast<int>(u * s + v * c) + f.cy;
    }
    render.DrawTexturedQuad(pRays, p[0][0], p[0][1], p[1][0], p[1][1], p[2][0], p[2][1], p[3][0], p[3][1], 0.0f);
}

// The trophy swells and shrinks by up to 5 pixels each way once a second.
void DrawTrophy(VKTGameWorld& world, ZKIRenderSystem& render, const VKTPopupFrame& f) {
    ZKRenderTexture* pTrophy = DialogTexture(world, "VKT_TROPHY_TEX_SHOWGETTING");
    if (!pTrophy) return;
    // Half sizes, so both edges move alike: at design scale 128 grows to 133 and shrinks to 123.
    const int hx = f.scale / 2 + static_cast<int>(f.pulse * world.Layout().ScreenScaleX(5));
    const int hy = f.scaleY / 2 + static_cast<int>(f.pulse * world.Layout().ScreenScaleY(5));
    render.DrawTexturedRect(pTrophy, f.cx - hx, f.cy - hy, f.cx + hx, f.cy + hy, 0.0f);
}

// A line centred on x at a size of the font, which keeps its own size.
void DrawPopupText(ZKIRenderSystem& render, const char* fontName, int size, const char* text, float x, float y) {
    ZKGUIFontManager* pFonts = GetGUIFontManager();
    ZKGUIFont* pFont = pFonts ? pFonts->GetFont(fontName) : nullptr;
    if (!pFont) return;
    render.SetTexture(pFont->GetTexture());
    const int oldSize = pFont->GetSize();
    // The size has to be set before the width is measured, or the line would be centred for
    // another size. The font is shared, so the old size goes back at the end.
    pFont->SetSize(size);
    render.SetColor(ZKColor(255, 255, 255, 255));
    const int halfWidth = pFont->GetTextWidth(text) / 2;
    pFont->DrawText(x - static_cast<float>(halfWidth), y, "%s", text);
    pFont->SetSize(oldSize);
}

void DrawPopupTexts(VKTGameWorld& world, ZKIRenderSystem& render, const VKTPopupFrame& f) {
    const VKTLayout& layout = world.Layout();
    // At 1024 x 768 the upper line stands near height 640 and the lower near 77. The first bobs by
    // a pixel up and down, the second sways 5 sideways.
    DrawPopupText(render, "FONT_BASE_2", layout.ScreenScaleX(42), "CONGRATULATIONS !", static_cast<float>(f.w / 2),
                  f.h / 2 + f.scale + f.pulse * layout.ScreenScaleY(1));
    DrawPopupText(render, "FONT_BASE_1", layout.ScreenScaleX(32), "CLICK TO CONTINUE",
                  f.w / 2 + f.pulse * layout.ScreenScaleX(5), f.h / 2 - 1.2f * f.scale);
}

}  // namespace

void IceCube_Render(VKTGameWorld& world) {
    ZKIRenderSystem* pRender = GetRenderSystem();
    if (!pRender || world.m_Mode != MODE_QUEST) return;
    const VKTIceCube& cube = world.IceCube();
    const int size = world.Layout().ScreenScaleX(kCubeSize);
    const int top = cube.Y() + world.Layout().ScreenScaleY(kCubeSize);
    DrawCreature(world, *pRender, cube.X(), cube.Y(), size, top);
    DrawCube(world, *pRender, cube.X(), cube.Y(), size, top);
    // Drawn last, so that the sparks lie over the ice. There is no effect until a break has set
    // one.
    if (VKTParticleSystem* pEffect = cube.Effect()) pEffect->Render();
}

int IceCube_Break(VKTGameWorld& world) {
    if (world.m_Mode != MODE_QUEST) return 1;
    VKTIceCube& cube = world.IceCube();
    // The stage moves on first, and the result is read from the new one: a break at stage 5 gives
    // 6 and returns 0.
    cube.Set(cube.Stage() + 1, cube.Creature());
    // Without the effect the break still counts: the failure is logged, and the sound and the
    // result stay the same.
    if (VKTParticleSystem* pEffect = VKTTakeParticleSystem("PS_ICECUBE_BREAK")) {
        pEffect->SetStartPos(kBreakAreaX1, kBreakAreaY1, kBreakAreaX2, kBreakAreaY2);
        cube.SetEffect(pEffect);
    } else {
        GetLog()->Error("Can't load particle system for IceCube_Break");
    }
    g_SoundManager.PlaySample("SND_ICEBREAK");
    return cube.Stage() < kCubeBrokenStage ? 1 : 0;
}

void BonusIcon_Render(VKTGameWorld& world) {
    ZKIRenderSystem* pRender = GetRenderSystem();
    // Types 0 to 4 become the ids ending in 01 to 05; others have no picture.
    if (!pRender || !world.m_bBonusArmed || world.m_BonusType < 0 || world.m_BonusType > 4) return;
    char id[32];
    snprintf(id, sizeof id, "VKT_BONUS_0%d", world.m_BonusType + 1);
    ZKRenderTexture* pIcon = world.Textures().Find(VKT_TEXTURES_GAME, id);
    if (!pIcon) return;
    const ZKPoint at = GetGUIManager()->GetCursorPos();
    const int dx = world.Layout().ScreenScaleX(kBonusIconHalf), dy = world.Layout().ScreenScaleY(kBonusIconHalf);
    pRender->EnableTexturing();
    pRender->SetColor(ZKColor(255, 255, 255, 255));
    pRender->DrawTexturedRect(pIcon, at.x - dx, at.y - dy, at.x + dx, at.y + dy, 0.0f);
    pRender->DisableTexturing();
}

void Trophy_Render(VKTGameWorld& world) {
    ZKIRenderSystem* pRender = GetRenderSystem();
    const VKTTrophies& trophies = world.Trophies();
    if (!pRender || !trophies.IsPopupShowing()) return;
    const float t = trophies.PopupTime();
    const ZKStartupParams* pParams = GetStartupParams();
    VKTPopupFrame f = {};
    f.w = pParams->m_Width;
    f.h = pParams->m_Height;
    f.cx = f.w / 2;
    f.cy = f.h / 2;
    f.scale = world.Layout().ScreenScaleX(256);
    f.scaleY = world.Layout().ScreenScaleY(256);
    // One swing a second: 1 at a quarter second, -1 at three quarters.
    f.pulse = g_pMath->Sin(2.0f * kPi * t);
    DrawVeil(*pRender, f);
    pRender->EnableTexturing();
    if (VKTParticleSystem* pSparkles = trophies.PopupEffect()) pSparkles->Render();
    // Set again after the sparkles, so that no colour left by them tints the rays and the trophy.
    pRender->SetColor(ZKColor(255, 255, 255, 255));
    DrawRays(world, *pRender, f, t);
    DrawTrophy(world, *pRender, f);
    DrawPopupTexts(world, *pRender, f);
}
