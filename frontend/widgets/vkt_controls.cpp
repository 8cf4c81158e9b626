/*
 * Creates the game's controls for its screens and dialogs. A creator turns design units into
 * pixels, makes the control, attaches it under its parent and then sets its text size, type and
 * callback as needed. Positions and sizes follow either the layout's scale or the screen's, and
 * text may follow the other one, so the flags passed to the shared helpers decide how a control
 * sits at other resolutions. A creator returns null when the control couldn't be made, and callers
 * have to test for that.
 */
#include "frontend/widgets/vkt_controls.h"

#include "engine/core/zk_globals.h"
#include "engine/core/zk_startup_params.h"
#include "engine/gui/zk_gui_manager.h"
#include "frontend/widgets/vkt_buttons.h"
#include "frontend/widgets/vkt_dialogs.h"
#include "frontend/widgets/vkt_inputs.h"
#include "frontend/widgets/vkt_list_box.h"
#include "frontend/widgets/vkt_logic_buttons.h"
#include "game/world/vkt_game_world.h"

namespace {

// Given to the logic ticks, whose creator takes no caption from its caller.
const char* const kNoCaption = "CAPTION NOT EXISTS";
const char* const kLabelFont = "FONT_BASE_1";

// Serves for places and sizes alike, since both are scaled per axis and nothing is added.
ZKPoint Scaled(const VKTControlScale& scale, ZKPoint p) { return ZKPoint{scale.X(p.x), scale.Y(p.y)}; }

// A button of the skinned family at its design size, scaled one way for the
// place and size and one way for its text.
template <class T>
T* CreateButton(VKTGameWorld& world, bool screenPlace, bool screenText, ZKGUIWindow* pParent, const std::string& id,
                const std::string& caption, int x, int y, ZKGUICallback onClick) {
    // Place and text have separate scales because some creators mix them:
    // Control_CreateButtonSmallScreen places by the screen but sizes its text by the layout.
    const VKTControlScale place{world, screenPlace}, text{world, screenText};
    T* pButton = VKTAttachControl(new T, id, caption, Scaled(place, {x, y}), Scaled(place, T::GetDefaultSize()),
                                  pParent);
    if (!pButton) return nullptr;
    // The constructor left a design size in the button. It is read, scaled and written back once;
    // doing this a second time would scale it again.
    pButton->SetTextSize(text.Text(pButton->GetTextSize()));
    pButton->SetOnClick(onClick);
    return pButton;
}

// For buttons with several skins or variants, placed by the screen's scale. The callback is held
// back at first and set after the type, so a button that can report clicks already has its
// variant.
template <class T>
T* CreateTypedButton(VKTGameWorld& world, bool screenText, ZKGUIWindow* pParent, const std::string& id,
                     const std::string& caption, int x, int y, ZKGUICallback onClick, int type) {
    T* pButton = CreateButton<T>(world, true, screenText, pParent, id, caption, x, y, nullptr);
    if (!pButton) return nullptr;
    pButton->SetType(type);
    pButton->SetOnClick(onClick);
    return pButton;
}

ZKGUIStatic* CreateStatic(VKTGameWorld& world, bool screen, ZKGUIWindow* pParent, const std::string& id,
                          const std::string& caption, int x, int y, int textSize) {
    const VKTControlScale scale{world, screen};
    // The manager makes the window itself here, so nothing has to be attached or freed. Only the
    // place is scaled; -1 is passed for both sizes.
    ZKGUIWindow* pWindow = GetGUIManager()->CreateGUIWindow(ZK_GUI_STATIC, id, caption, scale.X(x), scale.Y(y), -1,
                                                           -1, pParent, 0);
    // This cast holds because ZK_GUI_STATIC was asked for above; another kind there would need
    // another class here. A null window stays null and is caught by the next test.
    auto* pStatic = static_cast<ZKGUIStatic*>(pWindow);
    if (!pStatic) return nullptr;
    pStatic->SetFontName(kLabelFont);
    pStatic->SetTextSize(scale.Text(textSize));
    return pStatic;
}

}  // namespace

// With screen set a value goes through the layout's screen scaling, otherwise through its plain
// scaling. The two may give different pixels for the same design value, so a control's parts
// should use one scale throughout.
int VKTControlScale::X(int x) const { return screen ? world.Layout().ScreenScaleX(x) : world.Layout().ScaleX(x); }
int VKTControlScale::Y(int y) const { return screen ? world.Layout().ScreenScaleY(y) : world.Layout().ScaleY(y); }
// On the screen scale text follows the width alone. On the layout scale the fraction is cut off:
// 28 at a scale of 0.78 is 21.84 and becomes 21.
int VKTControlScale::Text(int size) const {
    return screen ? world.Layout().ScreenScaleX(size) : int(size * world.Layout().ScaleSize());
}

// Takes over the widget whatever happens. When the manager turns it down it is deleted here, so
// after false the pointer must not be used or deleted again.
bool VKTAttachWindow(ZKGUIWindow* pWidget, const std::string& id, const std::string& caption, ZKPoint at,
                     ZKPoint size, ZKGUIWindow* pParent) {
    if (GetGUIManager()->AttachGUIWindow(id, caption, at.x, at.y, size.x, size.y, pParent, 0, pWidget)) return true;
    delete pWidget;
    return false;
}

VKTDialogDummy* Control_CreateDialogDummy(VKTGameWorld&, const std::string& id, const std::string& caption) {
    const ZKStartupParams* pParams = GetStartupParams();
    // The startup width and height are real pixels already, so no scale is applied. Without a
    // parent and starting at 0, 0 the shade covers the whole screen.
    VKTDialogDummy* pShade =
        VKTAttachControl(new VKTDialogDummy, id, caption, {0, 0}, {pParams->m_Width, pParams->m_Height}, nullptr);
    // Alpha 0, so the shade adds no visible colour until someone gives it another one.
    if (pShade) pShade->m_ShadeColor = ZKColor(255, 255, 255, 0);
    return pShade;
}

VKTButtonSmall* Control_CreateButtonSmall(VKTGameWorld& world, ZKGUIWindow* pParent, const std::string& id,
                                          const std::string& caption, int x, int y, ZKGUICallback onClick) {
    // Both flags are off: place, size and text all follow the layout, which suits a button that
    // must keep its spot in a dialog scaled the same way.
    return CreateButton<VKTButtonSmall>(world, false, false, pParent, id, caption, x, y, onClick);
}

VKTButtonSmall* Control_CreateButtonSmallScreen(VKTGameWorld& world, ZKGUIWindow* pParent, const std::string& id,
                                                const std::string& caption, int x, int y, ZKGUICallback onClick) {
    // The place and size follow the screen while the text stays with the layout, so the caption
    // may fill a different share of the button than in the layout variant.
    return CreateButton<VKTButtonSmall>(world, true, false, pParent, id, caption, x, y, onClick);
}

VKTButtonBig* Control_CreateButtonBig(VKTGameWorld& world, ZKGUIWindow* pParent, const std::string& id,
                                      const std::string& caption, int x, int y, ZKGUICallback onClick) {
    return CreateButton<VKTButtonBig>(world, false, false, pParent, id, caption, x, y, onClick);
}

VKTButtonBig* Control_CreateButtonBigScreen(VKTGameWorld& world, ZKGUIWindow* pParent, const std::string& id,
                                            const std::string& caption, int x, int y, ZKGUICallback onClick) {
    // Unlike the small button's screen variant, this one scales its text by the screen too.
    return CreateButton<VKTButtonBig>(world, true, true, pParent, id, caption, x, y, onClick);
}

VKTButtonArrow* Control_CreateButtonArrow(VKTGameWorld& world, ZKGUIWindow* pParent, const std::string& id,
                                          const std::string& caption, int x, int y, ZKGUICallback onClick,
                                          int direction) {
    // The arrow is placed by the layout, which CreateTypedButton can't do, so the same steps are
    // written out here: no callback at first, then the type, then the callback.
    VKTButtonArrow* pArrow = CreateButton<VKTButtonArrow>(world, false, false, pParent, id, caption, x, y, nullptr);
    if (!pArrow) return nullptr;
    // The direction becomes the row of the arrow skin, counted from the top, so 0 to 3 are the
    // usable values.
    pArrow->SetType(direction);
    pArrow->SetOnClick(onClick);
    return pArrow;
}

VKTButtonLogicLevel* Control_CreateButtonLogicLevel(VKTGameWorld& world, ZKGUIWindow* pParent, const std::string& id,
                                                    const std::string& caption, int x, int y, ZKGUICallback onClick) {
    const VKTControlScale scale{world, true};
    // Doesn't go through CreateButton, and so the text size set by the class is left as it is.
    VKTButtonLogicLevel* pButton = VKTAttachControl(new VKTButtonLogicLevel, id, caption, Scaled(scale, {x, y}),
                                                    Scaled(scale, VKTButtonLogicLevel::GetDefaultSize()), pParent);
    if (pButton) pButton->SetOnClick(onClick);
    return pButton;
}

VKTButtonGameLogicMenu* Control_CreateButtonGameLogicMenu(VKTGameWorld& world, ZKGUIWindow* pParent,
                                                          const std::string& id, const std::string& caption, int x,
                                                          int y, ZKGUICallback onClick) {
    // The caption is stored with the button, but its Draw shows only the skin, so the words have
    // to be part of the picture.
    return CreateButton<VKTButtonGameLogicMenu>(world, true, false, pParent, id, caption, x, y, onClick);
}

VKTButtonGameMenuHint* Control_CreateButtonGameMenuHint(VKTGameWorld& world, ZKGUIWindow* pParent,
                                                        const std::string& id, const std::string& caption, int x,
                                                        int y, ZKGUICallback onClick, int column) {
    // The column is the half of the skin: 0 left, 1 right. It replaces the 1 set by the
    // constructor.
    return CreateTypedButton<VKTButtonGameMenuHint>(world, false, pParent, id, caption, x, y, onClick, column);
}

VKTButtonBonusFly* Control_CreateButtonBonusFly(VKTGameWorld& world, ZKGUIWindow* pParent, const std::string& id,
                                                const std::string& caption, int x, int y, ZKGUICallback onClick,
                                                int kind) {
    // The kind picks one of the five flying skins, counted from 0.
    return CreateTypedButton<VKTButtonBonusFly>(world, true, pParent, id, caption, x, y, onClick, kind);
}

VKTButtonBonus* Control_CreateButtonBonus(VKTGameWorld& world, ZKGUIWindow* pParent, const std::string& id,
                                          const std::string& caption, int x, int y, ZKGUICallback onClick, int kind) {
    // The kind does two jobs: it picks the skin and it is the index of the bonus count in the
    // player's profile. A wrong kind would show one bonus and light up by the stock of another.
    return CreateTypedButton<VKTButtonBonus>(world, true, pParent, id, caption, x, y, onClick, kind);
}

VKTButtonMap* Control_CreateButtonMap(VKTGameWorld& world, ZKGUIWindow* pParent, const std::string& id,
                                      const std::string& caption, int x, int y, ZKGUICallback onClick, int colour) {
    // Colour 1 gives the red button that blinks; any other value gives the steady yellow one.
    return CreateTypedButton<VKTButtonMap>(world, true, pParent, id, caption, x, y, onClick, colour);
}

VKTButtonGameType* Control_CreateButtonGameType(VKTGameWorld& world, ZKGUIWindow* pParent, const std::string& id,
                                                const std::string& caption, int x, int y, ZKGUICallback onClick,
                                                int mode) {
    // The mode picks the card's skin and its description, in the order logic, quest, relax from 0.
    return CreateTypedButton<VKTButtonGameType>(world, false, pParent, id, caption, x, y, onClick, mode);
}

VKTCheckBox* Control_CreateCheckBox(VKTGameWorld& world, ZKGUIWindow* pParent, const std::string& id,
                                    const std::string& caption, int x, int y, ZKGUICallback onChange, int checked) {
    // The layout's scale, as VKTCheckBox::Draw measures its box, tick and caption in layout units.
    // Placing it by the screen would let the caption slip away from the middle of its part.
    const VKTControlScale scale{world, false};
    VKTCheckBox* pBox = VKTAttachControl(new VKTCheckBox, id, caption, Scaled(scale, {x, y}),
                                         Scaled(scale, VKTCheckBox::GetDefaultSize()), pParent);
    if (!pBox) return nullptr;
    // As with the buttons, the design size from the constructor is replaced by the scaled one,
    // once.
    pBox->SetTextSize(scale.Text(pBox->GetTextSize()));
    pBox->SetOnChange(onChange);
    pBox->SetChecked(checked);
    return pBox;
}

VKTEditProfileName* Control_CreateEditProfileName(VKTGameWorld& world, ZKGUIWindow* pParent, const std::string& id,
                                                  const std::string& caption, int x, int y) {
    const VKTControlScale scale{world, false};
    VKTEditProfileName* pEdit = VKTAttachControl(new VKTEditProfileName, id, caption, Scaled(scale, {x, y}),
                                                 Scaled(scale, VKTEditProfileName::GetDefaultSize()), pParent);
    // The field is scaled by the layout in place, size and text together, so the typed name keeps
    // its proportion to the frame.
    if (pEdit) pEdit->SetTextSize(scale.Text(pEdit->GetTextSize()));
    return pEdit;
}

VKTListBox* Control_CreateListBox(VKTGameWorld& world, ZKGUIWindow* pParent, const std::string& id,
                                  const std::string& caption, int x, int y) {
    const VKTControlScale scale{world, false};
    VKTListBox* pList = VKTAttachControl(new VKTListBox, id, caption, Scaled(scale, {x, y}),
                                         Scaled(scale, VKTListBox::GetDefaultSize()), pParent);
    // The row height goes through the text scale and not through Y, so rows grow with text sizes
    // scaled the same way. It is cut to whole pixels, and over many rows the lost fractions add
    // up.
    if (pList) pList->SetRowHeight(scale.Text(pList->GetRowHeight()));
    return pList;
}

VKTTrackBar* Control_CreateTrackBar(VKTGameWorld& world, ZKGUIWindow* pParent, const std::string& id,
                                    const std::string& caption, int x, int y, ZKGUICallback onChange) {
    const VKTControlScale scale{world, false};
    VKTTrackBar* pBar = VKTAttachControl(new VKTTrackBar, id, caption, Scaled(scale, {x, y}),
                                         Scaled(scale, VKTTrackBar::GetDefaultSize()), pParent);
    if (!pBar) return nullptr;
    // The range is set before the callback, so the bar already runs from 0 to 100 when a callback
    // is attached. Callers with another range have to convert their value both ways.
    pBar->SetMin(0.0f);
    pBar->SetMax(100.0f);
    pBar->SetOnChange(onChange);
    return pBar;
}

VKTButtonLogicSmall* Control_CreateButtonLogicSmall(VKTGameWorld& world, ZKGUIWindow* pParent, const std::string& id,
                                                    int x, int y) {
    const VKTControlScale scale{world, true};
    VKTButtonLogicSmall* pTicks =
        VKTAttachControl(new VKTButtonLogicSmall, id, kNoCaption, Scaled(scale, {x, y}), {10, 10}, pParent);
    if (pTicks) pTicks->SetTextSize(scale.Text(pTicks->GetTextSize()));
    return pTicks;
}

VKTNumberLabel* Control_CreateNumberLabel(VKTGameWorld& world, ZKGUIWindow* pParent, const std::string& id,
                                          const int* pValue, int x, int y, int textSize) {
    const VKTControlScale scale{world, true};
    // Attached with an empty caption and -1 for both sizes, as the number comes in later through
    // BindValue.
    VKTNumberLabel* pLabel = VKTAttachControl(new VKTNumberLabel, id, "", Scaled(scale, {x, y}), {-1, -1}, pParent);
    if (!pLabel) return nullptr;
    // The caller gives the text size in design units, not pixels; a size scaled beforehand would
    // be scaled twice.
    pLabel->SetTextSize(scale.Text(textSize));
    pLabel->SetFontName(kLabelFont);
    pLabel->BindValue(pValue);
    return pLabel;
}

ZKGUIStatic* Control_CreateStatic(VKTGameWorld& world, ZKGUIWindow* pParent, const std::string& id,
                                  const std::string& caption, int x, int y, int textSize) {
    // The layout variant, for labels that belong with controls placed by the layout. Mixed with
    // the screen variant in one dialog, labels and controls could drift apart at other
    // resolutions.
    return CreateStatic(world, false, pParent, id, caption, x, y, textSize);
}

ZKGUIStatic* Control_CreateStaticScreen(VKTGameWorld& world, ZKGUIWindow* pParent, const std::string& id,
                                        const std::string& caption, int x, int y, int textSize) {
    // The same label with place and text both following the screen's scale.
    return CreateStatic(world, true, pParent, id, caption, x, y, textSize);
}
