#pragma once

class VKTFrontEnd;
class VKTParticleSystem;
class VKTTextureMaps;
struct VKTProfile;

// The trophies a player wins in play: which requests are granted, the pop-up
// that announces a granted one over the frozen play screen, and the comet of
// the achievements screen that carries it onto its place on the shelf. Owns
// the particle systems of both.
class VKTTrophies {
public:
    VKTTrophies() = default;
    ~VKTTrophies();
    VKTTrophies(const VKTTrophies&) = delete;
    VKTTrophies& operator=(const VKTTrophies&) = delete;

    // Whether trophy n is granted now. Refused when the profile has it,
    // within the first 5 seconds of a level (outside LOGIC, except for the
    // trophies won by finishing levels), and in QUEST and RELAX when the level
    // already gave one; a grant marks the level's saved game. A running pop-up
    // refuses only the requests that would start another (the world's).
    bool Grant(int n, VKTProfile* pProfile, int mode, float levelSeconds);
    // Starts the pop-up of trophy n: its two pictures, its sparkles and the
    // shade that keeps the mouse from the screen under it.
    void StartPopup(int n, VKTTextureMaps& textures, VKTFrontEnd& frontEnd);
    // One frame of the pop-up: the sound and the sparkles begin half a second in.
    void UpdatePopup(float deltaSeconds);
    // Ends a running pop-up at once: flag, shade, sparkles and both pictures.
    void EndPopup(VKTTextureMaps& textures);

    // Trophy n becomes the profile's, dated now; one won before keeps the
    // date it was first won.
    static void Record(VKTProfile* pProfile, int n);

    bool IsPopupRunning() const { return m_bPopup != 0; }
    // Running and past its half-second wait: the pop-up is on screen.
    bool IsPopupShowing() const { return m_bPopup && m_PopupTime >= 0.0f; }
    float PopupTime() const { return m_PopupTime; }
    int Index() const { return m_Index; }
    VKTParticleSystem* PopupEffect() const { return m_pPopupPS; }

    // The achievements screen opened from a game: the comet (owned from here
    // on, null when its effect could not be loaded) starts circling.
    void StartComet(VKTParticleSystem* pComet);
    // One frame of the comet: two turns in two seconds, closing in on the
    // trophy's place, then the trophy lights up there and is dated.
    void UpdateComet(float deltaSeconds, VKTProfile* pProfile);
    float CometTime() const { return m_CometTime; }
    VKTParticleSystem* CometEffect() const { return m_pCometPS; }
    VKTParticleSystem* ShowEffect() const { return m_pShowPS; }
    // Drops both effects of the achievements screen.
    void EndComet();

    // Leaves the time since the last frame out of every effect held here.
    void ResetTimers();
    // Drops every effect; the GUI and the texture maps go with the world.
    void Release();

private:
    void PlaceComet(float* pX, float* pY) const;
    void ArriveComet(float x, float y, VKTProfile* pProfile);
    static void UpdateUntilFinished(VKTParticleSystem** ppSystem);

    int m_bPopup = 0;
    float m_PopupTime = 0.0f;
    int m_Index = 0;
    VKTParticleSystem* m_pPopupPS = nullptr;
    float m_CometTime = 0.0f;
    VKTParticleSystem* m_pCometPS = nullptr;
    VKTParticleSystem* m_pShowPS = nullptr;
    int m_bCometArrived = 0;
};
