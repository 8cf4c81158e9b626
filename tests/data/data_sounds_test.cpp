// Every sample and both music loops load through the sound library and stay
// at modest levels; the loops join without a jump.
#include <cmath>
#include <string>
#include <vector>
#include <vorbis/vorbisfile.h>
#include "host/sound/sound.h"
#include "tests/data/data_fixture.h"

namespace zkdata {
namespace {

struct Decoded {
    std::vector<float> first, last;  // first and last frame, per channel
    float peak = 0;
    float largestStep = 0;  // largest change between neighbouring frames
    double seconds = 0;
};

bool Decode(const std::string& path, Decoded* pOut) {
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) return false;
    const int channels = ov_info(&vf, -1)->channels;
    pOut->seconds = ov_time_total(&vf, -1);
    float** pcm;
    int section;
    long n;
    while ((n = ov_read_float(&vf, &pcm, 1024, &section)) > 0) {
        for (long i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c) {
                pOut->peak = std::max(pOut->peak, std::fabs(pcm[c][i]));
                if (i > 0) pOut->largestStep = std::max(pOut->largestStep, std::fabs(pcm[c][i] - pcm[c][i - 1]));
            }
        if (pOut->first.empty())
            for (int c = 0; c < channels; ++c) pOut->first.push_back(pcm[c][0]);
        pOut->last.assign(channels, 0);
        for (int c = 0; c < channels; ++c) pOut->last[c] = pcm[c][n - 1];
    }
    ov_clear(&vf);
    return true;
}

class DataSounds : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        ASSERT_EQ(host::SQUALL_Init(nullptr), host::SQUALL_OK);
    }
    void TearDown() override {
        host::SQUALL_Free();
        DataTest::TearDown();
    }
};

TEST_F(DataSounds, EverySampleLoadsAndNeverClips) {
    std::vector<std::string> bases = {"3", "4", "5", "6", "7", "8", "9", "10", "12", "13",
                                      "14", "15", "16", "17", "18", "20", "21"};
    for (int i = 1; i <= 10; ++i) bases.push_back("pop" + std::to_string(i));
    for (const std::string& base : bases) {
        SCOPED_TRACE(base);
        const std::string name = "Data\\Sounds\\" + base + ".ogg";
        EXPECT_GE(host::SQUALL_Sample_LoadFile(name.c_str(), 0, nullptr), 0);
        Decoded d;
        ASSERT_TRUE(Decode("Data/Sounds/" + base + ".ogg", &d));
        EXPECT_GT(d.peak, 0.05f);
        EXPECT_LT(d.peak, 0.8f);
        EXPECT_LT(d.seconds, 2.0);
    }
}

TEST_F(DataSounds, MusicLoopsLoadAndJoinSmoothly) {
    for (const char* pName : {"menu.ogg", "game.ogg"}) {
        SCOPED_TRACE(pName);
        const std::string name = std::string("Data\\Music\\") + pName;
        EXPECT_GE(host::SQUALL_Sample_LoadFile(name.c_str(), 0, nullptr), 0);
        Decoded d;
        ASSERT_TRUE(Decode(std::string("Data/Music/") + pName, &d));
        EXPECT_LT(d.peak, 0.8f);
        EXPECT_GT(d.seconds, 10.0);
        ASSERT_EQ(d.first.size(), 2u);
        // The tune itself joins exactly; the codec smears the stream's two ends a
        // little, so the jump may be a few of the music's own largest steps.
        for (size_t c = 0; c < 2; ++c) EXPECT_LE(std::fabs(d.first[c] - d.last[c]), 3 * d.largestStep);
    }
}

}  // namespace
}  // namespace zkdata
