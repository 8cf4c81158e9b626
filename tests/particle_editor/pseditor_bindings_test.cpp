// How each emitter window's sliders and edits reach the selected emitter,
// one table row per bound control, driven by mouse and keys.
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "game/particles/vkt_particle_file.h"
#include "tests/particle_editor/pseditor_fixture.h"

namespace psedtest {
namespace {

// Turns one emitter value into a float, so that int, float and colour values can share one table
// column and one comparison.
typedef std::function<float(const VKTParticleEmitter&)> Read;

// Lines of the system's file text that differ between two texts.
int ChangedLines(const std::string& before, const std::string& after) {
    // The two texts are read in step, line N against line N, so an inserted line would shift the
    // rest and count them as changed too. Reading stops when either text runs out, and lines left
    // over in the longer one are not counted: "a, b" against "a, c, d" gives 1.
    std::istringstream a(before), b(after);
    std::string lineA, lineB;
    int changed = 0;
    while (std::getline(a, lineA) && std::getline(b, lineB)) changed += lineA != lineB;
    return changed;
}

// Starts the editor before each test body; the base class's TearDown stops it again, so a test
// needs no clean-up of its own.
class EditorBindingTest : public EditorTest {
protected:
    // The base SetUp comes first because it sets the globals and writes the font and textures that
    // starting the editor relies on.
    void SetUp() override {
        EditorTest::SetUp();
        StartEditor();
    }

    // A new system with one default emitter, selected.
    void FreshEmitter() {
        // Goes through the same buttons a user presses. The table tests call this once per row, so
        // that no row sees values or slider maximums left by the row before it.
        Click(MAIN "_NEW");
        Click(MAIN "_NEWEMITER");
        ASSERT_NE(Emitter(), nullptr);
    }

    // The system as its file would hold it. Comparing this text before and after an input shows a
    // change to any saved value, not just to the one a row reads.
    std::string Text() { return VKTWriteParticleSystem(*System()); }
};

// One row of the slider test: which slider to click, where its value lands in the emitter, and
// what its edit should then say.
struct SliderCase {
    const char* slider;
    Read read;
    float max;            // the refresh's maximum for a default emitter
    const char* edit;     // the partner edit, or null
    const char* format;   // how the edit shows the value
};

// Builds the caption expected in an edit: 500 with "%d" gives "500", 6 with "%2.2f" gives "6.00".
std::string Shown(const char* format, float value) {
    char text[32];
    // "%d" needs an int argument and the other formats a double, so the value is converted to
    // match the format before it is passed.
    if (std::string(format) == "%d") snprintf(text, sizeof(text), "%d", int(value));
    else snprintf(text, sizeof(text), format, double(value));
    return text;
}

// The end of a slider's track gives its maximum, its start 0; a value already
// at the maximum is moved to 0.
TEST_F(EditorBindingTest, EachSliderWritesItsValueToOneEmitterValue) {
    // Rows without an edit carry null for both the edit and its format. Whole-number values are
    // cast to float in the reader, which is exact for the sizes used here.
    const SliderCase cases[] = {
        {EW "_EMITSLIDER", [](const VKTParticleEmitter& e) { return float(e.m_Emission); }, 500, EW "_EMITVALEDIT", "%d"},
        {EW "_STARTPOSXMINSLIDER", [](const VKTParticleEmitter& e) { return e.m_StartPosMin.x; }, 1, nullptr, nullptr},
        {EW "_STARTPOSXMAXSLIDER", [](const VKTParticleEmitter& e) { return e.m_StartPosMax.x; }, 1, nullptr, nullptr},
        {EW "_STARTPOSYMINSLIDER", [](const VKTParticleEmitter& e) { return e.m_StartPosMin.y; }, 1, nullptr, nullptr},
        {EW "_STARTPOSYMAXSLIDER", [](const VKTParticleEmitter& e) { return e.m_StartPosMax.y; }, 1, nullptr, nullptr},
        {EW "_LIFEMINSLIDER", [](const VKTParticleEmitter& e) { return e.m_LifeMin; }, 6, EW "_LIFEMINVALEDIT", "%2.2f"},
        {EW "_LIFEMAXSLIDER", [](const VKTParticleEmitter& e) { return e.m_LifeMax; }, 6, EW "_LIFEMAXVALEDIT2", "%2.2f"},
        {MW "_DIRSLIDER", [](const VKTParticleEmitter& e) { return e.m_Direction; }, 360, nullptr, nullptr},
        {MW "_SPREADSLIDER", [](const VKTParticleEmitter& e) { return e.m_Spread; }, 360, nullptr, nullptr},
        {MW "_SPDLINMINSLIDER", [](const VKTParticleEmitter& e) { return e.m_SpeedLinMin; }, 100, nullptr, nullptr},
        {MW "_SPDLINMAXSLIDER", [](const VKTParticleEmitter& e) { return e.m_SpeedLinMax; }, 100, nullptr, nullptr},
        {MW "_SPDANGMINSLIDER", [](const VKTParticleEmitter& e) { return e.m_SpeedAngMin; }, 360, nullptr, nullptr},
        {MW "_SPDANGMAXSLIDER", [](const VKTParticleEmitter& e) { return e.m_SpeedAngMax; }, 360, nullptr, nullptr},
        {MW "_ACCLINMINSLIDER", [](const VKTParticleEmitter& e) { return e.m_AccelLinMin; }, 110, nullptr, nullptr},
        {MW "_ACCLINMAXSLIDER", [](const VKTParticleEmitter& e) { return e.m_AccelLinMax; }, 110, nullptr, nullptr},
        {MW "_ACCTANMINSLIDER", [](const VKTParticleEmitter& e) { return e.m_AccelAngMin; }, 360, nullptr, nullptr},
        {MW "_ACCTANMAXSLIDER", [](const VKTParticleEmitter& e) { return e.m_AccelAngMax; }, 360, nullptr, nullptr},
        {VW "_SIZESTARTSLIDER", [](const VKTParticleEmitter& e) { return e.m_SizeStart; }, 50, nullptr, nullptr},
        {VW "_SIZEENDSLIDER", [](const VKTParticleEmitter& e) { return e.m_SizeEnd; }, 50, nullptr, nullptr},
        {VW "_SIZEVARSLIDER", [](const VKTParticleEmitter& e) { return e.m_SizeVar; }, 50, nullptr, nullptr},
        {VW "_ALPHASTARTSLIDER", [](const VKTParticleEmitter& e) { return e.m_AlphaStart; }, 1, nullptr, nullptr},
        {VW "_ALPHAENDSLIDER", [](const VKTParticleEmitter& e) { return e.m_AlphaEnd; }, 1, nullptr, nullptr},
        {VW "_ALPHAVARSLIDER", [](const VKTParticleEmitter& e) { return e.m_AlphaVar; }, 1, nullptr, nullptr},
        {VW "_STARTCOLORR", [](const VKTParticleEmitter& e) { return float(e.m_ColorBeg[0]); }, 255, VW "_STARTCOLORREDIT", "%d"},
        {VW "_STARTCOLORG", [](const VKTParticleEmitter& e) { return float(e.m_ColorBeg[1]); }, 255, VW "_STARTCOLORGEDIT", "%d"},
        {VW "_STARTCOLORB", [](const VKTParticleEmitter& e) { return float(e.m_ColorBeg[2]); }, 255, VW "_STARTCOLORBEDIT", "%d"},
        {VW "_ENDCOLORR", [](const VKTParticleEmitter& e) { return float(e.m_ColorEnd[0]); }, 255, VW "_ENDCOLORREDIT", "%d"},
        {VW "_ENDCOLORG", [](const VKTParticleEmitter& e) { return float(e.m_ColorEnd[1]); }, 255, VW "_ENDCOLORGEDIT", "%d"},
        {VW "_ENDCOLORB", [](const VKTParticleEmitter& e) { return float(e.m_ColorEnd[2]); }, 255, VW "_ENDCOLORBEDIT", "%d"},
    };
    for (const SliderCase& c : cases) {
        SCOPED_TRACE(c.slider);
        FreshEmitter();
        // The click has to change something, or the count of changed lines below would be 0. If an
        // emitter starts with an alpha of 1, its maximum, the target becomes 0; with any other
        // alpha the target is 1.
        const float target = c.read(*Emitter()) == c.max ? 0.0f : c.max;
        // Taken after the new emitter exists and before the click, so that the click is the only
        // difference between the two texts.
        const std::string before = Text();
        EXPECT_FLOAT_EQ(Slider(c.slider)->GetMax(), c.max);
        // The x is counted from the control's left edge: 4 pixels in for the start of the track, 8
        // pixels short of the right edge for its end. The y is left out, which means the middle of
        // the height.
        Click(c.slider, target == 0.0f ? 4 : Slider(c.slider)->GetSize().x - 8);
        EXPECT_FLOAT_EQ(c.read(*Emitter()), target);
        // Exactly one line differs, so a slider wired to a second value as well, or to a
        // neighbouring one, makes the row fail.
        EXPECT_EQ(ChangedLines(before, Text()), 1);
        if (c.edit) {
            EXPECT_EQ(Caption(c.edit), Shown(c.format, target));
        }
    }
}

// One row of the value edit test. The expected number can differ from the typed one, because each
// key applies the text so far.
struct EditCase {
    const char* edit;
    const char* typed;     // after erasing the caption, key by key
    Read read;
    float expected;        // the value once every key was applied
    const char* slider;    // moved to the value
};

TEST_F(EditorBindingTest, ValueEditsApplyEachNumberInRangeAndIgnoreTheRest) {
    // A number out of range is ignored and the last one taken stays. "100001" passes through 10000
    // and stops there, "300" for a colour stops at 30, and "12a" stays at 12. "-1" ends at 0. The
    // emission of 600 lies above the slider's default maximum of 500, yet the slider is expected
    // to show 600.
    const EditCase cases[] = {
        {EW "_EMITVALEDIT", "600", [](const VKTParticleEmitter& e) { return float(e.m_Emission); }, 600, EW "_EMITSLIDER"},
        {EW "_EMITVALEDIT", "100001", [](const VKTParticleEmitter& e) { return float(e.m_Emission); }, 10000, EW "_EMITSLIDER"},
        {EW "_LIFEMINVALEDIT", "2.5", [](const VKTParticleEmitter& e) { return e.m_LifeMin; }, 2.5f, EW "_LIFEMINSLIDER"},
        {EW "_LIFEMINVALEDIT", "-1", [](const VKTParticleEmitter& e) { return e.m_LifeMin; }, 0, EW "_LIFEMINSLIDER"},
        {EW "_LIFEMAXVALEDIT2", "4", [](const VKTParticleEmitter& e) { return e.m_LifeMax; }, 4, EW "_LIFEMAXSLIDER"},
        {VW "_STARTCOLORBEDIT", "300", [](const VKTParticleEmitter& e) { return float(e.m_ColorBeg[2]); }, 30, VW "_STARTCOLORB"},
        {VW "_ENDCOLORREDIT", "12a", [](const VKTParticleEmitter& e) { return float(e.m_ColorEnd[0]); }, 12, VW "_ENDCOLORR"},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(std::string(c.edit) + " " + c.typed);
        FreshEmitter();
        // Erases the present caption first, so the typed text stands alone and is not added to the
        // old number.
        Retype(c.edit, c.typed);
        EXPECT_FLOAT_EQ(c.read(*Emitter()), c.expected);
        // The binding works both ways: the edit writes the emitter and also moves the partner
        // slider to the same value.
        EXPECT_FLOAT_EQ(Slider(c.slider)->GetValue(), c.expected);
    }
}

// One row of the range edit test. It holds a list of sliders because one edit can set the maximum
// of two or three of them at once.
struct RangeCase {
    const char* edit;
    const char* typed;
    std::vector<const char*> sliders;
    float max;   // the sliders' maximum once every key was applied
};

TEST_F(EditorBindingTest, RangeEditsSetTheirSlidersMaximumAndLeaveTheEmitter) {
    // The limits show in pairs of rows. For emission 600 raises the maximum, while 499 leaves it
    // at 500. A linear range takes 100000 whole, but 100001 leaves 10000, the number its first
    // five digits made.
    const RangeCase cases[] = {
        {EW "_EMITMAXVALEDIT", "600", {EW "_EMITSLIDER"}, 600},
        {EW "_EMITMAXVALEDIT", "499", {EW "_EMITSLIDER"}, 500},
        {EW "_EMITMAXVALEDIT", "100001", {EW "_EMITSLIDER"}, 10000},
        {EW "_LIFEMAXVALEDIT", "8", {EW "_LIFEMINSLIDER", EW "_LIFEMAXSLIDER"}, 8},
        {MW "_SPDLINEDIT", "50", {MW "_SPDLINMINSLIDER", MW "_SPDLINMAXSLIDER"}, 50},
        {MW "_ACCLINEDIT", "100000", {MW "_ACCLINMINSLIDER", MW "_ACCLINMAXSLIDER"}, 100000},
        {MW "_SPDLINEDIT", "100001", {MW "_SPDLINMINSLIDER", MW "_SPDLINMAXSLIDER"}, 10000},
        {VW "_SIZEMAXEDIT", "1000", {VW "_SIZESTARTSLIDER", VW "_SIZEENDSLIDER", VW "_SIZEVARSLIDER"}, 1000},
        // Erasing "50" leaves "5", the least maximum; the 4 that follows is ignored.
        {VW "_SIZEMAXEDIT", "4", {VW "_SIZESTARTSLIDER", VW "_SIZEENDSLIDER", VW "_SIZEVARSLIDER"}, 5},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(std::string(c.edit) + " " + c.typed);
        FreshEmitter();
        // The whole text is kept, since a range edit must change no saved value at all, not even
        // one belonging to its own sliders.
        const std::string before = Text();
        Retype(c.edit, c.typed);
        // The id is added to the message because several sliders are checked under one trace.
        for (const char* id : c.sliders) EXPECT_FLOAT_EQ(Slider(id)->GetMax(), c.max) << id;
        EXPECT_EQ(Text(), before);
    }
}

TEST_F(EditorBindingTest, DisplayOnlyControlsTakeNeitherMouseNorKeys) {
    FreshEmitter();
    // These values are set on the emitter directly, since the controls that show them are disabled
    // and cannot write them.
    Emitter()->SetGravity(0.0f, -30.0f);
    Emitter()->SetSpin(10.0f, 20.0f, 5.0f);
    // The y is counted from the bottom, so the height less 8 lies just under the top edge, on the
    // row of the only emitter.
    Click(MAIN "_EMITLIST", 40, List(MAIN "_EMITLIST")->GetSize().y - 8);   // the refresh shows the new values
    // The numbers expected here are those the controls show, which are not always those set above:
    // a gravity of (0, -30) shows as 10 and -20, while the spin end of 20 shows as 20.
    EXPECT_EQ(Caption(MW "_GRAVITYEDIT"), "10");
    EXPECT_FLOAT_EQ(Slider(MW "_GRAVITYXSLIDER")->GetMax(), 20.0f);
    EXPECT_FLOAT_EQ(Slider(MW "_GRAVITYXSLIDER")->GetValue(), 10.0f);
    EXPECT_FLOAT_EQ(Slider(MW "_GRAVITYYSLIDER")->GetValue(), -20.0f);
    EXPECT_FLOAT_EQ(Slider(VW "_SPINENDSLIDER")->GetValue(), 20.0f);
    const std::string before = Text();
    // A click near the left edge would send an enabled slider to the start of its track, so a
    // slider that reacted would show up in the text compared at the end.
    for (const char* id : {MW "_GRAVITYXSLIDER", MW "_GRAVITYYSLIDER", VW "_SPINSTARTSLIDER", VW "_SPINENDSLIDER",
                           VW "_SPINVARSLIDER", VW "_BEGCOLORVARSLIDER", VW "_ENDCOLORVARSLIDER"}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(Find(id)->IsEnabled());
        Click(id, 4);
    }
    for (const char* id : {MW "_SPDANGEDIT", MW "_GRAVITYEDIT", MW "_ACCTANEDIT", VW "_SPINMAXEDIT", VW "_ALPHAMAXEDIT"}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(Find(id)->IsEnabled());
        const std::string caption = Caption(id);
        // Nothing is erased first, so a key that got through would lengthen the caption.
        Type(id, "5");
        EXPECT_EQ(Caption(id), caption);
    }
    // Compared once, after both loops, so this covers the clicks and the keys together.
    EXPECT_EQ(Text(), before);
}

// A value of the current system that one editor field writes.
typedef std::function<float(const VKTParticleSystem&)> SystemValue;
// Reads from the system's first emitter, so the system must have one. The lambda takes the system
// and not the emitter because the lifetime, in the last row of the table, belongs to the system
// itself.
#define VALUE(expr) [](const VKTParticleSystem& s) { const VKTParticleEmitter& e = *s.m_Emitters.front(); return float(expr); }

// One row of the save and load test. Sliders and edits share the table; the test finds out from
// the control itself which of the two it has.
struct FieldCase {
    const char* control;     // a slider or an edit that writes the value
    const char* rangeEdit;   // sets the slider's maximum, or null
    SystemValue value;
};

// Texts around every edge an edit has, the largest last: each key applies the
// text so far, so the long ones also reach the values just below each power
// of ten, "-" reads as 0 and the last text leaves the largest maximum taken.
const char* const kEdgeTexts[] = {"-9999999", "255", "256", "100001", "9999999"};

// The largest and the smallest value each field takes, saved and loaded
// again, comes back as it was: sliders at both ends of their track, with the
// maximum a range edit gives and the one the refresh after LOAD gives; edits
// with each of the edge texts.
TEST_F(EditorBindingTest, EveryValueAFieldTakesComesBackFromItsFile) {
    // The same emitter value can appear twice, once through its slider and once through its edit,
    // because the two can reach different numbers.
    const FieldCase cases[] = {
        {EW "_EMITSLIDER", EW "_EMITMAXVALEDIT", VALUE(e.m_Emission)},
        {EW "_STARTPOSXMINSLIDER", nullptr, VALUE(e.m_StartPosMin.x)},
        {EW "_STARTPOSXMAXSLIDER", nullptr, VALUE(e.m_StartPosMax.x)},
        {EW "_STARTPOSYMINSLIDER", nullptr, VALUE(e.m_StartPosMin.y)},
        {EW "_STARTPOSYMAXSLIDER", nullptr, VALUE(e.m_StartPosMax.y)},
        {EW "_LIFEMINSLIDER", EW "_LIFEMAXVALEDIT", VALUE(e.m_LifeMin)},
        {EW "_LIFEMAXSLIDER", EW "_LIFEMAXVALEDIT", VALUE(e.m_LifeMax)},
        {MW "_DIRSLIDER", nullptr, VALUE(e.m_Direction)},
        {MW "_SPREADSLIDER", nullptr, VALUE(e.m_Spread)},
        {MW "_SPDLINMINSLIDER", MW "_SPDLINEDIT", VALUE(e.m_SpeedLinMin)},
        {MW "_SPDLINMAXSLIDER", MW "_SPDLINEDIT", VALUE(e.m_SpeedLinMax)},
        {MW "_SPDANGMINSLIDER", nullptr, VALUE(e.m_SpeedAngMin)},
        {MW "_SPDANGMAXSLIDER", nullptr, VALUE(e.m_SpeedAngMax)},
        {MW "_ACCLINMINSLIDER", MW "_ACCLINEDIT", VALUE(e.m_AccelLinMin)},
        {MW "_ACCLINMAXSLIDER", MW "_ACCLINEDIT", VALUE(e.m_AccelLinMax)},
        {MW "_ACCTANMINSLIDER", nullptr, VALUE(e.m_AccelAngMin)},
        {MW "_ACCTANMAXSLIDER", nullptr, VALUE(e.m_AccelAngMax)},
        {VW "_SIZESTARTSLIDER", VW "_SIZEMAXEDIT", VALUE(e.m_SizeStart)},
        {VW "_SIZEENDSLIDER", VW "_SIZEMAXEDIT", VALUE(e.m_SizeEnd)},
        {VW "_SIZEVARSLIDER", VW "_SIZEMAXEDIT", VALUE(e.m_SizeVar)},
        {VW "_ALPHASTARTSLIDER", nullptr, VALUE(e.m_AlphaStart)},
        {VW "_ALPHAENDSLIDER", nullptr, VALUE(e.m_AlphaEnd)},
        {VW "_ALPHAVARSLIDER", nullptr, VALUE(e.m_AlphaVar)},
        {VW "_STARTCOLORR", nullptr, VALUE(e.m_ColorBeg[0])},
        {VW "_STARTCOLORG", nullptr, VALUE(e.m_ColorBeg[1])},
        {VW "_STARTCOLORB", nullptr, VALUE(e.m_ColorBeg[2])},
        {VW "_ENDCOLORR", nullptr, VALUE(e.m_ColorEnd[0])},
        {VW "_ENDCOLORG", nullptr, VALUE(e.m_ColorEnd[1])},
        {VW "_ENDCOLORB", nullptr, VALUE(e.m_ColorEnd[2])},
        {EW "_EMITVALEDIT", nullptr, VALUE(e.m_Emission)},
        {EW "_LIFEMINVALEDIT", nullptr, VALUE(e.m_LifeMin)},
        {EW "_LIFEMAXVALEDIT2", nullptr, VALUE(e.m_LifeMax)},
        {VW "_STARTCOLORREDIT", nullptr, VALUE(e.m_ColorBeg[0])},
        {VW "_STARTCOLORGEDIT", nullptr, VALUE(e.m_ColorBeg[1])},
        {VW "_STARTCOLORBEDIT", nullptr, VALUE(e.m_ColorBeg[2])},
        {VW "_ENDCOLORREDIT", nullptr, VALUE(e.m_ColorEnd[0])},
        {VW "_ENDCOLORGEDIT", nullptr, VALUE(e.m_ColorEnd[1])},
        {VW "_ENDCOLORBEDIT", nullptr, VALUE(e.m_ColorEnd[2])},
        {MAIN "_LIFETIMEEDIT", nullptr, [](const VKTParticleSystem& s) { return s.GetLifetime(); }},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.control);
        FreshEmitter();
        // Saves the system, loads it back and compares the value with the one held just before. It
        // does not check which value the input gave, only that the file keeps it. The system is
        // fetched anew after LOAD, and the text passed in names the failing step.
        auto comesBack = [&](const std::string& how) {
            const float taken = c.value(*System());
            Click(MAIN "_SAVE");
            Click(MAIN "_LOAD");
            ASSERT_NE(Emitter(), nullptr);
            EXPECT_FLOAT_EQ(c.value(*System()), taken) << how;
        };
        // The lookup gives null for a control that is not a slider, which marks the row as an
        // edit.
        if (!Slider(c.control)) {
            for (const char* text : kEdgeTexts) {
                // Each text is typed into the system just loaded, over whatever caption the load
                // left there.
                Retype(c.control, text);
                comesBack(std::string("typed ") + text);
            }
            continue;
        }
        // 8 pixels short of the right edge, the same point the slider test uses for the maximum.
        const int trackEnd = Slider(c.control)->GetSize().x - 8;
        for (const char* text : kEdgeTexts) {
            // Without a range edit the maximum cannot be typed, so the loop ends before its first
            // step.
            if (!c.rangeEdit) break;
            // The range goes in before the click, so that the click takes the new maximum.
            // "100001" in the linear speed range gives 10000, and the end of the track then writes
            // 10000. It is typed again each round, since LOAD refreshes the controls.
            Retype(c.rangeEdit, text);
            Click(c.control, trackEnd);
            comesBack(std::string("at the end of the track after typing ") + text);
        }
        Click(c.control, trackEnd);
        comesBack("at the end of the track");
        // The step before ended with a LOAD, so this click meets the maximum worked out for the
        // loaded value, which need not be the one the click before met.
        Click(c.control, trackEnd);
        comesBack("at the end of the track the refresh after LOAD gave");
        Click(c.control, 4);
        comesBack("at the start of the track");
    }
}
#undef VALUE

}  // namespace
}  // namespace psedtest
