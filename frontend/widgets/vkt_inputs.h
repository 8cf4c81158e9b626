#pragma once
// The game's name edit, number label, volume track bar and the LOGIC help
// page's tick demo.
#include "engine/gui/zk_gui_button.h"
#include "engine/gui/zk_gui_static.h"

// The new player's name: at most 16 characters; Return on a name submits it.
class VKTEditProfileName : public ZKGUIEdit {
public:
    static const int kMaxLength = 16;

    VKTEditProfileName();
    int OnKeyDown(char ch, int keyCode) override;
    void Draw() override;
    static ZKPoint GetDefaultSize() { return {280, 40}; }
    // Called as (null, 0, 0) by Return on a non-empty name; it may destroy the
    // edit with its dialog.
    void SetOnSubmit(ZKGUICallback handler) { m_OnSubmit = handler; }
    void SetTextSize(int size) { m_TextSize = size; }
    int GetTextSize() const { return m_TextSize; }

    float m_CaretTime;
    int m_bCaret;

private:
    void EnableOkButton();

    ZKGUICallback m_OnSubmit = nullptr;
};

// A right-aligned outlined number bound to an int of the game; without a
// value it shows its caption.
class VKTNumberLabel : public ZKGUIStatic {
public:
    static const int kMaxValue = 999999999;
    static const size_t kMaxCaption = 248;

    VKTNumberLabel();
    void Release() override;
    void Draw() override;
    void BindValue(const int* pValue) { m_pValue = pValue; }

private:
    const int* m_pValue;
};

// A volume slider; a click sets the value at once.
class VKTTrackBar : public ZKGUISlider {
public:
    VKTTrackBar();
    int OnMouseMove(int x, int y) override;
    void Draw() override;
    static ZKPoint GetDefaultSize() { return {210, 32}; }
};

// Three ticks one a second, then a "2", in a 6-second loop.
class VKTButtonLogicSmall : public ZKGUIStatic {
public:
    VKTButtonLogicSmall();
    void Draw() override;

    float m_Time;
};
