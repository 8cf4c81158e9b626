#pragma once
// A piece of ice knocked off a cell: it spins, flies up and falls, fading out
// over the second of its life. The board and the help page's emulated board
// launch and move their pieces alike.
#include <vector>

struct VKTIcePiece {
    float x, y;
    float startX, startY;
    float width, height;
    float alpha;
    float life;
    float spin;
    float velX, velY;
    float accX, accY;
    float age;
    int iceLevel;
};

// A piece of a cell's size centred at (x, y), with a random spin and throw.
VKTIcePiece VKTLaunchIcePiece(float x, float y, float width, float height, int iceLevel);
// Moves every piece on by dt and drops those whose life is over.
void VKTAdvanceIcePieces(std::vector<VKTIcePiece>& pieces, float dt);
