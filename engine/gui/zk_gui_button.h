#pragma once
#include <string>
#include "engine/gui/zk_gui_control.h"

// A push button. A press plays the click sound; a release over the pressed,
// enabled button calls the click handler as its very last step, so the
// handler may destroy the button together with its dialog. A press released
// off the button is forgotten.
class ZKGUIButton : public ZKGUIControl {
public:
    ZKGUIButton();
    int OnLButtonDown(int x, int y) override;
    int OnLButtonUp(int x, int y) override;
    void Draw() override;
    virtual void SetOnClick(ZKGUICallback handler);

    void SetTextSize(int size) { m_TextSize = size; }
    int GetTextSize() const { return m_TextSize; }

protected:
    void Reset() override;

    ZKGUICallback m_OnClick;
    int m_TextSize;
    std::string m_FontName;
};

// A check box: a complete click (press and release over it while enabled)
// toggles the state and calls the change handler.
class ZKGUICheckBox : public ZKGUIControl {
public:
    ZKGUICheckBox();
    int OnLButtonDown(int x, int y) override;
    int OnLButtonUp(int x, int y) override;
    void Draw() override;
    virtual void SetOnChange(ZKGUICallback handler);
    virtual int IsChecked();
    virtual void SetChecked(int checked);

    void SetTextSize(int size) { m_TextSize = size; }
    int GetTextSize() const { return m_TextSize; }

protected:
    void Reset() override;

    ZKGUICallback m_OnChange;
    int m_bChecked;
    int m_TextSize;
    std::string m_FontName;
};

// A one-line text box: printable keys append to the caption, Backspace takes
// the last character off, and every key release calls the change handler.
// No caret, no selection, no length limit (derived widgets add one).
class ZKGUIEdit : public ZKGUIControl {
public:
    ZKGUIEdit();
    int OnKeyDown(char ch, int keyCode) override;
    int OnKeyUp(char ch, int keyCode) override;
    int OnLButtonDown(int x, int y) override;
    int OnLButtonUp(int x, int y) override;
    void Draw() override;
    virtual void SetOnChange(ZKGUICallback handler);

    void SetTextSize(int size) { m_TextSize = size; }
    int GetTextSize() const { return m_TextSize; }

protected:
    void Reset() override;

    ZKGUICallback m_OnChange;
    int m_TextSize;
    std::string m_FontName;
};
