/*
 * Runs one cell's crystal through its animations and movement. Update is the per-frame entry: it
 * starts the hover or advances the current animation, lets the motion amount decay, and then
 * advances a slide. Move shifts the crystal and picks the direction and frame that UpdateAnimation
 * later winds down, while Pop only starts a removal that UpdateAnimation completes by emptying the
 * kind. The animations share one frame counter and one timer, so a change of animation has to
 * leave both in a fitting state. Movement and pops also raise the board's m_bMoving flag.
 */
#include "game/board/vkt_field_item.h"
#include <cstdlib>
#include "engine/core/zk_math.h"
#include "game/board/vkt_board_host.h"
#include "game/board/vkt_game_field.h"

namespace {

// Seconds per frame; the 12 pop frames together take about 0.48 s.
const float kPopFrameTime = 0.04f;
const float kLockFrameTime = 0.2f;
const float kHoverFrameTime = 0.1f;
const float kMotionFrameTime = 0.05f;
// Motion may build up to 10, but the frame taken from it stops at 7, the last of the atlas's eight
// columns.
const int kMaxMotion = 10;
const int kMaxMotionFrame = 7;

}  // namespace

// Rows count from the top while v grows upward, hence the subtraction from 1. Row 1, column 2
// gives u 0.25 to 0.375 and v 0.75 to 0.875.
VKTFrameRect VKTItemFrame(int row, int column) {
    return {column / 8.0f, 1.0f - (row + 1) / 8.0f, (column + 1) / 8.0f, 1.0f - row / 8.0f};
}

VKTFieldItem::VKTFieldItem(const VKTGameField& field, int column, int row)
    : m_Kind(VKT_KIND_EMPTY), m_Ice(0), m_State(ITEM_IDLE), m_bLocked(0), m_HomeX(0), m_HomeY(0), m_Col(column),
      m_Row(row), m_SlideX(0), m_SlideY(0), m_Frame(0), m_Motion(0), m_AnimTime(0.0f),
      m_UV(VKTItemFrame(0, 0)), m_Dir(DIR_NONE) {
    m_X = static_cast<float>(field.m_OriginX + column * field.m_CellW + field.m_CellW / 2);
    // Uses the layout's resting height rather than m_OriginY, which changes while the board flies
    // in or out. The home point therefore marks where the cell rests, and lock animations and ice
    // pieces start from it.
    m_Y = static_cast<float>(field.Screen_ScaleY(field.m_LayoutY) + row * field.m_CellH + field.m_CellH / 2);
    m_HomeX = static_cast<int>(m_X);
    m_HomeY = static_cast<int>(m_Y);
}

// Recentres only the chosen axes, using the board's current origin, so a drag can drop its
// sideways drift and keep its offset along the run.
void VKTFieldItem::UpdatePosition(VKTGameField& field, bool bX, bool bY) {
    field.m_bMoving = 1;
    if (bX) m_X = static_cast<float>(field.m_OriginX + m_Col * field.m_CellW + field.m_CellW / 2);
    if (bY) m_Y = static_cast<float>(field.m_OriginY + m_Row * field.m_CellH + field.m_CellH / 2);
}

void VKTFieldItem::SnapToCentre(VKTGameField& field) { UpdatePosition(field, true, true); }

bool VKTFieldItem::IsUnderCursor(VKTGameField& field) const {
    int x = 0, y = 0;
    field.GetHost()->Cursor_GetPos(&x, &y);
    // Tests the rectangle around the crystal's present position, not around its home, so the hover
    // follows a displaced crystal.
    return PointInRect(x, y, static_cast<int>(m_X) - field.m_CellW / 2, static_cast<int>(m_Y) - field.m_CellH / 2,
                       field.m_CellW, field.m_CellH) != 0;
}

void VKTFieldItem::Update(VKTGameField& field, float dt) {
    const bool bHover = IsUnderCursor(field);
    if (bHover && m_Dir == DIR_NONE && m_State == ITEM_IDLE && !m_bLocked) {
        m_Dir = DIR_HOVER;
    } else {
        UpdateAnimation(field, dt);
    }
    // The decay is cut to whole units: a scaled speed of 180 with a dt of 0.02 gives 3.6, so 3 is
    // taken off.
    m_Motion -= static_cast<int>(static_cast<float>(field.Screen_ScaleX(180)) * dt);
    if (m_Motion < 0) m_Motion = 0;
    if (m_State == ITEM_SLIDING) UpdateSlide(field, dt);
}

void VKTFieldItem::UpdateAnimation(VKTGameField& field, float dt) {
    // The order of the branches is a priority: a pop overrides a lock, a lock overrides the hover,
    // and the wind-down after movement comes last.
    if (m_State == ITEM_POPPING) {
        field.m_bMoving = 1;
        m_AnimTime += dt;
        if (m_AnimTime >= kPopFrameTime) {
            // Subtracting the frame time keeps the surplus for the next frame. At most one frame
            // is advanced per call, however long dt is.
            m_AnimTime -= kPopFrameTime;
            ++m_Frame;
        }
        if (m_Frame >= VKT_POP_FRAMES) {
            // The kind is cleared only now, so a popping crystal still reads as its old kind until
            // its last frame has passed.
            m_Kind = VKT_KIND_EMPTY;
            m_State = ITEM_IDLE;
            m_Frame = 0;
            m_AnimTime = 0.0f;
            m_Dir = DIR_NONE;
        }
    } else if (m_bLocked) {
        m_AnimTime += dt;
        if (m_AnimTime >= kLockFrameTime) {
            m_AnimTime -= kLockFrameTime;
            // A locked crystal loops over frames 4 to 7.
            if (++m_Frame >= 8) m_Frame = VKT_LOCK_FIRST_FRAME;
        }
    } else if (m_Dir == DIR_HOVER) {
        m_AnimTime += dt;
        if (m_AnimTime >= kHoverFrameTime) {
            m_AnimTime -= kHoverFrameTime;
            if (++m_Frame >= 8) {
                m_Frame = 0;
                // The loop always finishes its eight frames before it can stop.
                if (!IsUnderCursor(field)) {
                    m_Dir = DIR_NONE;
                    m_AnimTime = 0.0f;
                }
            }
        }
    } else if (m_Dir != DIR_NONE) {
        m_AnimTime += dt;
        // The timer is held at zero while motion remains. After that the frame falls by one every
        // 0.05 s, so from frame 7 the crystal needs about 0.35 s to settle.
        if (m_Motion != 0) {
            m_AnimTime = 0.0f;
        } else if (m_AnimTime >= kMotionFrameTime) {
            m_AnimTime -= kMotionFrameTime;
            if (--m_Frame <= 0) {
                m_Frame = 0;
                m_Dir = DIR_NONE;
                m_AnimTime = 0.0f;
            }
        }
    }
}

void VKTFieldItem::EndSlide(VKTGameField& field) {
    m_State = ITEM_IDLE;
    m_SlideX = 0;
    m_SlideY = 0;
    SnapToCentre(field);
}

// Moves toward the cell centre along one axis at a fixed speed; the last step
// snaps the crystal onto its cell.
void VKTFieldItem::UpdateSlide(VKTGameField& field, float dt) {
    // The slide may end early once less than this many pixels remain: a cell 80 wide with a scaled
    // 40 gives 2. The check avoids a division by zero when the scaled value is 0.
    const int unitX = field.Screen_ScaleX(40) > 0 ? field.m_CellW / field.Screen_ScaleX(40) : 0;
    const int unitY = field.Screen_ScaleY(40) > 0 ? field.m_CellH / field.Screen_ScaleY(40) : 0;
    if ((m_SlideX == 0 && m_SlideY == 0) || (std::abs(m_SlideX) < unitX && std::abs(m_SlideY) < unitY)) {
        EndSlide(field);
        return;
    }
    const int stepX = m_SlideX ? static_cast<int>(static_cast<float>(field.Screen_ScaleX(1500)) * dt) : 0;
    const int stepY = m_SlideY ? static_cast<int>(static_cast<float>(field.Screen_ScaleY(1500)) * dt) : 0;
    if (m_SlideX != 0) {
        const int before = m_SlideX;
        m_SlideX += before > 0 ? -stepX : stepX;
        // A change of sign means the step overshot the centre. With 50 left and a step of 30, the
        // first frame leaves 20 and moves the crystal; the second would leave -10, so it snaps
        // instead.
        if (m_SlideX == 0 || (m_SlideX > 0) != (before > 0)) {
            EndSlide(field);
            return;
        }
        Move(field, before > 0 ? stepX : -stepX, stepY);
        return;
    }
    const int before = m_SlideY;
    m_SlideY += before > 0 ? -stepY : stepY;
    if (m_SlideY == 0 || (m_SlideY > 0) != (before > 0)) {
        EndSlide(field);
        return;
    }
    Move(field, 0, before > 0 ? stepY : -stepY);
}

void VKTFieldItem::Move(VKTGameField& field, int dx, int dy) {
    field.m_bMoving = 1;
    m_X += static_cast<float>(dx);
    m_Y += static_cast<float>(dy);
    m_Motion += std::abs(dx) + std::abs(dy);
    if (m_Motion > kMaxMotion) m_Motion = kMaxMotion;
    if (dx > 0) m_Dir = DIR_RIGHT;
    else if (dx < 0) m_Dir = DIR_LEFT;
    else if (dy > 0) m_Dir = DIR_UP;
    else if (dy < 0) m_Dir = DIR_DOWN;
    // A locked crystal keeps its frame, which belongs to the lock's loop.
    if (!m_bLocked) m_Frame = m_Motion > kMaxMotionFrame ? kMaxMotionFrame : m_Motion;
    if (field.m_bDragging || m_State == ITEM_SLIDING) Wrap(field, dx, dy);
}

// A crystal pushed past an end of the grabbed run reappears at its other end.
void VKTFieldItem::Wrap(VKTGameField& field, int dx, int dy) {
    int column = 0, row = 0;
    // While the crystal's centre is still over a cell there is nothing to wrap.
    if (field.GetCellAt(static_cast<int>(m_X), static_cast<int>(m_Y), &column, &row)) return;
    if (dx != 0) {
        // The run is looked up from the grabbed cell, which must therefore keep its value after
        // the button is released, as the slide that follows still wraps by it.
        const int left = field.GetRunLeft(field.m_DragCol, field.m_DragRow);
        const int right = field.GetRunRight(field.m_DragRow);
        const float span = static_cast<float>((right - left) * field.m_CellW);
        m_X += dx > 0 ? -span : span;
    } else if (dy != 0) {
        const int bottom = field.GetRunBottom(field.m_DragCol, field.m_DragRow);
        const int top = field.GetRunTop(field.m_DragCol);
        const float span = static_cast<float>((top - bottom) * field.m_CellH);
        m_Y += dy > 0 ? -span : span;
    }
}

void VKTFieldItem::Pop(VKTGameField& field) {
    // An empty cell adds nothing to the counters and starts no animation.
    if (m_Kind == VKT_KIND_EMPTY) return;
    VKTBoardHost* pHost = field.GetHost();
    const int total = pHost->Profile_AddCounter(COUNTER_CRYSTALS_TOTAL, 1);
    // Tested from the highest total down, so a single pop asks for one of these trophies at most.
    if (total >= 1000000) pHost->Trophy_GetStart(TROPHY_MILLION_CRYSTALS);
    else if (total >= 100000) pHost->Trophy_GetStart(TROPHY_100000_CRYSTALS);
    else if (total >= 10000) pHost->Trophy_GetStart(TROPHY_10000_CRYSTALS);
    if (m_bLocked) {
        // Lock animations use storage rows, hence 9 - m_Row. The closing 0 marks a lock that
        // breaks; PlaceQuestLock passes 1 for one that arrives.
        field.m_LockAnims.push_back({9 - m_Row, m_Col, 0.0f, m_HomeX, m_HomeY, 0});
        pHost->Sound_Play("SND_LOCK_BREAK");
        ++field.m_LocksBroken;
    }
    if (field.m_LocksBroken == 3) pHost->Trophy_GetStart(TROPHY_THREE_LOCKS);
    m_Dir = DIR_NONE;
    m_State = ITEM_POPPING;
    m_bLocked = 0;
    if (!field.m_bNoIceBreak && m_Ice > 0) {
        // The piece is launched with the layer count before the decrease. One pop takes one layer,
        // so ice of 3 needs three pops on this cell.
        field.m_IcePieces.push_back(VKTLaunchIcePiece(static_cast<float>(m_HomeX), static_cast<float>(m_HomeY),
                                                      static_cast<float>(field.m_CellW),
                                                      static_cast<float>(field.m_CellH), m_Ice));
        --m_Ice;
    }
    m_AnimTime = 0.0f;
    m_Frame = 0;
}
