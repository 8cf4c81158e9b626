#pragma once

class ZKTimer;

// Runs once at full black in the middle of a fade.
typedef void (*VKTFadeCallback)();

// The fade to black and back that every screen change runs through, with the
// change itself (the callback) at the darkest frame. A fade asked for while one
// runs is ignored.
class VKTFade {
public:
    void Start(VKTFadeCallback callback);
    // Steps by the timer's frame time. The callback's own duration is taken
    // out of the timer, so a long load is not counted as the next frame.
    void Update(ZKTimer& timer);
    // The black quad over the whole screen, while fading.
    void Render() const;

    bool IsFading() const { return m_bFading; }
    float Level() const { return m_Level; }
    bool IsDarkening() const { return m_bDarkening; }
    VKTFadeCallback Callback() const { return m_Callback; }

private:
    bool m_bFading = false;
    VKTFadeCallback m_Callback = nullptr;
    float m_Level = 0.0f;
    bool m_bDarkening = true;
};
