// The particle-system file: writer text, round trips, line ends and damaged files.
#include <sys/stat.h>

#include <cmath>
#include <string>

#include "game/particles/vkt_particle_file.h"
#include "tests/particles/particle_fixture.h"

namespace particletest {
namespace {

// Puts system files under Data/ps, loads them through the manager and compares what arrives with
// values, bytes or log lines. Inputs come from three places: the text of a default system, the
// text of two filled emitters, and either of these with one piece replaced or cut off. A load that
// succeeds appends its system to the manager's list, so the newest is the last one, and Save picks
// a system by its index in that list. Damaged text still gives a system, holding what was read
// before the damage, while a bad id gives none.
class ParticleFileTest : public ParticleTest {
protected:
    static void WriteSystemFile(const std::string& id, const std::string& text) {
        zktest::WriteFile("Data/ps/" + id, text);
    }
    // Null when Load refuses. Otherwise the pointer is the one in the manager's list and is not
    // for the caller to delete.
    VKTParticleSystem* LoadLast(const std::string& id, int bAutoRemove = 0) {
        const size_t before = m_Manager.m_Systems.size();
        if (!m_Manager.Load(id, bAutoRemove)) return nullptr;
        EXPECT_EQ(m_Manager.m_Systems.size(), before + 1);
        return m_Manager.m_Systems.back();
    }
    // Goes straight into the manager's list, where Save can reach it by index: 0 for the first one
    // added.
    VKTParticleSystem* AddSystem() {
        m_Manager.m_Systems.push_back(new VKTParticleSystem);
        return m_Manager.m_Systems.back();
    }
};

// Two emitters with every value away from the defaults.
void FillSystem(VKTParticleSystem* pSystem) {
    // Any negative number means endless, but the file must bring back this one and not a plain -1.
    pSystem->SetLifetime(-1.25f);
    for (int i = 0; i < 2; ++i) {
        VKTParticleEmitter* e = new VKTParticleEmitter;
        // 1 for the first emitter and 2 for the second, so that mixed-up blocks would show in the
        // values.
        const float k = static_cast<float>(i + 1);
        e->SetName(i == 0 ? "GLOW" : "SPARKS_2");
        e->SetRenderable(i);
        e->SetEmission(40 * (i + 1));
        // 0.3333333 has more digits than the six decimals written to the file, so it comes back
        // rounded. The comparison allows for that.
        e->SetLife(0.125f * k, 0.3333333f * k);
        e->SetStartPosMin(0.1f * k, 0.2f * k);
        e->SetStartPosMax(0.4f * k, 0.45f * k);
        e->SetDirection(-45.5f * k);
        e->SetSpread(12.345678f * k);
        e->SetSpeedLin(1.5f * k, 2.5f * k);
        e->SetSpeedAng(-3.0f * k, 7.0f * k);
        e->SetGravity(0.0625f * k, -98.1f * k);
        e->SetAccelLin(-1.0f * k, 1.0f * k);
        e->SetAccelAng(2.0f * k, 4.0f * k);
        e->SetSize(8.0f * k, 16.0f * k, 0.5f * k);
        e->SetSpin(1.0f * k, 2.0f * k, 3.0f * k);
        e->SetAlpha(0.9f, 0.1f * k, 0.02f * k);
        const uint8_t beg[3] = {1, static_cast<uint8_t>(128 * i), 255};
        const uint8_t end[3] = {254, 7, static_cast<uint8_t>(9 * i)};
        e->SetColorBeg(beg, 3 * i);
        e->SetColorEnd(end, 200);
        // The mixed case checks that a texture name passes through the file unchanged.
        e->SetTexture(i == 0 ? "spark.tga" : "Glow.TGA");
        pSystem->m_Emitters.push_back(e);
    }
}

void ExpectSameValues(const VKTParticleSystem& a, const VKTParticleSystem& b) {
    // Six decimals in the file mean an error of up to half a millionth.
    const float eps = 1e-6f;
    EXPECT_NEAR(a.GetLifetime(), b.GetLifetime(), eps);
    // The assertion ends this function, which keeps the loop from indexing past the shorter list.
    ASSERT_EQ(a.m_Emitters.size(), b.m_Emitters.size());
    for (size_t i = 0; i < a.m_Emitters.size(); ++i) {
        const VKTParticleEmitter& x = *a.m_Emitters[i];
        const VKTParticleEmitter& y = *b.m_Emitters[i];
        EXPECT_EQ(x.GetName(), y.GetName());
        EXPECT_EQ(x.GetRenderable(), y.GetRenderable());
        EXPECT_EQ(x.GetEmission(), y.GetEmission());
        EXPECT_EQ(x.GetTexture(), y.GetTexture());
        // The two arrays must list the same fields in the same order; a failure reports the
        // position in them. A new field has to be added to both.
        const float xs[] = {x.m_LifeMin, x.m_LifeMax, x.m_Direction, x.m_Spread, x.m_SpeedLinMin,
                            x.m_SpeedLinMax, x.m_SpeedAngMin, x.m_SpeedAngMax, x.m_GravityX, x.m_GravityY,
                            x.m_AccelLinMin, x.m_AccelLinMax, x.m_AccelAngMin, x.m_AccelAngMax, x.m_SizeStart,
                            x.m_SizeEnd, x.m_SizeVar, x.m_SpinStart, x.m_SpinEnd, x.m_SpinVar,
                            x.m_AlphaStart, x.m_AlphaEnd, x.m_AlphaVar, x.m_StartPosMin.x, x.m_StartPosMin.y,
                            x.m_StartPosMax.x, x.m_StartPosMax.y};
        const float ys[] = {y.m_LifeMin, y.m_LifeMax, y.m_Direction, y.m_Spread, y.m_SpeedLinMin,
                            y.m_SpeedLinMax, y.m_SpeedAngMin, y.m_SpeedAngMax, y.m_GravityX, y.m_GravityY,
                            y.m_AccelLinMin, y.m_AccelLinMax, y.m_AccelAngMin, y.m_AccelAngMax, y.m_SizeStart,
                            y.m_SizeEnd, y.m_SizeVar, y.m_SpinStart, y.m_SpinEnd, y.m_SpinVar,
                            y.m_AlphaStart, y.m_AlphaEnd, y.m_AlphaVar, y.m_StartPosMin.x, y.m_StartPosMin.y,
                            y.m_StartPosMax.x, y.m_StartPosMax.y};
        for (size_t v = 0; v < sizeof(xs) / sizeof(xs[0]); ++v) {
            // The part that grows with the value covers float precision: near 196 neighbouring
            // floats are about 0.000015 apart, more than the fixed allowance.
            EXPECT_NEAR(xs[v], ys[v], std::fabs(xs[v]) * 1e-6f + eps) << "emitter " << i << " value " << v;
        }
        uint8_t xRGB[3], yRGB[3];
        int xVar, yVar;
        x.GetColorBeg(xRGB, &xVar);
        y.GetColorBeg(yRGB, &yVar);
        // Built from a pointer range, so zero bytes are compared too and do not end the string.
        EXPECT_EQ(std::string(xRGB, xRGB + 3), std::string(yRGB, yRGB + 3));
        EXPECT_EQ(xVar, yVar);
        x.GetColorEnd(xRGB, &xVar);
        y.GetColorEnd(yRGB, &yVar);
        EXPECT_EQ(std::string(xRGB, xRGB + 3), std::string(yRGB, yRGB + 3));
        EXPECT_EQ(xVar, yVar);
    }
}

TEST_F(ParticleFileTest, WriterGivesTheFileTextWithLineFeeds) {
    VKTParticleSystem* pSystem = AddSystem();
    pSystem->m_Emitters.push_back(new VKTParticleEmitter);
    ASSERT_EQ(m_Manager.Save("PS00", 0), 1);
    // The whole file is compared, so a change to a default value, a key or a number format shows
    // up here.
    EXPECT_EQ(zktest::ReadFile("Data/ps/PS00"), DefaultSystemText());
}

TEST_F(ParticleFileTest, SavedSystemLoadsBackWithTheSameValues) {
    VKTParticleSystem* pSaved = AddSystem();
    FillSystem(pSaved);
    ASSERT_EQ(m_Manager.Save("PS_ROUND", 0), 1);
    // The flag is passed to Load and must reach the loaded system, as the check below shows.
    VKTParticleSystem* pLoaded = LoadLast("PS_ROUND", 1);
    ASSERT_NE(pLoaded, nullptr);
    EXPECT_TRUE(pLoaded->m_bAutoRemove);
    ExpectSameValues(*pSaved, *pLoaded);
    // Writing what was read gives the same bytes again.
    const std::string first = zktest::ReadFile("Data/ps/PS_ROUND");
    // Index 1 is the loaded system, appended behind the saved one, and the same file is written
    // over. Rounding happened on the first save, so the second must not change a digit.
    ASSERT_EQ(m_Manager.Save("PS_ROUND", 1), 1);
    EXPECT_EQ(zktest::ReadFile("Data/ps/PS_ROUND"), first);
}

TEST_F(ParticleFileTest, ReadsLineFeedAndCarriageReturnFilesAlike) {
    std::string crlf;
    for (char c : DefaultSystemText()) {
        // The carriage return goes in before the line feed is copied, which gives the pair in the
        // right order.
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    WriteSystemFile("PS_LF", DefaultSystemText());
    WriteSystemFile("PS_CRLF", crlf);
    VKTParticleSystem reference;
    reference.m_Emitters.push_back(new VKTParticleEmitter);
    reference.m_Emitters[0]->SetEmission(0);  // differs from the file: must be overwritten
    for (const char* id : {"PS_LF", "PS_CRLF"}) {
        VKTParticleSystem* pSystem = LoadLast(id);
        ASSERT_NE(pSystem, nullptr) << id;
        ASSERT_EQ(pSystem->m_Emitters.size(), 1u) << id;
        EXPECT_EQ(pSystem->m_Emitters[0]->GetEmission(), 250) << id;
        EXPECT_EQ(pSystem->m_Emitters[0]->GetTexture(), "NO_TEXTURE_!") << id;
        EXPECT_TRUE(pSystem->m_Emitters[0]->m_bEmitting) << id;
    }
    // Nothing stopped the reading or was brought into range (the texture is
    // not loaded here, which the log may say).
    const std::string log = zktest::TakeLogText();
    // A carriage return left on a value or taken for damage would bring one of these messages.
    EXPECT_EQ(log.find("the rest of the file is ignored"), std::string::npos) << log;
    EXPECT_EQ(log.find("brought into range"), std::string::npos) << log;
}

// Changes the first match only. The text must hold what is looked for: a miss fails the check and
// then makes replace throw.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

// Writes the text in memory without a file. The emissions are 40 and 80, so replacing 80 damages
// the second block and leaves the first whole.
std::string TwoEmitterText() {
    VKTParticleSystem system;
    FillSystem(&system);
    return VKTWriteParticleSystem(system);
}

// A text with its damage, the number of emitters that must survive it and the lifetime expected.
// The lifetime is 10 where none was read or the text is the default one, and -1.25 where the
// filled system's header came through.
struct DamagedCase {
    const char* name;
    std::string text;
    size_t emitters;
    float lifetime;
};

void PrintTo(const DamagedCase& c, std::ostream* pOut) { *pOut << c.name; }

class DamagedFileTest : public ParticleFileTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedFileTest, LoadsWhatCameBeforeTheDamageAndLogsIt) {
    const DamagedCase& c = GetParam();
    WriteSystemFile("PS_DAMAGED", c.text);
    VKTParticleSystem* pSystem = LoadLast("PS_DAMAGED");
    // Damage in the content does not make Load fail; the caller gets a system even from an empty
    // file.
    ASSERT_NE(pSystem, nullptr);
    EXPECT_EQ(pSystem->m_Emitters.size(), c.emitters);
    EXPECT_FLOAT_EQ(pSystem->GetLifetime(), c.lifetime);
    const std::string log = zktest::TakeLogText();
    EXPECT_NE(log.find("VKTParticleManager::Load"), std::string::npos) << log;
    // The log gives the path with backslashes, although the test wrote the file with slashes.
    EXPECT_NE(log.find("Data\\ps\\PS_DAMAGED"), std::string::npos) << log;
    // The system runs like any other.
    for (int frame = 0; frame < 3; ++frame) {
        Advance(16);
        m_Manager.Update();
    }
}

// Longer than the reader accepts. As a name or as a texture it costs the whole emitter it stands
// in.
const std::string kLongName(300, 'N');

// An emitter cut short or holding a wrong key is dropped whole, and the ones before it stay. A
// count of 2000000000 still fits an int, so the one block present is read before the text runs
// out; 99999999999 does not fit and no block is read. With -3 both good blocks are passed over,
// but the lifetime before the count is kept. The junk text is given its length because it starts
// with a zero byte, which would otherwise end it.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFileTest,
    ::testing::Values(
        DamagedCase{"Empty", "", 0, 10.0f},
        DamagedCase{"TruncatedInHeader", DefaultSystemText().substr(0, 70), 0, 10.0f},
        DamagedCase{"TruncatedInSecondBlock", TwoEmitterText().substr(0, TwoEmitterText().size() - 120), 1,
                    -1.25f},
        DamagedCase{"TruncatedInsideANumber", Replace(DefaultSystemText(), "(25.000000)(10.0", "(25."), 0, 10.0f},
        DamagedCase{"WrongKey", Replace(TwoEmitterText(), "EMISSION = 80", "EMITION = 80"), 1, -1.25f},
        DamagedCase{"LongName", Replace(DefaultSystemText(), "EMITER_0", kLongName), 0, 10.0f},
        DamagedCase{"LongTexture", Replace(DefaultSystemText(), "NO_TEXTURE_!", kLongName), 0, 10.0f},
        DamagedCase{"HugeCount", Replace(DefaultSystemText(), "EMITERSCOUNT = 1", "EMITERSCOUNT = 2000000000"), 1,
                    10.0f},
        DamagedCase{"NegativeCount", Replace(TwoEmitterText(), "EMITERSCOUNT = 2", "EMITERSCOUNT = -3"), 0, -1.25f},
        DamagedCase{"CountBeyondInt", Replace(DefaultSystemText(), "EMITERSCOUNT = 1", "EMITERSCOUNT = 99999999999"),
                    0, 10.0f},
        DamagedCase{"BinaryJunk", std::string("\0\xff\x01[ ]\n%s%n", 10), 0, 10.0f}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

TEST_F(ParticleFileTest, ColoursTakeTheLowByteOfEachNumber) {
    // 256 keeps 0, -1 keeps 255, and 513 - 512 leaves 1. The numbers wrap and are not brought to
    // the nearest end, unlike the variances.
    WriteSystemFile("PS_COLORS", Replace(DefaultSystemText(), "COLORBEG = (255)(255)(0)", "COLORBEG = (256)(-1)(513)"));
    VKTParticleSystem* pSystem = LoadLast("PS_COLORS");
    ASSERT_EQ(pSystem->m_Emitters.size(), 1u);
    uint8_t rgb[3];
    int var;
    pSystem->m_Emitters[0]->GetColorBeg(rgb, &var);
    EXPECT_EQ(rgb[0], 0);
    EXPECT_EQ(rgb[1], 255);
    EXPECT_EQ(rgb[2], 1);
}

// The variances are bounded as the colours are: 0 to 255 whatever the file says.
TEST_F(ParticleFileTest, ColourVariancesAreBroughtIntoTheColourRange) {
    WriteSystemFile("PS_COLORVAR",
                    Replace(DefaultSystemText(), "COLORVAR = (25)(25)", "COLORVAR = (-2147483648)(2147483647)"));
    VKTParticleSystem* pSystem = LoadLast("PS_COLORVAR");
    ASSERT_EQ(pSystem->m_Emitters.size(), 1u);
    uint8_t rgb[3];
    // Started at -1, which is outside the allowed range, so a value that was never filled in would
    // fail the checks.
    int begVar = -1, endVar = -1;
    pSystem->m_Emitters[0]->GetColorBeg(rgb, &begVar);
    pSystem->m_Emitters[0]->GetColorEnd(rgb, &endVar);
    EXPECT_EQ(begVar, 0);
    EXPECT_EQ(endVar, 255);
    EXPECT_NE(zktest::TakeLogText().find("PS_COLORVAR: COLORVAR out of range"), std::string::npos);
}

TEST_F(ParticleFileTest, ManyBlocksAreCappedAtTheEmitterLimit) {
    VKTParticleSystem system;
    // The list is filled directly, four past the limit, so that the text holds more blocks than
    // the reader takes.
    for (int i = 0; i < kVKTParticleMaxEmitters + 4; ++i) system.m_Emitters.push_back(new VKTParticleEmitter);
    WriteSystemFile("PS_MANY", VKTWriteParticleSystem(system));
    VKTParticleSystem* pSystem = LoadLast("PS_MANY");
    EXPECT_EQ(pSystem->m_Emitters.size(), static_cast<size_t>(kVKTParticleMaxEmitters));
    // The limit stands in this message as a number; changing the constant means changing the text
    // here.
    EXPECT_NE(zktest::TakeLogText().find("at most 256"), std::string::npos);
}

TEST_F(ParticleFileTest, IdIsUsedUnchangedAndNeverLeavesTheFolder) {
    // The ending belongs to the id. PS_X.txt loads under its full name, and PS_X in the list below
    // fails, so no ending is added or guessed.
    WriteSystemFile("PS_X.txt", DefaultSystemText());
    WriteSystemFile("PS_SNOW", DefaultSystemText());
    EXPECT_NE(LoadLast("PS_X.txt"), nullptr);
    VKTParticleSystem* pSnow = LoadLast("PS_SNOW");
    ASSERT_NE(pSnow, nullptr);
    // A complete system text, so a refusal of the paths leading to it comes from the id and not
    // from the content.
    zktest::WriteFile("Data/outside", DefaultSystemText());
    // Both kinds of slash are refused. sub\PS_SNOW must not be cut down to PS_SNOW, which exists
    // and would load.
    for (const char* id : {"PS_X", "..\\outside", "../outside", "sub\\PS_SNOW", "", "..", "PS_MISSING"}) {
        EXPECT_EQ(m_Manager.Load(id, 1), 0) << id;
        EXPECT_EQ(m_Manager.m_Systems.back(), pSnow) << id;  // nothing added: the last system stays
    }
    // Index 0 is a loaded system here, so these saves fail because of the id.
    for (const char* id : {"..\\outside", "a/b", ""}) EXPECT_EQ(m_Manager.Save(id, 0), 0) << id;
    // The attempts to save over this file left its bytes as they were.
    EXPECT_EQ(zktest::ReadFile("Data/outside"), DefaultSystemText());
}

TEST_F(ParticleFileTest, SaveChecksTheIndexAndReportsWriteFailure) {
    AddSystem();
    // With one system in the list 0 is the only index; -1 and 1 are its neighbours on either side.
    EXPECT_EQ(m_Manager.Save("PS_A", -1), 0);
    EXPECT_EQ(m_Manager.Save("PS_A", 1), 0);
    EXPECT_NE(zktest::TakeLogText().find("VKTParticleManager::Save"), std::string::npos);
    // A name taken by a folder cannot be written; the folder stays.
    mkdir("Data/ps/PS_DIR", 0755);
    // The index is good this time, so the 0 comes from the failed write, and that must reach the
    // log as well.
    EXPECT_EQ(m_Manager.Save("PS_DIR", 0), 0);
    EXPECT_NE(zktest::TakeLogText().find("VKTParticleManager::Save"), std::string::npos);
}

}  // namespace
}  // namespace particletest
