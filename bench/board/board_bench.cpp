// The board's hot paths on seeded random full boards of the world's size:
// the move search, the reference brute-force search of the tests, and a whole
// good move played to rest with fixed frame times.
#include <benchmark/benchmark.h>
#include <random>
#include "engine/core/zk_constants.h"
#include "engine/core/zk_globals.h"
#include "engine/core/zk_log.h"
#include "engine/core/zk_math.h"
#include "game/board/vkt_quiet_board_host.h"
#include "game/board/vkt_game_field.h"
#include "game/board/vkt_game_rules.h"
#include "tests/board/board_brute_force.h"

namespace {


// RELAX play whose level never ends, so that the board never flies away.
class EndlessRelax : public VKTGameRulesRelax {
public:
    bool IsLevelComplete(const VKTGameField&) const override { return false; }
};

ZKILog s_Log;
// A RELAX world of 1024 by 768 at 50 frames a second that answers nothing else.
VKTQuietBoardHost s_Host(MODE_RELAX);
const EndlessRelax s_Rules;

struct Board {
    Board() : field(&s_Host) {
        g_ZKSingletons.pLog = &s_Log;
        InitMathFunctions(ZK_MATH_FPU);
        ZKCRandSeed(1);
        field.StartGame(1, &s_Rules);
        for (int row = 0; row < VKT_FIELD_SIZE; ++row) {
            for (int column = 0; column < VKT_FIELD_SIZE; ++column) field.CreateCell(column, row);
        }
    }
    void Randomise(std::mt19937& rng) {
        for (VKTFieldItem* pCell : field.m_Cells) pCell->m_Kind = static_cast<int>(rng() % VKT_KIND_COUNT);
    }
    bool AtRest() const {
        if (field.m_bMoving) return false;
        for (const VKTFieldItem* pCell : field.m_Cells) {
            if (pCell->m_State != ITEM_IDLE || pCell->m_Kind < 0) return false;
        }
        return true;
    }
    // Frames until nothing moves and no group is left.
    int PlayToRest() {
        field.m_LevelTime = 1.0f;
        int frames = 0;
        do {
            field.Update();
            ++frames;
        } while (!AtRest() && frames < 100000);
        return frames;
    }
    VKTGameField field;
};

// Boards as a player meets them: random, then played to rest (no group left).
std::vector<std::vector<int>> RestingBoards(Board& board) {
    std::mt19937 rng(5);
    std::vector<std::vector<int>> boards(64, std::vector<int>(VKT_FIELD_PLACES));
    for (std::vector<int>& kinds : boards) {
        board.Randomise(rng);
        board.PlayToRest();
        for (int i = 0; i < VKT_FIELD_PLACES; ++i) kinds[i] = board.field.m_Cells[i]->m_Kind;
    }
    return boards;
}

void BM_FindMoves(benchmark::State& state) {
    Board board;
    const std::vector<std::vector<int>> boards = RestingBoards(board);
    size_t next = 0;
    int64_t moves = 0;
    for (auto _ : state) {
        const std::vector<int>& kinds = boards[next++ % boards.size()];
        for (int i = 0; i < VKT_FIELD_PLACES; ++i) board.field.m_Cells[i]->m_Kind = kinds[i];
        benchmark::DoNotOptimize(board.field.FindMoves(0));
        moves += static_cast<int64_t>(board.field.m_Moves.size());
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["moves_per_board"] = static_cast<double>(moves) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FindMoves);

void BM_BruteForceSearch(benchmark::State& state) {
    Board board;
    const std::vector<std::vector<int>> boards = RestingBoards(board);
    int locks[10][10] = {};
    size_t next = 0;
    for (auto _ : state) {
        const std::vector<int>& kinds = boards[next++ % boards.size()];
        int grid[10][10];
        for (int i = 0; i < VKT_FIELD_PLACES; ++i) grid[i % 10][9 - i / 10] = kinds[i];
        benchmark::DoNotOptimize(boardref::BruteForce(grid, locks, 3));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BruteForceSearch);

// Drop, removal, falls, refill and every chain step until the board rests.
void BM_FullMove(benchmark::State& state) {
    Board board;
    std::mt19937 rng(11);
    board.Randomise(rng);
    board.PlayToRest();
    int64_t frames = 0;
    VKTGameField& field = board.field;
    for (auto _ : state) {
        state.PauseTiming();
        while (!field.FindMoves(1)) {
            board.Randomise(rng);
            board.PlayToRest();
        }
        const VKTMove move = field.m_Moves[rng() % field.m_Moves.size()];
        state.ResumeTiming();
        const int x = field.m_OriginX + move.fromCol * field.m_CellW + field.m_CellW / 2;
        const int y = field.m_OriginY + move.fromRow * field.m_CellH + field.m_CellH / 2;
        const int dx = (move.toCol - move.fromCol) * field.m_CellW;
        const int dy = (move.toRow - move.fromRow) * field.m_CellH;
        field.BeginDrag(x, y);
        for (int step = 1; step <= 4; ++step) field.DragMove(x + dx * step / 4, y + dy * step / 4);
        field.HandleMouseButton(x + dx, y + dy);
        frames += board.PlayToRest();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["frames_per_move"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FullMove);

}  // namespace

BENCHMARK_MAIN();
