/*
 * Paints one frame of the trophy shelf from back to front: background and shelf, particles, GUI
 * windows, earned trophies, the two trophy effects and last the cursor. Draw is the only entry
 * point and calls the helpers in that order, so moving a call changes what covers what. The
 * helpers share the render system's colour and texturing switch and the font's size, and rely on
 * each other to leave these as the next step needs them. Places are kept in layout units and
 * scaled to the screen on every frame.
 */
#include "frontend/screens/vkt_achievements_screen.h"

#include <cstdio>

#include "engine/core/zk_globals.h"
#include "engine/core/zk_math.h"
#include "engine/core/zk_startup_params.h"
#include "engine/gui/zk_gui_font_manager.h"
#include "engine/gui/zk_gui_manager.h"
#include "engine/render/zk_gui_font.h"
#include "engine/render/zk_render_system.h"
#include "game/particles/vkt_particle_manager.h"
#include "game/particles/vkt_particle_system.h"
#include "game/world/vkt_cursor.h"
#include "game/world/vkt_game_world.h"
#include "game/world/vkt_text_tables.h"

namespace {

const char* const kShelfId = "VKTDLG_ACHIEVEMENTS_TEX";
const char* const kFont = "FONT_BASE_1";
const ZKColor kWhite(255, 255, 255, 255);
const ZKColor kBlack(0, 0, 0, 255);

// A trophy's place on the shelf in 1024 x 768 layout units, bottom-left
// corner first; the places are listed in drawing order.
struct TrophyPlace {
    int trophy;
    int x, y, width, height;
};

// The trophy number indexes the profile's m_Trophies and g_TrophyText and forms the picture's id,
// so the three have to stay in step. Each number from 0 to 15 stands here once; 6 and 11 are the
// wide ones in the middle.
const TrophyPlace kPlaces[] = {
    {0, 35, 580, 127, 127},   {5, 227, 581, 127, 127},  {2, 683, 580, 127, 127},  {9, 865, 580, 127, 127},
    {4, 35, 404, 127, 127},   {13, 223, 404, 127, 127}, {10, 676, 403, 127, 127}, {8, 863, 402, 127, 127},
    {3, 35, 217, 127, 127},   {7, 225, 217, 127, 127},  {12, 676, 217, 127, 127}, {1, 863, 218, 127, 127},
    {14, 35, 15, 127, 127},   {15, 863, 18, 127, 127},  {6, 388, 407, 255, 255},  {11, 388, 184, 255, 127},
};

struct ScreenRect {
    int left, bottom, width, height;
    bool HasCursor(ZKPoint cursor) const { return PointInRect(cursor.x, cursor.y, left, bottom, width, height) != 0; }
};

// Width and height are scaled separately, so a square place is no longer square on screen when the
// two scales differ.
ScreenRect PlaceOnScreen(const VKTLayout& layout, const TrophyPlace& place) {
    return ScreenRect{layout.ScreenScaleX(place.x), layout.ScreenScaleY(place.y), layout.ScreenScaleX(place.width),
                      layout.ScreenScaleY(place.height)};
}

// A tenth larger about its middle.
ScreenRect Grown(ScreenRect rect) {
    const float growth = 0.1f;
    // The corner has to move before the size changes, since both shifts use the old size. A width
    // of 127 moves left by 6 and grows by 12 to 139, which keeps the middle in place.
    rect.left -= int(0.5f * (float(rect.width) * growth));
    rect.bottom -= int(0.5f * (float(rect.height) * growth));
    rect.width += int(float(rect.width) * growth);
    rect.height += int(float(rect.height) * growth);
    return rect;
}

// Black one pixel off on the four diagonals, then the text in white.
void DrawOutlined(ZKIRenderSystem* pRender, ZKGUIFont* pFont, float x, float y, const char* text) {
    pRender->SetColor(kBlack);
    const float dx[] = {-1, 1, 1, -1}, dy[] = {-1, -1, 1, 1};
    // The text goes through "%s" so that a percent sign in it is not read as a format.
    for (int i = 0; i < 4; ++i) pFont->DrawText(x + dx[i], y + dy[i], "%s", text);
    // White is also what the next trophy picture needs, as DrawTrophies sets the colour only once
    // before its loop.
    pRender->SetColor(kWhite);
    pFont->DrawText(x, y, "%s", text);
}

// The date the trophy was won over its middle (none where the profile lost
// it), what it was won for centred low on the screen.
void DrawTexts(VKTGameWorld& world, ZKIRenderSystem* pRender, const ScreenRect& rect, int trophy) {
    ZKGUIFont* pFont = GetGUIFontManager()->GetFont(kFont);
    if (!pFont) return;
    const VKTLayout& layout = world.Layout();
    // Current() is used without a check because DrawTrophies has already returned when there is no
    // profile.
    const VKTDateTime& date = world.Profiles().Current()->m_Trophies[trophy].m_Date;
    char dateText[32];
    snprintf(dateText, sizeof(dateText), "%d.%d.%d", date.m_Day, date.m_Month, date.m_Year);
    pRender->SetTexture(pFont->GetTexture());
    // The font object belongs to the font manager and others draw with it, so its size is put back
    // at the end.
    const int size = pFont->GetSize();
    const int textSize = layout.ScreenScaleX(32);
    // Set before either text is measured, so that widths are taken at the size the texts are drawn
    // in.
    pFont->SetSize(textSize);
    const float dateX = float(rect.left) + float(rect.width) * 0.5f - float(pFont->GetTextWidth(dateText)) * 0.5f;
    const float dateY = float(rect.bottom) + float(rect.height) * 0.5f - float(textSize) * 0.5f;
    // An undated trophy still gets its description below.
    if (!VKTIsUndated(date)) DrawOutlined(pRender, pFont, dateX, dateY, dateText);
    const char* description = g_TrophyText[trophy];
    const float screenWidth = float(GetStartupParams()->m_Width);
    const float descriptionX = screenWidth * 0.5f - float(pFont->GetTextWidth(description)) * 0.5f;
    DrawOutlined(pRender, pFont, descriptionX, float(layout.ScreenScaleY(100)), description);
    pFont->SetSize(size);
}

// One earned trophy on its place. Whether the cursor is on the place as it
// stands decides the growth; the texts follow the picture as drawn.
void DrawTrophy(VKTGameWorld& world, ZKIRenderSystem* pRender, const TrophyPlace& place) {
    char pictureId[32];
    // Two digits with a leading zero: trophy 5 looks for VKT_TROPHY_TEX_05.
    snprintf(pictureId, sizeof(pictureId), "VKT_TROPHY_TEX_%02d", place.trophy);
    const ZKPoint cursor = GetGUIManager()->GetCursorPos();
    ScreenRect rect = PlaceOnScreen(world.Layout(), place);
    // Tested against the ungrown place on every frame, so the extra border of a grown trophy does
    // not widen the area that reacts to the cursor.
    if (rect.HasCursor(cursor)) rect = Grown(rect);
    // Without its picture a trophy draws nothing here, but its texts still appear under the
    // cursor.
    if (ZKRenderTexture* pPicture = world.Textures().Find(VKT_TEXTURES_DIALOG, pictureId)) {
        pRender->DrawTexturedRect(pPicture, rect.left, rect.bottom, rect.left + rect.width, rect.bottom + rect.height,
                                  0.0f);
    }
    if (rect.HasCursor(cursor)) DrawTexts(world, pRender, rect, place.trophy);
}

void DrawTrophies(VKTGameWorld& world, ZKIRenderSystem* pRender) {
    const VKTProfile* pProfile = world.Profiles().Current();
    if (!pProfile) return;
    pRender->SetColor(kWhite);
    for (const TrophyPlace& place : kPlaces) {
        // Texts are drawn inside this loop, so a trophy later in the table covers an earlier one's
        // texts where they overlap.
        if (pProfile->m_Trophies[place.trophy].m_bEarned) DrawTrophy(world, pRender, place);
    }
}

void DrawBackground(VKTGameWorld& world, ZKIRenderSystem* pRender) {
    world.Background_Render();
    ZKRenderTexture* pShelf = world.Textures().Find(VKT_TEXTURES_DIALOG, kShelfId);
    const ZKStartupParams* pParams = GetStartupParams();
    if (pShelf) pRender->DrawTexturedRect(pShelf, 0, 0, pParams->m_Width, pParams->m_Height, 0.0f);
}

void DrawEffects(VKTGameWorld& world, ZKIRenderSystem* pRender) {
    pRender->EnableTexturing();
    // Either effect may be null, and is then skipped.
    for (VKTParticleSystem* pEffect : {world.Trophies().CometEffect(), world.Trophies().ShowEffect()}) {
        if (pEffect) pEffect->Render();
    }
    // Texturing is off from here, which is why Draw switches it on again for the cursor.
    pRender->DisableTexturing();
}

}  // namespace

void VKTAchievementsScreen::Draw(VKTGameWorld& world) {
    ZKIRenderSystem* pRender = GetRenderSystem();
    DrawBackground(world, pRender);
    if (g_pParticleManager) g_pParticleManager->RenderAll();
    GetGUIManager()->Draw();
    pRender->EnableTexturing();
    DrawTrophies(world, pRender);
    DrawEffects(world, pRender);
    // The cursor stands over the trophies and their texts.
    pRender->EnableTexturing();
    Cursor_Render();
    pRender->DisableTexturing();
}
