#pragma once
// The help pages' demo widgets: the demo cursor, the ice cube, the LOGIC
// goal preview, and the three invisible script drivers that play each
// page's demos on the world timer (so they pause with the game).
#include <string>

#include "engine/gui/zk_gui_static.h"

// The cursor of a demo: its tip at its layout position, the arrow or the
// bonus icon, with an outlined caption such as "LEFT BUTTON DOWN".
class VKTHelpCursor : public ZKGUIStatic {
public:
    void Draw() override;
    void SetText(const std::string& text) { m_Text = text; }

    int m_bArrow = 1;
    std::string m_Text;
};

class VKTHelpIceCube : public ZKGUIStatic {
public:
    void Draw() override;

    int m_Stage = 1;
};

// The goal layout of the level on the board, 10 x 10 small icons.
class VKTLogicPreview : public ZKGUIStatic {
public:
    VKTLogicPreview();
    void Draw() override;
    static ZKPoint GetDefaultSize() { return {184, 184}; }
};

// The QUEST page: drag, bonus, ice and ice-cube demos.
class VKTHelpAniTimerQuest : public ZKGUIStatic {
public:
    void Draw() override;
    void RunScript();

    float m_Time[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

// The RELAX page: drag, bonus and ice demos.
class VKTHelpAniTimerRelax : public ZKGUIStatic {
public:
    void Draw() override;
    void RunScript();

    float m_Time[3] = {0.0f, 0.0f, 0.0f};
};

// The LOGIC page: a row dragged four cells, then a solved tick.
class VKTHelpAniTimerLogic : public ZKGUIStatic {
public:
    void Draw() override;
    void RunScript();

    float m_Time = 0.0f;
};
