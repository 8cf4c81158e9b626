#pragma once
// The list of player names in the profile dialog, with its skinned vertical
// scroll bar. The scroll bar lives inside the list box and gets its events
// from it; a drag on the thumb goes on off the control until the release.
#include <string>
#include <vector>

#include "engine/gui/zk_gui_listbox.h"

class VKTScrollBar : public ZKGUIScrollBar {
public:
    VKTScrollBar();
    int OnLButtonDown(int x, int y) override;
    int OnLButtonUp(int x, int y) override;
    int OnMouseMove(int x, int y) override;
    void Draw() override;

    bool IsDragging() const { return m_bDragging != 0; }
    bool IsPressed() const { return m_bPressed != 0; }
    int Position() const { return m_Pos; }

private:
    struct Parts {
        ZKGUIRect lowerDrawn, lowerHit;
        ZKGUIRect upperDrawn, upperHit;
        ZKGUIRect thumbDrawn, thumbHit;
    };
    Parts GetParts();
    // The part's state: 0 normal, 1 under the cursor, 2 held, 3 disabled.
    int PartState(const ZKGUIRect& hit, bool held);
    bool CursorIn(const ZKGUIRect& r) const;
    void StepBy(int delta);
};

class VKTListBox : public ZKGUIControl {
public:
    VKTListBox();

    int OnLButtonDown(int x, int y) override;
    int OnLButtonUp(int x, int y) override;
    int OnMouseMove(int x, int y) override;
    int OnMouseLeave(int a, int b) override;
    void Draw() override;
    virtual void SetOnSelect(ZKGUICallback handler);

    void AddItem(const std::string& text);
    // An index outside 0 to count - 1 deletes nothing.
    void DeleteItem(int index);
    int GetSelectedIndex() const { return m_Selected; }
    // Ignored outside 0 to count - 1 and for the row already selected.
    void SetSelectedIndex(int index);
    int GetItemCount() const { return int(m_Items.size()); }
    int GetRowHeight() const { return m_RowHeight; }
    void SetRowHeight(int height) { m_RowHeight = height; }
    VKTScrollBar* GetScrollBar() { return &m_ScrollBar; }
    static ZKPoint GetDefaultSize() { return {340, 150}; }

    // The cursor is inside a game list box's scroll-bar strip.
    static bool s_bScrollBarHover;

protected:
    void Reset() override;

private:
    int VisibleRows() const;
    void UpdateScrollRange();
    bool InStrip(int x, int y) const;
    int StripX(int x) const;
    int RowAt(int y) const;
    int ScrollPos() const { return m_ScrollBar.Position(); }
    void DrawRows(ZKGUIFont* pFont, const ZKPoint& at);

    std::vector<std::string> m_Items;
    std::string m_FontName;
    int m_RowHeight;
    VKTScrollBar m_ScrollBar;
    int m_Selected;
    ZKGUICallback m_OnSelect;
};
