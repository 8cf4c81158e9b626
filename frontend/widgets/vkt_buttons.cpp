/*
 * Draws the game's own controls on top of the engine's input handling. A button's Draw fetches its
 * skin, turns the mouse, press and enabled flags into a cell of that picture and stretches the
 * cell over the control, with a caption on some kinds. When a skin can't be had, the control is
 * left undrawn. The blinking map button and the coins advance their clocks inside Draw, so they
 * move only while they are being drawn. A marked flying bonus button also starts and ends a glow
 * that belongs to the game field.
 */
#include "frontend/widgets/vkt_buttons.h"

#include "engine/core/zk_globals.h"
#include "engine/gui/zk_gui_font_manager.h"
#include "engine/render/zk_gui_font.h"
#include "game/board/vkt_game_field.h"
#include "game/particles/vkt_particle_system.h"
#include "game/world/vkt_game_world.h"

using vktui::VKTSkinFamily;
using vktui::VKTTextPasses;

namespace {

const ZKColor kCaptionColor(184, 240, 253, 255);
const ZKColor kDisabledCaptionColor(196, 196, 196, 255);
// Two lists of five offsets, one per axis: four corners a pixel away from a middle point, then the
// middle itself, which comes last so that it lies over the outline. The pressed set has its middle
// at (2, 1) instead of (0, 3), so the caption moves when the button goes down.
const VKTTextPasses kCaptionPasses = {{-1, 1, 1, -1, 0}, {2, 2, 4, 4, 3}};
const VKTTextPasses kCaptionPassesPressed = {{1, 3, 3, 1, 2}, {0, 0, 2, 2, 1}};
const VKTTextPasses kMapPasses = {{-1, 1, 1, -1, 0}, {-1, -1, 1, 1, 0}};
const VKTTextPasses kMapPassesPressed = {{0, 2, 2, 0, 1}, {-2, -2, 0, 0, -1}};
const VKTTextPasses kDescriptionPasses = {{-1, -1, 1, 1, 0}, {-1, 1, 1, -1, 0}};

// Ids and file names are paired by position, and the button's type is the index into both. A new
// skin needs an entry in each list and a higher count in its family below.
const char* const kGameTypeIds[] = {"VKTBTN_GAMETYPE_LOGIC_TEX", "VKTBTN_GAMETYPE_QUEST_TEX",
                                    "VKTBTN_GAMETYPE_RELAX_TEX"};
const char* const kGameTypeBases[] = {"gui\\btn_gametype_logic", "gui\\btn_gametype_quest",
                                      "gui\\btn_gametype_relax"};
const char* const kMapIds[] = {"VKT_BTN_MAP_RED", "VKT_BTN_MAP_YELLOW"};
const char* const kMapBases[] = {"gui\\btn_map_red", "gui\\btn_map_yellow"};
// BonusIcon_Render builds these same ids for the icon at the cursor, so the names have to change
// in both places together.
const char* const kBonusFlyIds[] = {"VKT_BONUS_01", "VKT_BONUS_02", "VKT_BONUS_03", "VKT_BONUS_04", "VKT_BONUS_05"};
const char* const kBonusFlyBases[] = {"items\\bonuses\\bonus_01", "items\\bonuses\\bonus_02",
                                      "items\\bonuses\\bonus_03", "items\\bonuses\\bonus_04",
                                      "items\\bonuses\\bonus_05"};
const char* const kBonusIds[] = {"VKT_BONUS2_01", "VKT_BONUS2_02", "VKT_BONUS2_03", "VKT_BONUS2_04", "VKT_BONUS2_05"};
const char* const kBonusBases[] = {"gui\\btn_bonus_01", "gui\\btn_bonus_02", "gui\\btn_bonus_03",
                                   "gui\\btn_bonus_04", "gui\\btn_bonus_05"};
const VKTSkinFamily kGameTypeSkins = {kGameTypeIds, kGameTypeBases, 3, ZK_WRAP_REPEAT};
const VKTSkinFamily kMapSkins = {kMapIds, kMapBases, 2, ZK_WRAP_REPEAT};
const VKTSkinFamily kBonusFlySkins = {kBonusFlyIds, kBonusFlyBases, 5, ZK_WRAP_REPEAT};
const VKTSkinFamily kBonusSkins = {kBonusIds, kBonusBases, 5, ZK_WRAP_REPEAT};

// In the order of the game type skins, as m_Type picks from both.
const char* const kGameTypeTexts[] = {"You have to solve 100 puzzles in Logic Mode.",
                                      "The object of Quest Mode is to release all of the frozen creatures!",
                                      "Relax Mode provides the original untimed game. Just play and relax!"};

// A cell of a skin whose four rows, top to bottom, are the four states.
ZKTextureRect RowCell(int row, float u1, float u2) {
    // Texture heights run upward, so row 0 is the top quarter, 0.75 to 1, and row 2 is 0.25 to
    // 0.5.
    return ZKTextureRect{u1, 0.75f - 0.25f * row, u2, 1.0f - 0.25f * row};
}

ZKRenderTexture* GameSkin(const char* id, const char* base, int wrap) {
    return vktui::AcquireSkin(VKT_TEXTURES_GAME, id, base, wrap);
}

}  // namespace

// --- Skinned button ---

VKTSkinnedButton::VKTSkinnedButton(ZKPoint size, int type) : m_Type(type), m_bMarked(0) {
    m_Width = size.x;
    m_Height = size.y;
}

// The order of the tests decides. A disabled button doesn't light up under the mouse, and one held
// down while the mouse has moved off it falls back to the normal row.
int VKTSkinnedButton::StateRow() {
    if (IsPressedUnderMouse()) return VKT_ROW_PRESSED;
    if (!IsEnabled()) return VKT_ROW_DISABLED;
    return m_bMouseOver ? VKT_ROW_HOVER : VKT_ROW_NORMAL;
}

void VKTSkinnedButton::DrawWhole(ZKRenderTexture* pTexture, const ZKTextureRect& cell) {
    const ZKPoint at = GetDrawPosition();
    vktui::DrawCell(pTexture, at.x, at.y, at.x + m_Width, at.y + m_Height, cell);
    // Puts the colour back to white so that no tint reaches the caption or the next control.
    vktui::SetWhite();
}

void VKTSkinnedButton::DrawCaption(int shift, const VKTTextPasses& normal, const VKTTextPasses& pressed) {
    ZKGUIFont* pFont = vktui::SelectFont(m_FontName);
    if (!pFont) return;
    const ZKPoint at = GetDrawPosition();
    // Sets the caption's size and returns the font's former one, which is put back below because
    // other controls share the font.
    const int oldSize = zkgui::BeginText(pFont, m_TextSize);
    const float y = float(zkgui::CenteredTextY(at.y, m_Height, pFont->GetSize()));
    // Half the text width is taken off the button's middle: a button 255 wide at 100 with a text
    // of 80 and a shift of 7 starts at 100 + 127.5 - 40 - 7 = 180.5. The shift is in plain pixels
    // and doesn't grow with the button.
    const float x = (at.x + m_Width * 0.5f) - pFont->GetTextWidth(m_Caption.c_str()) * 0.5f - float(shift);
    vktui::DrawOutlinedText(pFont, x, y, m_Caption, IsPressedUnderMouse() ? pressed : normal,
                            IsEnabled() ? kCaptionColor : kDisabledCaptionColor);
    pFont->SetSize(oldSize);
    vktui::SetWhite();
}

VKTButtonArrow::VKTButtonArrow() : VKTSkinnedButton(GetDefaultSize(), 0) {}

void VKTButtonArrow::Draw() {
    if (!IsVisible()) return;
    ZKRenderTexture* pTexture = GameSkin("VKTBTN_ARROW_TEX", "gui\\btn_arrow", ZK_WRAP_CLAMP);
    if (!pTexture) return;
    // This skin is a 4 x 4 sheet laid out the other way from RowCell: the state picks the column
    // and the type, the arrow's direction, picks the row. State 2 of type 1 is 0.5 to 0.75 both
    // ways.
    const float s = 0.25f * StateRow(), d = 0.25f * m_Type;
    DrawWhole(pTexture, ZKTextureRect{s, 0.75f - d, s + 0.25f, 1.0f - d});
}

// 28 is a design size. The function that creates the button reads it back and replaces it with the
// scaled one.
VKTButtonBig::VKTButtonBig() : VKTSkinnedButton(GetDefaultSize(), 0) { m_TextSize = 28; }

void VKTButtonBig::Draw() {
    if (!IsVisible()) return;
    ZKRenderTexture* pTexture = GameSkin("VKTBTN_BIG_TEX", "gui\\btn_big", ZK_WRAP_REPEAT);
    if (!pTexture) return;
    vktui::SetWhite();
    DrawWhole(pTexture, RowCell(StateRow(), 0.0f, 1.0f));
    DrawCaption(7, kCaptionPasses, kCaptionPassesPressed);
}

VKTButtonSmall::VKTButtonSmall() : VKTSkinnedButton(GetDefaultSize(), 0) { m_TextSize = 28; }

void VKTButtonSmall::Draw() {
    if (!IsVisible()) return;
    ZKRenderTexture* pTexture = GameSkin("VKTBTN_SMALL_TEX", "gui\\btn_small", ZK_WRAP_CLAMP);
    if (!pTexture) return;
    // The skin fills just the left part of its texture, a little over half; the rest is left out.
    DrawWhole(pTexture, RowCell(StateRow(), 0.0f, 0.5390625f));
    DrawCaption(5, kCaptionPasses, kCaptionPassesPressed);
}

VKTButtonGameLogicMenu::VKTButtonGameLogicMenu() : VKTSkinnedButton(GetDefaultSize(), 0) {}

void VKTButtonGameLogicMenu::Draw() {
    if (!IsVisible()) return;
    ZKRenderTexture* pTexture = GameSkin("VKTBTN_GAMELOGICMENU_TEX", "gui\\btn_gamelogicmenu", ZK_WRAP_CLAMP);
    if (!pTexture) return;
    DrawWhole(pTexture, RowCell(StateRow(), 0.1015625f, 0.9296875f));
}

VKTButtonGameMenuHint::VKTButtonGameMenuHint() : VKTSkinnedButton(GetDefaultSize(), 1) {}

void VKTButtonGameMenuHint::Draw() {
    if (!IsVisible()) return;
    ZKRenderTexture* pTexture = GameSkin("VKTBTN_GAMEMENUHINT_TEX", "gui\\btn_gamemenuhint", ZK_WRAP_CLAMP);
    if (!pTexture) return;
    // The type picks the half: 0 the left one, 1 the right one, each with its own four state rows.
    DrawWhole(pTexture, RowCell(StateRow(), 0.5f * m_Type, 0.5f * m_Type + 0.5f));
}

VKTButtonGameType::VKTButtonGameType() : VKTSkinnedButton(GetDefaultSize(), 0) {}

void VKTButtonGameType::Draw() {
    if (!IsVisible()) return;
    ZKRenderTexture* pTexture = vktui::AcquireFamily(VKT_TEXTURES_GAME, kGameTypeSkins, m_Type);
    if (!pTexture) return;
    // The right half is the lit card. Pressed and disabled cards share the plain left half with
    // the normal one, so a card goes dark while it is held down.
    const bool hover = StateRow() == VKT_ROW_HOVER;
    DrawWhole(pTexture, hover ? ZKTextureRect{0.5f, 0.0f, 1.0f, 1.0f} : ZKTextureRect{0.0f, 0.0f, 0.5f, 1.0f});
}

// Screen positions, not relative to the button: every mode's text stands in
// the same place under the three buttons.
void VKTButtonGameType::DrawDescription() {
    if (!IsVisible() || !m_bMouseOver) return;
    ZKGUIFont* pFont = vktui::BaseFont();
    if (!pFont) return;
    zkgui::BindFont(pFont);
    pFont->SetSize(vktui::ScreenX(32));
    // The logic text is the shortest and starts further right than the other two.
    const float x = float(vktui::ScreenX(m_Type == 0 ? 205 : 60));
    const float y = float(vktui::ScreenY(130));
    vktui::DrawOutlinedText(pFont, x, y, kGameTypeTexts[m_Type], kDescriptionPasses, ZKColor(255, 255, 255, 255));
    vktui::SetWhite();
}

VKTButtonMap::VKTButtonMap() : VKTSkinnedButton(GetDefaultSize(), 1), m_BlinkTime(0.0f), m_bBlink(0) {
    m_TextSize = 40;
}

// Enabled or not makes no difference here. The skin's fourth picture, elsewhere the disabled one,
// is the second face of the blinking type 1; the mouse over the button hides the blinking.
int VKTButtonMap::Row() {
    if (m_bMouseOver) return m_bPressed ? VKT_ROW_PRESSED : VKT_ROW_HOVER;
    return m_Type == 1 && m_bBlink ? VKT_ROW_DISABLED : VKT_ROW_NORMAL;
}

void VKTButtonMap::Draw() {
    if (!IsVisible()) return;
    // Type 1 is the red skin at index 0; every other type gets the yellow one.
    ZKRenderTexture* pTexture = vktui::AcquireFamily(VKT_TEXTURES_GAME, kMapSkins, m_Type == 1 ? 0 : 1);
    if (!pTexture) return;
    if (m_Type == 1) {
        m_BlinkTime += vktui::FrameSeconds();
        if (m_BlinkTime > 0.5f) {
            // Taking off half a second instead of clearing keeps the remainder, so the beat
            // doesn't drift: 0.52 leaves 0.02. After a long stall the face changes once a frame
            // until the clock has caught up.
            m_BlinkTime -= 0.5f;
            m_bBlink = !m_bBlink;
        }
    }
    // A 2 x 2 sheet in the order of VKTButtonRow: normal and hover on top, pressed and the blink
    // face below.
    static const ZKTextureRect kCells[4] = {
        {0.0f, 0.5f, 0.5f, 1.0f}, {0.5f, 0.5f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.5f, 0.5f}, {0.5f, 0.0f, 1.0f, 0.5f}};
    DrawWhole(pTexture, kCells[Row()]);
    DrawCaption(0, kMapPasses, kMapPassesPressed);
}

VKTButtonBonusFly::VKTButtonBonusFly() : VKTSkinnedButton(GetDefaultSize(), 0) {}

// Showing a marked button starts the board's glow around the flying icon.
void VKTButtonBonusFly::Show() {
    // The visible bit comes first, so an unmarked button, or one without a world, is still shown.
    // Hide clears it in the same place.
    m_State |= ZK_GUI_STATE_VISIBLE;
    if (!m_bMarked || !vktui::HasWorld()) return;
    if (VKTGameField* pField = vktui::World().m_pField) pField->StartBonusButtonEffect();
}

// Hiding a marked button lets the board's glow run out; the board removes it.
void VKTButtonBonusFly::Hide() {
    m_State &= ~ZK_GUI_STATE_VISIBLE;
    if (!m_bMarked || !vktui::HasWorld()) return;
    VKTGameField* pField = vktui::World().m_pField;
    if (pField && pField->m_pBonusButtonEffect) pField->m_pBonusButtonEffect->SetLifetime(0.0f);
}

void VKTButtonBonusFly::Draw() {
    if (!IsVisible()) return;
    ZKRenderTexture* pTexture = vktui::AcquireFamily(VKT_TEXTURES_GAME, kBonusFlySkins, m_Type);
    if (!pTexture) return;
    DrawWhole(pTexture, ZKTextureRect{0.0f, 0.0f, 1.0f, 1.0f});
}

VKTButtonBonus::VKTButtonBonus() : VKTSkinnedButton(GetDefaultSize(), 0) {}

// Columns of the bonus skin, which don't follow VKTButtonRow: 0 dark, 1 normal, 2 under the mouse,
// 3 pressed.
int VKTButtonBonus::Row() {
    const VKTProfile* pProfile = vktui::CurrentProfile();
    // The type is checked before it indexes the bonus counts. With no profile the bonus counts as
    // missing and stays dark.
    if (!pProfile || m_Type < 0 || m_Type >= VKT_BONUS_KINDS || pProfile->m_Bonuses[m_Type] <= 0) return 0;
    if (!m_bMouseOver) return 1;
    return m_bPressed ? 3 : 2;
}

void VKTButtonBonus::Draw() {
    if (!IsVisible()) return;
    ZKRenderTexture* pTexture = vktui::AcquireFamily(VKT_TEXTURES_GAME, kBonusSkins, m_Type);
    if (!pTexture) return;
    // Four columns a quarter apart, of which only the left part and the upper 63 percent hold the
    // picture: column 2 runs from 0.5 to 0.6796875.
    const float u = 0.25f * Row();
    DrawWhole(pTexture, ZKTextureRect{u, 0.3671875f, u + 0.1796875f, 1.0f});
}

// --- Check box ---

VKTCheckBox::VKTCheckBox() {
    m_Width = GetDefaultSize().x;
    m_Height = GetDefaultSize().y;
    m_TextSize = 28;
}

void VKTCheckBox::Draw() {
    if (!IsVisible()) return;
    vktui::SetWhite();
    ZKGUIFont* pFont = vktui::SelectFont(m_FontName);
    ZKRenderTexture* pTexture = GameSkin("VKTCHECKBOX_TEX", "gui\\checkbox", ZK_WRAP_CLAMP);
    if (!pTexture) return;
    const ZKPoint at = GetDrawPosition();
    const bool hover = m_bMouseOver && IsEnabled();
    // The two boxes stand one above the other in the texture, the lit one below. A disabled box
    // never lights up.
    const ZKTextureRect box = hover ? ZKTextureRect{0.3828125f, 0.09375f, 0.640625f, 0.546875f}
                                    : ZKTextureRect{0.3828125f, 0.546875f, 0.640625f, 1.0f};
    vktui::DrawCell(pTexture, at.x, at.y, at.x + vktui::LayoutX(32), at.y + vktui::LayoutY(28), box);
    if (IsChecked()) {
        // The tick is bigger than the box: it starts 5 units outside its lower left corner and
        // ends at 48 by 41, so it is drawn second, over the box.
        vktui::DrawCell(pTexture, at.x - vktui::LayoutX(5), at.y - vktui::LayoutY(5), at.x + vktui::LayoutX(48),
                        at.y + vktui::LayoutY(41), ZKTextureRect{0.0f, 0.34375f, 0.3828125f, 1.0f});
    }
    if (pFont) {
        const int oldSize = zkgui::BeginText(pFont, m_TextSize);
        vktui::SetColor(IsEnabled() ? ZKColor(255, 255, 255, 255) : ZKColor(127, 127, 127, 255));
        const float y = float(zkgui::CenteredTextY(at.y, m_Height, pFont->GetSize()));
        // Centred on the part right of the tick, which reaches beyond the box.
        const int tickRight = vktui::LayoutX(48);
        // With a width of 190 at scale 1 and a text of 60, the caption starts 48 + 71 - 30 = 89
        // from the left edge.
        const float x = at.x + tickRight + (m_Width - tickRight) * 0.5f - pFont->GetTextWidth(m_Caption.c_str()) * 0.5f;
        zkgui::DrawPlainText(pFont, x, y, m_Caption);
        pFont->SetSize(oldSize);
    }
    vktui::SetWhite();
}

// --- Coins ---

VKTMoneyCoins::VKTMoneyCoins() { ResetCoins(); }

// Shared by the constructor and Release, so a released coin starts again from its first frame and
// kind 0.
void VKTMoneyCoins::ResetCoins() {
    m_Width = GetDefaultSize().x;
    m_Height = GetDefaultSize().y;
    m_Kind = 0;
    m_FrameTime = 0.0f;
    m_Frame = 0;
}

void VKTMoneyCoins::Release() {
    ResetCoins();
    ZKGUIStatic::Release();
}

void VKTMoneyCoins::Draw() {
    ZKRenderTexture* pTexture = vktui::AcquireSkin(VKT_TEXTURES_DIALOG, "VKT_MONEYCOINS_TEX", "gui\\money",
                                                   ZK_WRAP_REPEAT);
    if (!pTexture) return;
    m_FrameTime += vktui::FrameSeconds();
    if (m_FrameTime >= 0.2f) {
        // The remainder is kept so that the speed holds at uneven frame times; a full turn of 8
        // frames takes 1.6 seconds.
        m_FrameTime -= 0.2f;
        m_Frame = (m_Frame + 1) % 8;
    }
    const ZKPoint at = GetDrawPosition();
    // Frames run across in eight columns and kinds go down in four rows: frame 3 of kind 1 is
    // 0.375 to 0.5 across and 0.5 to 0.75 up.
    const float f = m_Frame / 8.0f, k = 0.25f * m_Kind;
    vktui::DrawCell(pTexture, at.x, at.y, at.x + m_Width, at.y + m_Height,
                    ZKTextureRect{f, 0.75f - k, f + 0.125f, 1.0f - k});
    vktui::SetWhite();
}

// --- Colour bar ---

VKTColorBar::VKTColorBar() { ResetColorBar(); }

// Black to white across the bar, the state both of a new bar and of a released one.
void VKTColorBar::ResetColorBar() {
    m_Color1 = ZKColor(0, 0, 0, 255);
    m_Color2 = ZKColor(255, 255, 255, 255);
    m_bHorizontal = 1;
}

void VKTColorBar::Release() {
    ZKGUIStatic::Release();
    ResetColorBar();
}

void VKTColorBar::Draw() {
    if (!IsVisible()) return;
    ZKIRenderSystem* pRender = GetRenderSystem();
    const ZKPoint at = GetDrawPosition();
    // The gradient is plain colour, so texturing goes off for it and back on for the controls
    // drawn afterwards.
    pRender->DisableTexturing();
    pRender->DrawGradientRect(at.x, at.y, at.x + m_Width, at.y + m_Height, m_Color1, m_Color2, m_bHorizontal, 0.0f);
    pRender->EnableTexturing();
    vktui::SetWhite();
}
