#pragma once
// The factories the screen builders place the game's controls with. Each
// makes its widget, turns the position given on the 1024 x 768 design screen
// (and the design size and text size) into pixels, registers it under its id
// and sets its handler and variant. World-scaled controls never grow past
// their design size; screen-scaled ones follow the screen. An id already in
// use gives null (the widget is destroyed).
#include <string>

#include "engine/gui/zk_gui_window.h"

class VKTGameWorld;
class VKTButtonArrow;
class VKTButtonBig;
class VKTButtonBonus;
class VKTButtonBonusFly;
class VKTButtonGameLogicMenu;
class VKTButtonGameMenuHint;
class VKTButtonGameType;
class VKTButtonLogicLevel;
class VKTButtonLogicSmall;
class VKTButtonMap;
class VKTButtonSmall;
class VKTCheckBox;
class VKTDialogDummy;
class VKTEditProfileName;
class VKTListBox;
class VKTNumberLabel;
class VKTTrackBar;
class ZKGUIStatic;

// A design position or length turned into pixels by one of the two scalings.
struct VKTControlScale {
    const VKTGameWorld& world;
    bool screen;
    int X(int x) const;
    int Y(int y) const;
    // Text sizes: the world's size factor, or the screen's width rule.
    int Text(int size) const;
};

// Registers a widget made by a factory at a place in pixels, with a size
// in pixels (-1 x -1 keeps the widget's own); on a refused id the widget is
// destroyed and null returned.
bool VKTAttachWindow(ZKGUIWindow* pWidget, const std::string& id, const std::string& caption, ZKPoint at,
                     ZKPoint size, ZKGUIWindow* pParent);
template <class T>
T* VKTAttachControl(T* pWidget, const std::string& id, const std::string& caption, ZKPoint at, ZKPoint size,
                    ZKGUIWindow* pParent) {
    return VKTAttachWindow(pWidget, id, caption, at, size, pParent) ? pWidget : nullptr;
}

// The full-screen modal shade under a dialog; it draws nothing.
VKTDialogDummy* Control_CreateDialogDummy(VKTGameWorld& world, const std::string& id, const std::string& caption);

VKTButtonSmall* Control_CreateButtonSmall(VKTGameWorld& world, ZKGUIWindow* pParent, const std::string& id,
                                          const std::string& caption, int x, int y, ZKGUICallback onClick);
VKTButtonSmall* Control_CreateButtonSmallScreen(VKTGameWorld& world, ZKGUIWindow* pParent, const std::string& id,
                                                const std::string& caption, int x, int y, ZKGUICallback onClick);
VKTButtonBig* Control_CreateButtonBig(VKTGameWorld& world, ZKGUIWindow* pParent, const std::string& id,
                                      const std::string& caption, int x, int y, ZKGUICallback onClick);
VKTButtonBig* Control_CreateButtonBigScreen(VKTGameWorld& world, ZKGUIWindow* pParent, const std::string& id,
                                            const std::string& caption, int x, int y, ZKGUICallback onClick);
VKTButtonArrow* Control_CreateButtonArrow(VKTGameWorld& world, ZKGUIWindow* pParent, const std::string& id,
                                          const std::string& caption, int x, int y, ZKGUICallback onClick,
                                          int direction);
VKTButtonLogicLevel* Control_CreateButtonLogicLevel(VKTGameWorld& world, ZKGUIWindow* pParent, const std::string& id,
                                                    const std::string& caption, int x, int y, ZKGUICallback onClick);
VKTButtonGameLogicMenu* Control_CreateButtonGameLogicMenu(VKTGameWorld& world, ZKGUIWindow* pParent,
                                                          const std::string& id, const std::string& caption, int x,
                                                          int y, ZKGUICallback onClick);
VKTButtonGameMenuHint* Control_CreateButtonGameMenuHint(VKTGameWorld& world, ZKGUIWindow* pParent,
                                                        const std::string& id, const std::string& caption, int x,
                                                        int y, ZKGUICallback onClick, int column);
VKTButtonBonusFly* Control_CreateButtonBonusFly(VKTGameWorld& world, ZKGUIWindow* pParent, const std::string& id,
                                                const std::string& caption, int x, int y, ZKGUICallback onClick,
                                                int kind);
VKTButtonBonus* Control_CreateButtonBonus(VKTGameWorld& world, ZKGUIWindow* pParent, const std::string& id,
                                          const std::string& caption, int x, int y, ZKGUICallback onClick, int kind);
VKTButtonMap* Control_CreateButtonMap(VKTGameWorld& world, ZKGUIWindow* pParent, const std::string& id,
                                      const std::string& caption, int x, int y, ZKGUICallback onClick, int colour);
VKTButtonGameType* Control_CreateButtonGameType(VKTGameWorld& world, ZKGUIWindow* pParent, const std::string& id,
                                                const std::string& caption, int x, int y, ZKGUICallback onClick,
                                                int mode);
VKTCheckBox* Control_CreateCheckBox(VKTGameWorld& world, ZKGUIWindow* pParent, const std::string& id,
                                    const std::string& caption, int x, int y, ZKGUICallback onChange, int checked);
VKTEditProfileName* Control_CreateEditProfileName(VKTGameWorld& world, ZKGUIWindow* pParent, const std::string& id,
                                                  const std::string& caption, int x, int y);
VKTListBox* Control_CreateListBox(VKTGameWorld& world, ZKGUIWindow* pParent, const std::string& id,
                                  const std::string& caption, int x, int y);
VKTTrackBar* Control_CreateTrackBar(VKTGameWorld& world, ZKGUIWindow* pParent, const std::string& id,
                                    const std::string& caption, int x, int y, ZKGUICallback onChange);
VKTButtonLogicSmall* Control_CreateButtonLogicSmall(VKTGameWorld& world, ZKGUIWindow* pParent, const std::string& id,
                                                    int x, int y);
VKTNumberLabel* Control_CreateNumberLabel(VKTGameWorld& world, ZKGUIWindow* pParent, const std::string& id,
                                          const int* pValue, int x, int y, int textSize);
ZKGUIStatic* Control_CreateStatic(VKTGameWorld& world, ZKGUIWindow* pParent, const std::string& id,
                                  const std::string& caption, int x, int y, int textSize);
ZKGUIStatic* Control_CreateStaticScreen(VKTGameWorld& world, ZKGUIWindow* pParent, const std::string& id,
                                        const std::string& caption, int x, int y, int textSize);

