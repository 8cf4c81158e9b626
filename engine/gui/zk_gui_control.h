#pragma once
#include "engine/gui/zk_gui_window.h"

// Base of the engine's controls. A control has the panel and child style (the
// whole control is client area and moves with its parent) and the size of its
// kind, both given back by its release, and two flags that the manager's
// events keep: the cursor is over it, and a left press on it is not released.
class ZKGUIControl : public ZKGUIWindow {
public:
    // The window's release, then back to the values of construction.
    void Release() override;
    // Coming back with the left button up forgets a press released elsewhere.
    int OnMouseEnter(int a, int b) override;
    int OnMouseLeave(int a, int b) override;

protected:
    // The values of construction, each kind after its base's; what a kind
    // keeps over a release (a check state, a centred flag) it leaves alone.
    virtual void Reset() = 0;
    // The control style and the given size, both flags cleared.
    void ResetControl(int width, int height);
    // The local point lies on the control: a release that the press carried
    // off the control lies outside.
    bool ContainsLocal(int x, int y) const;

    int m_bPressed = 0;
    int m_bMouseOver = 0;
};
