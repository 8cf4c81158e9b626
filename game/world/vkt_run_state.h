#pragma once
#include <string>
#include <vector>

// Where the running game stands. The board, the world map and the screens set
// it as the player moves on; what a store keeps and what a close keeps are
// read from its place, never from which windows happen to be open (a screen
// opened over the game, as the trophy room, closes or hides them for a
// while). Only the screens' holds on play go with their windows.
enum VKTRunPlace {
    RUN_IN_LEVEL = 0,        // a level, or a LOGIC puzzle, is played; also the place when no game runs
    RUN_BEFORE_FIRST_LEVEL,  // the world map of a new QUEST game: no level has begun
    RUN_BETWEEN_LOCATIONS,   // a QUEST location is finished: the map, until PLAY starts the next
};

// What a screen that holds play allows Escape to do while it stands.
enum VKTEscapeRule {
    ESCAPE_RULE_IGNORED = 0,   // nothing: the screen is left through its own buttons
    ESCAPE_RULE_CLOSES,        // the in-game menu: Escape closes it
    ESCAPE_RULE_OPENS_MENU,    // the in-game menu may open over the screen
};

// What a press of Escape does now, over every screen that stands.
enum VKTEscapeAction {
    ESCAPE_ACTION_NONE = 0,
    ESCAPE_ACTION_CLOSE_MENU,
    ESCAPE_ACTION_OPEN_MENU,
};

// Whether the GUI holds the window of that id now (the screens' holds on play
// and what covers the play screen are read so).
bool VKTWindowStands(const std::string& id);

class VKTRunState {
public:
    // A game starts, and one left ends, at rest: in its level, not being
    // left, no screen due and no LOGIC page shown. Whether a game runs is the
    // world's m_bInGame.
    void Reset();

    VKTRunPlace Place() const { return m_Place; }
    void SetPlace(VKTRunPlace place) { m_Place = place; }
    bool IsOnMap() const { return m_Place == RUN_BEFORE_FIRST_LEVEL || m_Place == RUN_BETWEEN_LOCATIONS; }

    // The game is being left: from GAME SAVED (or NOT SAVED), whose only way
    // on is the leave, or from the start of the fade to the main menu, until
    // Reset.
    void StartLeave() { m_bLeaving = true; }
    bool IsLeaving() const { return m_bLeaving; }

    // A screen holds play exactly as long as its window stands: the hold
    // goes with the window, by whatever way the window goes. The screens'
    // holds outlive Reset, as their windows do.
    void HoldWhileOpen(const std::string& windowId, VKTEscapeRule escape);
    bool IsHeldByScreen() const;
    // What Escape may do over the screens that stand: close the in-game menu
    // when it is open, open it when no screen forbids it, else nothing.
    VKTEscapeAction EscapeAction() const;

    // The LOGIC page the panel shows, -1 before it shows one. The puzzle is
    // the board's level, except while a page slides in: then page and puzzle
    // are those the slide ends on, so a close inside it keeps them.
    int LogicPage() const { return m_LogicPage; }
    int LogicLevel() const { return m_LogicLevel; }
    void SetLogicPage(int page) {
        m_LogicPage = page;
        m_LogicLevel = -1;
    }
    void SetLogicSlide(int page, int level) {
        m_LogicPage = page;
        m_LogicLevel = level;
    }

    // A finished location's screens, the world map and the pop-up of its
    // trophy (-1 none, granted already), open with the next frame of play:
    // settling the game for a store opens no screen.
    void SetLocationScreensDue(int trophy) {
        m_bLocationScreensDue = true;
        m_DueTrophy = trophy;
    }
    bool AreLocationScreensDue() const { return m_bLocationScreensDue; }
    int DueTrophy() const { return m_DueTrophy; }
    void ClearLocationScreens() {
        m_bLocationScreensDue = false;
        m_DueTrophy = -1;
    }

private:
    struct ScreenHold {
        std::string windowId;
        VKTEscapeRule escape;
    };
    // Forgets the holds whose windows are gone.
    void DropClosedScreens() const;

    VKTRunPlace m_Place = RUN_IN_LEVEL;
    bool m_bLeaving = false;
    mutable std::vector<ScreenHold> m_ScreenHolds;
    int m_LogicPage = -1;
    int m_LogicLevel = -1;
    bool m_bLocationScreensDue = false;
    int m_DueTrophy = -1;
};
