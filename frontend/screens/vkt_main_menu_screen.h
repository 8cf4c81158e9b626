#pragma once
// The main-menu screen behind the menu's buttons: the scrolling clouds over
// the menu picture, the two-word title, the welcome line with its "not you"
// link to the profiles, and the credits crawling along the bottom.
class VKTGameWorld;

class VKTMainMenuScreen {
public:
    // The profile list the link opens.
    typedef void (*ProfilesOpener)(VKTGameWorld& world);
    explicit VKTMainMenuScreen(ProfilesOpener openProfiles) : m_OpenProfiles(openProfiles) {}

    // After the world timer has ticked: animation, input and the crawl.
    void Update(VKTGameWorld& world);
    // Inside the world's frame, under the fade.
    void Draw(VKTGameWorld& world);

private:
    void UpdateLink(VKTGameWorld& world);
    void UpdateCredits(VKTGameWorld& world);

    ProfilesOpener m_OpenProfiles;
    bool m_bLeftWasDown = false;
};
