/*
 * Connects the emitter windows' sliders and edits to the selected emitter through three tables
 * keyed by control id. A value handler finds its row by the control's own name, fetches the
 * selected emitter, writes through the row's setter and then updates the partner control; colour
 * rows refresh the preview bar as well. Range edits only change slider maxima and never touch the
 * emitter. A control without a row, or a value change with no emitter selected, has no effect, and
 * the handlers answer 1 either way.
 */
#include "particle_editor/vkt_pseditor_bindings.h"

#include <cstdint>
#include <string>

#include "engine/core/zk_saturate.h"
#include "engine/gui/zk_gui_static.h"
#include "frontend/widgets/vkt_buttons.h"
#include "game/particles/vkt_particle_emitter.h"
#include "game/particles/vkt_particle_file.h"
#include "particle_editor/vkt_particle_editor.h"
#include "particle_editor/vkt_pseditor_controls.h"

namespace {

// One number of the emitter. Integer values (EMISSION, colour bytes) are
// truncated toward zero and printed with "%d".
struct Field {
    void (*set)(VKTParticleEmitter& e, float value);
    int bInteger;
};

// Each macro builds a Field: a lambda without captures, which converts to the plain function
// pointer, and the integer flag. The member is pasted as text, so m_StartPosMin.x and
// m_ColorBeg[0] work as well as a simple name.
#define VKT_PS_REAL(member) {[](VKTParticleEmitter& e, float v) { e.member = v; }, 0}
#define VKT_PS_INT(member) {[](VKTParticleEmitter& e, float v) { e.member = ZKTruncToInt(v); }, 1}
// The mask wraps rather than clamps: 255 stays 255, but 256 would be stored as 0.
#define VKT_PS_BYTE(member) {[](VKTParticleEmitter& e, float v) { e.member = uint8_t(ZKTruncToInt(v) & 0xFF); }, 1}

struct SliderBinding {
    const char* slider;
    Field field;
    const char* edit;     // shows the value, or null
    const char* format;   // for a real value shown in the edit
    // 1 when the value is part of the start or end colour, so the preview bar has to be refreshed
    // after a write.
    int bColor;
};

struct ValueEditBinding {
    const char* edit;
    Field field;
    // Both limits are inclusive; a number outside them is refused, not clamped.
    float min, max;
    const char* slider;
    int bColor;
};

struct RangeEditBinding {
    const char* edit;
    int bInteger;
    float min, max;
    // Places a row leaves out are null, and VKTPSOnRangeEdit skips them.
    const char* sliders[3];
};

// The ranges are the particle file reader's, so every value an edit or a
// slider takes is the value LOAD gives back.
const float kEmissionMax = static_cast<float>(kVKTParticleMaxEmission);
const float kColorMax = static_cast<float>(kVKTParticleColorMax);
const VKTParticleBound kLife = kVKTParticleLifeBound;

#define EW VKT_PS_EMITTER_WND
#define MW VKT_PS_MOVEMENT_WND
#define VW VKT_PS_VISUAL_WND

// A row with an edit id prints its number there; the others, such as direction and speeds, show
// none. A real-valued row with an edit needs a format as well, because the format goes straight to
// snprintf.
const SliderBinding kSliders[] = {
    {EW "_EMITSLIDER", VKT_PS_INT(m_Emission), EW "_EMITVALEDIT", nullptr, 0},
    {EW "_STARTPOSXMINSLIDER", VKT_PS_REAL(m_StartPosMin.x), nullptr, nullptr, 0},
    {EW "_STARTPOSXMAXSLIDER", VKT_PS_REAL(m_StartPosMax.x), nullptr, nullptr, 0},
    {EW "_STARTPOSYMINSLIDER", VKT_PS_REAL(m_StartPosMin.y), nullptr, nullptr, 0},
    {EW "_STARTPOSYMAXSLIDER", VKT_PS_REAL(m_StartPosMax.y), nullptr, nullptr, 0},
    {EW "_LIFEMINSLIDER", VKT_PS_REAL(m_LifeMin), EW "_LIFEMINVALEDIT", "%2.2f", 0},
    {EW "_LIFEMAXSLIDER", VKT_PS_REAL(m_LifeMax), EW "_LIFEMAXVALEDIT2", "%2.2f", 0},
    {MW "_DIRSLIDER", VKT_PS_REAL(m_Direction), nullptr, nullptr, 0},
    {MW "_SPREADSLIDER", VKT_PS_REAL(m_Spread), nullptr, nullptr, 0},
    {MW "_SPDLINMINSLIDER", VKT_PS_REAL(m_SpeedLinMin), nullptr, nullptr, 0},
    {MW "_SPDLINMAXSLIDER", VKT_PS_REAL(m_SpeedLinMax), nullptr, nullptr, 0},
    {MW "_SPDANGMINSLIDER", VKT_PS_REAL(m_SpeedAngMin), nullptr, nullptr, 0},
    {MW "_SPDANGMAXSLIDER", VKT_PS_REAL(m_SpeedAngMax), nullptr, nullptr, 0},
    {MW "_ACCLINMINSLIDER", VKT_PS_REAL(m_AccelLinMin), nullptr, nullptr, 0},
    {MW "_ACCLINMAXSLIDER", VKT_PS_REAL(m_AccelLinMax), nullptr, nullptr, 0},
    {MW "_ACCTANMINSLIDER", VKT_PS_REAL(m_AccelAngMin), nullptr, nullptr, 0},
    {MW "_ACCTANMAXSLIDER", VKT_PS_REAL(m_AccelAngMax), nullptr, nullptr, 0},
    {VW "_SIZESTARTSLIDER", VKT_PS_REAL(m_SizeStart), nullptr, nullptr, 0},
    {VW "_SIZEENDSLIDER", VKT_PS_REAL(m_SizeEnd), nullptr, nullptr, 0},
    {VW "_SIZEVARSLIDER", VKT_PS_REAL(m_SizeVar), nullptr, nullptr, 0},
    {VW "_ALPHASTARTSLIDER", VKT_PS_REAL(m_AlphaStart), nullptr, nullptr, 0},
    {VW "_ALPHAENDSLIDER", VKT_PS_REAL(m_AlphaEnd), nullptr, nullptr, 0},
    {VW "_ALPHAVARSLIDER", VKT_PS_REAL(m_AlphaVar), nullptr, nullptr, 0},
    {VW "_STARTCOLORR", VKT_PS_BYTE(m_ColorBeg[0]), VW "_STARTCOLORREDIT", nullptr, 1},
    {VW "_STARTCOLORG", VKT_PS_BYTE(m_ColorBeg[1]), VW "_STARTCOLORGEDIT", nullptr, 1},
    {VW "_STARTCOLORB", VKT_PS_BYTE(m_ColorBeg[2]), VW "_STARTCOLORBEDIT", nullptr, 1},
    {VW "_ENDCOLORR", VKT_PS_BYTE(m_ColorEnd[0]), VW "_ENDCOLORREDIT", nullptr, 1},
    {VW "_ENDCOLORG", VKT_PS_BYTE(m_ColorEnd[1]), VW "_ENDCOLORGEDIT", nullptr, 1},
    {VW "_ENDCOLORB", VKT_PS_BYTE(m_ColorEnd[2]), VW "_ENDCOLORBEDIT", nullptr, 1},
};

// Each row is the reverse of a kSliders row: the same member with slider and edit exchanged. The
// two have to be changed together, or a slider and its edit would write different values.
const ValueEditBinding kValueEdits[] = {
    {EW "_EMITVALEDIT", VKT_PS_INT(m_Emission), 0.0f, kEmissionMax, EW "_EMITSLIDER", 0},
    {EW "_LIFEMINVALEDIT", VKT_PS_REAL(m_LifeMin), kLife.min, kLife.max, EW "_LIFEMINSLIDER", 0},
    {EW "_LIFEMAXVALEDIT2", VKT_PS_REAL(m_LifeMax), kLife.min, kLife.max, EW "_LIFEMAXSLIDER", 0},
    {VW "_STARTCOLORREDIT", VKT_PS_BYTE(m_ColorBeg[0]), 0.0f, kColorMax, VW "_STARTCOLORR", 1},
    {VW "_STARTCOLORGEDIT", VKT_PS_BYTE(m_ColorBeg[1]), 0.0f, kColorMax, VW "_STARTCOLORG", 1},
    {VW "_STARTCOLORBEDIT", VKT_PS_BYTE(m_ColorBeg[2]), 0.0f, kColorMax, VW "_STARTCOLORB", 1},
    {VW "_ENDCOLORREDIT", VKT_PS_BYTE(m_ColorEnd[0]), 0.0f, kColorMax, VW "_ENDCOLORR", 1},
    {VW "_ENDCOLORGEDIT", VKT_PS_BYTE(m_ColorEnd[1]), 0.0f, kColorMax, VW "_ENDCOLORG", 1},
    {VW "_ENDCOLORBEDIT", VKT_PS_BYTE(m_ColorEnd[2]), 0.0f, kColorMax, VW "_ENDCOLORB", 1},
};

// The lower limits keep a slider's range from shrinking too far: the linear speed sliders accept
// no maximum below 50. _LIFEMAXVALEDIT here sets the range of both life sliders, while
// _LIFEMAXVALEDIT2 in kValueEdits holds the emitter's longest life itself.
const RangeEditBinding kRangeEdits[] = {
    {EW "_EMITMAXVALEDIT", 1, 500.0f, kEmissionMax, {EW "_EMITSLIDER"}},
    {EW "_LIFEMAXVALEDIT", 0, kLife.min, kLife.max, {EW "_LIFEMINSLIDER", EW "_LIFEMAXSLIDER"}},
    {MW "_SPDLINEDIT", 1, 50.0f, kVKTParticleLinearBound.max, {MW "_SPDLINMINSLIDER", MW "_SPDLINMAXSLIDER"}},
    {MW "_ACCLINEDIT", 1, 50.0f, kVKTParticleLinearBound.max, {MW "_ACCLINMINSLIDER", MW "_ACCLINMAXSLIDER"}},
    {VW "_SIZEMAXEDIT", 1, 5.0f, 1000.0f, {VW "_SIZESTARTSLIDER", VW "_SIZEENDSLIDER", VW "_SIZEVARSLIDER"}},
};

// The key argument names the column to search, so one function serves all three tables: kSliders
// by slider, the other two by edit.
template <class Binding, size_t N>
const Binding* FindBinding(const Binding (&table)[N], const std::string& id, const char* Binding::*key) {
    for (const Binding& binding : table) {
        // The searched column must hold no null, since a std::string is compared with it. The edit
        // column of kSliders has nulls and cannot serve as a key.
        if (id == binding.*key) return &binding;
    }
    return nullptr;
}

// The caption read as the row reads it, when it gives a finite number inside
// [min, max]: text that is no number reads as 0; nan, inf and numbers beyond
// an int or a float are refused.
bool ReadNumber(ZKGUIWindow* pEdit, int bInteger, float min, float max, float* pValue) {
    const std::string text = pEdit->GetCaption();
    int whole = 0;
    // An integer row drops the fraction before the range test: 12.9 is tested and stored as 12.
    if (bInteger && !VKTPSReadInt(text, &whole)) return false;
    if (bInteger) *pValue = static_cast<float>(whole);
    else if (!VKTPSReadReal(text, pValue)) return false;
    // *pValue is already written when the range test fails, so callers may use it only after true.
    return *pValue >= min && *pValue <= max;
}

}  // namespace

void VKTPSShowColors(const VKTParticleEmitter& emitter) {
    VKTColorBar* pBar = VKTPSFind<VKTColorBar>(VW "_COLORBAR");
    if (!pBar) return;
    const uint8_t* beg = emitter.m_ColorBeg;
    const uint8_t* end = emitter.m_ColorEnd;
    // Alpha is fixed at 255, so the preview does not follow the emitter's own alpha values.
    pBar->m_Color2 = ZKColor(beg[0], beg[1], beg[2], 255);
    pBar->m_Color1 = ZKColor(end[0], end[1], end[2], 255);
}

int VKTPSOnValueSlider(ZKGUIWindow* pSlider, int, int) {
    const SliderBinding* pBinding = FindBinding(kSliders, pSlider->m_Name, &SliderBinding::slider);
    VKTParticleEmitter* pEmitter = GetSelectedEmitter();
    if (!pBinding || !pEmitter) return 1;
    float value = static_cast<ZKGUISlider*>(pSlider)->GetValue();
    // Truncated before it is stored, so emitter and edit agree: a slider at 12.7 stores 12 and
    // prints 12.
    if (pBinding->field.bInteger) value = static_cast<float>(ZKTruncToInt(value));
    pBinding->field.set(*pEmitter, value);
    if (pBinding->edit && pBinding->field.bInteger) VKTPSSetCaptionInt(pBinding->edit, ZKTruncToInt(value));
    // Only the caption is rounded: with %2.2f a value of 1.256 shows as 1.26, while the emitter
    // keeps what the slider gave.
    if (pBinding->edit && !pBinding->field.bInteger) VKTPSSetCaptionReal(pBinding->edit, pBinding->format, value);
    if (pBinding->bColor) VKTPSShowColors(*pEmitter);
    return 1;
}

int VKTPSOnValueEdit(ZKGUIWindow* pEdit, int, int) {
    const ValueEditBinding* pBinding = FindBinding(kValueEdits, pEdit->m_Name, &ValueEditBinding::edit);
    VKTParticleEmitter* pEmitter = GetSelectedEmitter();
    if (!pBinding || !pEmitter) return 1;
    float value = 0.0f;
    // A refused number returns before anything is written, so emitter and slider keep their last
    // accepted value while the edit still shows what was typed.
    if (!ReadNumber(pEdit, pBinding->field.bInteger, pBinding->min, pBinding->max, &value)) return 1;
    pBinding->field.set(*pEmitter, value);
    if (ZKGUISlider* pSlider = VKTPSFind<ZKGUISlider>(pBinding->slider)) pSlider->SetValue(value);
    if (pBinding->bColor) VKTPSShowColors(*pEmitter);
    return 1;
}

int VKTPSOnRangeEdit(ZKGUIWindow* pEdit, int, int) {
    const RangeEditBinding* pBinding = FindBinding(kRangeEdits, pEdit->m_Name, &RangeEditBinding::edit);
    // No emitter is needed here, because only the sliders' range changes.
    if (!pBinding) return 1;
    float value = 0.0f;
    if (!ReadNumber(pEdit, pBinding->bInteger, pBinding->min, pBinding->max, &value)) return 1;
    for (const char* id : pBinding->sliders) {
        if (!id) continue;
        // For _SIZEMAXEDIT, 250 becomes the maximum of the start, end and variation sliders alike,
        // while 4 or 1001 is refused above. A slider whose window does not exist is passed over.
        if (ZKGUISlider* pSlider = VKTPSFind<ZKGUISlider>(id)) pSlider->SetMax(value);
    }
    return 1;
}
