#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/zk_timer.h"
#include "game/world/vkt_profile.h"

enum VKTGameState { STATE_TITLE = 0, STATE_MAINMENU = 1, STATE_ACHIEVEMENTS = 2, STATE_GAME = 3 };
enum VKTGameMode { MODE_LOGIC = 0, MODE_QUEST = 1, MODE_RELAX = 2 };

#define VKT_OPTIONS_FILE "options.ini"
#define VKT_PROFILES_FILE "profiles.dat"
#define VKT_SCORES_FILE "Data\\Scores.dat"

class ZKRenderTexture;
struct ZKTextureParams;
class VKTGameField;
class VKTParticleSystem;
class ZKGUIWindow;

struct VKTPoint {
    int x;
    int y;
    VKTPoint Offset(int dx, int dy) {
        x += dx;
        y += dy;
        return *this;
    }
};

struct VKTPointF {
    float x;
    float y;
    VKTPointF Scale(float k) const { return VKTPointF{x * k, y * k}; }
};

struct VKTCreditLine {
    float x;
    float y;
    std::string text;
};

// Selectors of the two texture maps.
const int VKT_TEXTURES_DIALOG = 0;
const int VKT_TEXTURES_GAME = 1;

typedef std::map<std::string, ZKRenderTexture*> VKTTextureMap;

// Runs once at full black in the middle of a fade.
typedef void (*VKTFadeCallback)();

// The game's one central object: the screen state machine, the world timer,
// the fade, the options, scores and profiles, the texture maps, the board and
// the small states of the screens.
class VKTGameWorld {
public:
    VKTGameWorld() = default;
    ~VKTGameWorld();
    VKTGameWorld(const VKTGameWorld&) = delete;
    VKTGameWorld& operator=(const VKTGameWorld&) = delete;

    void Init();
    void Release();

    void State_Update();
    void State_Render();

    void App_Activate();
    void App_Deactivate();

    void Fade_Start(VKTFadeCallback callback);
    void Fade_Update();
    void Fade_Render();

    void Background_Update();
    void Background_Free();

    int Screen_ScaleX(int x) const;
    int Screen_ScaleY(int y) const;
    int Layout_ScaleX(int x) const;
    int Layout_ScaleY(int y) const;
    // Moves a window to the middle of the screen.
    void Dialog_Center(ZKGUIWindow* pWindow) const;

    void Texture_Load(int selector, const std::string& path, const std::string& id, const ZKTextureParams& params);
    void Texture_LoadWithAlpha(int selector, const std::string& path, const std::string& id,
                               const ZKTextureParams& params);
    void Texture_Unload(int selector, const std::string& id);
    VKTTextureMap& Textures(int selector) { return selector ? m_GameTextures : m_DialogTextures; }
    // Releases and destroys a texture the world owns and clears the pointer.
    static void ReleaseTexture(ZKRenderTexture** ppTexture);
    // Clears and destroys a particle system the world took from the manager.
    static void DestroyParticleSystem(VKTParticleSystem** ppSystem);

    void IceCube_Set(int stage, int creature);
    void IceCube_SlideOut();
    void IceCube_Update();

    bool Options_Load(const char* path);
    bool Options_Save(const char* path);

    void Scores_Load();
    bool Scores_Add(int score);
    void Scores_Sort();

    bool Profiles_Save(const char* path);
    bool Profiles_Load(const char* path);
    // The file's bytes; the parse replaces the profiles and the current index
    // and answers whether any profile was read (path names the file in log lines).
    std::string Profiles_Serialize() const;
    bool Profiles_Parse(const unsigned char* pData, size_t size, const char* path);
    int Profile_Add(const std::string& name);
    bool Profile_Delete(int index);
    // Stores the running QUEST or RELAX game in the current profile.
    void Game_Save();
    VKTProfile* CurrentProfile();

    // The screens' own updates and renders, one pair per state.
    void Title_Update();
    void Title_Render();
    void MainMenu_Update();
    void MainMenu_Render();
    void Achievements_Update();
    void Achievements_Render();
    void Game_Update();
    void Game_Render();

    int m_bFirstRun = 0;
    int m_State = STATE_TITLE;
    VKTTextureMap m_GameTextures;
    VKTTextureMap m_DialogTextures;
    ZKTimer m_Timer;
    float m_PlayTime = 0.0f;
    VKTScoreEntry m_Scores[VKT_SCORE_COUNT] = {};
    int m_LastScorePlace = -1;
    int m_Mode = MODE_QUEST;
    VKTGameField* m_pField = nullptr;
    int m_bLogicPagesRefresh = 0;
    int m_bNewGame = 0;
    std::vector<VKTProfile> m_Profiles;
    int m_CurProfile = -1;
    int m_bBonusArmed = 0;
    int m_BonusType = 0;

    int m_MusicVolume = 80;
    int m_SoundVolume = 100;
    int m_Width = 1024;
    int m_Height = 768;
    int m_Bpp = 32;
    int m_bFullscreen = 0;
    int m_RenderClassID = 6;  // ZK_CLASS_RENDER_D3D8

    std::vector<std::string> m_LevelLists[4];
    int m_bInactive = 0;
    int m_bInGame = 0;
    int m_bLeftFromMenu = 0;
    int m_bTrophyPopup = 0;
    float m_TrophyPopupTime = 0.0f;
    int m_TrophyIndex = 0;
    VKTParticleSystem* m_pTrophyPS = nullptr;
    int m_IceCubeStage = 1;
    int m_IceCubeCreature = 1;
    int m_IceCubeX = 1024;
    int m_IceCubeY = 60;
    float m_IceCubeClock = 0.0f;
    int m_bIceCubeIn = 0;
    int m_bIceCubeOut = 0;
    VKTParticleSystem* m_pIceCubePS = nullptr;
    int m_bFading = 0;
    VKTFadeCallback m_FadeCallback = nullptr;
    float m_FadeLevel = 0.0f;
    int m_FadeDir = 1;
    VKTParticleSystem* m_pAchievementsPS = nullptr;
    VKTParticleSystem* m_pTrophyShowPS = nullptr;
    float m_AchievementsTime = 0.0f;
    float m_CloudsOffset = 0.0f;
    ZKRenderTexture* m_pMenuBackTex = nullptr;
    ZKRenderTexture* m_pCloudsTex = nullptr;
    ZKRenderTexture* m_pTitleTex = nullptr;
    std::vector<VKTCreditLine> m_Credits;
    float m_CreditDelay = 0.0f;
    int m_CreditIndex = 0;
    float m_TitleTime = 0.0f;
    ZKRenderTexture* m_pLogoTex = nullptr;
    int m_bLoadRequested = 0;
    int m_bResourcesLoaded = 0;
    int m_bBackgroundChanging = 0;
    int m_BackgroundTransition = 0;
    float m_BackgroundTime = 0.0f;
    std::vector<std::string> m_Backgrounds;
    int m_BackgroundIndex = 0;
    ZKRenderTexture* m_pBackgroundTex = nullptr;
    ZKRenderTexture* m_pNextBackgroundTex = nullptr;
    float m_ScaleX = 1.0f;
    float m_ScaleY = 1.0f;
    float m_ScaleSize = 1.0f;

private:
    void ReleaseTextures();
    void RenderScreenFrame();

    // Paths whose texture could not be made: asked for again, they are not
    // reloaded and not logged again.
    std::set<std::string> m_FailedTextures;
};
