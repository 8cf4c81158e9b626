#pragma once

class ZKGUIWindow;

// Places things designed for a 1024 by 768 screen on the real one. The layout
// scaling stops at 1024 pixels wide (modal dialogs keep their size on larger
// screens); the screen scaling always follows the screen. Results truncate.
class VKTLayout {
public:
    // Takes the layout factors from the current screen size.
    void Init();

    int ScaleX(int x) const;
    int ScaleY(int y) const;
    float ScaleSize() const { return m_ScaleSize; }
    int ScreenScaleX(int x) const;
    int ScreenScaleY(int y) const;
    // Moves a window to the middle of the screen.
    void DialogCenter(ZKGUIWindow* pWindow) const;

private:
    float m_ScaleX = 1.0f;
    float m_ScaleY = 1.0f;
    float m_ScaleSize = 1.0f;
};
