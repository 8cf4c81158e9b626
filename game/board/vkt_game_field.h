#pragma once
#include <list>
#include <string>
#include <utility>
#include <vector>
#include "engine/core/zk_math.h"
#include "game/board/vkt_field_item.h"
#include "game/board/vkt_ice_shards.h"

class VKTBoardHost;
class VKTGameRules;
class VKTParticleSystem;
class ZKIRenderSystem;
class ZKRenderTexture;
struct VKTLevelData;
struct ZKTextureRect;

const int VKT_FIELD_SIZE = 10;
const int VKT_FIELD_PLACES = 100;
const int VKT_FILL_SIZE = 12;

enum VKTBonusKind {
    BONUS_ONEREMOVE = 0,
    BONUS_LINEREMOVE = 1,
    BONUS_DYNAMIT = 2,
    BONUS_COLORBURN = 3,
    BONUS_SHUFFLE = 4,
    VKT_BONUS_COUNT = 5
};

// Storage index of place (column, row): row 9 first, columns left to right.
inline int VKTFieldIndex(int column, int row) { return column + (9 - row) * 10; }

struct VKTSearchCell {
    int kind;
    int locked;
    int rowRunLocked;
    int colRunLocked;
};

struct VKTMove {
    int fromCol, fromRow, toCol, toRow;
};

struct VKTFillCell {
    int kind;
    int column, row;
    int removed;
    int visited;
};

// A border sprite with its lower-left corner at a lattice point.
struct VKTBorderPiece {
    int x, y;
    int type;  // 1..14
};

// A lock being placed on a place, or a broken lock flying off at (x, y).
struct VKTLockAnim {
    int storageRow;   // 9 - row
    int column;
    float clock;
    int x, y;
    int bPlaceLock;
};

struct VKTScorePopup {
    float x, y, width, height, age, lifetime;
    int image;
};

// The 10 by 10 board of every mode and of the level editor.
class VKTGameField {
public:
    explicit VKTGameField(VKTBoardHost* pHost);
    ~VKTGameField();
    VKTGameField(const VKTGameField&) = delete;
    VKTGameField& operator=(const VKTGameField&) = delete;

    // Cells and geometry.
    void Clear();
    int StartGame(int bContinue, const VKTGameRules* pRules);
    VKTFieldItem* GetItem(int column, int row) const;
    bool GetCellAt(int x, int y, int* pColumn, int* pRow) const;
    int GetRunLeft(int column, int row) const;
    int GetRunRight(int row) const;
    int GetRunBottom(int column, int row) const;
    int GetRunTop(int column) const;
    void RebuildBorders();
    void RemoveBonusButtonEffect();
    void ClearEffects();
    void UpdateEffects();
    // A new empty cell at the place, replacing any cell there.
    VKTFieldItem* CreateCell(int column, int row);
    void DeleteCell(int index);
    void DeleteAllCells();

    // Moves.
    void BeginDrag(int x, int y);
    void DragMove(int x, int y);
    void HandleMouseButton(int x, int y);
    void CancelDrag();
    void CheckRunLocks(int column, int row);
    int GetSlideCells(int offsetX, int offsetY, int* pCells);
    void SlideRow(int column, int row, int shift);
    void SlideColumn(int column, int row, int shift);
    void ResetRun(int column, int row, int bRow, int bIncludeCell);
    void StartRunSlide(int column, int row, int bRow, int slideX, int slideY);
    void PlaceQuestLock();

    // Per frame: items, falling, refill, rest and chains.
    void Update();
    void UpdateItems(float dt);
    void RemoveGroups(int* pCount, int* pLargest, int bRemove);
    void BuildFillGrid();
    void FillGroup(int x, int y);
    void RemoveGroup(int x, int y);
    int ChooseBonusKind();
    // Runs the board the way play would, at a fixed step and without a sound,
    // particle system, texture or window, until it is at rest: a fall lands,
    // every group it makes pops at its chain's rate with the chain's bonus and
    // trophies, and refills come from the generator. It stops early when the
    // board flies (a completed level). False, logged, when the board did not
    // come to rest within its bound; it then stands as it was left.
    bool Settle();

    // Move search and hints.
    int FindMoves(int bCheckOnly);
    void UpdateHint(float dt);
    int CopyGetRunLeft(int column, int row) const;
    int CopyGetRunRight(int column, int row) const;
    int CopyGetRunBottom(int column, int row) const;
    int CopyGetRunTop(int column, int row) const;
    void CheckRunLocksInCopy(int column, int row, int* pRowLocked, int* pColLocked) const;
    void ResetSearchKinds();
    void SimulateRowSlide(int column, int row, int shift);
    void SimulateColumnSlide(int column, int row, int shift);
    void FillSearchGroup(int column, int row);

    // Bonuses. ApplyBonus answers 0 when no cell lies under the point, else 1
    // (a kind above 4 is applied as nothing). Patterns take (9 - row, column).
    int ApplyBonus(int kind, int x, int y);
    void BonusOneRemove(int storageRow, int column);
    void BonusLineRemove(int storageRow, int column);
    void BonusDynamite(int storageRow, int column);
    void BonusColorBurn(int storageRow, int column);
    void BonusShuffle(int x, int y);
    void AwardBonus(int kind, int x, int y);
    void UpdateBonusFlight(float dt);
    // A won bonus in flight lands at once: it is counted and its icon goes.
    void LandBonus();
    // A lock being placed lands on its cell at once.
    void LandLocks();
    void StartBonusButtonEffect();
    void UpdateBonusButtonEffect();
    void ResetEffectTimers();

    // Drawing, inside the render system's 2D projection.
    void Render();
    void ReleaseQuadTexture();
    int BannerAlpha() const;
    // Pixels the board is drawn above its resting place while it flies.
    int FlyOffset() const;

    // Level files, for the world's mode.
    int LoadLevel(const std::string& name);
    int SaveLevel(const std::string& name);
    // On a failure the level is named in m_UnloadableLevel.
    int LoadLevelByIndex(int index);

    // End states, their banners and the change of level.
    void SetLevelComplete();
    void SetGameOver();
    void SetTimeOut();
    void SetNoMoves();
    bool HasEndState() const;
    void NextLevel();
    // A board flying out after a completed level has left the screen at once:
    // the level changes (counted once) and the next one flies in.
    void LandFlyOut();

    // Layout scaling of the current screen (truncated).
    int Screen_ScaleX(int x) const;
    int Screen_ScaleY(int y) const;
    int GetMode() const;
    VKTBoardHost* GetHost() const { return m_pHost; }
    bool AllCellsIdle() const;

    VKTFieldItem* m_Cells[VKT_FIELD_PLACES];
    int m_TargetLayout[VKT_FIELD_PLACES];
    int m_StartLayout[VKT_FIELD_PLACES];
    int m_LayoutX, m_LayoutY;
    int m_OriginX, m_OriginY;
    int m_CellW, m_CellH;
    VKTSearchCell m_SearchCells[VKT_FIELD_PLACES];
    int m_SearchKinds[VKT_FIELD_PLACES];
    std::vector<VKTMove> m_Moves;
    int m_SearchCount, m_SearchKind;
    std::vector<VKTIcePiece> m_IcePieces;
    int m_bNoIceBreak;
    int m_bBonusFlying;
    float m_BonusFlyTime;
    int m_BonusFlyFromX, m_BonusFlyFromY, m_BonusFlyToX, m_BonusFlyToY;
    int m_BonusFlyX, m_BonusFlyY, m_BonusFlyKind;
    int m_bMoving;
    int m_LockSensitivity;
    std::vector<VKTLockAnim> m_LockAnims;
    int m_LocksBroken;
    VKTParticleSystem* m_pBonusButtonEffect;
    float m_LevelTime;
    std::list<VKTParticleSystem*> m_Effects;
    const VKTGameRules* m_pRules;
    int m_bFlyingIn, m_bFlyingOut;
    int m_LevelIndex;
    // The level the last load by index could not load, as the player is told
    // of it: its name in the list, or its place when the list lacks it. Empty
    // after a load that worked and at the start of a game.
    std::string m_UnloadableLevel;
    int m_bLevelComplete, m_bGameOver, m_bNoMoves, m_bTimeOut;
    float m_BannerTime;
    std::list<VKTScorePopup> m_ScorePopups;
    int m_HintFromCol, m_HintFromRow, m_HintToCol, m_HintToRow;
    float m_HintAlpha;
    int m_bHintShown, m_bHintFading;
    float m_HintBlinkTime;
    int m_bHintBlinkOn;
    int m_GroupCount;
    VKTFillCell m_FillGrid[VKT_FILL_SIZE * VKT_FILL_SIZE];
    int m_GroupKind;
    int m_bAllOneKind, m_FirstGroupKind;
    float m_RefillDelay;
    int m_bDragging;
    int m_DragStartX, m_DragStartY, m_DragLastX, m_DragLastY;
    int m_DragCol, m_DragRow;
    int m_bAxisChosen, m_bHorizontal;
    int m_ChainLevel;
    int m_bRowRunLocked, m_bColRunLocked;
    std::vector<VKTBorderPiece> m_BorderPieces;
    int m_bWasMoving;

private:
    // Cell centre of a place from the current geometry.
    int CentreX(int column) const { return m_OriginX + column * m_CellW + m_CellW / 2; }
    int CentreY(int row) const { return m_OriginY + row * m_CellH + m_CellH / 2; }
    int RunCount(int column, int row, bool bRow) const;
    void SetRunState(int column, int row, bool bRow, int state);
    int NormaliseDrop(int d, int runPixels) const;
    void RotateRun(int column, int row, bool bRow, int shift);
    void UpdateFalling(float dt);
    void FallOrPull(VKTFieldItem* pCell, int column, int row, float dt);
    void Refill(VKTFieldItem* pCell);
    void CheckRest();
    void ChainStep();
    // One frame of the settle; true when the board is then at rest.
    bool SettleStep(float dt);
    void UpdateScorePopups(float dt);
    void UpdateIcePieces(float dt);
    void UpdateLockAnims(float dt);
    void AddScorePopup(float x, float y, float w, float h, float lifetime, int image);
    void FillSearchCopy();
    void SearchLine(int column, int row, bool bRow);
    void ShowHint();
    void ApplyLevel(const VKTLevelData& level);
    void ShowLogicStart();
    void PopAt(int column, int row);
    ZKRenderTexture* MadeTexture(const char* id, const char* path, int bWithAlpha);
    void DrawFieldQuads(ZKIRenderSystem* pRender);
    void DrawIcePiece(ZKIRenderSystem* pRender, ZKRenderTexture* pTexture, const VKTIcePiece& piece);
    void DrawLockedRun(ZKIRenderSystem* pRender);
    void DrawItems(ZKIRenderSystem* pRender);
    void DrawLockAnims(ZKIRenderSystem* pRender);
    void DrawBorders(ZKIRenderSystem* pRender);
    void DrawScorePopups(ZKIRenderSystem* pRender);
    void DrawHint(ZKIRenderSystem* pRender);
    void DrawBanner(ZKIRenderSystem* pRender);
    int GroupSizeAt(int column, int row) const;
    int FlyStep(float dt) const;
    void UpdateFlyIn(float dt);
    void UpdateFlyOut(float dt);
    void UpdateBanners(float dt);
    int NextLevelIndex() const;
    void FinishLocation();
    void ClearLevelInFlight();
    void FinishBonus(int kind);
    int RestoreSavedGame();

    VKTBoardHost* m_pHost;
};

// Fills a level list from a list file: one name per line, blank lines skipped.
// A file that cannot be opened leaves the list as it was.
void VKTLevelList_Load(std::vector<std::string>* pList, const std::string& fileName);

// Fisher-Yates over the engine's C-library generator.
template <typename T>
void VKTShuffle(std::vector<T>* pItems) {
    for (int i = 1; i < static_cast<int>(pItems->size()); ++i) {
        const int j = ZKCRandBelow(i + 1);
        std::swap((*pItems)[i], (*pItems)[j]);
    }
}
