// The real sound library through SDL's disk audio driver, which writes the
// mixed output to a file in real time: sound must reach the file while a
// sample plays and nothing but silence after it stops or while paused.
#include <gtest/gtest.h>
#include <vorbis/vorbisenc.h>

#include <unistd.h>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host/sound/sound.h"
#include "tests/support/test_env.h"

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// A 440 Hz sine at half of full scale: 0.25 s gives 11025 samples, and in 16 bits the peak is
// 16383, well above the 5000 the tests take as sound.
std::vector<float> Tone(double seconds) {
    std::vector<float> samples(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.5f * std::sin(2.0 * kPi * 440.0 * i / kRate);
    return samples;
}

void Put32(std::string* pOut, uint32_t v) {
    for (int i = 0; i < 4; ++i) pOut->push_back(char((v >> (8 * i)) & 0xFF));
}

// Builds a 44-byte header and then the samples. The RIFF size leaves out its own first eight
// bytes, hence 36 plus the data: 11025 samples make 22050 data bytes and a RIFF size of 22086.
std::string MakeWav(const std::vector<float>& samples) {
    std::string wav = "RIFF";
    Put32(&wav, 36 + uint32_t(samples.size() * 2));
    wav += "WAVEfmt ";
    Put32(&wav, 16);
    Put32(&wav, 1 | (1u << 16));  // PCM, mono
    Put32(&wav, kRate);
    Put32(&wav, kRate * 2);
    Put32(&wav, 2 | (16u << 16));  // block align 2, 16 bits
    wav += "data";
    Put32(&wav, uint32_t(samples.size() * 2));
    for (float s : samples) {
        const int16_t v = int16_t(s * 32767.0f);
        wav.push_back(char(v & 0xFF));
        wav.push_back(char((v >> 8) & 0xFF));
    }
    return wav;
}

void AppendPage(std::string* pOut, const ogg_page& page) {
    pOut->append(reinterpret_cast<const char*>(page.header), page.header_len);
    pOut->append(reinterpret_cast<const char*>(page.body), page.body_len);
}

std::string MakeOgg(const std::vector<float>& samples) {
    vorbis_info info;
    vorbis_info_init(&info);
    EXPECT_EQ(vorbis_encode_init_vbr(&info, 1, kRate, 0.4f), 0);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    std::string out;
    ogg_packet header, commentPacket, codebook;
    // The three header packets must come first and in this order; the flush after them ends their
    // page early, so that audio starts on a page of its own, as Vorbis in Ogg requires.
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codebook);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codebook);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page)) AppendPage(&out, page);

    float** buffer = vorbis_analysis_buffer(&dsp, int(samples.size()));
    for (size_t i = 0; i < samples.size(); ++i) buffer[0][i] = samples[i];
    vorbis_analysis_wrote(&dsp, int(samples.size()));
    // A count of zero marks the end of the input; without it the encoder would hold back the last
    // blocks and the stream would carry no end mark.
    vorbis_analysis_wrote(&dsp, 0);
    ogg_packet packet;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
            ogg_stream_packetin(&stream, &packet);
            while (ogg_stream_pageout(&stream, &page)) AppendPage(&out, page);
        }
    }
    while (ogg_stream_flush(&stream, &page)) AppendPage(&out, page);
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

class DiskAudioTest : public zktest::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        m_Output = m_Dir + "/mixed.raw";
        // Set before a test calls SQUALL_Init, because the disk driver reads the name when it
        // opens the device.
        setenv("SDL_DISKAUDIOFILE", m_Output.c_str(), 1);
        std::filesystem::create_directories("data/sounds");
        zktest::WriteFile("data/sounds/tone.wav", MakeWav(Tone(0.25)));
        // An Ogg stream under a .bin name: it loads only if the format is told from the content
        // and not from the extension.
        zktest::WriteFile("data/sounds/tone_ogg.bin", MakeOgg(Tone(0.5)));
    }
    void TearDown() override {
        // Freed here too, so that a test cut short by an ASSERT still closes the library. The
        // driver name is then replaced, or later tests in this process would inherit it.
        host::SQUALL_Free();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        TempDirTest::TearDown();
    }
    // Waits, then gives the peak sample of what the mixer wrote meanwhile.
    int PeakOfNext(int ms) {
        const size_t start = zktest::ReadFile(m_Output).size();
        usleep(ms * 1000);
        const std::string bytes = zktest::ReadFile(m_Output);
        int peak = 0;
        // Starts on a whole 16-bit sample: a size of 4001 is rounded down to 4000. Otherwise bytes
        // of two different samples could be joined into a false peak.
        for (size_t i = start & ~size_t(1); i + 1 < bytes.size(); i += 2) {
            const int16_t v = int16_t(uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8));
            peak = std::max(peak, std::abs(int(v)));
        }
        // Guards the silence checks: with no new bytes the peak would be 0 and pass for silence.
        EXPECT_GT(bytes.size(), start + 4000) << "the disk driver wrote nothing";
        return peak;
    }
    std::string m_Output;
};

TEST_F(DiskAudioTest, NoDeviceIsACleanFailure) {
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    EXPECT_LT(host::SQUALL_Init(nullptr), 0);
    EXPECT_LT(host::SQUALL_Sample_LoadFile("Data\\Sounds\\tone.wav", 0, nullptr), 0);
    EXPECT_EQ(host::SQUALL_Channel_Status(-1), host::SQUALL_CHANNEL_STATUS_NONE);
    host::SQUALL_Free();
}

TEST_F(DiskAudioTest, WavAndOggSoundWhilePlayingAndAreSilentAfterStop) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    ASSERT_EQ(host::SQUALL_Init(nullptr), host::SQUALL_OK);
    // Asked for with backslashes and other letter case than on disk; the library has to find the
    // files all the same.
    const char* files[] = {"Data\\Sounds\\TONE.wav", "Data\\Sounds\\tone_ogg.bin"};
    int lastChannel = -1;
    for (const char* file : files) {
        SCOPED_TRACE(file);
        const int sample = host::SQUALL_Sample_LoadFile(file, 0, nullptr);
        ASSERT_GE(sample, 0);
        EXPECT_LT(PeakOfNext(150), 100);

        const int channel = host::SQUALL_Sample_Play(sample, 1, 0, 1);
        ASSERT_GE(channel, 0);
        // On the second pass this shows that the id of a stopped channel is not handed out again.
        EXPECT_NE(channel, lastChannel);
        EXPECT_EQ(host::SQUALL_Channel_Status(channel), host::SQUALL_CHANNEL_STATUS_PLAY);
        EXPECT_GT(PeakOfNext(300), 5000);

        host::SQUALL_Pause(1);
        // Gives sound mixed before the pause time to reach the file, so that the measurement
        // starts after it.
        usleep(150 * 1000);
        EXPECT_LT(PeakOfNext(200), 100);
        EXPECT_EQ(host::SQUALL_Channel_Status(channel), host::SQUALL_CHANNEL_STATUS_PLAY);
        host::SQUALL_Pause(0);
        // The wav lasts 0.25 s and about 300 ms were played before the pause, so sound here means
        // that the sample loops as well as resumes.
        EXPECT_GT(PeakOfNext(300), 5000);

        EXPECT_EQ(host::SQUALL_Channel_Stop(channel), host::SQUALL_OK);
        EXPECT_EQ(host::SQUALL_Channel_Status(channel), host::SQUALL_CHANNEL_STATUS_NONE);
        usleep(150 * 1000);
        EXPECT_LT(PeakOfNext(200), 100);
        // A stopped id stays dead: it can neither stop nor re-volume anything.
        EXPECT_LT(host::SQUALL_Channel_Stop(channel), 0);
        EXPECT_LT(host::SQUALL_Channel_SetVolume(channel, 50), 0);
        lastChannel = channel;
    }
    EXPECT_LT(host::SQUALL_Sample_LoadFile("Data\\Sounds\\missing.wav", 0, nullptr), 0);
    // A file that exists but holds no known format must fail to load just as a missing one does.
    zktest::WriteFile("data/sounds/junk.ogg", std::string(1000, 'x'));
    EXPECT_LT(host::SQUALL_Sample_LoadFile("Data\\Sounds\\junk.ogg", 0, nullptr), 0);
}

}  // namespace
