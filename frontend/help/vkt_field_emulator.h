#pragma once
// A few crystals of the board, played by the help pages' scripts: rows that
// are dragged and wrap, pops that throw ice, and ice backgrounds.
#include <string>
#include <vector>

#include "engine/gui/zk_gui_static.h"
#include "game/board/vkt_game_field.h"

class VKTGameWorld;

// One place of the emulated field. At rest the crystal's lower-left corner
// lies at column x W and row x H pixels from the emulator's origin.
struct VKTEmulatorCell {
    float m_X;
    float m_Y;
    int m_Kind;         // 0..7, -1 no crystal
    int m_bPopping;
    float m_PopTime;    // seconds toward the next pop frame
    int m_PopFrame;     // 0..11; 12 and above: popped, not drawn
    int m_bNoIce;       // 0: iced; its next pop throws an ice piece
};

class VKTFieldEmulator : public ZKGUIStatic {
public:
    static const int kPopFrames = 12;

    VKTFieldEmulator();
    void Draw() override;

    // Places outside the grid are ignored by every operation.
    void SetGridSize(int columns, int rows);
    void SetCell(int column, int row, int kind, int noIce);
    // Moves the crystal; a row dragged past either end wraps to the other.
    void MoveCell(int column, int row, float dx, float dy);
    void StopPop(int column, int row);
    void ResetCellPosition(int column, int row);
    void StartPop(int column, int row);

    const VKTEmulatorCell* GetCell(int column, int row) const;
    const std::vector<VKTIcePiece>& GetIcePieces() const { return m_IcePieces; }

private:
    VKTEmulatorCell* Cell(int column, int row);
    int Columns() const { return int(m_Columns.size()); }
    void DrawIce(ZKRenderTexture* pQuad, const ZKPoint& origin);
    void AdvanceIcePieces(float dt);
    void DrawIcePieces(ZKRenderTexture* pQuad, const ZKPoint& origin);
    void DrawCrystal(ZKRenderTexture* pTexture, VKTEmulatorCell& cell, const ZKPoint& origin, float dt);

    std::vector<VKTIcePiece> m_IcePieces;
    std::vector<std::vector<VKTEmulatorCell>> m_Columns;
};

// Made at a screen-scaled place with the fixed size 10 x 10.
VKTFieldEmulator* Control_CreateFieldEmulator(VKTGameWorld& world, ZKGUIWindow* pParent, const std::string& id,
                                              int x, int y);
