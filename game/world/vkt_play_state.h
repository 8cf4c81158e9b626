#pragma once

class VKTGameWorld;
struct ZKInputEvent;

// The world map and a help page cover the whole play screen: the board, what
// is drawn beside it and the armed bonus's icon stay hidden under them (a
// trophy's pop-up still shows).
bool VKTPlayScreenIsCovered();

// The play state's frame: the play clock, the frozen and running parts of the
// play screen, the QUEST time limit, and the queued input turned into board
// actions (editor tools, drags, bonuses, creature clicks, the in-game menu
// key), in the order the events happened, before the GUI gets them.
class VKTPlayState {
public:
    explicit VKTPlayState(VKTGameWorld& world) : m_World(world) {}

    void Update();
    void Render();

private:
    void UpdatePlayClock(float dt);
    void UpdateBoard();
    void UpdateQuestClock();
    void HandleEvent(const ZKInputEvent& event);
    void HandleEditorRelease(int button, int x, int y);
    void HandleLeftPress(int x, int y);
    void HandleLeftRelease(int x, int y, bool bHeld);
    void DisarmBonus();
    void ClickCreature(int x, int y);
    void ToggleInGameMenu();

    VKTGameWorld& m_World;
    float m_EscapeTime = 0.0f;   // seconds since Escape last toggled the in-game menu
};
