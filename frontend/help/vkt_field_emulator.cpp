/*
 * Keeps a small grid of crystals and draws it, with ice, flying ice pieces and pop animations.
 * Scripts set up the grid and then move, pop and reset cells by column and row; Draw shows the
 * result and also advances the pops and ice pieces by the frame's time, so it should run once per
 * frame. A cell's indices never change when it is dragged: only its pixel position does. A pop
 * lasts until StopPop, even after its last frame, which keeps the crystal hidden meanwhile.
 */
#include "frontend/help/vkt_field_emulator.h"

#include "engine/core/zk_globals.h"
#include "engine/core/zk_math.h"
#include "frontend/widgets/vkt_controls.h"
#include "frontend/widgets/vkt_skin.h"
#include "game/world/vkt_game_world.h"

namespace {

const char* const kQuadTexture = "VKT_FIELDQUAD_STATES_TEX";
const ZKTextureRect kIceCell = {0.5f, 0.5f, 1.0f, 1.0f};
const ZKTextureRect kIdleCell = {0.0f, 0.875f, 0.125f, 1.0f};
// Twelve frames at this length make a pop of about 0.48 seconds.
const float kPopFrameSeconds = 0.04f;
// Pixels added on each side of a popping crystal, so its picture is 35 wider and higher than the
// cell.
const float kPopGrowth = 17.5f;
const float kDegrees = 0.017453292f;

int CellWidth() { return vktui::ScreenX(71); }
int CellHeight() { return vktui::ScreenY(71); }

// The pop's pictures fill one row of eight and continue in the row with the lower v: frame 7 ends
// the first at u 1.0, and frame 9 takes u 0.125 to 0.25 of the second.
ZKTextureRect PopCell(int frame) {
    if (frame < 8) return ZKTextureRect{frame / 8.0f, 0.125f, (frame + 1) / 8.0f, 0.25f};
    return ZKTextureRect{(frame - 8) / 8.0f, 0.0f, (frame - 7) / 8.0f, 0.125f};
}

VKTEmulatorCell EmptyCell() { return VKTEmulatorCell{0.0f, 0.0f, -1, 0, 0.0f, 0, 1}; }

// Loads the texture on first use and looks it up again; a null result makes Draw skip the whole
// field for that frame.
ZKRenderTexture* QuadTexture() {
    if (ZKRenderTexture* pTexture = vktui::FindTexture(VKT_TEXTURES_DIALOG, kQuadTexture)) return pTexture;
    const ZKTextureParams params(ZK_FILTER_LINEAR_MIPMAP_LINEAR, ZK_FILTER_LINEAR, ZK_WRAP_CLAMP, ZK_WRAP_CLAMP, 1);
    vktui::World().Textures().Load(VKT_TEXTURES_DIALOG, "field_quad_states.bmp", kQuadTexture, params);
    return vktui::FindTexture(VKT_TEXTURES_DIALOG, kQuadTexture);
}

void DrawRect(ZKRenderTexture* pTexture, int x1, int y1, int x2, int y2, const ZKTextureRect& cell) {
    GetRenderSystem()->DrawTexturedRect(pTexture, x1, y1, x2, y2, &cell, 0.0f);
}

}  // namespace

VKTFieldEmulator::VKTFieldEmulator() {}

VKTEmulatorCell* VKTFieldEmulator::Cell(int column, int row) {
    if (column < 0 || column >= Columns() || row < 0 || row >= int(m_Columns[size_t(column)].size())) return nullptr;
    return &m_Columns[size_t(column)][size_t(row)];
}

const VKTEmulatorCell* VKTFieldEmulator::GetCell(int column, int row) const {
    // The cast only shares the bounds check: Cell changes nothing, and the result is const again
    // for the caller.
    return const_cast<VKTFieldEmulator*>(this)->Cell(column, row);
}

// Cells that survive a resize keep their kind, ice and pop state, while new ones start empty.
// Positions are reset for old and new alike, so a drag in progress is lost.
void VKTFieldEmulator::SetGridSize(int columns, int rows) {
    if (columns < 0 || rows < 0) return;
    m_Columns.resize(size_t(columns));
    for (auto& column : m_Columns) column.resize(size_t(rows), EmptyCell());
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < rows; ++r) ResetCellPosition(c, r);
    }
}

// Leaves position and pop state alone; a cell that is popping must be stopped separately to look
// whole again.
void VKTFieldEmulator::SetCell(int column, int row, int kind, int noIce) {
    if (VKTEmulatorCell* pCell = Cell(column, row)) {
        pCell->m_Kind = kind;
        pCell->m_bNoIce = noIce;
    }
}

void VKTFieldEmulator::ResetCellPosition(int column, int row) {
    if (VKTEmulatorCell* pCell = Cell(column, row)) {
        pCell->m_X = float(column * CellWidth());
        pCell->m_Y = float(row * CellHeight());
    }
}

// m_X stays between -W and (N - 1) x W; a negative m_X is drawn split
// across the two ends of the row.
void VKTFieldEmulator::MoveCell(int column, int row, float dx, float dy) {
    VKTEmulatorCell* pCell = Cell(column, row);
    if (!pCell) return;
    // With 4 columns of 71 pixels the row is 284 wide. Dragged left to -72, a crystal lies fully
    // outside and goes to 212; dragged right to 214, it goes to -70 and is drawn split. One
    // correction is made per call, so dx must not exceed the row's width.
    const float W = float(CellWidth()), rowWidth = Columns() * W;
    pCell->m_X += dx;
    if (dx < 0.0f && W + pCell->m_X < 0.0f) pCell->m_X += rowWidth;
    if (dx > 0.0f && W + pCell->m_X > rowWidth) pCell->m_X -= rowWidth;
    pCell->m_Y += dy;
}

// Brings the crystal back to its resting picture where it stands. The ice a pop broke is not
// restored; SetCell does that.
void VKTFieldEmulator::StopPop(int column, int row) {
    VKTEmulatorCell* pCell = Cell(column, row);
    if (!pCell || !pCell->m_bPopping) return;
    pCell->m_bPopping = 0;
    pCell->m_PopTime = 0.0f;
    pCell->m_PopFrame = 0;
}

// The numbers of the board's own ice pieces.
void VKTFieldEmulator::StartPop(int column, int row) {
    VKTEmulatorCell* pCell = Cell(column, row);
    // A script may call this on each frame of a stage: while the pop is on, further calls neither
    // restart it nor throw more ice.
    if (!pCell || pCell->m_bPopping) return;
    pCell->m_bPopping = 1;
    pCell->m_PopTime = 0.0f;
    pCell->m_PopFrame = 0;
    if (pCell->m_bNoIce) return;
    // Marked before the launch so that one icing gives one piece, which starts from the crystal's
    // present centre, not from its grid place.
    pCell->m_bNoIce = 1;
    const float W = float(CellWidth()), H = float(CellHeight());
    m_IcePieces.push_back(VKTLaunchIcePiece(pCell->m_X + W * 0.5f, pCell->m_Y + H * 0.5f, W, H, 0));
}

// Ice backgrounds stay at the grid places; they do not follow moved crystals.
void VKTFieldEmulator::DrawIce(ZKRenderTexture* pQuad, const ZKPoint& o) {
    const int W = CellWidth(), H = CellHeight();
    for (int c = 0; c < Columns(); ++c) {
        for (int r = 0; r < int(m_Columns[size_t(c)].size()); ++r) {
            const VKTEmulatorCell& cell = m_Columns[size_t(c)][size_t(r)];
            if (cell.m_Kind == -1 || cell.m_bNoIce) continue;
            DrawRect(pQuad, o.x + c * W, o.y + r * H, o.x + (c + 1) * W, o.y + (r + 1) * H, kIceCell);
        }
    }
}

void VKTFieldEmulator::AdvanceIcePieces(float dt) { VKTAdvanceIcePieces(m_IcePieces, dt); }

void VKTFieldEmulator::DrawIcePieces(ZKRenderTexture* pQuad, const ZKPoint& o) {
    for (const VKTIcePiece& piece : m_IcePieces) {
        // A piece turns about its own centre, with a quarter turn added: at life 0 the corner
        // (-35, -35) comes out at (35, -35).
        const float a = (piece.spin * piece.life + 90.0f) * kDegrees;
        const float s = g_pMath->Sin(a), c = g_pMath->Cos(a);
        const int hx0 = int(-piece.width * 0.5f), hy0 = int(-piece.height * 0.5f);
        const int hx1 = int(piece.width * 0.5f), hy1 = int(piece.height * 0.5f);
        const int corners[4][2] = {{hx0, hy0}, {hx1, hy0}, {hx1, hy1}, {hx0, hy1}};
        int p[4][2];
        for (int i = 0; i < 4; ++i) {
            p[i][0] = int(corners[i][0] * c - corners[i][1] * s) + int(piece.x) + o.x;
            p[i][1] = int(corners[i][0] * s + corners[i][1] * c) + int(piece.y) + o.y;
        }
        // Alpha runs from 0 to 1 and is scaled to a byte, so 0.5 gives 127. The colour stays set
        // afterwards, which is why Draw goes back to white before the crystals.
        vktui::SetColor(ZKColor(255, 255, 255, uint8_t(int(piece.alpha * 255.0f))));
        GetRenderSystem()->DrawTexturedQuad(pQuad, p[0][0], p[0][1], p[1][0], p[1][1], p[2][0], p[2][1], p[3][0],
                                            p[3][1], &kIceCell, 0.0f);
    }
}

void VKTFieldEmulator::DrawCrystal(ZKRenderTexture* pTexture, VKTEmulatorCell& cell, const ZKPoint& o, float dt) {
    const int W = CellWidth(), H = CellHeight();
    const int y = o.y + int(cell.m_Y);
    if (cell.m_bPopping) {
        cell.m_PopTime += dt;
        // The remainder is carried over, and at most one frame is advanced per draw: a step of 0.1
        // seconds moves one frame and leaves 0.06 for the following draws.
        if (cell.m_PopTime >= kPopFrameSeconds) {
            cell.m_PopTime -= kPopFrameSeconds;
            ++cell.m_PopFrame;
        }
        if (cell.m_PopFrame >= kPopFrames) return;
        // A popping crystal is drawn in one piece even with a negative m_X; the split below is for
        // resting ones.
        DrawRect(pTexture, o.x + int(cell.m_X - kPopGrowth), o.y + int(cell.m_Y - kPopGrowth),
                 o.x + int(cell.m_X + W + kPopGrowth), o.y + int(int(cell.m_Y) + H + kPopGrowth),
                 PopCell(cell.m_PopFrame));
        return;
    }
    if (cell.m_X >= 0.0f) {
        DrawRect(pTexture, o.x + int(cell.m_X), y, o.x + int(cell.m_X + W), y + H, kIdleCell);
        return;
    }
    // Split: the part that stuck out on the left shows at the right end.
    const int out = int(-cell.m_X), rowRight = o.x + Columns() * W;
    // The texture is cut at the same share as the cell. With W 64, four columns and m_X -16, out
    // is 16 and split 0.03125: that strip is drawn at 240 to 256 and the rest at 0 to 48.
    const float split = kIdleCell.u1 + (kIdleCell.u2 - kIdleCell.u1) * out / W;
    DrawRect(pTexture, rowRight - out, y, rowRight, y + H, ZKTextureRect{kIdleCell.u1, kIdleCell.v1, split, kIdleCell.v2});
    DrawRect(pTexture, o.x, y, o.x + int(W + cell.m_X), y + H, ZKTextureRect{split, kIdleCell.v1, kIdleCell.u2, kIdleCell.v2});
}

void VKTFieldEmulator::Draw() {
    if (!IsVisible()) return;
    ZKRenderTexture* pQuad = QuadTexture();
    if (!pQuad) return;
    const ZKPoint origin = GetDrawPosition();
    const float dt = vktui::FrameSeconds();
    pQuad->Bind();
    DrawIce(pQuad, origin);
    AdvanceIcePieces(dt);
    DrawIcePieces(pQuad, origin);
    vktui::SetWhite();
    // Going kind by kind binds each crystal texture once. Kind 0 uses VKT_ITEM_01; if a kind's
    // texture is missing, its cells are not drawn and their pops do not advance.
    for (int kind = 0; kind < 8; ++kind) {
        ZKRenderTexture* pTexture = vktui::FindTexture(VKT_TEXTURES_GAME, "VKT_ITEM_0" + std::to_string(kind + 1));
        if (!pTexture) continue;
        pTexture->Bind();
        for (auto& column : m_Columns) {
            for (VKTEmulatorCell& cell : column) {
                if (cell.m_Kind == kind) DrawCrystal(pTexture, cell, origin, dt);
            }
        }
    }
    vktui::SetWhite();
}

VKTFieldEmulator* Control_CreateFieldEmulator(VKTGameWorld& world, ZKGUIWindow* pParent, const std::string& id,
                                              int x, int y) {
    const VKTControlScale scale{world, true};
    // The small window size does not matter to Draw, which works from the origin and the cell
    // size.
    return VKTAttachControl(new VKTFieldEmulator, id, "CAPTION NOT EXISTS", ZKPoint{scale.X(x), scale.Y(y)},
                            ZKPoint{10, 10}, pParent);
}
