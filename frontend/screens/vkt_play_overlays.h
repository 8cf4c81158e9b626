#pragma once
// What the play screen draws over and beside the board: the QUEST ice cube
// with its creature, the bonus icon standing for the cursor while a bonus is
// armed, and the trophy pop-up with its veil, rays and texts.
class VKTGameWorld;

void IceCube_Render(VKTGameWorld& world);
// At a completed QUEST level: one more crack, the ice-break effect and sound.
// 1 while the cube still stands, 0 when this break freed the creature; 1 and
// nothing else outside QUEST.
int IceCube_Break(VKTGameWorld& world);
void BonusIcon_Render(VKTGameWorld& world);
void Trophy_Render(VKTGameWorld& world);
