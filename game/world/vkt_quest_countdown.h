#pragma once

// The QUEST countdown: each level gives the player its seconds against the
// play clock. In its last 30 seconds a tick sounds once a second and the bar
// changes between its own picture and the warning one with each tick. The
// play state runs it in the frames the countdown runs
// (VKTGameWorld::Game_IsCountdownRunning); the side panel shows it and asks
// it what a hint costs.
class VKTQuestCountdown {
public:
    // 270 s plus 3.3 s a level for the levels 1 to 100; 270 s for any other.
    static float TotalSeconds(int levelIndex);
    // The play clock after a hint taken at that level: 30 s more while that
    // leaves the level at least its last 5 s, else as it stands.
    static float ClockAfterHint(int levelIndex, float playTime);

    // A game begins: no tick has sounded, the bar shows its own picture.
    void Reset();
    // One frame of the running countdown with these seconds left: in the last
    // 30 the first tick sounds a second into them and each next one a second
    // later, counting only the frames the countdown runs.
    void Run(float secondsLeft, float frameSeconds);
    // Whether the bar shows the warning picture.
    bool IsWarning() const { return m_bWarning; }

private:
    float m_SecondsToTick = -1.0f;  // negative: no tick counted yet in this game
    bool m_bWarning = false;
};
