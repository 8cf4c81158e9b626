/*
 * Draws the game's dialog windows, most of them from a fixed art record that names the texture,
 * the part of it to show, whether the dialog drags and its design size. A constructor hands its
 * record to VKTTexturedDialog, whose Draw gets the texture from the virtual AcquireArt, stretches
 * the art over the window and then draws the children on top. Single-picture dialogs replace
 * AcquireArt and keep a texture of their own, while the other textured dialogs use the world's
 * dialog map under their texture id. Release and the destructors both give the texture back, and a
 * later visible draw makes it again.
 */
#include "frontend/widgets/vkt_dialogs.h"

#include <memory>

#include "engine/core/zk_globals.h"
#include "engine/gui/zk_gui_manager.h"
#include "engine/image/zk_image.h"
#include "engine/image/zk_image_codec.h"
#include "frontend/widgets/vkt_buttons.h"
#include "frontend/widgets/vkt_skin.h"
#include "game/world/vkt_game_world.h"
#include "game/world/vkt_owned.h"

namespace {

// The rectangle holds two opposite corners, not a corner and a size: here it runs from 59 to 468
// across and from 17 to 463 down the v axis, close to the design size of 408 x 445. The number
// after it is the drag flag that HitTest reads.
const VKTDialogArt kContinue = {"VKTDLG_CONTINUE_TEX", "gui\\dlg_continue", {59, 17, 468, 463}, 0, {408, 445}};
const VKTDialogArt kGameMenu = {"VKTDLG_GAMEMENU_TEX", "gui\\dlg_gamemenu", {0, 0, 512, 512}, 0, {255, 255}};
const VKTDialogArt kGameMenuLogic = {"VKTDLG_GAMEMENULOGIC_TEX", "gui\\dlg_gamemenulogic", {0, 0, 512, 512}, 0,
                                     {255, 511}};
const VKTDialogArt kGameSaved = {"VKTDLG_GAMESAVED_TEX", "gui\\dlg_gamesaved", {56, 117, 464, 418}, 1, {407, 300}};
const VKTDialogArt kNotSaved = {"VKTDLG_NOTSAVED_TEX", "gui\\dlg_notsaved", {56, 117, 464, 418}, 1, {407, 300}};
const VKTDialogArt kInformation = {"VKTDLG_INFORMATION_TEX", "gui\\dlg_information", {35, 115, 490, 419}, 1,
                                   {454, 303}};
const VKTDialogArt kInGameMenu = {"VKTDLG_INGAMEMENU_TEX", "gui\\dlg_menu", {88, 42, 445, 454}, 1, {356, 412}};
const VKTDialogArt kLogicSolved = {"VKTDLG_LOGICSOLVED_TEX", "gui\\dlg_logic_solved", {38, 84, 497, 405}, 1,
                                   {458, 320}};
const VKTDialogArt kMainMenu = {"VKTDLG_MAINMENU_TEX", "gui\\dlg_mainmenu", {55, 0, 446, 512}, 0, {390, 511}};
const VKTDialogArt kProfileNew = {"VKTDLG_NEWPROFILE_TEX", "gui\\dlg_newprofile", {62, 73, 462, 422}, 0,
                                  {399, 348}};
const VKTDialogArt kOptions = {"VKTDLG_OPTIONS_TEX", "gui\\dlg_options", {0, 0, 512, 512}, 1, {511, 511}};
const VKTDialogArt kProfile = {"VKTDLG_PROFILE_TEX", "gui\\dlg_profile", {39, 30, 497, 504}, 0, {457, 473}};
const VKTDialogArt kQuit = {"VKTDLG_QUIT_TEX", "gui\\dlg_quit", {59, 0, 468, 512}, 1, {408, 255}};
const VKTDialogArt kRelaxRating = {"VKTDLG_RELAXRATING_TEX", "gui\\dlg_relaxrating", {0, 159, 512, 512}, 0,
                                   {256, 352}};
const VKTDialogArt kScores = {"VKTDLG_SCORES_TEX", "gui\\dlg_highscores", {41, 0, 492, 512}, 1, {450, 511}};
// The file name is not read for this record: VKTDialogHelp chooses its picture by caption in
// PicturePath.
const VKTDialogArt kHelp = {"VKTDLG_HELP_TEX", "", {0, 0, 512, 512}, 0, {1024, 768}};
const VKTDialogArt kMap = {"VKTDLG_MAP_TEX", "gui\\dlg_map.jpg", {0, 0, 512, 512}, 0, {1024, 768}};
const VKTDialogArt kTimer = {"VKTDLG_TIMER_TEX", "gui\\ctrl_timer", {0, 256, 512, 512}, 0, {255, 63}};

// Starting size of the game menu and options windows, which do not start at their design size.
// GetDefaultSize still reports the size in their art record.
const ZKPoint kWindowDefault = {300, 150};
// Strips of the timer texture in 512ths, picked by index in VKTDialogTimer::Draw: 0 is the
// backing, 1 the normal bar, 2 the warning bar. All three have the same size, 378 x 72, so they
// cover each other exactly.
const ZKTextureRect kTimerBarRows[3] = {{2, 180, 380, 252}, {2, 104, 380, 176}, {2, 28, 380, 100}};

// Turns 512ths into the 0 to 1 texture coordinates DrawCell is given, so 256 becomes 0.5. Because
// they are fractions, the records do not depend on the pixel size of the loaded texture.
ZKTextureRect In512ths(const ZKTextureRect& r) {
    return ZKTextureRect{r.u1 / 512.0f, r.v1 / 512.0f, r.u2 / 512.0f, r.v2 / 512.0f};
}

}  // namespace

// --- Textured dialog ---

VKTTexturedDialog::VKTTexturedDialog(const VKTDialogArt& art, ZKPoint size) : m_Art(art) {
    // m_Art is a reference, not a copy, so the record must outlive the window; the namespace-level
    // constants above do.
    m_Width = size.x;
    m_Height = size.y;
}

// Both steps are called without virtual dispatch, since the derived part is already gone here. A
// window that was released and then destroyed runs them twice.
VKTTexturedDialog::~VKTTexturedDialog() {
    ZKGUIWindow::Release();
    ReleaseArt();
}

void VKTTexturedDialog::Release() {
    ZKGUIWindow::Release();
    ReleaseArt();
}

// The texture map belongs to the world, so a dialog that goes away when there is no world has
// nothing to unload from. Unloading is by id, not by pointer: two windows with the same art record
// would share one entry.
void VKTTexturedDialog::ReleaseArt() {
    if (vktui::HasWorld()) vktui::World().Textures().Unload(VKT_TEXTURES_DIALOG, m_Art.textureId);
}

// An installed hit-test callback decides alone, and the drag flag is then ignored. Otherwise the
// whole window answers as caption or as client area: the options dialog (flag 1) drags, the main
// menu (flag 0) does not.
int VKTTexturedDialog::HitTest(int x, int y) {
    if (m_Callbacks[ZK_GUI_CB_HITTEST]) return m_Callbacks[ZK_GUI_CB_HITTEST](this, x, y);
    return m_Art.bDraggable ? ZK_GUI_HIT_CAPTION : ZK_GUI_HIT_CLIENT;
}

ZKRenderTexture* VKTTexturedDialog::AcquireArt() {
    return vktui::AcquireSkin(VKT_TEXTURES_DIALOG, m_Art.textureId, m_Art.baseName, ZK_WRAP_REPEAT);
}

// Stretches the art over the current window size, not the design size, so a resized dialog scales
// its picture. White is set first so that a colour left by an earlier draw does not tint it.
void VKTTexturedDialog::DrawArt(ZKRenderTexture* pTexture, const ZKTextureRect& rect512) {
    const ZKPoint at = GetDrawPosition();
    vktui::SetWhite();
    vktui::DrawCell(pTexture, at.x, at.y, at.x + m_Width, at.y + m_Height, In512ths(rect512));
}

// Children are drawn in list order, so a later one covers an earlier one where they overlap.
void VKTTexturedDialog::DrawChildren() {
    for (ZKGUIWindow* pChild : m_Children) pChild->Draw();
}

// The controls depend on the art: when no texture can be had, the children are not drawn either.
void VKTTexturedDialog::Draw() {
    if (!IsVisible()) return;
    ZKRenderTexture* pTexture = AcquireArt();
    if (!pTexture) return;
    DrawArt(pTexture, m_Art.rect512);
    DrawChildren();
}

VKTDialogContinue::VKTDialogContinue() : VKTTexturedDialog(kContinue, kContinue.designSize) {}
VKTDialogGameMenu::VKTDialogGameMenu() : VKTTexturedDialog(kGameMenu, kWindowDefault) {}
VKTDialogGameMenuLogic::VKTDialogGameMenuLogic() : VKTTexturedDialog(kGameMenuLogic, kGameMenuLogic.designSize) {}
VKTDialogGameSaved::VKTDialogGameSaved() : VKTTexturedDialog(kGameSaved, kGameSaved.designSize) {}
VKTDialogNotSaved::VKTDialogNotSaved() : VKTTexturedDialog(kNotSaved, kNotSaved.designSize) {}
VKTDialogInformation::VKTDialogInformation() : VKTTexturedDialog(kInformation, kInformation.designSize) {}
VKTDialogInGameMenu::VKTDialogInGameMenu() : VKTTexturedDialog(kInGameMenu, kInGameMenu.designSize) {}
VKTDialogLogicSolved::VKTDialogLogicSolved() : VKTTexturedDialog(kLogicSolved, kLogicSolved.designSize) {}
VKTDialogMainMenu::VKTDialogMainMenu() : VKTTexturedDialog(kMainMenu, kMainMenu.designSize) {}
VKTDialogOptions::VKTDialogOptions() : VKTTexturedDialog(kOptions, kWindowDefault) {}
VKTDialogProfile::VKTDialogProfile() : VKTTexturedDialog(kProfile, kProfile.designSize) {}
VKTDialogQuit::VKTDialogQuit() : VKTTexturedDialog(kQuit, kQuit.designSize) {}
VKTDialogRelaxRating::VKTDialogRelaxRating() : VKTTexturedDialog(kRelaxRating, kRelaxRating.designSize) {}
VKTDialogScores::VKTDialogScores() : VKTTexturedDialog(kScores, kScores.designSize) {}

VKTDialogProfileNew::VKTDialogProfileNew() : VKTTexturedDialog(kProfileNew, kProfileNew.designSize) {}

// The edit may destroy this dialog (Return adds the profile and closes it):
// nothing of this window is touched after the call.
int VKTDialogProfileNew::OnKeyDown(char ch, int keyCode) {
    // The edit is looked up by id for each key, so no pointer to it is kept that could go stale.
    // Without an edit the key is reported as not handled, with 0.
    ZKGUIWindow* pEdit = GetGUIManager()->FindWindow("DLG_PROFILE_NEW_EDIT");
    return pEdit ? pEdit->OnKeyDown(ch, keyCode) : 0;
}

// --- Single-picture dialogs ---

VKTSinglePictureDialog::~VKTSinglePictureDialog() { VKTReleaseTexture(&m_pPicture); }

// AcquireArt takes a null m_pPicture to mean that nothing is loaded, so the picture must be given
// up through the pointer's address for a reused window to load afresh.
void VKTSinglePictureDialog::Release() {
    VKTTexturedDialog::Release();
    VKTReleaseTexture(&m_pPicture);
}

// The picture is loaded once and kept, so a change of caption shows no new page until Release. A
// failure is not remembered: each later visible draw tries the file again.
ZKRenderTexture* VKTSinglePictureDialog::AcquireArt() {
    if (m_pPicture) return m_pPicture;
    const std::string path = PicturePath();
    if (path.empty()) return nullptr;
    std::unique_ptr<ZKImage> image(GetImageCodecManager()->LoadImage(path));
    if (!image) return nullptr;
    ZKIRenderSystem* pRender = GetRenderSystem();
    // One limit below 1024 is enough to shrink both sides: a system that takes 2048 x 512 gets a
    // 512 x 512 picture.
    if (pRender->GetValue(ZK_MAX_TEXTURE_WIDTH) < 1024 || pRender->GetValue(ZK_MAX_TEXTURE_HEIGHT) < 1024) {
        image->Resize(512, 512);
    }
    const ZKTextureParams params;
    m_pPicture = pRender->CreateTexture(image.get(), &params);
    return m_pPicture;
}

VKTDialogHelp::VKTDialogHelp() : VKTSinglePictureDialog(kHelp, kHelp.designSize) {}

std::string VKTDialogHelp::PicturePath() {
    static const char* const kPages[3][2] = {{"HELP LOGIC", "gui\\help_logic_back.jpg"},
                                             {"HELP QUEST", "gui\\help_quest_back.jpg"},
                                             {"HELP RELAX", "gui\\help_relax_back.jpg"}};
    // The caption must match exactly, case included; any other caption gives no path, and Draw
    // then shows neither picture nor controls.
    for (const auto& page : kPages) {
        if (m_Caption == page[0]) return page[1];
    }
    return std::string();
}

// Draws the whole picture over the window without using rect512.
void VKTDialogHelp::Draw() {
    if (!IsVisible()) return;
    ZKRenderTexture* pTexture = AcquireArt();
    if (!pTexture) return;
    const ZKPoint at = GetDrawPosition();
    vktui::SetWhite();
    pTexture->Bind();
    GetRenderSystem()->DrawTexturedRect(pTexture, at.x, at.y, at.x + m_Width, at.y + m_Height, 0.0f);
    vktui::SetWhite();
    DrawChildren();
}

VKTDialogMap::VKTDialogMap() : VKTSinglePictureDialog(kMap, kMap.designSize) {}

std::string VKTDialogMap::PicturePath() { return m_Art.baseName; }

void VKTDialogMap::Draw() {
    // This asks only whether a window with that id is registered, not whether it is visible.
    // Returning here hides the map's controls along with its picture.
    if (GetGUIManager()->FindWindow("DLG_HELP")) return;
    VKTTexturedDialog::Draw();
}

// --- Timer ---

VKTDialogTimer::VKTDialogTimer() : VKTTexturedDialog(kTimer, kTimer.designSize) { ResetTimer(); }

// Shared by the constructor and Release, so a reused timer starts at its design size with no times
// and no warning left from the last run.
void VKTDialogTimer::ResetTimer() {
    m_Width = kTimer.designSize.x;
    m_Height = kTimer.designSize.y;
    m_TotalTime = 0.0f;
    m_ElapsedTime = 0.0f;
    m_bWarning = false;
}

void VKTDialogTimer::Release() {
    VKTTexturedDialog::Release();
    ResetTimer();
}

void VKTDialogTimer::Draw() {
    if (!IsVisible()) return;
    ZKRenderTexture* pTexture = AcquireArt();
    if (!pTexture) return;
    DrawArt(pTexture, m_Art.rect512);
    // The bar is placed by screen coordinates of its own, not relative to the window, so moving or
    // resizing the dialog leaves the bar where it is.
    const int left = vktui::ScreenX(780), right = vktui::ScreenX(978);
    const int bottom = vktui::ScreenY(20), top = vktui::ScreenY(37);
    vktui::DrawCell(pTexture, left, bottom, right, top, In512ths(kTimerBarRows[0]));
    // A total of zero or an elapsed time past it leaves the bar empty, never inverted.
    float fraction = m_TotalTime > 0.0f ? m_ElapsedTime / m_TotalTime : 1.0f;
    fraction = fraction < 0.0f ? 0.0f : (fraction > 1.0f ? 1.0f : fraction);
    ZKTextureRect bar = In512ths(kTimerBarRows[m_bWarning ? 2 : 1]);
    // Shrinks the texture strip along with the bar, so the picture is cut off rather than
    // squeezed. With 45 of 60 seconds gone the fraction is 0.75: u2 falls from 380 to 95 512ths
    // and a 198 pixel bar is drawn 49 wide. At a fraction of 1 the width is 0.
    bar.u2 *= 1.0f - fraction;
    vktui::DrawCell(pTexture, left, bottom, left + int((right - left) * (1.0f - fraction)), top, bar);
    // The art goes on a second time so that its parts overlapping the bar end up above it.
    DrawArt(pTexture, m_Art.rect512);
    DrawChildren();
}

// --- Game type and shade ---

VKTDialogGameType::VKTDialogGameType() {
    m_Width = 1024;
    m_Height = 768;
}

// Unlike the textured dialogs this never answers as caption, so without a callback the screen
// cannot be dragged.
int VKTDialogGameType::HitTest(int x, int y) {
    if (m_Callbacks[ZK_GUI_CB_HITTEST]) return m_Callbacks[ZK_GUI_CB_HITTEST](this, x, y);
    return ZK_GUI_HIT_CLIENT;
}

// The hovered card's description crosses the cards beside it: it goes on top.
void VKTDialogGameType::Draw() {
    if (!IsVisible()) return;
    for (ZKGUIWindow* pChild : m_Children) pChild->Draw();
    for (ZKGUIWindow* pChild : m_Children)
        if (auto* pCard = dynamic_cast<VKTButtonGameType*>(pChild)) pCard->DrawDescription();
}

VKTDialogDummy::VKTDialogDummy() : m_ShadeColor(0, 0, 0, 127) { Enable(false); }

// An alpha of 0 only skips the drawing; the window itself stays in place.
void VKTDialogDummy::Draw() {
    if (!IsVisible() || m_ShadeColor.a == 0) return;
    ZKIRenderSystem* pRender = GetRenderSystem();
    pRender->SetColor(m_ShadeColor);
    // The rectangle is a flat colour, so texturing is off just for it and must be back on for the
    // textured draws that follow.
    pRender->DisableTexturing();
    pRender->DrawRect(m_X, m_Y, m_X + m_Width, m_Y + m_Height, 1, 0.0f);
    pRender->EnableTexturing();
}
