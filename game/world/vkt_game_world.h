#pragma once
#include <string>
#include <vector>

#include "engine/core/zk_timer.h"
#include "game/board/vkt_game_names.h"
#include "game/world/vkt_cursor.h"
#include "game/world/vkt_fade.h"
#include "game/world/vkt_logging_frontend.h"
#include "game/world/vkt_ice_cube.h"
#include "game/world/vkt_layout.h"
#include "game/world/vkt_options.h"
#include "game/world/vkt_play_state.h"
#include "game/world/vkt_profiles.h"
#include "game/world/vkt_quest_countdown.h"
#include "game/world/vkt_run_state.h"
#include "game/world/vkt_scores.h"
#include "game/world/vkt_texture_maps.h"
#include "game/world/vkt_world_board_host.h"
#include "game/world/vkt_trophies.h"

enum VKTGameState { STATE_TITLE = 0, STATE_MAINMENU = 1, STATE_ACHIEVEMENTS = 2, STATE_GAME = 3 };

class ZKRenderTexture;
class VKTGameField;
class VKTParticleSystem;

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

// The game's one central object: the screen state machine, the world timer,
// the board and the small states of the screens. Each concept of the game
// beyond these is a part of its own, held here and reached through its
// operations.
class VKTGameWorld {
public:
    VKTGameWorld();
    ~VKTGameWorld();
    VKTGameWorld(const VKTGameWorld&) = delete;
    VKTGameWorld& operator=(const VKTGameWorld&) = delete;

    void Init();
    void Release();

    void State_Update();
    void State_Render();

    void App_Activate();
    void App_Deactivate();

    void Background_Update();
    // The play screen's background, with a change to the next one in progress.
    void Background_Render();
    void Background_Free();
    // Starts the cross-fade to the next play-screen background of the list.
    void Background_Change();

    // The title screen: the logo and font it shows, then the one blocking
    // load of everything the game shares. The load answers the window between
    // its resources and stops when a close came: false then.
    void Title_Load();
    bool Resources_Load();
    // Registers the sample of base + ".ogg", else ".wav", else ".mp3".
    void Sound_Load(const char* base, const char* id);

    // Asks for trophy n (a VKTTrophy); granted, its pop-up starts. Refused
    // while a pop-up runs.
    void Trophy_GetStart(int n);
    // Trophy n as Trophy_GetStart grants it, the profile's at once with its
    // date and without a pop-up (a moment settled for a store), also while a
    // pop-up runs: the store keeps that one too.
    void Trophy_GetQuietly(int n);
    // One play frame of a running pop-up.
    void Trophy_Update();
    // Ends a running pop-up at once (leaving the game while it shows); its
    // trophy is the profile's.
    void Trophy_End();
    // A granted trophy whose pop-up runs or is due, or whose comet has not
    // landed yet, becomes the profile's now (a store or a way out of the game).
    void Trophy_Keep();

    // The board has finished a QUEST location: the run stands between two
    // locations and the location's trophy (-1 none) is granted now; the world
    // map and the trophy's pop-up follow in the next frame of play
    // (Location_OpenDueScreens), so that settling a moment for a store makes
    // no window, texture or sound. The location's cube and its creatures are
    // at rest at once, as a start leaves them.
    void Location_Finish(int trophy);
    // Waits while the game is being left: a store that GAME SAVED runs may
    // finish the location, and the leave opens no screen. Under every other
    // screen that holds play the board stands, so no location finishes there.
    void Location_OpenDueScreens();

    // Stores the running QUEST or RELAX game in the current profile as it will
    // stand once the moment in progress has passed; false when nothing could
    // be stored (the next level or location's level cannot be loaded, or the
    // cascade in progress loses the game).
    bool Game_Save();
    // Whether play may move in a frame of the play screen, the one answer the
    // clocks, the board and its input read: it stands still on the world map,
    // under every screen that holds it (the in-game menu and what it opens,
    // the help, a solved LOGIC puzzle's dialog), while a trophy's pop-up runs,
    // and while the game is being left (GAME SAVED and every leave's fade). A
    // game without the focus runs no frame at all, neither of play nor of its
    // screens (m_bInactive), so that pause needs no answer here.
    bool Game_IsPlayHeld() const;
    // Whether the QUEST countdown runs, read by the clock and by its ticks:
    // play moves and no end banner stands.
    bool Game_IsCountdownRunning() const;
    // Starts the fade that leaves the game, leave running at its darkest: the
    // game is being left from now on. False, and nothing changes, while
    // another fade runs.
    bool Game_LeaveWithFade(VKTFadeCallback leave);
    // A game begins: its countdown has not ticked yet, and the side panel
    // shows the countdown of the QUEST level it starts at.
    void Game_StartCountdown();
    // The side panel shows the QUEST level's seconds, those gone and the
    // bar's picture; nothing outside QUEST.
    void Game_ShowCountdown();
    // What Escape may do now: close the open in-game menu, open it where only
    // screens that allow it hold play, or nothing (always on the world map).
    VKTEscapeAction Game_EscapeAction() const;
    // Whether a MENU button (the side panel's or the world map's) may open
    // the in-game menu now: where the screens standing let Escape open or
    // close it, on the world map too; never while the game is being left or
    // a trophy's pop-up runs.
    bool Game_IsMenuAllowed() const;
    // The level the game was to play could not be loaded, at its start or at a
    // change of level: there is no game to play or to store, and the game is
    // left naming that level.
    bool Game_IsLevelUnloadable() const;
    // The game is to be left for a level that could not be loaded: never in
    // the level editor, whose board is the designer's to mend (a level it
    // cannot load leaves the board empty, and the editor stays).
    bool Game_MustLeaveUnloadableLevel() const;
    // The running game is lost (the QUEST game is over): it is never stored,
    // and leaving it enters its score.
    bool Game_IsLost() const;
    // A QUEST game that is over: it is no longer offered to continue and its
    // score goes to the table.
    void Game_EndLostQuest();
    // A RELAX game ends: its play time goes to the profile's RELAX total.
    void Game_AddRelaxTime();
    // The LOGIC puzzle played and the page shown go to the profile, where the
    // next LOGIC game starts.
    void Game_KeepLogicPlace();
    // The program ends during a game and keeps what MAIN MENU keeps: a granted
    // trophy in every mode, the LOGIC puzzle and page, a QUEST or RELAX game
    // as GAME SAVED stores it (a game MAIN MENU has stored has stood still
    // since, so it is stored the same); a QUEST game that is over enters its
    // score, and a RELAX game adds its play time as leaving it does. No game
    // is stored in the level editor, on the world map of a new game or when
    // the level could not be loaded.
    void Game_KeepAtClose();

    VKTOptions& Options() { return m_Options; }
    VKTScores& Scores() { return m_Scores; }
    VKTProfiles& Profiles() { return m_Profiles; }
    const VKTProfiles& Profiles() const { return m_Profiles; }
    VKTFade& Fade() { return m_Fade; }
    VKTIceCube& IceCube() { return m_IceCube; }
    VKTTextureMaps& Textures() { return m_Textures; }
    const VKTLayout& Layout() const { return m_Layout; }
    VKTBoardHost& BoardHost() { return m_BoardHost; }

    // The screens and dialogs; until one is installed, calls are only logged.
    void SetFrontEnd(VKTFrontEnd* pFrontEnd) { m_pFrontEnd = pFrontEnd ? pFrontEnd : &m_LoggingFrontEnd; }
    VKTFrontEnd& FrontEnd() { return *m_pFrontEnd; }
    VKTTrophies& Trophies() { return m_Trophies; }
    VKTQuestCountdown& QuestCountdown() { return m_QuestCountdown; }
    VKTCursor& Cursor() { return m_Cursor; }
    VKTPlayState& Play() { return m_Play; }
    VKTRunState& Run() { return m_Run; }
    const VKTRunState& Run() const { return m_Run; }

    // The screens' own updates and renders, one pair per state.
    void Title_Update();
    void Title_Render();
    void MainMenu_Update();
    void MainMenu_Render();
    void Achievements_Update();
    void Achievements_Render();
    void Game_Update();
    void Game_Render();

    // The state machine and the game being played.
    int m_bFirstRun = 0;
    int m_State = STATE_TITLE;
    ZKTimer m_Timer;
    float m_PlayTime = 0.0f;
    int m_Mode = MODE_QUEST;
    VKTGameField* m_pField = nullptr;
    std::vector<std::string> m_LevelLists[4];
    int m_bInactive = 0;
    int m_bInGame = 0;
    int m_bNewGame = 0;
    int m_bLogicPagesRefresh = 0;
    int m_bBonusArmed = 0;
    int m_BonusType = 0;

    // The title and main-menu screens.
    float m_TitleTime = 0.0f;
    ZKRenderTexture* m_pLogoTex = nullptr;
    int m_bLoadRequested = 0;
    int m_bResourcesLoaded = 0;
    float m_CloudsOffset = 0.0f;
    ZKRenderTexture* m_pMenuBackTex = nullptr;
    ZKRenderTexture* m_pCloudsTex = nullptr;
    ZKRenderTexture* m_pTitleTex = nullptr;
    std::vector<VKTCreditLine> m_Credits;
    float m_CreditDelay = 0.0f;
    int m_CreditIndex = 0;

    // The play screen's background and its cross-fade.
    std::vector<std::string> m_Backgrounds;
    int m_BackgroundIndex = 0;
    ZKRenderTexture* m_pBackgroundTex = nullptr;
    ZKRenderTexture* m_pNextBackgroundTex = nullptr;
    int m_bBackgroundChanging = 0;
    int m_BackgroundTransition = 0;
    float m_BackgroundTime = 0.0f;

private:
    bool Game_SaveAtMap();
    // The side panel shows the game a settle has left: its counters and the
    // countdown of the level it stands at, though play stays held.
    void Game_ShowSettled();
    // Play is held by the run itself: on the world map, while the game is
    // being left, while a trophy's pop-up runs.
    bool Game_IsHeldWithoutScreen() const;
    // The holds of the run that no button of the game is let through: the
    // game is being left, a trophy's pop-up runs (its first half second too).
    bool Game_IsClosedToButtons() const;
    // Trophy n as the rules grant it, logged as won by grantedBy (a function
    // of the world), followed by what becomes of it.
    bool Trophy_Grant(int n, const char* grantedBy, const char* what);
    void Trophy_KeepCleanStreak();
    // The moment in progress played to its end for a store.
    void Game_Settle();
    void ReleaseField();
    void ReleaseTextures();
    bool Background_Acquire();
    void RenderScreenFrame(void (VKTFrontEnd::*pDraw)());
    void LeaveTitle();
    void RenderTitleLine();
    bool LoadMenuPictures();
    bool LoadSharedTextures();
    bool LoadSounds();
    void StartParticles();

    VKTOptions m_Options;
    VKTScores m_Scores;
    VKTProfiles m_Profiles;
    VKTFade m_Fade;
    VKTIceCube m_IceCube{&m_Mode};
    VKTTextureMaps m_Textures;
    VKTLayout m_Layout;
    VKTWorldBoardHost m_BoardHost{*this};
    VKTLoggingFrontEnd m_LoggingFrontEnd;
    VKTFrontEnd* m_pFrontEnd = &m_LoggingFrontEnd;
    VKTTrophies m_Trophies;
    VKTQuestCountdown m_QuestCountdown;
    VKTCursor m_Cursor;
    VKTPlayState m_Play{*this};
    VKTRunState m_Run;
};
