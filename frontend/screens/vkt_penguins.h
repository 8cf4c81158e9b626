#pragma once
// The creatures standing on the ice right of the board (in QUEST the lives
// left) and the ones that jump off and fall out of the screen. A standing one
// waits, then holds a pose or plays a short animation; a completed level makes
// them all celebrate.
#include <string>
#include <vector>

class VKTGameWorld;

struct VKTPenguinSprite {
    int m_X, m_Y;
    std::string m_TextureId;
    int m_Width, m_Height;
    int m_State;     // 0 waiting, 1 posing, 2 animation, 3 celebration
    float m_Wait;    // seconds left in state 0
    float m_Clock;   // animation clock of states 1 to 3
    int m_Frame;     // 0..15 of the 4 x 4 sheet
    int m_Step;
};

struct VKTFlyingPenguin {
    float m_X, m_Y;
    std::string m_TextureId;
    int m_Width, m_Height;
    float m_VelX, m_VelY;
    float m_AccX, m_AccY;
};

class VKTPenguins {
public:
    enum { STATE_WAIT = 0, STATE_POSE = 1, STATE_ANIMATE = 2, STATE_CELEBRATE = 3 };

    // A count below 1 changes nothing; at most three stand.
    void Spawn(const VKTGameWorld& world, int count);
    void Update(float dt);
    void Render(VKTGameWorld& world) const;
    // 1 when the last standing one left; 0, changing nothing, when one or
    // none stands.
    int Release();
    void Celebrate();
    // A click on a standing one makes it hold its pose.
    void Click(int index);

    const std::vector<VKTPenguinSprite>& Standing() const { return m_Standing; }
    const std::vector<VKTFlyingPenguin>& Flying() const { return m_Flying; }

private:
    static void UpdateStanding(VKTPenguinSprite& penguin, float dt);
    static void StepAnimation(VKTPenguinSprite& penguin, float stepSeconds, const int* frames, int steps);
    static void BackToWaiting(VKTPenguinSprite& penguin);

    std::vector<VKTPenguinSprite> m_Standing;
    std::vector<VKTFlyingPenguin> m_Flying;
};
