#pragma once
// The options dialog (volumes, resolution, colour depth, renderer) and the
// notice that a change takes effect at the next start. The volumes follow the
// sliders at once; APPLY stores and writes every value, CANCEL gives the
// volumes their stored values back. In a game, closing either dialog without
// a further one brings the in-game menu back.
class VKTGameWorld;

void Dialog_Options_Show(VKTGameWorld& world);
void Dialog_Options_Close(VKTGameWorld& world);
void Dialog_Information_Show(VKTGameWorld& world);
void Dialog_Information_Close(VKTGameWorld& world);
