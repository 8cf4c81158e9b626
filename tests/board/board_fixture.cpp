/*
 * Implements the fake host and the base fixture behind the board tests. The host answers the
 * field's requests from tables that a test fills in and records the calls for later checks. The
 * fixture starts a game, turns text pictures into cells and back, and plays frames and drags.
 * Start has to come before Load, because it sets up the game whose cells are drawn.
 */
#include "tests/board/board_fixture.h"
#include <algorithm>
#include <sstream>
#include "engine/core/zk_constants.h"
#include "engine/core/zk_globals.h"
#include "engine/core/zk_math.h"

int FakeBoardHost::SavedGame_Read(int, VKTSavedBoard* pOut) {
    if (!m_bHasSave) return 0;
    *pOut = m_Save;
    return 1;
}

// The streak is taken only at exactly 3 and is reset with it, so a second call returns 0.
int FakeBoardHost::SavedGame_TakeCleanStreak(int) {
    if (m_CleanLevels != 3) return 0;
    m_CleanLevels = 0;
    return 1;
}

void FakeBoardHost::Bonus_Award(int kind, int, int) {
    m_Awards.push_back(kind);
    m_Calls.push_back("Bonus_Award");
}

// Gives 1 on the first call only; a test that sets m_bFirstHint beforehand gets no hint.
int FakeBoardHost::Profile_TakeFirstHint() {
    if (m_bFirstHint) return 0;
    m_bFirstHint = 1;
    return 1;
}

VKTParticleSystem* FakeBoardHost::Effect_Load(const char* id) {
    // Noted before the check for missing effects, so failed loads appear in the list too.
    m_LoadedEffects.push_back(id);
    if (m_MissingEffects.count(id)) return nullptr;
    m_EffectSlots.push_back(0);
    // The address of the new slot serves only as a unique handle, so m_EffectSlots must not move
    // its elements while handles are in use.
    VKTParticleSystem* pSystem = reinterpret_cast<VKTParticleSystem*>(&m_EffectSlots.back());
    m_EffectNames[pSystem] = id;
    return pSystem;
}

void FakeBoardHost::Effect_SetStartPos(VKTParticleSystem* pSystem, float xMin, float yMin, float xMax, float yMax) {
    m_StartPos[pSystem] = {xMin, yMin, xMax, yMax};
}

ZKRenderTexture* FakeBoardHost::Texture_Find(int, const char* id) {
    auto it = m_Textures.find(id);
    return it == m_Textures.end() ? nullptr : it->second;
}

ZKRenderTexture* FakeBoardHost::Texture_Make(const char* id, const char* path, int bWithAlpha) {
    m_MadeTextures.push_back(std::string(id) + " " + path + (bWithAlpha ? " +alpha" : ""));
    auto it = m_Makeable.find(id);
    if (it == m_Makeable.end()) return nullptr;
    // From now on Texture_Find knows the texture as well.
    m_Textures[id] = it->second;
    return it->second;
}

int FakeBoardHost::Window_GetRect(const char* id, int* pX, int* pY, int* pWidth, int* pHeight) {
    auto it = m_Rects.find(id);
    if (it == m_Rects.end()) return 0;
    *pX = it->second[0];
    *pY = it->second[1];
    *pWidth = it->second[2];
    *pHeight = it->second[3];
    return 1;
}

void FakeBoardHost::BonusFly_Show(int kind, int x, int y) {
    m_Calls.push_back("BonusFly_Show " + std::to_string(kind) + " " + std::to_string(x) + " " + std::to_string(y));
}

std::vector<std::string> SplitRows(const std::string& picture) {
    std::vector<std::string> rows;
    std::istringstream in(picture);
    std::string row;
    while (in >> row) rows.push_back(row);
    return rows;
}

// The fixed seed makes random results repeat from run to run. TearDown restores the files manager
// and resets the math functions, which a test may have replaced.
void BoardTest::SetUp() {
    zktest::TempDirTest::SetUp();
    InitMathFunctions(ZK_MATH_FPU);
    ZKCRandSeed(1);
    m_pOldFiles = g_ZKSingletons.pFilesManager;
    g_ZKSingletons.pFilesManager = &m_Files;
}

void BoardTest::TearDown() {
    g_ZKSingletons.pFilesManager = m_pOldFiles;
    InitMathFunctions(ZK_MATH_FPU);
    zktest::TempDirTest::TearDown();
}

void BoardTest::Start(int mode, const VKTGameRules* pRules) {
    m_Host.m_Mode = mode;
    m_Field.StartGame(0, pRules);
    // Skips the fly-in: the board is put at its final place at once, and the calls made by
    // StartGame are forgotten.
    m_Field.m_bFlyingIn = 0;
    m_Field.m_OriginY = m_Field.Screen_ScaleY(34);
    m_Host.m_Calls.clear();
}

// The last row of the picture becomes row 0: "01 23" puts 2 and 3 at the bottom. A '#' leaves a
// hole, a digit sets a crystal, A to H a locked one, and other characters leave the cell as
// created. The ice picture has the same shape; where it is shorter, the ice stays as created.
void BoardTest::Load(const std::string& picture, const std::string& ice) {
    const std::vector<std::string> rows = SplitRows(picture);
    const std::vector<std::string> iceRows = SplitRows(ice);
    m_Field.DeleteAllCells();
    m_PictureH = static_cast<int>(rows.size());
    m_PictureW = 0;
    for (int line = 0; line < m_PictureH; ++line) {
        const int row = m_PictureH - 1 - line;
        m_PictureW = std::max(m_PictureW, static_cast<int>(rows[line].size()));
        for (int column = 0; column < static_cast<int>(rows[line].size()); ++column) {
            const char c = rows[line][column];
            if (c == '#') continue;
            VKTFieldItem* pCell = m_Field.CreateCell(column, row);
            if (c >= '0' && c <= '7') pCell->m_Kind = c - '0';
            if (c >= 'A' && c <= 'H') {
                pCell->m_Kind = c - 'A';
                pCell->m_bLocked = 1;
                pCell->m_Frame = VKT_LOCK_FIRST_FRAME;
            }
            if (line < static_cast<int>(iceRows.size()) && column < static_cast<int>(iceRows[line].size())) {
                const char level = iceRows[line][column];
                if (level >= '0' && level <= '3') pCell->m_Ice = level - '0';
            }
        }
    }
    m_Field.RebuildBorders();
    m_Field.m_bMoving = 0;
    m_Field.m_bWasMoving = 0;
}

// The reverse of Load, limited to the area of the last picture, so changes outside it do not show.
// An empty picture gives an empty string.
std::string BoardTest::Kinds() const {
    std::string out;
    for (int line = 0; line < m_PictureH; ++line) {
        const int row = m_PictureH - 1 - line;
        if (line) out += ' ';
        for (int column = 0; column < m_PictureW; ++column) {
            const VKTFieldItem* pCell = Cell(column, row);
            if (!pCell) out += '#';
            else if (pCell->m_Kind < 0) out += '.';
            else out += static_cast<char>((pCell->m_bLocked ? 'A' : '0') + pCell->m_Kind);
        }
    }
    return out;
}

std::string BoardTest::Ice() const {
    std::string out;
    for (int line = 0; line < m_PictureH; ++line) {
        const int row = m_PictureH - 1 - line;
        if (line) out += ' ';
        for (int column = 0; column < m_PictureW; ++column) {
            const VKTFieldItem* pCell = Cell(column, row);
            out += pCell ? static_cast<char>('0' + pCell->m_Ice) : '#';
        }
    }
    return out;
}

void BoardTest::Step(int frames, float dt) {
    m_Host.m_Dt = dt;
    for (int i = 0; i < frames; ++i) m_Field.Update();
}

void BoardTest::Drag(int x, int y, int dx, int dy, int steps) {
    m_Field.BeginDrag(x, y);
    // Whole-number steps that still end exactly at the target: 71 pixels in 2 steps go to 35 and
    // then 71.
    for (int i = 1; i <= steps; ++i) m_Field.DragMove(x + dx * i / steps, y + dy * i / steps);
    m_Field.HandleMouseButton(x + dx, y + dy);
}
