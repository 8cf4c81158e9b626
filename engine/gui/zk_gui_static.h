#pragma once
#include <string>
#include "engine/gui/zk_gui_control.h"

// A text label; the game's picture widgets derive from it. Opaque black as
// the colour means none: the caption colours apply.
class ZKGUIStatic : public ZKGUIControl {
public:
    ZKGUIStatic();
    void Draw() override;
    virtual void SetTextSize(int size);
    virtual int GetTextSize();
    virtual void SetFontName(const std::string& name);
    virtual std::string GetFontName();

    void SetColor(ZKColor color) { m_Color = color; }
    void SetCentered(int centered) { m_bCentered = centered; }

protected:
    void Reset() override;

    // Selects the own font or the default one.
    ZKGUIFont* SelectOwnFont();

    int m_bCentered;
    int m_TextSize;
    std::string m_FontName;
    ZKColor m_Color;
};

// A text that opens its URL (or, without one, its caption) when clicked:
// pressed and released while the mouse is over it.
class ZKGUIHyperlink : public ZKGUIStatic {
public:
    ZKGUIHyperlink();
    int OnLButtonDown(int x, int y) override;
    int OnLButtonUp(int x, int y) override;
    int OnMouseLeave(int a, int b) override;
    void Draw() override;
    virtual void SetColorName(const std::string& name);
    virtual std::string GetColorName();
    virtual void SetHoverColorName(const std::string& name);
    virtual std::string GetHoverColorName();
    virtual void SetURL(const std::string& url);
    virtual std::string GetURL();

protected:
    void Reset() override;

    std::string m_URL;
    std::string m_ColorName;
    std::string m_HoverColorName;

private:
    const char* CurrentColorName();
};

// A bar filled by the share of the value in its range, with the percentage
// as its caption. The fill runs inside a 2-pixel margin: empty shows none of
// it, full all of it.
class ZKGUIProgressBar : public ZKGUIStatic {
public:
    ZKGUIProgressBar();
    void Draw() override;
    virtual void SetHorizontal();
    virtual void SetVertical();
    virtual void SetMax(float max);
    virtual void SetMin(float min);
    // Clamps to the range and writes the percentage into the caption.
    virtual void SetValue(float value);
    virtual float GetMax();
    virtual float GetMin();
    virtual float GetValue();
    // Stores min + range x p / 100, unclamped, leaving the caption.
    virtual void SetPercent(float percent);
    // 0 for an empty range.
    virtual float GetPercent();
    virtual void ShowText(int show);
    virtual int IsTextShown();

protected:
    void Reset() override;

    float m_Max;
    float m_Min;
    float m_Value;
    int m_bHorizontal;
    int m_bShowText;
    std::string m_BarColorName;

private:
    void DrawFill(int x, int y, int w, int h, float share);
};

// A float slider: a press starts dragging and moves the value to the click;
// the drag follows the cursor anywhere and ends with the release.
class ZKGUISlider : public ZKGUIControl {
public:
    ZKGUISlider();
    int OnLButtonDown(int x, int y) override;
    int OnLButtonUp(int x, int y) override;
    int OnMouseMove(int x, int y) override;
    int OnMouseEnter(int a, int b) override;
    void Draw() override;
    virtual void SetOnChange(ZKGUICallback handler);
    virtual void SetMax(float max);
    virtual void SetMin(float min);
    // Stored as given: no clamping, no handler.
    virtual void SetValue(float value);
    virtual float GetMax();
    virtual float GetMin();
    virtual float GetValue();

protected:
    void Reset() override;

    void DrawTrack(int tx, int cy, int left, int right);

    float m_Max;
    float m_Min;
    float m_Value;
    int m_bDragging;
    ZKGUICallback m_OnChange;
};
