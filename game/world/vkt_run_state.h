#pragma once

// Where the running game stands. The board, the world map and the screens set
// it as the player moves on; what a store keeps, whether the clocks run and
// what a close keeps are read from it, never from which windows happen to be
// open (a screen opened over the game, as the trophy room, closes or hides
// them for a while).
enum VKTRunPlace {
    RUN_NO_GAME = 0,
    RUN_BEFORE_FIRST_LEVEL,  // the world map of a new QUEST game: no level has begun
    RUN_IN_LEVEL,            // a level, or a LOGIC puzzle, is played
    RUN_BETWEEN_LOCATIONS,   // a QUEST location is finished: the map, until PLAY starts the next
};

// What pauses the game besides the map, GAME SAVED and a trophy pop-up: the
// in-game menu and each dialog opened from it, and the help. Each screen holds
// its own while it is open.
enum VKTPauseHold {
    HOLD_INGAME_MENU = 1 << 0,
    HOLD_OPTIONS = 1 << 1,
    HOLD_INFORMATION = 1 << 2,
    HOLD_HELP = 1 << 3,
};

class VKTRunState {
public:
    // A game begins in its level, nothing holding it, no screen due.
    void Begin() { *this = VKTRunState(); m_Place = RUN_IN_LEVEL; }
    void End() { *this = VKTRunState(); }

    VKTRunPlace Place() const { return m_Place; }
    void SetPlace(VKTRunPlace place) { m_Place = place; }
    bool IsOnMap() const { return m_Place == RUN_BEFORE_FIRST_LEVEL || m_Place == RUN_BETWEEN_LOCATIONS; }

    void Hold(int hold) { m_Holds |= hold; }
    void Release(int hold) { m_Holds &= ~hold; }
    bool IsHeld() const { return m_Holds != 0; }
    bool IsHeldBy(int hold) const { return (m_Holds & hold) != 0; }

    // The LOGIC page the panel shows, -1 before it shows one; the puzzle is
    // the board's level.
    int LogicPage() const { return m_LogicPage; }
    void SetLogicPage(int page) { m_LogicPage = page; }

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
    VKTRunPlace m_Place = RUN_NO_GAME;
    int m_Holds = 0;
    int m_LogicPage = -1;
    bool m_bLocationScreensDue = false;
    int m_DueTrophy = -1;
};
