/*
 * Runs and paints the main menu. Update advances particles, clouds, input, the profile link, the
 * GUI and the credits in that order, and Draw then paints from the result without moving anything.
 * The cloud offset and the credit lines live in the world; the screen itself keeps only the last
 * state of the left button and the function that opens the profiles. The link is no window: it is
 * text drawn by DrawWelcome and a rectangle tested by UpdateLink, so the two have to agree on
 * font, size and place.
 */
#include "frontend/screens/vkt_main_menu_screen.h"

#include <cstring>
#include <string>

#include "engine/core/zk_globals.h"
#include "engine/core/zk_math.h"
#include "engine/core/zk_startup_params.h"
#include "engine/gui/zk_gui_font_manager.h"
#include "engine/gui/zk_gui_manager.h"
#include "engine/platform/zk_input.h"
#include "engine/render/zk_gui_font.h"
#include "engine/render/zk_render_system.h"
#include "game/audio/vkt_sound_manager.h"
#include "game/particles/vkt_particle_manager.h"
#include "game/world/vkt_game_world.h"
#include "game/world/vkt_text_tables.h"

namespace {

const char* const kLinkText = "(if this is not you, click here)";
const char* const kSmallFont = "FONT_BASE_1";
const char* const kBigFont = "FONT_BASE_2";
const size_t kCreditsOnScreen = 13;
const ZKColor kWhite(255, 255, 255, 255);
const ZKColor kBlack(0, 0, 0, 255);
const ZKColor kYellow(255, 255, 0, 255);

int ScreenWidth() { return GetStartupParams()->m_Width; }

// Where a text of this width stands centred on the screen.
int CentredX(int width) { return ScreenWidth() / 2 - width / 2; }

// Black one pixel off on the four diagonals, then the text in its colour.
void DrawOutlined(ZKIRenderSystem* pRender, ZKGUIFont* pFont, float x, float y, const char* text, ZKColor color) {
    pRender->SetColor(kBlack);
    const float dx[] = {1, 1, -1, -1}, dy[] = {-1, 1, 1, -1};
    for (int i = 0; i < 4; ++i) pFont->DrawText(x + dx[i], y + dy[i], "%s", text);
    // This colour stays set afterwards, so a caller that wants white has to set it again.
    pRender->SetColor(color);
    pFont->DrawText(x, y, "%s", text);
}

// Gives null when the font cannot be selected. A success also changes the manager's selected font,
// which is left so.
ZKGUIFont* Select(const char* name) {
    return GetGUIFontManager()->SelectFont(name) ? GetGUIFontManager()->GetSelectedFont() : nullptr;
}

// The link answers only when nothing else could take the press: a window
// (or a modal shade, which covers the screen) under the cursor, or one of the
// screens that lie over the menu.
bool IsLinkFree(ZKPoint cursor) {
    ZKGUIManager* pGUI = GetGUIManager();
    if (pGUI->GetWindowAt(cursor.x, cursor.y, true, true)) return false;
    // These block the link wherever the cursor is, not just when it is over them.
    for (const char* id : {"DLG_CONTINUE", "DLG_SCORES", "DLG_GAMETYPE", "DLG_OPTIONS"}) {
        if (pGUI->FindWindow(id)) return false;
    }
    return true;
}

void DrawBackground(VKTGameWorld& world, ZKIRenderSystem* pRender) {
    // Either both pictures are drawn or neither.
    if (!world.m_pCloudsTex || !world.m_pMenuBackTex) return;
    const VKTLayout& layout = world.Layout();
    const float offset = world.m_CloudsOffset;
    // A window one texture wide slides to the right: an offset of 0.25 shows 0.25 to 1.25, so the
    // texture has to repeat past its edge.
    const ZKTextureRect clouds{offset, 0.0f, offset + 1.0f, 1.0f};
    pRender->DrawTexturedRect(world.m_pCloudsTex, 0, layout.ScreenScaleY(364), layout.ScreenScaleX(1024),
                              layout.ScreenScaleY(768), &clouds, 0.0f);
    // Drawn over the clouds, which therefore show only where this picture lets them through.
    pRender->DrawTexturedRect(world.m_pMenuBackTex, 0, 0, layout.ScreenScaleX(1024), layout.ScreenScaleY(768), 0.0f);
}

// The title picture holds the first word in its upper half and the second in
// its lower half; the second is drawn overlapping the first, further right.
void DrawTitle(VKTGameWorld& world, ZKIRenderSystem* pRender) {
    if (!world.m_pTitleTex) return;
    const VKTLayout& layout = world.Layout();
    // In layout units the first word spans 125 to 637 and the second starts at 395, an overlap of
    // 242.
    const int x = layout.ScreenScaleX(125), y = layout.ScreenScaleY(630), dx = layout.ScreenScaleX(270);
    const int w = layout.ScreenScaleX(512), h = layout.ScreenScaleY(128);
    // Texture v runs upward, so the upper half is 0.5 to 1.
    const ZKTextureRect upper{0.0f, 0.5f, 1.0f, 1.0f}, lower{0.0f, 0.0f, 1.0f, 0.5f};
    pRender->SetColor(kWhite);
    pRender->DrawTexturedRect(world.m_pTitleTex, x, y, x + w, y + h, &upper, 0.0f);
    pRender->DrawTexturedRect(world.m_pTitleTex, x + dx, y, x + dx + w, y + h, &lower, 0.0f);
}

void DrawWelcome(VKTGameWorld& world, ZKIRenderSystem* pRender, ZKGUIFont* pBig, ZKGUIFont* pSmall) {
    const VKTProfile* pProfile = world.Profiles().Current();
    // UpdateLink asks for a profile too, so the link does not answer when it is not drawn.
    if (!pProfile) return;
    const VKTLayout& layout = world.Layout();
    if (pBig) {
        const std::string welcome = "Welcome, " + pProfile->m_Name + "!";
        pRender->SetColor(kYellow);
        pRender->SetTexture(pBig->GetTexture());
        pBig->SetSize(layout.ScreenScaleX(32));
        pBig->DrawText(CentredX(pBig->GetTextWidth(welcome.c_str())), layout.ScreenScaleY(600), "%s",
                       welcome.c_str());
    }
    pRender->SetColor(kWhite);
    // The two lines are independent: a missing font drops its own line only.
    if (!pSmall) return;
    const int size = pSmall->GetSize();
    pRender->SetTexture(pSmall->GetTexture());
    pSmall->SetSize(layout.ScreenScaleX(24));
    // The height of 570 and the size of 24 have to match the rectangle in UpdateLink, or the text
    // and the place that reacts drift apart.
    DrawOutlined(pRender, pSmall, CentredX(pSmall->GetTextWidth(kLinkText)), layout.ScreenScaleY(570), kLinkText,
                 kYellow);
    pRender->SetColor(kWhite);
    pSmall->SetSize(size);
}

void DrawCredits(VKTGameWorld& world, ZKIRenderSystem* pRender, ZKGUIFont* pSmall) {
    if (!pSmall) return;
    pRender->SetTexture(pSmall->GetTexture());
    for (const VKTCreditLine& line : world.m_Credits) {
        const int size = pSmall->GetSize();
        pSmall->SetSize(world.Layout().ScreenScaleX(32));
        // The line's x and y are already screen pixels, set in UpdateCredits, so they are not
        // scaled again.
        DrawOutlined(pRender, pSmall, line.x, line.y, line.text.c_str(), kWhite);
        pSmall->SetSize(size);
    }
}

}  // namespace

void VKTMainMenuScreen::Update(VKTGameWorld& world) {
    if (g_pParticleManager) g_pParticleManager->Update();
    // A hundredth of the texture a second, so the clouds come round in 100 seconds.
    world.m_CloudsOffset += 0.01f * world.m_Timer.GetDeltaSeconds();
    if (ZKIInput* pInput = GetInput()) pInput->Update();
    // Runs after the input has been read and before the GUI handles it, so the link sees the
    // windows as they stood at the press. Otherwise a click that closes a window could also open
    // the profiles beneath it.
    UpdateLink(world);
    GetGUIManager()->ProcessInput(true);
    UpdateCredits(world);
}

// Opens the profile list on the press of the left button over the link; a
// button held down opens it once.
void VKTMainMenuScreen::UpdateLink(VKTGameWorld& world) {
    ZKIInput* pInput = GetInput();
    const bool leftDown = pInput && pInput->GetMouseButton(ZK_MOUSE_LEFT) != 0;
    const bool pressed = leftDown && !m_bLeftWasDown;
    // Stored before any return below, so a button pressed elsewhere and dragged onto the link
    // while held does not count as a press.
    m_bLeftWasDown = leftDown;
    ZKGUIFont* pFont = GetGUIFontManager()->GetFont(kSmallFont);
    if (!pressed || !pFont || !world.Profiles().Current()) return;
    const VKTLayout& layout = world.Layout();
    pFont->SetSize(layout.ScreenScaleX(24));
    const int width = pFont->GetTextWidth(kLinkText);
    const ZKPoint cursor = GetGUIManager()->GetCursorPos();
    // The height is scaled with ScreenScaleX because the font size is.
    if (!PointInRect(cursor.x, cursor.y, CentredX(width), layout.ScreenScaleY(570), width, layout.ScreenScaleX(24))) {
        return;
    }
    if (!IsLinkFree(cursor)) return;
    g_SoundManager.PlaySample("SND_BTNCLICK");
    m_OpenProfiles(world);
}

// Lines start at the right edge and move left; the next one starts when the
// last has travelled about 36 design pixels for each of its characters.
void VKTMainMenuScreen::UpdateCredits(VKTGameWorld& world) {
    const float seconds = world.m_Timer.GetDeltaSeconds();
    const float speed = static_cast<float>(world.Layout().ScreenScaleX(25));
    for (VKTCreditLine& line : world.m_Credits) line.x -= seconds * speed;
    // Drops the oldest line, the one furthest left. At most one line is added per update, so
    // removing one is enough to keep the list at 13 or fewer.
    if (world.m_Credits.size() >= kCreditsOnScreen) world.m_Credits.erase(world.m_Credits.begin());
    world.m_CreditDelay -= seconds;
    if (world.m_CreditDelay > 0.0f) return;
    const char* text = g_CreditsText[world.m_CreditIndex];
    // Starts just outside the right edge and moves in from there.
    world.m_Credits.push_back(VKTCreditLine{static_cast<float>(ScreenWidth()),
                                            static_cast<float>(world.Layout().ScreenScaleY(10)), text});
    // Multiplying before dividing matters, as 36 / 25 alone would be 1 in integers. With a scale
    // of one, 50 characters give 1800 / 25 = 72 seconds, in which the line moves 72 * 25 = 1800
    // pixels.
    world.m_CreditDelay = static_cast<float>(world.Layout().ScreenScaleX(static_cast<int>(std::strlen(text)) * 36 / 25));
    // After the last line the credits begin again with the first.
    world.m_CreditIndex = (world.m_CreditIndex + 1) % VKT_CREDITS_LINES;
}

void VKTMainMenuScreen::Draw(VKTGameWorld& world) {
    ZKIRenderSystem* pRender = GetRenderSystem();
    DrawBackground(world, pRender);
    ZKGUIFont* pBig = Select(kBigFont);
    ZKGUIFont* pSmall = Select(kSmallFont);
    // The title and the welcome lines make room for this dialog; the clouds and credits go on
    // behind it.
    if (!GetGUIManager()->FindWindow("DLG_GAMETYPE")) {
        DrawTitle(world, pRender);
        DrawWelcome(world, pRender, pBig, pSmall);
    }
    // Before the particles and the windows, so both pass over the credits.
    DrawCredits(world, pRender, pSmall);
    if (g_pParticleManager) g_pParticleManager->RenderAll();
    GetGUIManager()->Draw();
}
