#pragma once
#include "game/board/vkt_game_names.h"

class VKTGameField;
class ZKIRenderSystem;
class ZKRenderTexture;
struct ZKTextureRect;

enum VKTItemState {
    ITEM_HELD = -1,     // member of a run being dragged
    ITEM_IDLE = 0,
    ITEM_FALLING = 1,
    ITEM_SLIDING = 2,
    ITEM_POPPING = 3,
};

enum VKTItemDir { DIR_NONE = -1, DIR_HOVER = 0, DIR_LEFT, DIR_RIGHT, DIR_UP, DIR_DOWN };

const int VKT_KIND_COUNT = 8;
const int VKT_MAX_ICE = 3;
const int VKT_POP_FRAMES = 12;
const int VKT_LOCK_FIRST_FRAME = 4;

// A texture frame rectangle (left u, bottom v, right u, top v).
struct VKTFrameRect {
    float u1, v1, u2, v2;
};

// One cell of the board: a place that exists for the whole level, with an
// optional crystal, its ice and lock, and the crystal's animation.
struct VKTFieldItem {
    // Made at (column, row) with the board's resting geometry.
    VKTFieldItem(const VKTGameField& field, int column, int row);

    // Per frame: hover, pop, lock and motion frames, motion decay, slide.
    void Update(VKTGameField& field, float dt);
    // Removes the crystal: counters, lock break, ice break, pop animation.
    void Pop(VKTGameField& field);
    // Moves the crystal by whole pixels, wrapping it around the dragged run.
    void Move(VKTGameField& field, int dx, int dy);
    void UpdatePosition(VKTGameField& field, bool bX, bool bY);
    // Puts the crystal at its cell centre from the board's current geometry.
    void SnapToCentre(VKTGameField& field);
    // Draws the crystal with its state's frame (stored in m_UV).
    void Render(VKTGameField& field, ZKIRenderSystem* pRender, ZKRenderTexture* pTexture);

    int m_Kind;
    int m_Ice;
    int m_State;
    int m_bLocked;
    int m_HomeX, m_HomeY;
    float m_X, m_Y;
    int m_Col, m_Row;
    int m_SlideX, m_SlideY;
    int m_Frame;
    int m_Motion;
    float m_AnimTime;
    VKTFrameRect m_UV;
    int m_Dir;

private:
    void UpdateAnimation(VKTGameField& field, float dt);
    void UpdateSlide(VKTGameField& field, float dt);
    void EndSlide(VKTGameField& field);
    bool IsUnderCursor(VKTGameField& field) const;
    void Wrap(VKTGameField& field, int dx, int dy);
    bool RenderWrapped(VKTGameField& field, ZKIRenderSystem* pRender, ZKRenderTexture* pTexture,
                       const ZKTextureRect& uv) const;
};

// The frame in row r (0 = top) and column c of a crystal's 8 by 8 atlas.
VKTFrameRect VKTItemFrame(int row, int column);
