/*
 * Gives an ice piece its random throw and later places it from that throw. Each advance works from
 * the start point and the total age, not from the last position, so start, speed and acceleration
 * must stay as launched.
 */
#include "game/board/vkt_ice_shards.h"

#include "engine/core/zk_math.h"

VKTIcePiece VKTLaunchIcePiece(float x, float y, float width, float height, int iceLevel) {
    VKTIcePiece piece{};
    piece.x = piece.startX = x;
    piece.y = piece.startY = y;
    piece.width = width;
    piece.height = height;
    piece.alpha = 1.0f;
    piece.life = 1.0f;
    // With RandUnit giving 0.5 each time, spin is 75, velY 100, velX 0 and accY -450; accX keeps
    // the zero from the braces.
    piece.spin = g_pMath->RandUnit() * 100.0f + 25.0f;
    piece.velY = g_pMath->RandUnit() * 200.0f;
    piece.velX = g_pMath->RandUnit() * 250.0f - 125.0f;
    piece.accY = -300.0f - g_pMath->RandUnit() * 300.0f;
    piece.iceLevel = iceLevel;
    return piece;
}

void VKTAdvanceIcePieces(std::vector<VKTIcePiece>& pieces, float dt) {
    std::vector<VKTIcePiece> kept;
    for (VKTIcePiece piece : pieces) {
        piece.life -= dt;
        piece.age += dt;
        if (piece.life <= 0.0f) continue;
        piece.x = piece.startX + (piece.velX + piece.accX * piece.age * 0.5f) * piece.age;
        // With velY 100 and accY -400 the piece is back at its start height at age 0.5, as 100 -
        // 400 * 0.5 * 0.5 is 0.
        piece.y = piece.startY + (piece.velY + piece.accY * piece.age * 0.5f) * piece.age;
        // Fully opaque for the first half of its life, then fading to nothing.
        const float whole = piece.life + piece.age;
        // The sum in whole stays constant, since age gains what life loses; with a whole of 1, a
        // life of 0.25 gives alpha 0.5.
        piece.alpha = piece.life >= whole * 0.5f ? 1.0f : 2.0f * piece.life / whole;
        kept.push_back(piece);
    }
    pieces.swap(kept);
}
