#pragma once

class VKTLayout;
class VKTParticleSystem;

// The QUEST ice cube holding the location's creature: its crack stage, its
// slide onto the screen, its going at a location's end and when the game is
// left, and the ice-break effect it owns. Outside QUEST every operation does
// nothing.
class VKTIceCube {
public:
    // The cube follows the mode of the world that holds it.
    explicit VKTIceCube(const int* pMode) : m_pMode(pMode) {}
    ~VKTIceCube();
    VKTIceCube(const VKTIceCube&) = delete;
    VKTIceCube& operator=(const VKTIceCube&) = delete;

    void Set(int stage, int creature);
    void SlideIn();
    // Off the right edge at once, its slide and its break effect over.
    void PutAway(const VKTLayout& layout);
    // Puts the cube at its place beside the board at once, in any mode (a
    // continued game's cube, already slid in).
    void PlaceAtRest(const VKTLayout& layout);
    // Puts the cube at a place at once, in any mode.
    void PlaceAt(int x, int y) {
        m_X = x;
        m_Y = y;
    }
    // One play frame: the slide and the break effect.
    void Update(float deltaSeconds, const VKTLayout& layout);
    // Takes ownership of a break effect taken from the particle manager.
    void SetEffect(VKTParticleSystem* pSystem);
    void Release();

    int Stage() const { return m_Stage; }
    int Creature() const { return m_Creature; }
    int X() const { return m_X; }
    int Y() const { return m_Y; }
    bool IsSlidingIn() const { return m_bSlidingIn; }
    VKTParticleSystem* Effect() const { return m_pEffect; }

private:
    // In layout units: the cube rests at (770, 60) and slides in from the
    // right edge, 254 a second, and goes back there. Before its first
    // placement no screen is known: the cube stands at those numbers in
    // pixels, off a screen of the layout's width.
    static constexpr int kRestX = 770;
    static constexpr int kRestY = 60;
    static constexpr int kAwayX = 1024;
    static constexpr int kSlideSpeed = 254;

    bool InQuest() const;
    void UpdateEffect();

    const int* m_pMode;
    int m_Stage = 1;      // 1..5, 6 when broken
    int m_Creature = 1;   // 1..10
    int m_X = kAwayX;
    int m_Y = kRestY;
    float m_Clock = 0.0f;
    bool m_bSlidingIn = false;
    VKTParticleSystem* m_pEffect = nullptr;
};
