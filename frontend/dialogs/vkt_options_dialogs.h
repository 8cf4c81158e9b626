#pragma once
// The options dialog (volumes, resolution, colour depth, renderer) and the
// notice of what APPLY came to. The volumes follow the sliders at once; APPLY
// stores and writes the values the player changed, CANCEL gives the volumes
// their stored values back. In a game, closing either dialog without a further
// one brings the in-game menu back.
class VKTGameWorld;

// What the information dialog tells after APPLY: that a change takes effect
// at the next start, or that the settings could not be written (nothing of
// them was kept).
enum class VKTSettingsNotice { RESTART, NOT_SAVED };

void Dialog_Options_Show(VKTGameWorld& world);
void Dialog_Options_Close(VKTGameWorld& world);
// The restart notice.
void Dialog_Information_Show(VKTGameWorld& world);
void Dialog_Information_ShowNotice(VKTGameWorld& world, VKTSettingsNotice notice);
void Dialog_Information_Close(VKTGameWorld& world);
