#pragma once

class ZKRenderTexture;
class VKTLayout;

// The game's animated mouse cursor: a sheet of 4 by 4 frames, one frame every
// tenth of a second, drawn with its top-left corner at the GUI cursor.
class VKTCursor {
public:
    void Render(float deltaSeconds, ZKRenderTexture* pSheet, const VKTLayout& layout);

private:
    int m_Frame = 0;
    float m_Clock = 0.0f;
};

// The GUI's cursor drawing, also called by the screens that draw it over
// their own pictures: the world's cursor on the world timer.
void Cursor_Render();
