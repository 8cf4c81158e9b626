// Drawing of the board for the play-state frame, in screen pixels with the
// origin bottom left: cell backgrounds and falling ice, crystals, locks,
// borders, the bonus effects, score pop-ups, the hint arrow and the end banner.
#include <algorithm>
#include "engine/core/zk_globals.h"
#include "engine/core/zk_math.h"
#include "engine/render/zk_render_system.h"
#include "game/board/vkt_board_host.h"
#include "game/board/vkt_game_field.h"

namespace {

// This selector goes to Texture_Find for the textures that MadeTexture builds and for the lock
// animation; kGameTextures is used for the other lookups here.
const int kDialogTextures = 0;
const int kGameTextures = 1;
const char* const kQuadTexture = "VKT_FIELDQUAD_STATES_TEX";
const char* const kBorderTexture = "VKT_FIELDBORDERS_TEX";
const ZKColor kWhite(255, 255, 255, 255);

// Indexed by ice level, so the order of the four quarters matters. In these atlases v grows
// upwards like the screen's y, so level 0 is the upper left quarter and level 3 the lower left.
const ZKTextureRect kIceFrames[VKT_MAX_ICE + 1] = {
    {0.0f, 0.5f, 0.5f, 1.0f}, {0.5f, 0.5f, 1.0f, 1.0f}, {0.5f, 0.0f, 1.0f, 0.5f}, {0.0f, 0.0f, 0.5f, 0.5f}};

ZKTextureRect IceFrame(int ice) { return kIceFrames[std::clamp(ice, 0, VKT_MAX_ICE)]; }

// A 64-pixel frame of the 256-pixel border atlas, read with a one-pixel inset.
ZKTextureRect BorderFrame(int type) {
    // Types count from 1, left to right and then down from the top row. Type 6 gives column 1, row
    // 1, and so u from 65 to 127 and v from 129 to 191, over 256. A type of 0 would give column -1
    // and fall outside the atlas.
    const int column = (type - 1) % 4, row = (type - 1) / 4;
    return {(64 * column + 1) / 256.0f, (193 - 64 * row) / 256.0f, (64 * column + 63) / 256.0f,
            (255 - 64 * row) / 256.0f};
}

ZKTextureRect ScoreFrame(int image) {
    // Images 0 to 7 are quarter-width frames in two rows of four, 8 and 9 are full-width strips,
    // and any other number falls through to the top quarter of the texture. Image 5 gives u 0.25
    // to 0.5 and v 0.25 to 0.375.
    if (image >= 0 && image <= 3) return {image / 4.0f, 0.375f, (image + 1) / 4.0f, 0.5f};
    if (image >= 4 && image <= 7) return {(image - 4) / 4.0f, 0.25f, (image - 3) / 4.0f, 0.375f};
    if (image == 8) return {0.0f, 0.625f, 1.0f, 0.75f};
    if (image == 9) return {0.0f, 0.5f, 1.0f, 0.625f};
    return {0.0f, 0.75f, 1.0f, 1.0f};
}

ZKTextureRect ToRect(const VKTFrameRect& frame) { return {frame.u1, frame.v1, frame.u2, frame.v2}; }

// The clamp has to come before the narrowing cast, which would otherwise turn 256 into 0 and a
// small negative alpha into a nearly opaque one.
ZKColor Alpha(int alpha) { return ZKColor(255, 255, 255, static_cast<unsigned char>(std::clamp(alpha, 0, 255))); }

// The crystal atlas frame for the cell's state.
VKTFrameRect CrystalFrame(const VKTFieldItem& cell) {
    const int frame = std::max(cell.m_Frame, 0);
    if (cell.m_State == ITEM_POPPING) {
        const int pop = std::min(frame, VKT_POP_FRAMES - 1);
        return pop < 8 ? VKTItemFrame(6, pop) : VKTItemFrame(7, pop - 8);
    }
    if (cell.m_bLocked) return VKTItemFrame(7, std::clamp(frame, VKT_LOCK_FIRST_FRAME, 7));
    if (cell.m_Dir >= DIR_HOVER && cell.m_Dir <= DIR_DOWN) return VKTItemFrame(cell.m_Dir, std::min(frame, 7));
    return VKTItemFrame(0, 0);
}

}  // namespace

void VKTGameField::ReleaseQuadTexture() { m_pHost->Texture_Unload(kDialogTextures, kQuadTexture); }

// How far the board stands from its layout height while it flies in or out; zero at rest. Crystals
// and border pieces keep their layout positions and add this when drawn, whereas whatever is
// placed from m_OriginY has it already.
int VKTGameField::FlyOffset() const { return m_OriginY - Screen_ScaleY(m_LayoutY); }

ZKRenderTexture* VKTGameField::MadeTexture(const char* id, const char* path, int bWithAlpha) {
    // This runs each frame, so the texture is looked up first and made only on a miss. The result
    // can still be null, and both callers then skip their drawing.
    if (ZKRenderTexture* pTexture = m_pHost->Texture_Find(kDialogTextures, id)) return pTexture;
    return m_pHost->Texture_Make(id, path, bWithAlpha);
}

// The order runs from the background up to the banner. Between these steps the render colour is
// white: a helper that changes it sets it back before it returns, and DrawItems and DrawBorders
// rely on that because they set no colour themselves.
void VKTGameField::Render() {
    ZKIRenderSystem* pRender = GetRenderSystem();
    if (!pRender) return;
    DrawFieldQuads(pRender);
    DrawItems(pRender);
    DrawLockAnims(pRender);
    DrawBorders(pRender);
    for (VKTParticleSystem* pSystem : m_Effects) m_pHost->Effect_Render(pSystem);
    DrawScorePopups(pRender);
    DrawHint(pRender);
    DrawBanner(pRender);
}

void VKTGameField::DrawFieldQuads(ZKIRenderSystem* pRender) {
    ZKRenderTexture* pTexture = MadeTexture(kQuadTexture, "field_quad_states.bmp", 0);
    if (!pTexture) return;
    for (int i = 0; i < VKT_FIELD_PLACES; ++i) {
        const VKTFieldItem* pCell = m_Cells[i];
        // A null cell is a hole in the board and gets no background.
        if (!pCell) continue;
        // The background is placed from the cell's column and row, not from m_X and m_Y, so it
        // stays put while the crystal over it slides.
        const int x = m_OriginX + pCell->m_Col * m_CellW, y = m_OriginY + pCell->m_Row * m_CellH;
        const ZKTextureRect frame = IceFrame(pCell->m_Ice);
        pRender->DrawTexturedRect(pTexture, x, y, x + m_CellW, y + m_CellH, &frame, 0.0f);
    }
    for (const VKTIcePiece& piece : m_IcePieces) DrawIcePiece(pRender, pTexture, piece);
    // DrawIcePiece leaves its own alpha set, so white has to return before the red lines and the
    // crystals are drawn.
    pRender->SetColor(kWhite);
    DrawLockedRun(pRender);
}

// A falling ice piece spins about its centre.
void VKTGameField::DrawIcePiece(ZKIRenderSystem* pRender, ZKRenderTexture* pTexture, const VKTIcePiece& piece) {
    // The turn is in degrees until the factor pi/180 makes it radians. At age 0 a piece already
    // stands at 90 degrees: with half sizes of 20, the corner (-20, -20) lands at about (+20, -20)
    // from the centre.
    const float angle = (piece.spin * piece.age + 90.0f) * 0.017453292f;
    const float s = g_pMath->Sin(angle), c = g_pMath->Cos(angle);
    const int hw = static_cast<int>(piece.width * 0.5f), hh = static_cast<int>(piece.height * 0.5f);
    // The corners go round from lower left to lower right, upper right and upper left, and the
    // quad call below takes them in that order.
    const int corners[4][2] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    int xy[4][2];
    for (int k = 0; k < 4; ++k) {
        xy[k][0] = static_cast<int>(piece.x + corners[k][0] * c - corners[k][1] * s);
        xy[k][1] = static_cast<int>(piece.y + corners[k][0] * s + corners[k][1] * c);
    }
    pRender->SetColor(Alpha(static_cast<int>(piece.alpha * 255.0f)));
    const ZKTextureRect frame = IceFrame(piece.iceLevel);
    pRender->DrawTexturedQuad(pTexture, xy[0][0], xy[0][1], xy[1][0], xy[1][1], xy[2][0], xy[2][1], xy[3][0], xy[3][1],
                              &frame, 0.0f);
}

// During a drag a red line marks the grabbed cell's locked row or column run.
void VKTGameField::DrawLockedRun(ZKIRenderSystem* pRender) {
    // The drag cell may hold nothing, and there is no run to mark then.
    if (!m_bDragging || !GetItem(m_DragCol, m_DragRow)) return;
    const int left = m_OriginX + GetRunLeft(m_DragCol, m_DragRow) * m_CellW;
    const int bottom = m_OriginY + GetRunBottom(m_DragCol, m_DragRow) * m_CellH;
    if (m_bRowRunLocked) {
        if (ZKRenderTexture* pLine = m_pHost->Texture_Find(kGameTextures, "VKT_REDLINEHOR_TEX")) {
            const int y = m_OriginY + m_DragRow * m_CellH;
            // GetRunRight is used as the column after the last one: a result of 6 puts the line's
            // end at the right edge of column 5. GetRunTop is used the same way for rows.
            pRender->DrawTexturedRect(pLine, left, y, m_OriginX + GetRunRight(m_DragRow) * m_CellW, y + m_CellH, 0.0f);
        }
    }
    if (m_bColRunLocked) {
        if (ZKRenderTexture* pLine = m_pHost->Texture_Find(kGameTextures, "VKT_REDLINEVER_TEX")) {
            const int x = m_OriginX + m_DragCol * m_CellW;
            pRender->DrawTexturedRect(pLine, x, bottom, x + m_CellW, m_OriginY + GetRunTop(m_DragCol) * m_CellH, 0.0f);
        }
    }
}

void VKTGameField::DrawItems(ZKIRenderSystem* pRender) {
    // Going by kind first means one texture lookup per kind instead of one per cell. It also means
    // that where crystals overlap, the higher kind is drawn later. Kind 0 uses VKT_ITEM_01.
    for (int kind = 0; kind < VKT_KIND_COUNT; ++kind) {
        const std::string id = "VKT_ITEM_0" + std::to_string(kind + 1);
        ZKRenderTexture* pTexture = m_pHost->Texture_Find(kGameTextures, id.c_str());
        if (!pTexture) continue;
        for (VKTFieldItem* pCell : m_Cells) {
            if (pCell && pCell->m_Kind == kind) pCell->Render(*this, pRender, pTexture);
        }
    }
}

void VKTFieldItem::Render(VKTGameField& field, ZKIRenderSystem* pRender, ZKRenderTexture* pTexture) {
    m_UV = CrystalFrame(*this);
    const ZKTextureRect uv = ToRect(m_UV);
    // m_X and m_Y are the crystal's centre, so the rectangles below reach half a cell to each
    // side.
    const int x = static_cast<int>(m_X), y = static_cast<int>(m_Y) + field.FlyOffset();
    const int w = field.m_CellW, h = field.m_CellH;
    if (m_State == ITEM_POPPING) {
        // A popping crystal is drawn larger than its cell by 35 layout units in all, about its
        // centre. With a 64-pixel cell at scale one the half size is (64 + 35) / 2 = 49 instead of
        // 32. It returns before the wrap test, so a pop is drawn whole even at the end of a run.
        const int hw = (w + field.Screen_ScaleX(35)) / 2, hh = (h + field.Screen_ScaleY(35)) / 2;
        pRender->DrawTexturedRect(pTexture, x - hw, y - hh, x + hw, y + hh, &uv, 0.0f);
        return;
    }
    if ((m_State == ITEM_HELD || m_State == ITEM_SLIDING) && RenderWrapped(field, pRender, pTexture, uv)) return;
    pRender->DrawTexturedRect(pTexture, x - w / 2, y - h / 2, x + w / 2, y + h / 2, &uv, 0.0f);
}

// A held or sliding crystal that sticks out past an end of its run is drawn
// in two pieces: the part still over the run, and the rest entering at the
// run's other end. False when it lies wholly over cells.
bool VKTFieldItem::RenderWrapped(VKTGameField& field, ZKIRenderSystem* pRender, ZKRenderTexture* pTexture,
                                 const ZKTextureRect& uv) const {
    const int x = static_cast<int>(m_X), y = static_cast<int>(m_Y);
    const int w = field.m_CellW, h = field.m_CellH, hw = w / 2, hh = h / 2;
    int column = 0, row = 0;
    const float du = uv.u2 - uv.u1, dv = uv.v2 - uv.v1;
    const int runLeft = field.m_OriginX + field.GetRunLeft(m_Col, m_Row) * w;
    // The far ends are found by stepping one cell at a time from the near end until GetItem gives
    // null, so runRight and runTop are the outer edges of the last cells. The divisions are exact
    // because each step is a whole cell.
    int runRight = runLeft;
    while (field.GetItem((runRight - field.m_OriginX) / w, m_Row)) runRight += w;
    const int runBottom = field.m_OriginY + field.GetRunBottom(m_Col, m_Row) * h;
    int runTop = runBottom;
    while (field.GetItem(m_Col, (runTop - field.m_OriginY) / h)) runTop += h;
    const int dy = field.FlyOffset();
    const auto draw = [&](int x1, int y1, int x2, int y2, float u1, float v1, float u2, float v2) {
        const ZKTextureRect piece = {u1, v1, u2, v2};
        pRender->DrawTexturedRect(pTexture, x1, y1 + dy, x2, y2 + dy, &piece, 0.0f);
    };
    // One branch at most runs, tested in the order right, left, top, bottom, so a crystal is split
    // along a single axis. Only the result of GetCellAt counts; column and row are just places for
    // its output.
    if (!field.GetCellAt(x + hw, y, &column, &row)) {
        // The overhang o is both the width cut off here and the width shown at the other end. With
        // w 64, x 624 and runRight 640, o is 624 + 32 - 640 = 16: three quarters of the texture
        // are drawn from 592 to 640, and the last quarter from runLeft to runLeft + 16. With o at
        // 0 the second piece has no width.
        const int o = x + hw - runRight;
        const float split = uv.u2 - du * o / w;
        draw(x - hw, y - hh, runRight, y + hh, uv.u1, uv.v1, split, uv.v2);
        draw(runLeft, y - hh, runLeft + o, y + hh, split, uv.v1, uv.u2, uv.v2);
    } else if (!field.GetCellAt(x - hw, y, &column, &row)) {
        // The mirror case: the left slice of the texture, u1 to split, reappears against the right
        // end of the run.
        const int o = runLeft - (x - hw);
        const float split = uv.u1 + du * o / w;
        draw(runLeft, y - hh, x + hw, y + hh, split, uv.v1, uv.u2, uv.v2);
        draw(runRight - o, y - hh, runRight, y + hh, uv.u1, uv.v1, split, uv.v2);
    } else if (!field.GetCellAt(x, y + hh, &column, &row)) {
        // Because v grows upwards, the slice past the top has the highest v values and comes in at
        // the bottom of the run.
        const int o = y + hh - runTop;
        const float split = uv.v2 - dv * o / h;
        draw(x - hw, y - hh, x + hw, runTop, uv.u1, uv.v1, uv.u2, split);
        draw(x - hw, runBottom, x + hw, runBottom + o, uv.u1, split, uv.u2, uv.v2);
    } else if (!field.GetCellAt(x, y - hh, &column, &row)) {
        const int o = runBottom - (y - hh);
        const float split = uv.v1 + dv * o / h;
        draw(x - hw, runBottom, x + hw, y + hh, uv.u1, split, uv.u2, uv.v2);
        draw(x - hw, runTop - o, x + hw, runTop, uv.u1, uv.v1, uv.u2, split);
    } else {
        // Nothing has been drawn yet, so the caller draws the crystal whole.
        return false;
    }
    return true;
}

void VKTGameField::DrawLockAnims(ZKIRenderSystem* pRender) {
    ZKRenderTexture* pTexture = m_pHost->Texture_Find(kDialogTextures, "VKT_LOCK_ANIM_TEX");
    if (!pTexture) return;
    // Both effects fit a clock from 0 to 0.5. A lock being placed shrinks onto its cell, from a
    // half size of 375 layout units to 0; the other kind grows from 0 to 375 while it fades out.
    // At clock 0.25 each has a half size of about 187, and the fading one an alpha of 127.
    const float span = static_cast<float>(Screen_ScaleX(1500));
    for (const VKTLockAnim& anim : m_LockAnims) {
        if (anim.bPlaceLock) {
            // Ten places make a storage row, so storage row 2, column 3 is place 23. The position
            // on screen comes from the cell's own m_Col and m_Row. A place without a cell is
            // skipped.
            const VKTFieldItem* pTarget = m_Cells[anim.storageRow * 10 + anim.column];
            if (!pTarget) continue;
            const int half = static_cast<int>(span * (0.5f - anim.clock)) / 2;
            const int x = CentreX(pTarget->m_Col), y = CentreY(pTarget->m_Row);
            pRender->DrawTexturedRect(pTexture, x - half, y - half, x + half, y + half, 0.0f);
            continue;
        }
        const int half = static_cast<int>(span * anim.clock) / 2;
        pRender->SetColor(Alpha(static_cast<int>((1.0f - 2.0f * anim.clock) * 255.0f)));
        pRender->DrawTexturedRect(pTexture, anim.x - half, anim.y - half, anim.x + half, anim.y + half, 0.0f);
        // Reset inside the loop, because the next entry may be a lock being placed, which sets no
        // colour.
        pRender->SetColor(kWhite);
    }
}

void VKTGameField::DrawBorders(ZKIRenderSystem* pRender) {
    ZKRenderTexture* pTexture = MadeTexture(kBorderTexture, "field_borders", 1);
    if (!pTexture) return;
    const int sx = Screen_ScaleX(38), sy = Screen_ScaleY(38), dy = FlyOffset();
    for (const VKTBorderPiece& piece : m_BorderPieces) {
        const ZKTextureRect frame = BorderFrame(piece.type);
        // A piece's x and y are its centre, and each side is 76 layout units long.
        pRender->DrawTexturedRect(pTexture, piece.x - sx, piece.y - sy + dy, piece.x + sx, piece.y + sy + dy, &frame,
                                  0.0f);
    }
}

void VKTGameField::DrawScorePopups(ZKIRenderSystem* pRender) {
    if (m_ScorePopups.empty()) return;
    ZKRenderTexture* pTexture = m_pHost->Texture_Find(kGameTextures, "VKT_SCOREUP_TEX");
    if (!pTexture) return;
    for (const VKTScorePopup& popup : m_ScorePopups) {
        const ZKTextureRect frame = ScoreFrame(popup.image);
        // Fades evenly over the lifetime: age 0.5 of 2.0 gives 255 - 63 = 192. Past its lifetime a
        // popup gives a negative value, which Alpha turns into 0. The lifetime is a divisor and
        // must be above zero.
        pRender->SetColor(Alpha(255 - static_cast<int>(popup.age / popup.lifetime * 255.0f)));
        pRender->DrawTexturedRect(pTexture, static_cast<int>(popup.x), static_cast<int>(popup.y),
                                  static_cast<int>(popup.x + popup.width), static_cast<int>(popup.y + popup.height),
                                  &frame, 0.0f);
    }
    pRender->SetColor(kWhite);
}

int VKTGameField::BannerAlpha() const {
    // Fades in up to 0.5, holds until 3.5 and fades out by 4.0, except that a game over banner
    // stays. At 0.25 the alpha is 127, at 3.75 it is 128.
    const float t = m_BannerTime;
    if (t <= 0.5f) return std::clamp(static_cast<int>(t * 510.0f), 0, 255);
    if (t <= 3.5f || m_bGameOver) return 255;
    return std::clamp(255 - static_cast<int>((t - 3.5f) * 510.0f), 0, 255);
}

void VKTGameField::DrawBanner(ZKIRenderSystem* pRender) {
    if (!HasEndState() || GetMode() == MODE_LOGIC) return;
    // More than one end flag may be set, so the order decides: level complete, game over, time
    // out. The no-moves banner stands for an end state with none of these.
    const char* id = m_bLevelComplete ? "VKT_TEX_LEVELCOMPLETE"
                     : m_bGameOver    ? "VKT_TEX_GAMEOVER"
                     : m_bTimeOut     ? "VKT_TEX_TIMEOUT"
                                      : "VKT_TEX_NOMOVES";
    ZKRenderTexture* pTexture = m_pHost->Texture_Find(kGameTextures, id);
    if (!pTexture) return;
    // Repeats the priority above, so that a time-out flag set beside a stronger one doesn't shrink
    // the wrong banner. The time-out banner is 128 units high and the others 256, all centred on
    // height 384.
    const bool bNarrow = !m_bLevelComplete && !m_bGameOver && m_bTimeOut;
    pRender->SetColor(Alpha(BannerAlpha()));
    pRender->DrawTexturedRect(pTexture, Screen_ScaleX(131), Screen_ScaleY(bNarrow ? 320 : 256), Screen_ScaleX(643),
                              Screen_ScaleY(bNarrow ? 448 : 512), 0.0f);
    pRender->SetColor(kWhite);
}

// The hint arrow from the start cell to the target cell: a tail, a middle for
// three cells or more, and a head. Offsets are layout units from the cells'
// lower-left corners, along the arrow and across it.
void VKTGameField::DrawHint(ZKIRenderSystem* pRender) {
    // A hint that is no longer shown is still drawn until UpdateHint has brought its alpha down to
    // 0.
    if (!m_bHintShown && m_HintAlpha <= 0.0f) return;
    const bool bRow = m_HintFromRow == m_HintToRow;
    ZKRenderTexture* pTexture = m_pHost->Texture_Find(kGameTextures, bRow ? "VKT_HINTARROWHOR_TEX" : "VKT_HINTARROWVER_TEX");
    // The distance in cells along the arrow. The moves from SearchLine keep either the row or the
    // column, so one axis is enough, and a distance of 0 has no direction to draw.
    const int n = std::abs(bRow ? m_HintToCol - m_HintFromCol : m_HintToRow - m_HintFromRow);
    if (!pTexture || n == 0) return;
    const bool bForward = bRow ? m_HintToCol > m_HintFromCol : m_HintToRow > m_HintFromRow;
    // These pick the scale for the arrow's own axis and for the other one, so one set of layout
    // offsets serves both a horizontal and a vertical arrow.
    const auto along = [&](int value) { return bRow ? Screen_ScaleX(value) : Screen_ScaleY(value); };
    const auto across = [&](int value) { return bRow ? Screen_ScaleY(value) : Screen_ScaleX(value); };
    const int start = bRow ? m_OriginX + m_HintFromCol * m_CellW : m_OriginY + m_HintFromRow * m_CellH;
    const int target = bRow ? m_OriginX + m_HintToCol * m_CellW : m_OriginY + m_HintToRow * m_CellH;
    const int side = bRow ? m_OriginY + m_HintFromRow * m_CellH : m_OriginX + m_HintFromCol * m_CellW;
    const int b1 = side - across(43), b2 = side + across(112);
    const bool bPhase = m_bHintBlinkOn != 0;
    // Each texture holds two pictures of the arrow, one above the other for rows and side by side
    // for columns, and the blink flag picks the half.
    const float t1 = bRow ? (bPhase ? 0.0f : 0.5f) : (bPhase ? 0.5f : 0.0f);
    const float t2 = t1 + 0.5f;
    // Texture ranges are those of a right or upward arrow; the other way they turn round.
    const auto draw = [&](int a1, int a2, float s1, float s2) {
        // Callers pass a1 as the lower screen coordinate in either direction, so turning the arrow
        // round means swapping the texture range and not the positions.
        if (!bForward) std::swap(s1, s2);
        const ZKTextureRect piece = bRow ? ZKTextureRect{s1, t1, s2, t2} : ZKTextureRect{t1, s1, t2, s2};
        if (bRow) pRender->DrawTexturedRect(pTexture, a1, b1, a2, b2, &piece, 0.0f);
        else pRender->DrawTexturedRect(pTexture, b1, a1, b2, a2, &piece, 0.0f);
    };
    const int headStart = bForward ? target - along(21) : target + along(33);
    const int headEnd = bForward ? target + along(39) : target + along(93);
    const int tailStart = start - along(43), tailEnd = start + along(112);
    pRender->SetColor(Alpha(static_cast<int>(m_HintAlpha * 255.0f)));
    // At two cells the tail is stretched to meet the head and there is no middle. With 70-pixel
    // cells at scale one and start at 0, a forward head begins at 140 - 21 = 119, so the tail runs
    // from -43 to 119 instead of to 112. At one cell only the head is drawn.
    if (n == 2) {
        if (bForward) draw(tailStart, headStart, 0.0f, 0.5f);
        else draw(headEnd, tailEnd, 0.0f, 0.5f);
    } else if (n >= 3) {
        draw(tailStart, tailEnd, 0.0f, 0.5f);
        if (bForward) draw(tailEnd, headStart, 0.5f, 0.625f);
        else draw(headEnd, tailStart, 0.5f, 0.625f);
    }
    draw(headStart, headEnd, 0.625f, 0.859375f);
    pRender->SetColor(kWhite);
}
