#pragma once
// The rules that tie the emitter windows' sliders and edits to the selected
// emitter's values, one table row per bound control.
class ZKGUIWindow;
class VKTParticleEmitter;

#define VKT_PS_EMITTER_WND "PSEDITOR_EMITEREDITWND"
#define VKT_PS_MOVEMENT_WND "PSEDITOR_MOVEMENTWND"
#define VKT_PS_VISUAL_WND "PSEDITOR_VISUALIZATIONEWND"

// A slider writes its emitter value and prints it into its partner edit.
int VKTPSOnValueSlider(ZKGUIWindow* pSlider, int, int);
// An edit writes its emitter value when the number lies in its range, and
// moves its partner slider.
int VKTPSOnValueEdit(ZKGUIWindow* pEdit, int, int);
// An edit sets the maximum of its sliders when the number lies in its range.
int VKTPSOnRangeEdit(ZKGUIWindow* pEdit, int, int);

// The preview bar takes the emitter's start colour (top) and end colour (bottom).
void VKTPSShowColors(const VKTParticleEmitter& emitter);
