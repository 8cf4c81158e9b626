#pragma once
// The game's skinned buttons, check box, coin icon and colour bar: engine
// controls that keep their input handling and draw one cell of their skin,
// chosen by their state.
#include "engine/gui/zk_gui_button.h"
#include "engine/gui/zk_gui_static.h"

#include "frontend/widgets/vkt_skin.h"

// Rows of a button's skin.
enum VKTButtonRow { VKT_ROW_NORMAL = 0, VKT_ROW_HOVER = 1, VKT_ROW_PRESSED = 2, VKT_ROW_DISABLED = 3 };

// A push button with a skin: its variant, its solved/marked flag and the
// state row every draw picks its cell by.
class VKTSkinnedButton : public ZKGUIButton {
public:
    void SetType(int type) { m_Type = type; }
    int GetType() const { return m_Type; }
    int SetMarked(int marked) { return m_bMarked = marked; }
    void SetTextSize(int size) { m_TextSize = size; }
    int GetTextSize() const { return m_TextSize; }

protected:
    VKTSkinnedButton(ZKPoint size, int type);
    // 0 normal, 1 hover, 2 pressed under the mouse, 3 disabled.
    int StateRow();
    bool IsPressedUnderMouse() const { return m_bPressed && m_bMouseOver; }
    // The skin over the whole button with the cell; false when there is no skin.
    void DrawWhole(ZKRenderTexture* pTexture, const ZKTextureRect& cell);
    // The caption with a black outline, moved left by shift.
    void DrawCaption(int shift, const vktui::VKTTextPasses& normal, const vktui::VKTTextPasses& pressed);

    int m_Type;
    int m_bMarked;
};

class VKTButtonArrow : public VKTSkinnedButton {
public:
    VKTButtonArrow();
    void Draw() override;
    static ZKPoint GetDefaultSize() { return {31, 31}; }
};

class VKTButtonBig : public VKTSkinnedButton {
public:
    VKTButtonBig();
    void Draw() override;
    static ZKPoint GetDefaultSize() { return {255, 63}; }
};

class VKTButtonSmall : public VKTSkinnedButton {
public:
    VKTButtonSmall();
    void Draw() override;
    static ZKPoint GetDefaultSize() { return {137, 63}; }
};

class VKTButtonGameLogicMenu : public VKTSkinnedButton {
public:
    VKTButtonGameLogicMenu();
    void Draw() override;
    static ZKPoint GetDefaultSize() { return {211, 64}; }
};

class VKTButtonGameMenuHint : public VKTSkinnedButton {
public:
    VKTButtonGameMenuHint();
    void Draw() override;
    static ZKPoint GetDefaultSize() { return {127, 63}; }
};

// One of the three game modes; under the mouse it describes the mode.
class VKTButtonGameType : public VKTSkinnedButton {
public:
    VKTButtonGameType();
    void Draw() override;
    static ZKPoint GetDefaultSize() { return {255, 511}; }
    // The mode's description while the mouse is over the card. Its line runs
    // under the other cards, so whoever draws the cards draws it after all of them.
    void DrawDescription();
};

// A location of the world map; the red one blinks every half second.
class VKTButtonMap : public VKTSkinnedButton {
public:
    VKTButtonMap();
    void Draw() override;
    static ZKPoint GetDefaultSize() { return {64, 64}; }

    float m_BlinkTime;
    int m_bBlink;

private:
    int Row();
};

// The bonus flying onto the panel; shown and hidden by the board.
class VKTButtonBonusFly : public VKTSkinnedButton {
public:
    VKTButtonBonusFly();
    void Show() override;
    void Hide() override;
    void Draw() override;
    static ZKPoint GetDefaultSize() { return {48, 48}; }
};

// A bonus of the side panel; dark while the player has none of its kind.
class VKTButtonBonus : public VKTSkinnedButton {
public:
    VKTButtonBonus();
    void Draw() override;
    static ZKPoint GetDefaultSize() { return {45, 80}; }

private:
    int Row();
};

class VKTCheckBox : public ZKGUICheckBox {
public:
    VKTCheckBox();
    void Draw() override;
    static ZKPoint GetDefaultSize() { return {190, 32}; }
};

// A turning coin of the rating panel: 8 frames, 5 a second.
class VKTMoneyCoins : public ZKGUIStatic {
public:
    VKTMoneyCoins();
    void Release() override;
    void Draw() override;
    static ZKPoint GetDefaultSize() { return {32, 32}; }

    int m_Kind;
    float m_FrameTime;
    int m_Frame;

private:
    void ResetCoins();
};

// A gradient between two colours, for the particle editor.
class VKTColorBar : public ZKGUIStatic {
public:
    VKTColorBar();
    void Release() override;
    void Draw() override;

    ZKColor m_Color1;
    ZKColor m_Color2;
    int m_bHorizontal;

private:
    void ResetColorBar();
};
