#pragma once
#include "engine/core/zk_timer.h"

enum VKTGameState { STATE_TITLE = 0, STATE_MAINMENU = 1, STATE_ACHIEVEMENTS = 2, STATE_GAME = 3 };
enum VKTGameMode { MODE_LOGIC = 0, MODE_QUEST = 1, MODE_RELAX = 2 };

#define VKT_OPTIONS_FILE "options.ini"

// The game's one central object: options, the world timer and, as the game
// grows, the screens, the board and everything the player keeps.
class VKTGameWorld {
public:
    VKTGameWorld() = default;
    ~VKTGameWorld();
    VKTGameWorld(const VKTGameWorld&) = delete;
    VKTGameWorld& operator=(const VKTGameWorld&) = delete;

    void Release();

    bool Options_Load(const char* path);
    bool Options_Save(const char* path);

    void App_Activate();
    void App_Deactivate();

    int m_State = STATE_TITLE;
    ZKTimer m_Timer;
    int m_Mode = MODE_QUEST;
    int m_CurProfile = -1;

    int m_MusicVolume = 80;
    int m_SoundVolume = 100;
    int m_Width = 1024;
    int m_Height = 768;
    int m_Bpp = 32;
    int m_bFullscreen = 0;
    int m_RenderClassID = 6;  // ZK_CLASS_RENDER_D3D8

    int m_bInactive = 0;
};
