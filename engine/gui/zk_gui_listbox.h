#pragma once
#include <string>
#include <vector>
#include "engine/gui/zk_gui_control.h"

// An axis-aligned rectangle by its corners, as the controls draw and hit-test it.
struct ZKGUIRect {
    int x1, y1, x2, y2;
    bool Contains(int x, int y) const;
};

// An integer scroll bar: two arrow boxes that step the position and a thumb
// that is dragged. A vertical bar shows its minimum at the top.
class ZKGUIScrollBar : public ZKGUIControl {
public:
    ZKGUIScrollBar();
    int OnLButtonDown(int x, int y) override;
    int OnLButtonUp(int x, int y) override;
    int OnMouseMove(int x, int y) override;
    int OnMouseEnter(int a, int b) override;
    void Draw() override;
    virtual void SetOnChange(ZKGUICallback handler);
    virtual void SetMax(int max);
    virtual void SetMin(int min);
    virtual void SetPos(int pos);
    virtual void SetPage(int page);
    virtual int GetMax();
    virtual int GetMin();
    virtual int GetPos();
    virtual int GetPage();
    virtual void SetHorizontal();
    virtual void SetVertical();

    int IsDragging() const { return m_bDragging; }

protected:
    void Reset() override;

    // Where the parts lie on the screen, with the track length L and the
    // thumb length T in pixels.
    struct Geometry {
        int x, y;
        float trackLength, thumbLength;
        ZKGUIRect firstBox, secondBox, thumbDrawn, thumbPressed;
    };
    Geometry GetGeometry();
    void DrawArrowBox(const Geometry& g, bool first);

    ZKGUICallback m_OnChange;
    int m_bDragging;
    int m_bHorizontal;
    int m_DragStartPos;
    int m_DragStartX, m_DragStartY;
    int m_Min, m_Max;
    int m_Pos;
    int m_Page;
    int m_LastX, m_LastY;

private:
    void Drag();
    bool Step(const Geometry& g, int screenX, int screenY);
};

// A vertical list of text rows with one selection and an embedded vertical
// scroll bar, which is shown from as many items as whole rows fit and takes
// events once the items overflow the box.
class ZKGUIListBox : public ZKGUIControl {
public:
    ZKGUIListBox();
    int OnLButtonDown(int x, int y) override;
    int OnLButtonUp(int x, int y) override;
    int OnMouseMove(int x, int y) override;
    int OnMouseLeave(int a, int b) override;
    void Draw() override;
    virtual void SetOnSelect(ZKGUICallback handler);

    void AddItem(const std::string& text);
    // Refused (empty text, logged) outside 0 to count - 1.
    std::string GetItem(int index);
    // Answers the new count; an index out of range deletes nothing. The
    // scroll position stays inside the range of the rows that are left.
    int DeleteItem(int index);
    // Also scrolls back to the top.
    void Clear();
    int GetSelectedIndex() const { return m_Selected; }
    // Ignored outside 0 to count - 1 and for the row already selected.
    void SetSelectedIndex(int index);
    int GetItemCount() const { return int(m_Items.size()); }
    ZKGUIScrollBar* GetScrollBar() { return &m_ScrollBar; }

    // The cursor is inside a list box's scroll bar column.
    static bool s_bScrollBarHover;

protected:
    void Reset() override;

    int VisibleRows() const;
    bool IsScrollBarActive() const;
    bool InScrollBarColumn(int x, int y) const;
    void LayoutScrollBar();
    void SelectRowAt(int y);
    // The scroll range for the current count, the position kept inside it.
    void UpdateScrollRange();
    void DrawRows(ZKGUIFont* pFont, const ZKPoint& at);

    std::vector<std::string> m_Items;
    std::string m_FontName;
    int m_RowHeight;
    ZKGUIScrollBar m_ScrollBar;
    int m_Selected;
    ZKGUICallback m_OnSelect;
};
