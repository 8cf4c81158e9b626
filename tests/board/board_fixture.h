/*
 * Runs a real VKTGameField in tests without the rest of the game. A test writes the host's answers
 * into public fields, lets frames run and then compares the records that the field's calls left
 * behind. The fixture wires one field to one host. A test first picks the rules with Start, then
 * puts in cells with Load, and sets finer state such as the level time or chain level after that,
 * before it steps frames or drags cells.
 */
#pragma once
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>
#include "engine/files/zk_files_manager.h"
#include "game/board/vkt_board_host.h"
#include "game/board/vkt_game_field.h"
#include "game/board/vkt_game_rules.h"
#include "tests/support/test_env.h"

// Records what the board asks of the game and answers from settable state.
class FakeBoardHost : public VKTBoardHost {
public:
    int Screen_GetWidth() override { return m_Width; }
    int Screen_GetHeight() override { return m_Height; }
    float Timer_GetDeltaSeconds() override { return m_Dt; }
    // The default position of -1000, -1000 lies outside the 1024 by 768 screen, so a test that
    // sets nothing points at no cell.
    void Cursor_GetPos(int* pX, int* pY) override { *pX = m_CursorX; *pY = m_CursorY; }
    int Key_IsDown(int code) override { return m_Keys.count(code) ? 1 : 0; }
    int World_GetMode() override { return m_Mode; }
    int World_IsEditorMode() override { return m_bEditor; }
    int World_IsBonusArmed() override { return m_bBonusArmed; }
    // Hands out a reference into m_Lists with no range check, so the mode must be 0 to 3.
    const std::vector<std::string>& LevelList_Get(int mode) override { return m_Lists[mode]; }
    // Answers the total after the addition. A counter not used before starts at 0, because the
    // map's operator[] creates it.
    int Profile_AddCounter(int counter, int amount) override { return m_Counters[counter] += amount; }
    int Profile_GetBonusCount(int kind) override { return m_Bonuses[kind]; }
    void Profile_SetBonusCount(int kind, int count) override { m_Bonuses[kind] = count; }
    int Profile_IsLogicSolved(int level) override { return m_Solved.count(level) ? 1 : 0; }
    int SavedGame_Read(int mode, VKTSavedBoard* pOut) override;
    void SavedGame_SetBadMove(int mode) override { m_BadMoves.push_back(mode); }
    int SavedGame_TakeCleanStreak(int mode) override;
    int Profile_GetQuestProgress() override { return m_QuestProgress; }
    void Profile_SetQuestProgress(int progress) override { m_QuestProgress = progress; }
    int Profile_TakeFirstHint() override;
    void Profile_SetLogicSolved(int level) override { m_Solved.insert(level); }
    void SavedGame_LevelDone(int mode) override { m_LevelsDone.push_back(mode); }
    int SavedGame_IsQuestHintUsed() override { return m_bQuestHintUsed; }
    void World_SetPlayTime(float seconds) override { m_PlayTime = seconds; }
    void Sound_Play(const char* id) override { m_Sounds.push_back(id); }
    void Trophy_GetStart(int index) override { m_Trophies.push_back(index); }
    void Trophy_GetQuietly(int index) override { m_QuietTrophies.push_back(index); }
    // The request is recorded even when the answer is 0, so a test can see that the board asked as
    // well as what it made of the answer.
    int Penguin_Release() override { m_Calls.push_back("Penguin_Release"); return m_bPenguinLeft; }
    void Penguins_Celebrate() override { m_Calls.push_back("Penguins_Celebrate"); }
    void IceCube_Break() override { m_Calls.push_back("IceCube_Break"); }
    void Background_Change() override { m_Calls.push_back("Background_Change"); }
    void Bonus_Award(int kind, int x, int y) override;
    void Game_LeaveWithFade() override { m_Calls.push_back("Game_LeaveWithFade"); }
    // Systems are stand-in pointers; a name in m_MissingEffects fails to load.
    VKTParticleSystem* Effect_Load(const char* id) override;
    void Effect_SetStartPos(VKTParticleSystem* pSystem, float xMin, float yMin, float xMax, float yMax) override;
    int Effect_IsFinished(VKTParticleSystem* pSystem) override { return m_Finished.count(pSystem) ? 1 : 0; }
    void Effect_Update(VKTParticleSystem* pSystem) override { m_Updated.push_back(pSystem); }
    void Effect_Render(VKTParticleSystem* pSystem) override { m_Rendered.push_back(pSystem); }
    void Effect_ResetTimers(VKTParticleSystem* pSystem) override { m_Reset.push_back(pSystem); }
    void Effect_Destroy(VKTParticleSystem* pSystem) override { m_Destroyed.push_back(pSystem); }
    ZKRenderTexture* Texture_Find(int, const char* id) override;
    ZKRenderTexture* Texture_Make(const char* id, const char* path, int bWithAlpha) override;
    // The first argument is ignored; the id alone is the key. The map holds plain pointers, so
    // erasing an entry frees no texture.
    void Texture_Unload(int, const char* id) override { m_Textures.erase(id); }
    int Window_Exists(const char* id) override { return m_Windows.count(id) ? 1 : 0; }
    int Window_GetRect(const char* id, int* pX, int* pY, int* pWidth, int* pHeight) override;
    std::string Window_GetCaption(const char* id) override { return m_Captions[id]; }
    void Button_SetType(const char* id, int type) override { m_ButtonTypes[id] = type; }
    int CheckBox_IsChecked(const char* id) override { return m_Checked[id]; }
    void CheckBox_SetChecked(const char* id, int bChecked) override { m_Checked[id] = bChecked; }
    float Slider_GetValue(const char* id) override { return m_Sliders[id]; }
    void Slider_SetValue(const char* id, float value) override { m_Sliders[id] = value; }
    void Control_CreateButtonBonusFly() override { m_Calls.push_back("Control_CreateButtonBonusFly"); }
    void BonusFly_Show(int kind, int x, int y) override;
    void BonusFly_Move(int x, int y) override { m_FlyPath.push_back({x, y}); }
    void BonusFly_Hide() override { m_Calls.push_back("BonusFly_Hide"); }
    void Dialog_GameMenuLogic_UpdateLevels() override { m_Calls.push_back("UpdateLevels"); }
    void Dialog_GameMenuLogic_UpdatePages() override { m_Calls.push_back("UpdatePages"); }
    void Dialog_GameMenuLogic_RefreshPages() override { m_Calls.push_back("RefreshPages"); }
    void Dialog_LogicSolved_Show() override { m_Calls.push_back("Dialog_LogicSolved_Show"); }
    void Location_Finish(int trophy) override {
        m_Calls.push_back("Location_Finish");
        // A negative trophy means none. Others join the list that Trophy_GetStart fills, so a test
        // finds both in m_Trophies.
        if (trophy >= 0) m_Trophies.push_back(trophy);
    }

    int m_Width = 1024, m_Height = 768;
    float m_Dt = 0.02f;
    int m_CursorX = -1000, m_CursorY = -1000;
    std::set<int> m_Keys;
    int m_Mode = MODE_QUEST;
    int m_bEditor = 0, m_bBonusArmed = 0, m_bPenguinLeft = 1;
    std::vector<std::string> m_Lists[4];
    std::map<int, int> m_Counters;
    int m_Bonuses[5] = {0, 0, 0, 0, 0};
    std::set<int> m_Solved;
    bool m_bHasSave = false;
    // Zeroed by the braces, so a test fills in just the places it cares about and the rest have no
    // ice and no lock.
    VKTSavedBoard m_Save{};
    std::vector<int> m_BadMoves;
    int m_CleanLevels = 0;
    std::vector<std::string> m_Sounds;
    std::vector<int> m_Trophies;
    std::vector<int> m_QuietTrophies;
    // One list shared by many calls, so a test can check their order across different functions.
    // Tests compare the exact strings, some of which are shorter than the function's name.
    std::vector<std::string> m_Calls;
    std::vector<int> m_Awards;  // bonus kinds asked for
    std::set<VKTParticleSystem*> m_Finished;
    std::vector<VKTParticleSystem*> m_Updated, m_Destroyed;
    std::set<std::string> m_Windows;
    std::map<std::string, std::string> m_Captions;
    std::map<std::string, int> m_ButtonTypes;
    std::map<std::string, int> m_Checked;
    std::map<std::string, float> m_Sliders;
    int m_QuestProgress = 0;
    // 1 stands for a first hint already taken. A test sets 0 to have the landing show it, after
    // which this reads 1 again.
    int m_bFirstHint = 1;
    int m_bQuestHintUsed = 0;
    // Starts at a value other than the 0 that the board writes, so a write can be told from none.
    float m_PlayTime = -1.0f;
    std::vector<int> m_LevelsDone;
    // A deque, because push_back leaves pointers to existing elements valid. A vector could move
    // them, and the maps keyed by these pointers would no longer match.
    std::deque<int> m_EffectSlots;          // what the stand-in system pointers point at
    std::vector<std::string> m_LoadedEffects;
    std::map<VKTParticleSystem*, std::string> m_EffectNames;
    std::set<std::string> m_MissingEffects;
    std::map<VKTParticleSystem*, std::vector<float>> m_StartPos;
    std::vector<VKTParticleSystem*> m_Rendered, m_Reset;
    std::map<std::string, ZKRenderTexture*> m_Textures;     // what Texture_Find answers
    std::map<std::string, ZKRenderTexture*> m_Makeable;     // what Texture_Make can make
    std::vector<std::string> m_MadeTextures;
    std::map<std::string, std::vector<int>> m_Rects;      // window id -> x, y, width, height
    std::vector<std::vector<int>> m_FlyPath;
};

// A board of the world's size, started in a mode and filled from a text
// picture: one line per row, top row first, the last line is row 0; one
// character per place from column 0: '#' hole, '.' cell without crystal,
// '0'..'7' crystal, 'A'..'H' locked crystal of kind 0..7. Places the picture
// leaves out are holes. An optional ice picture of digits has the same shape.
class BoardTest : public zktest::TempDirTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts a new game of the mode without the fly-in.
    void Start(int mode, const VKTGameRules* pRules);
    // The 0 asks for the play rules; 1 would give the editor's, under which a pair already counts
    // as a group.
    void StartPlay(int mode) { Start(mode, VKTGameRules_Choose(mode, 0)); }
    void Load(const std::string& picture, const std::string& ice = "");
    // The kinds in the loaded picture's shape, rows joined by spaces.
    std::string Kinds() const;
    std::string Ice() const;
    void Step(int frames, float dt = 0.02f);
    int CentreX(int column) const { return m_Field.m_OriginX + column * m_Field.m_CellW + m_Field.m_CellW / 2; }
    // y grows upward: row 0 is the lowest row, and a falling crystal loses y.
    int CentreY(int row) const { return m_Field.m_OriginY + row * m_Field.m_CellH + m_Field.m_CellH / 2; }
    // Null for a hole, so the picture must have a cell there before a test reads its fields.
    VKTFieldItem* Cell(int column, int row) const { return m_Field.GetItem(column, row); }
    // A whole drag: press at (x, y), move by (dx, dy) in steps, release.
    void Drag(int x, int y, int dx, int dy, int steps = 4);
    // The distance is in pixels, not cells; the tests use 71 to move by one column.
    void DragCell(int column, int row, int dx, int dy) { Drag(CentreX(column), CentreY(row), dx, dy); }

    // Declared before m_Field, which takes its address. Members are built in this order and
    // destroyed in reverse, so the host outlives the field. Tests reset it by assignment, which
    // keeps the address valid.
    FakeBoardHost m_Host;
    VKTGameField m_Field{&m_Host};
    ZKFilesManager m_Files;
    int m_PictureW = 0, m_PictureH = 0;
    ZKFilesManager* m_pOldFiles = nullptr;
};

std::vector<std::string> SplitRows(const std::string& picture);
