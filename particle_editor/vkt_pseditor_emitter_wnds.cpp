// The emitter, movement and visualization windows: every value of the
// selected emitter, shown by the refreshes and written by the bound controls.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/zk_globals.h"
#include "engine/core/zk_log.h"
#include "engine/core/zk_saturate.h"
#include "engine/core/zk_startup_params.h"
#include "engine/gui/zk_gui_button.h"
#include "engine/gui/zk_gui_listbox.h"
#include "game/particles/vkt_particle_emitter.h"
#include "game/particles/vkt_particle_file.h"
#include "game/particles/vkt_particle_manager.h"
#include "particle_editor/vkt_particle_editor.h"
#include "particle_editor/vkt_pseditor_bindings.h"
#include "particle_editor/vkt_pseditor_controls.h"

namespace {

// Lays out three editor windows from row tables and fills them from the selected emitter. The
// create methods hand each table to Build; the refreshes then reach the controls by window id plus
// row suffix and set captions, slider maxima and values, partly through the small Show helpers.
// Changes travel the other way, from a row's handler into the selected emitter, and a new name
// also starts MainWnd_Refresh. The three macros must stay string literals, because the control ids
// are joined to them at compile time. Refreshing the visualization window also reloads the
// textures through the particle manager.
#define EW VKT_PS_EMITTER_WND
#define MW VKT_PS_MOVEMENT_WND
#define VW VKT_PS_VISUAL_WND

// Many rows share these three handlers, and a row holds no link to the emitter value it stands
// for. A new slider or edit therefore needs more than its row: the handler must be able to tell it
// apart, and a refresh must show its value.
const ZKGUICallback kSlider = VKTPSOnValueSlider;
const ZKGUICallback kValue = VKTPSOnValueEdit;
const ZKGUICallback kRange = VKTPSOnRangeEdit;
const char* const kSep = kVKTPSSeparator;

// The second column is only a suffix: the refresh joins it to the window id, so renaming one here
// means renaming it there too. The y values fall from the heading to the last row, as y counts
// from the bottom of the window. Mind the life edits: _LIFEMAXVALEDIT holds the end of the slider
// track, while _LIFEMAXVALEDIT2 holds the emitter's own maximum life.
const VKTPSRow kEmitterRows[] = {
    {ZK_GUI_STATIC, "_STATIC1", "NAME:", 5, 285, -1, -1, nullptr, 0},
    {ZK_GUI_EDIT, "_NAMEEDIT", "EMITER_0", 48, 286, 97, 17, EmitterEditWnd_OnName, 0},
    {ZK_GUI_CHECKBOX, "_RENDERABLECHECKBOX", "RENDERABLE", 5, 266, 70, 20, EmitterEditWnd_OnRenderable, 0},
    {ZK_GUI_STATIC, "_STATIC2", kSep, 1, 258, -1, -1, nullptr, 0},
    {ZK_GUI_STATIC, "_STATIC3", "EMISSION", 5, 245, -1, -1, nullptr, 0},
    {ZK_GUI_EDIT, "_EMITMAXVALEDIT", "500", 115, 245, 30, 17, kRange, 0},
    {ZK_GUI_STATIC, "_STATIC4", "max", 93, 250, -1, -1, nullptr, 0},
    {ZK_GUI_STATIC, "_STATIC5", "val", 94, 243, -1, -1, nullptr, 0},
    {ZK_GUI_EDIT, "_EMITVALEDIT", "500", 115, 225, 30, 17, kValue, 0},
    {ZK_GUI_SLIDER, "_EMITSLIDER", "EMIT SLIDER", 5, 221, 107, 25, kSlider, 0},
    {ZK_GUI_STATIC, "_STATIC6", kSep, 1, 212, -1, -1, nullptr, 0},
    {ZK_GUI_STATIC, "_STATIC7", "START POS", 5, 200, -1, -1, nullptr, 0},
    {ZK_GUI_STATIC, "_STATIC8", "xmin", 5, 185, -1, -1, nullptr, 0},
    {ZK_GUI_SLIDER, "_STARTPOSXMINSLIDER", "START POS MIN SLIDER", 35, 179, 110, 25, kSlider, 0},
    {ZK_GUI_STATIC, "_STATIC9", "xmax", 5, 165, -1, -1, nullptr, 0},
    {ZK_GUI_SLIDER, "_STARTPOSXMAXSLIDER", "START POS MAX SLIDER", 35, 161, 110, 25, kSlider, 0},
    {ZK_GUI_STATIC, "_STATIC11", "ymin", 5, 145, -1, -1, nullptr, 0},
    {ZK_GUI_SLIDER, "_STARTPOSYMINSLIDER", "START POS MIN SLIDER", 35, 141, 110, 25, kSlider, 0},
    {ZK_GUI_STATIC, "_STATIC12", "ymax", 5, 125, -1, -1, nullptr, 0},
    {ZK_GUI_SLIDER, "_STARTPOSYMAXSLIDER", "START POS MAX SLIDER", 35, 121, 110, 25, kSlider, 0},
    {ZK_GUI_STATIC, "_STATIC13", kSep, 1, 112, -1, -1, nullptr, 0},
    {ZK_GUI_STATIC, "_STATIC14", "1 LIFE", 5, 100, -1, -1, nullptr, 0},
    {ZK_GUI_EDIT, "_LIFEMAXVALEDIT", "10.0", 115, 100, 30, 17, kRange, 0},
    {ZK_GUI_STATIC, "_STATIC15", "max", 93, 105, -1, -1, nullptr, 0},
    {ZK_GUI_STATIC, "_STATIC16", "val", 94, 98, -1, -1, nullptr, 0},
    {ZK_GUI_EDIT, "_LIFEMINVALEDIT", "1.5", 115, 80, 30, 17, kValue, 0},
    {ZK_GUI_SLIDER, "_LIFEMINSLIDER", "LIFE MIN SLIDER", 5, 76, 107, 25, kSlider, 0},
    {ZK_GUI_EDIT, "_LIFEMAXVALEDIT2", "1.5", 115, 60, 30, 17, kValue, 0},
    {ZK_GUI_SLIDER, "_LIFEMAXSLIDER", "LIFE MAX SLIDER", 5, 56, 107, 25, kSlider, 0},
};

// The edits and sliders without a handler are the ones MovementWnd_Refresh disables: the two
// angular maxima, the gravity edit and both gravity sliders. Give one of them a handler and it
// must also leave that list. The number captions here last only until the first refresh with an
// emitter selected.
const VKTPSRow kMovementRows[] = {
    {ZK_GUI_STATIC, "_STATIC1", "direction", 5, 55, -1, -1, nullptr, 0},
    {ZK_GUI_SLIDER, "_DIRSLIDER", "DIRECTION SLIDER", 5, 38, 140, 25, kSlider, 0},
    {ZK_GUI_STATIC, "_STATIC2", "spread", 5, 25, -1, -1, nullptr, 0},
    {ZK_GUI_SLIDER, "_SPREADSLIDER", "SPREAD SLIDER", 5, 7, 140, 25, kSlider, 0},
    {ZK_GUI_STATIC, "_STATIC3", "speed linear", 170, 57, -1, -1, nullptr, 0},
    {ZK_GUI_EDIT, "_SPDLINEDIT", "100", 280, 55, 30, 15, kRange, 0},
    {ZK_GUI_STATIC, "_STATIC4", "max", 258, 59, -1, -1, nullptr, 0},
    {ZK_GUI_STATIC, "_STATIC5", "val", 258, 52, -1, -1, nullptr, 0},
    {ZK_GUI_STATIC, "_STATIC6", "min", 170, 32, -1, -1, nullptr, 0},
    {ZK_GUI_SLIDER, "_SPDLINMINSLIDER", "SPEED LINEAR MIN SLIDER", 190, 27, 120, 25, kSlider, 0},
    {ZK_GUI_STATIC, "_STATIC7", "max", 170, 12, -1, -1, nullptr, 0},
    {ZK_GUI_SLIDER, "_SPDLINMAXSLIDER", "SPEED LINEAR MAX SLIDER", 190, 7, 120, 25, kSlider, 0},
    {ZK_GUI_STATIC, "_STATIC8", "speed angular", 340, 57, -1, -1, nullptr, 0},
    {ZK_GUI_EDIT, "_SPDANGEDIT", "100", 450, 55, 30, 15, nullptr, 0},
    {ZK_GUI_STATIC, "_STATIC9", "max", 428, 59, -1, -1, nullptr, 0},
    {ZK_GUI_STATIC, "_STATIC10", "val", 428, 52, -1, -1, nullptr, 0},
    {ZK_GUI_STATIC, "_STATIC11", "min", 340, 32, -1, -1, nullptr, 0},
    {ZK_GUI_SLIDER, "_SPDANGMINSLIDER", "SPEED ANGULAR MIN SLIDER", 360, 27, 120, 25, kSlider, 0},
    {ZK_GUI_STATIC, "_STATIC12", "max", 340, 12, -1, -1, nullptr, 0},
    {ZK_GUI_SLIDER, "_SPDANGMAXSLIDER", "SPEED ANGULAR MAX SLIDER", 360, 7, 120, 25, kSlider, 0},
    {ZK_GUI_STATIC, "_STATIC13", "gravity", 510, 57, -1, -1, nullptr, 0},
    {ZK_GUI_EDIT, "_GRAVITYEDIT", "100", 620, 55, 30, 15, nullptr, 0},
    {ZK_GUI_STATIC, "_STATIC14", "max", 598, 59, -1, -1, nullptr, 0},
    {ZK_GUI_STATIC, "_STATIC15", "val", 598, 52, -1, -1, nullptr, 0},
    {ZK_GUI_STATIC, "_STATIC16", "x", 520, 32, -1, -1, nullptr, 0},
    {ZK_GUI_SLIDER, "_GRAVITYXSLIDER", "GRAVITY X SLIDER", 530, 27, 120, 25, nullptr, 0},
    {ZK_GUI_STATIC, "_STATIC17", "y", 520, 12, -1, -1, nullptr, 0},
    {ZK_GUI_SLIDER, "_GRAVITYYSLIDER", "GRAVITY Y SLIDER", 530, 7, 120, 25, nullptr, 0},
    {ZK_GUI_STATIC, "_STATIC18", "accel linear", 680, 57, -1, -1, nullptr, 0},
    {ZK_GUI_EDIT, "_ACCLINEDIT", "100", 790, 55, 30, 15, kRange, 0},
    {ZK_GUI_STATIC, "_STATIC19", "max", 768, 59, -1, -1, nullptr, 0},
    {ZK_GUI_STATIC, "_STATIC20", "val", 768, 52, -1, -1, nullptr, 0},
    {ZK_GUI_STATIC, "_STATIC21", "min", 680, 32, -1, -1, nullptr, 0},
    {ZK_GUI_SLIDER, "_ACCLINMINSLIDER", "ACCEL LINEAR MIN SLIDER", 700, 27, 120, 25, kSlider, 0},
    {ZK_GUI_STATIC, "_STATIC22", "max", 680, 12, -1, -1, nullptr, 0},
    {ZK_GUI_SLIDER, "_ACCLINMAXSLIDER", "ACCEL LINEAR MAX SLIDER", 700, 7, 120, 25, kSlider, 0},
    {ZK_GUI_STATIC, "_STATIC23", "accel tangent", 850, 57, -1, -1, nullptr, 0},
    {ZK_GUI_EDIT, "_ACCTANEDIT", "100", 960, 55, 30, 15, nullptr, 0},
    {ZK_GUI_STATIC, "_STATIC24", "max", 938, 59, -1, -1, nullptr, 0},
    {ZK_GUI_STATIC, "_STATIC25", "val", 938, 52, -1, -1, nullptr, 0},
    {ZK_GUI_STATIC, "_STATIC26", "min", 850, 32, -1, -1, nullptr, 0},
    {ZK_GUI_SLIDER, "_ACCTANMINSLIDER", "ACCEL TANGENT MIN SLIDER", 870, 27, 120, 25, kSlider, 0},
    {ZK_GUI_STATIC, "_STATIC27", "max", 850, 12, -1, -1, nullptr, 0},
    {ZK_GUI_SLIDER, "_ACCTANMAXSLIDER", "ACCEL TANGENT MAX SLIDER", 870, 7, 120, 25, kSlider, 0},
};

// The spin sliders have no handler and are disabled by VisualizationWnd_Refresh. The refresh does
// not write _ALPHAMAXEDIT, so its caption "1.0" has to agree with the 1.0f it passes as the
// maximum of the alpha sliders.
const VKTPSRow kVisualizationRows[] = {
    {ZK_GUI_STATIC, "_STATIC1", "SIZE", 5, 622, -1, -1, nullptr, 0},
    {ZK_GUI_EDIT, "_SIZEMAXEDIT", "100", 115, 623, 30, 15, kRange, 0},
    {ZK_GUI_STATIC, "_STATIC2", "max", 94, 627, -1, -1, nullptr, 0},
    {ZK_GUI_STATIC, "_STATIC3", "val", 96, 620, -1, -1, nullptr, 0},
    {ZK_GUI_STATIC, "_STATIC4", "beg", 5, 605, -1, -1, nullptr, 0},
    {ZK_GUI_SLIDER, "_SIZESTARTSLIDER", "SIZE START SLIDER", 25, 600, 120, 25, kSlider, 0},
    {ZK_GUI_STATIC, "_STATIC5", "end", 5, 587, -1, -1, nullptr, 0},
    {ZK_GUI_SLIDER, "_SIZEENDSLIDER", "SIZE END SLIDER", 25, 582, 120, 25, kSlider, 0},
    {ZK_GUI_STATIC, "_STATIC6", "var", 5, 569, -1, -1, nullptr, 0},
    {ZK_GUI_SLIDER, "_SIZEVARSLIDER", "SIZE VAR SLIDER", 25, 564, 120, 25, kSlider, 0},
    {ZK_GUI_STATIC, "_STATIC7", kSep, 1, 557, -1, -1, nullptr, 0},
    {ZK_GUI_STATIC, "_STATIC8", "SPIN", 5, 542, -1, -1, nullptr, 0},
    {ZK_GUI_EDIT, "_SPINMAXEDIT", "360", 115, 543, 30, 15, nullptr, 1},
    {ZK_GUI_STATIC, "_STATIC9", "max", 94, 547, -1, -1, nullptr, 0},
    {ZK_GUI_STATIC, "_STATIC10", "val", 96, 540, -1, -1, nullptr, 0},
    {ZK_GUI_STATIC, "_STATIC11", "beg", 5, 525, -1, -1, nullptr, 0},
    {ZK_GUI_SLIDER, "_SPINSTARTSLIDER", "SPIN START SLIDER", 25, 520, 120, 25, nullptr, 0},
    {ZK_GUI_STATIC, "_STATIC12", "end", 5, 507, -1, -1, nullptr, 0},
    {ZK_GUI_SLIDER, "_SPINENDSLIDER", "SPIN END SLIDER", 25, 502, 120, 25, nullptr, 0},
    {ZK_GUI_STATIC, "_STATIC13", "var", 5, 489, -1, -1, nullptr, 0},
    {ZK_GUI_SLIDER, "_SPINVARSLIDER", "SPIN VAR SLIDER", 25, 484, 120, 25, nullptr, 0},
    {ZK_GUI_STATIC, "_STATIC14", kSep, 1, 477, -1, -1, nullptr, 0},
    {ZK_GUI_STATIC, "_STATIC15", "ALPHA", 5, 462, -1, -1, nullptr, 0},
    {ZK_GUI_EDIT, "_ALPHAMAXEDIT", "1.0", 115, 463, 30, 15, nullptr, 1},
    {ZK_GUI_STATIC, "_STATIC16", "max", 94, 467, -1, -1, nullptr, 0},
    {ZK_GUI_STATIC, "_STATIC17", "val", 96, 460, -1, -1, nullptr, 0},
    {ZK_GUI_STATIC, "_STATIC18", "beg", 5, 445, -1, -1, nullptr, 0},
    {ZK_GUI_SLIDER, "_ALPHASTARTSLIDER", "ALPHA START SLIDER", 25, 440, 120, 25, kSlider, 0},
    {ZK_GUI_STATIC, "_STATIC19", "end", 5, 427, -1, -1, nullptr, 0},
    {ZK_GUI_SLIDER, "_ALPHAENDSLIDER", "ALPHA END SLIDER", 25, 422, 120, 25, kSlider, 0},
    {ZK_GUI_STATIC, "_STATIC20", "var", 5, 409, -1, -1, nullptr, 0},
    {ZK_GUI_SLIDER, "_ALPHAVARSLIDER", "ALPHA VAR SLIDER", 25, 404, 120, 25, kSlider, 0},
    {ZK_GUI_STATIC, "_STATIC21", kSep, 1, 397, -1, -1, nullptr, 0},
    {ZK_GUI_STATIC, "_STATIC22", "COLOR", 5, 382, -1, -1, nullptr, 0},
    {ZK_GUI_STATIC, "_STATIC23", "start", 110, 380, -1, -1, nullptr, 0},
    {ZK_GUI_SLIDER, "_STARTCOLORR", "START COLOR R SLIDER", 30, 360, 90, 25, kSlider, 0},
    {ZK_GUI_EDIT, "_STARTCOLORREDIT", "255", 115, 365, 30, 15, kValue, 0},
    {ZK_GUI_SLIDER, "_STARTCOLORG", "START COLOR G SLIDER", 30, 342, 90, 25, kSlider, 0},
    {ZK_GUI_EDIT, "_STARTCOLORGEDIT", "255", 115, 347, 30, 15, kValue, 0},
    {ZK_GUI_SLIDER, "_STARTCOLORB", "START COLOR B SLIDER", 30, 324, 90, 25, kSlider, 0},
    {ZK_GUI_EDIT, "_STARTCOLORBEDIT", "255", 115, 329, 30, 15, kValue, 0},
    {ZK_GUI_STATIC, "_STATIC24", "end", 118, 312, -1, -1, nullptr, 0},
    {ZK_GUI_SLIDER, "_ENDCOLORR", "END COLOR R SLIDER", 30, 292, 90, 25, kSlider, 0},
    {ZK_GUI_EDIT, "_ENDCOLORREDIT", "255", 115, 297, 30, 15, kValue, 0},
    {ZK_GUI_SLIDER, "_ENDCOLORG", "END COLOR G SLIDER", 30, 274, 90, 25, kSlider, 0},
    {ZK_GUI_EDIT, "_ENDCOLORGEDIT", "255", 115, 279, 30, 15, kValue, 0},
    {ZK_GUI_SLIDER, "_ENDCOLORB", "END COLOR B SLIDER", 30, 256, 90, 25, kSlider, 0},
    {ZK_GUI_EDIT, "_ENDCOLORBEDIT", "255", 115, 261, 30, 15, kValue, 0},
    {ZK_GUI_STATIC, "_STATIC25", "beg var", 5, 240, -1, -1, nullptr, 0},
    {ZK_GUI_SLIDER, "_BEGCOLORVARSLIDER", "BEG COLOR VAR SLIDER", 55, 235, 90, 25, nullptr, 1},
    {ZK_GUI_STATIC, "_STATIC26", "end var", 5, 222, -1, -1, nullptr, 0},
    {ZK_GUI_SLIDER, "_ENDCOLORVARSLIDER", "BEG COLOR VAR SLIDER", 55, 217, 90, 25, nullptr, 1},
    {kVKTPSColorBarRow, "_COLORBAR", "COLOR BAR", 7, 262, 20, 116, nullptr, 0},
    {ZK_GUI_STATIC, "_STATIC27", kSep, 1, 210, -1, -1, nullptr, 0},
    {ZK_GUI_STATIC, "_STATIC28", "TEXTURE", 45, 197, -1, -1, nullptr, 0},
    {ZK_GUI_LISTBOX, "_TEXTURESLIST", "TEXTURES LIST", 5, 85, 140, 110, VisualizationWnd_OnTextureSelect, 0},
    {ZK_GUI_BUTTON, "_UPDATELIST", "UPDATE LIST", 5, 62, 140, 18, VisualizationWnd_OnUpdateList, 0},
    {ZK_GUI_STATIC, "_STATIC29", "PREVIEW:", 5, 25, -1, -1, nullptr, 0},
};

// N is deduced from the array itself, so the row count follows the table when rows are added or
// removed. A plain pointer would not bind to this parameter. The window is created first, because
// the rows are made inside the window that call returns.
template <size_t N>
void Build(const char* pId, const char* pCaption, int x, int y, int w, int h, const VKTPSRow (&rows)[N]) {
    VKTPSCreateRows(VKTPSCreateWindow(pId, pCaption, x, y, w, h), rows, N);
}

// The largest of the floor and both values: sliders are never narrower than this.
float RangeOf(float floor, float a, float b) { return std::max(floor, std::max(a, b)); }

// Twice a value, as a slider's maximum, but never beyond what the particle file
// reader takes: the end of a slider's track is a value LOAD gives back.
float SliderMax(float value, float readerMax) { return std::min(2.0f * value, readerMax); }

// A pair shown on two sliders whose maximum is twice its larger value, with
// that maximum in the group's edit.
void ShowScaledPair(const char* pEdit, const char* pMinSlider, const char* pMaxSlider, float min, float max,
                    float readerMax) {
    // The floor applies before the doubling. For 10 and 40 the track ends at 80, so the larger
    // value sits in the middle with room to grow; for 1 and 2 the floor of 5 wins and the track
    // ends at 10. A smaller readerMax cuts either result. Both sliders share one maximum, so their
    // positions can be compared by eye.
    const float sliderMax = SliderMax(RangeOf(5.0f, min, max), readerMax);
    // The caption is rounded to a whole number while the sliders keep the exact maximum: a larger
    // value of 5.3 gives a track of 10.6 and shows "11".
    VKTPSSetCaptionReal(pEdit, "%2.0f", sliderMax);
    VKTPSSetSlider(pMinSlider, sliderMax, min);
    VKTPSSetSlider(pMaxSlider, sliderMax, max);
}

// A pair in degrees on two sliders from 0 to 360.
void ShowAngularPair(const char* pEdit, const char* pMinSlider, const char* pMaxSlider, float min, float max) {
    // The maximum is fixed here, so the edit gets a constant; both callers pass an edit that
    // MovementWnd_Refresh has disabled.
    VKTPSSetCaptionReal(pEdit, "%2.0f", 360.0f);
    VKTPSSetSlider(pMinSlider, 360.0f, min);
    VKTPSSetSlider(pMaxSlider, 360.0f, max);
}

// The array sizes in this signature are not checked by the compiler, as the parameters are plain
// pointers. Callers must pass three entries each, in the same channel order as rgb, because one
// index picks the slider, the edit and the byte. The single variance covers all three channels.
void ShowColor(const char* pSliders[3], const char* pEdits[3], const char* pVarSlider, const uint8_t rgb[3],
               int var) {
    const float colorMax = static_cast<float>(kVKTParticleColorMax);
    for (int i = 0; i < 3; ++i) {
        VKTPSSetSlider(pSliders[i], colorMax, rgb[i]);
        VKTPSSetCaptionInt(pEdits[i], rgb[i]);
    }
    VKTPSSetSlider(pVarSlider, colorMax, static_cast<float>(var));
}

}  // namespace

// Must run after the main window is created if it is to follow that window's real position;
// otherwise it falls back to the place MainWnd_Create would use.
void VKTParticleEditorApp::EmitterEditWnd_Create() {
    ZKGUIWindow* pMain = VKTPSFind<ZKGUIWindow>("PSEDITOR_MAINWND");
    // The 330 is this window's height of 325 plus a gap of 5. On a screen 768 high the main window
    // starts at 433, so this one starts at 103 and ends at 428, just below it.
    const int y = (pMain ? pMain->GetAbsolutePosition().y : GetStartupParams()->m_Height - 335) - 330;
    Build(EW, "EDIT: EMITER_0", 5, y, 150, 325, kEmitterRows);
}

// Position and size are fixed and do not follow the screen: the window spans x from 5 to 1019,
// which leaves an even margin of 5 on a screen 1024 wide. Its top edge is at 98, 5 below the
// emitter window on a screen 768 high.
void VKTParticleEditorApp::MovementWnd_Create() { Build(MW, "MOVEMENT", 5, 5, 1014, 93, kMovementRows); }

void VKTParticleEditorApp::VisualizationWnd_Create() {
    const ZKStartupParams* pParams = GetStartupParams();
    // Both offsets are the window's size plus 5, which pins it to the upper right corner. At 1024
    // x 768 it starts at x 869 and y 103, clear of the movement window's top edge at 98.
    Build(VW, "VISUALIZATION", pParams->m_Width - 155, pParams->m_Height - 665, 150, 660, kVisualizationRows);
}

// Copies the selected emitter into the controls and changes nothing in the emitter. It stops early
// when VKTPSShowForSelection reports nothing to show, and the separate null check guards the reads
// that follow.
void EmitterEditWnd_Refresh() {
    if (!VKTPSShowForSelection(EW)) return;
    const VKTParticleEmitter* e = GetSelectedEmitter();
    if (!e) return;
    VKTPSSetCaption(EW, "EDIT: " + e->GetName());
    VKTPSSetCaption(EW "_NAMEEDIT", e->GetName());
    if (ZKGUICheckBox* pBox = VKTPSFind<ZKGUICheckBox>(EW "_RENDERABLECHECKBOX")) pBox->SetChecked(e->m_bRenderable != 0);
    const int emission = e->m_Emission;
    // The doubling is done in 64 bits, since an int above 1073741823 would overflow when doubled.
    // An emission of 300 gives a maximum of 600, unless kVKTParticleMaxEmission is lower. The
    // clamp then brings the result back to int for the caption.
    const int emitMax = ZKClampToInt(std::min<int64_t>(2 * int64_t(emission), kVKTParticleMaxEmission));
    VKTPSSetCaptionInt(EW "_EMITMAXVALEDIT", emitMax);
    VKTPSSetCaptionInt(EW "_EMITVALEDIT", emission);
    VKTPSSetSlider(EW "_EMITSLIDER", static_cast<float>(emitMax), static_cast<float>(emission));
    // Start positions use a fixed track that ends at 1, so unlike emission and life they need no
    // maximum edit.
    VKTPSSetSlider(EW "_STARTPOSXMINSLIDER", 1.0f, e->m_StartPosMin.x);
    VKTPSSetSlider(EW "_STARTPOSXMAXSLIDER", 1.0f, e->m_StartPosMax.x);
    VKTPSSetSlider(EW "_STARTPOSYMINSLIDER", 1.0f, e->m_StartPosMin.y);
    VKTPSSetSlider(EW "_STARTPOSYMAXSLIDER", 1.0f, e->m_StartPosMax.y);
    // Only the larger life sets the track, and both sliders share it. With a maximum life of 1.5
    // the track ends at 3, so _LIFEMAXVALEDIT shows "3.00" and _LIFEMAXVALEDIT2 shows "1.50".
    const float lifeMax = SliderMax(e->m_LifeMax, kVKTParticleLifeBound.max);
    VKTPSSetSlider(EW "_LIFEMINSLIDER", lifeMax, e->m_LifeMin);
    VKTPSSetSlider(EW "_LIFEMAXSLIDER", lifeMax, e->m_LifeMax);
    VKTPSSetCaptionReal(EW "_LIFEMAXVALEDIT", "%2.2f", lifeMax);
    VKTPSSetCaptionReal(EW "_LIFEMINVALEDIT", "%2.2f", e->m_LifeMin);
    VKTPSSetCaptionReal(EW "_LIFEMAXVALEDIT2", "%2.2f", e->m_LifeMax);
}

// Fills the movement window from the selected emitter. Linear speed and acceleration get a track
// that scales with their values, while the angles get a fixed one of 360.
void MovementWnd_Refresh() {
    if (!VKTPSShowForSelection(MW)) return;
    const VKTParticleEmitter* e = GetSelectedEmitter();
    if (!e) return;
    for (const char* id : {MW "_SPDANGEDIT", MW "_GRAVITYEDIT", MW "_GRAVITYXSLIDER", MW "_GRAVITYYSLIDER",
                           MW "_ACCTANEDIT"}) {
        // These controls have no handler in kMovementRows, so input there would change nothing in
        // the emitter. Disabling them shows that, while the code below still sets their values.
        VKTPSDisable(id);
    }
    VKTPSSetSlider(MW "_DIRSLIDER", 360.0f, e->m_Direction);
    VKTPSSetSlider(MW "_SPREADSLIDER", 360.0f, e->m_Spread);
    // The slider maximum is capped at the reader's bound for linear values, so dragging to the end
    // cannot produce a speed that is lost on LOAD. The linear acceleration below uses the same
    // bound.
    ShowScaledPair(MW "_SPDLINEDIT", MW "_SPDLINMINSLIDER", MW "_SPDLINMAXSLIDER", e->m_SpeedLinMin, e->m_SpeedLinMax,
                   kVKTParticleLinearBound.max);
    ShowAngularPair(MW "_SPDANGEDIT", MW "_SPDANGMINSLIDER", MW "_SPDANGMAXSLIDER", e->m_SpeedAngMin,
                    e->m_SpeedAngMax);
    ShowScaledPair(MW "_ACCLINEDIT", MW "_ACCLINMINSLIDER", MW "_ACCLINMAXSLIDER", e->m_AccelLinMin, e->m_AccelLinMax,
                   kVKTParticleLinearBound.max);
    ShowAngularPair(MW "_ACCTANEDIT", MW "_ACCTANMINSLIDER", MW "_ACCTANMAXSLIDER", e->m_AccelAngMin,
                    e->m_AccelAngMax);
    // Gravity may be negative: zero sits at the middle of its sliders.
    const float g = RangeOf(5.0f, e->m_GravityX, e->m_GravityY);
    // The sliders start at 0, so gravity is shifted up by half the track. For x = 8 and y = -3, g
    // is 8: the edit shows 16, the track ends at 32, x stands at 24 and y at 13, with zero gravity
    // at 16. A handler for these sliders would have to subtract 2 * g again.
    VKTPSSetCaptionReal(MW "_GRAVITYEDIT", "%2.0f", 2.0f * g);
    VKTPSSetSlider(MW "_GRAVITYXSLIDER", 4.0f * g, 2.0f * g + e->m_GravityX);
    VKTPSSetSlider(MW "_GRAVITYYSLIDER", 4.0f * g, 2.0f * g + e->m_GravityY);
}

// Fills the visualization window from the selected emitter, then rebuilds the texture list. That
// last step calls LoadTextures, so each completed refresh costs more than setting controls.
void VisualizationWnd_Refresh() {
    if (!VKTPSShowForSelection(VW)) return;
    const VKTParticleEmitter* e = GetSelectedEmitter();
    if (!e) return;
    for (const char* id : {VW "_SPINSTARTSLIDER", VW "_SPINENDSLIDER", VW "_SPINVARSLIDER"}) VKTPSDisable(id);
    // The variance's bound reaches as far up as the sizes' own.
    const float sizeMax = SliderMax(RangeOf(5.0f, e->m_SizeStart, e->m_SizeEnd), kVKTParticleSizeBound.max);
    // Start, end and variance share one track so that their lengths can be compared. Sizes of 8
    // and 20 give a maximum of 40; the variance itself takes no part in choosing it.
    VKTPSSetCaptionReal(VW "_SIZEMAXEDIT", "%2.0f", sizeMax);
    VKTPSSetSlider(VW "_SIZESTARTSLIDER", sizeMax, e->m_SizeStart);
    VKTPSSetSlider(VW "_SIZEENDSLIDER", sizeMax, e->m_SizeEnd);
    VKTPSSetSlider(VW "_SIZEVARSLIDER", sizeMax, e->m_SizeVar);
    VKTPSSetCaptionReal(VW "_SPINMAXEDIT", "%2.0f", 360.0f);
    VKTPSSetSlider(VW "_SPINSTARTSLIDER", 360.0f, e->m_SpinStart);
    VKTPSSetSlider(VW "_SPINENDSLIDER", 360.0f, e->m_SpinEnd);
    VKTPSSetSlider(VW "_SPINVARSLIDER", 360.0f, e->m_SpinVar);
    VKTPSSetSlider(VW "_ALPHASTARTSLIDER", 1.0f, e->m_AlphaStart);
    VKTPSSetSlider(VW "_ALPHAENDSLIDER", 1.0f, e->m_AlphaEnd);
    VKTPSSetSlider(VW "_ALPHAVARSLIDER", 1.0f, e->m_AlphaVar);
    VKTPSShowColors(*e);
    // The order red, green, blue must match the bytes of m_ColorBeg, as ShowColor pairs them by
    // index. The same holds for the end colour below.
    const char* begSliders[3] = {VW "_STARTCOLORR", VW "_STARTCOLORG", VW "_STARTCOLORB"};
    const char* begEdits[3] = {VW "_STARTCOLORREDIT", VW "_STARTCOLORGEDIT", VW "_STARTCOLORBEDIT"};
    ShowColor(begSliders, begEdits, VW "_BEGCOLORVARSLIDER", e->m_ColorBeg, e->m_ColorBegVar);
    const char* endSliders[3] = {VW "_ENDCOLORR", VW "_ENDCOLORG", VW "_ENDCOLORB"};
    const char* endEdits[3] = {VW "_ENDCOLORREDIT", VW "_ENDCOLORGEDIT", VW "_ENDCOLORBEDIT"};
    ShowColor(endSliders, endEdits, VW "_ENDCOLORVARSLIDER", e->m_ColorEnd, e->m_ColorEndVar);
    // Called directly rather than by a click; the handler ignores its arguments, so null and zeros
    // will do. It comes last and marks the emitter's texture in the new list.
    VisualizationWnd_OnUpdateList(nullptr, 0, 0);
}

// Blanks would split the name's one-word field in the file: they become
// underscores. An empty or over-long name is refused and the old one kept.
int EmitterEditWnd_OnName(ZKGUIWindow* pEdit, int, int) {
    VKTParticleEmitter* pEmitter = GetSelectedEmitter();
    if (!pEdit || !pEmitter) return 1;
    std::string name = pEdit->GetCaption();
    // The length can be checked before the blanks are replaced, because each replacement swaps one
    // character for one. On refusal no refresh runs from here, so the typed text stays in the edit
    // although the emitter keeps its old name.
    if (name.empty() || name.size() > kVKTParticleMaxName) return 1;
    for (char& c : name) {
        // The cast is needed because isspace is undefined for negative values, which a plain char
        // above 127 can be. "my fire" becomes "my_fire". A zero character is replaced too, as it
        // would end the name early wherever it is used as a C string.
        if (isspace(static_cast<unsigned char>(c)) || c == '\0') c = '_';
    }
    pEmitter->SetName(name);
    // The name also appears in the emitter list and the window caption. This refresh rebuilds both
    // and puts the cleaned name back into the edit.
    MainWnd_Refresh();
    return 1;
}

int EmitterEditWnd_OnRenderable(ZKGUIWindow* pBox, int, int) {
    VKTParticleEmitter* pEmitter = GetSelectedEmitter();
    if (!pBox || !pEmitter) return 1;
    // The cast holds only while this handler is bound to a check box row. No refresh is needed,
    // since the box already shows the new state.
    pEmitter->SetRenderable(static_cast<ZKGUICheckBox*>(pBox)->IsChecked() ? 1 : 0);
    return 1;
}

int VisualizationWnd_OnTextureSelect(ZKGUIWindow* pList, int, int) {
    VKTParticleEmitter* pEmitter = GetSelectedEmitter();
    if (!pList || !pEmitter) return 1;
    ZKGUIListBox* pTextures = static_cast<ZKGUIListBox*>(pList);
    // With no rows there is no valid index to pass to GetItem, so an empty list leaves the
    // emitter's texture alone.
    if (pTextures->GetItemCount() == 0) return 1;
    pEmitter->SetTexture(pTextures->GetItem(pTextures->GetSelectedIndex()));
    return 1;
}

// Serves both the UPDATE LIST button and the end of the visualization refresh. It reloads the
// manager's textures first, so that the rows added below come from the current set, and it works
// without a selected emitter: the list is then filled with no row marked.
int VisualizationWnd_OnUpdateList(ZKGUIWindow*, int, int) {
    if (!g_pParticleManager) return 1;
    g_pParticleManager->LoadTextures("Data\\ps");
    ZKGUIListBox* pList = VKTPSFind<ZKGUIListBox>(VW "_TEXTURESLIST");
    VKTParticleEmitter* pEmitter = GetSelectedEmitter();
    if (!pList) return 1;
    // Keeps its own copy of the name, so the comparison below does not depend on the emitter
    // staying unchanged while the list is rebuilt.
    const std::string current = pEmitter ? pEmitter->GetTexture() : std::string();
    pList->Clear();
    for (const std::string& name : VKTPSStorableTextures()) {
        pList->AddItem(name);
        // The row just added is the last one, hence count minus one. Should the selection run
        // VisualizationWnd_OnTextureSelect, it writes back the name the emitter already has. If
        // the current texture is not among the rows, none is selected here and the emitter keeps
        // its name.
        if (pEmitter && name == current) pList->SetSelectedIndex(pList->GetItemCount() - 1);
    }
    return 1;
}

// Filters the manager's loaded textures down to names a particle file can hold. The list refresh
// and MainWnd_OnNewEmitter both use it, so neither offers a name that would be damaged by saving
// and loading.
std::vector<std::string> VKTPSStorableTextures() {
    // Lives across calls, because this function runs on each visualization refresh and would
    // otherwise repeat the warning. The insert below reports true only the first time a name is
    // seen, so each refused texture is logged once per run.
    static std::set<std::string> s_Reported;
    std::vector<std::string> names;
    if (!g_pParticleManager) return names;
    for (const auto& entry : g_pParticleManager->m_Textures) {
        if (VKTIsParticleWord(entry.first)) {
            names.push_back(entry.first);
        } else if (s_Reported.insert(entry.first).second) {
            GetLog()->Warning("Particle editor - texture \"%s\" is not offered: a particle file cannot name it "
                              "(a name with a blank reads back cut short). Rename the file to use it.",
                              entry.first.c_str());
        }
    }
    return names;
}
