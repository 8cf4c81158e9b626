/*
 * Runs the sound manager against a fake sound library that records calls, lists the playing
 * channels and can be told to fail. The tests build a manager, start it, load samples and music
 * under names and play them by name, then compare the recorded calls, the channels and the log
 * with what is expected. The fake's state outlives a single test, so the fixture resets it and
 * empties the log before each one.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/audio/vkt_sound_manager.h"
#include "host/sound/fake/fake_sound.h"
#include "tests/support/test_env.h"

namespace {

using host::fake::PlayingSoundChannels;

class SoundManagerTest : public zktest::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        host::fake::ResetSound();
        // Only the leading mark of each format is written: the fake library accepts such files, so
        // no real audio is needed.
        zktest::WriteFile("click.wav", "RIFF");
        zktest::WriteFile("menu.ogg", "OggS");
        zktest::WriteFile("game.ogg", "OggS");
        zktest::TakeLogText();
    }
    void StartWithSounds(VKTSoundManager* pManager) {
        ASSERT_EQ(pManager->Init(), 1);
        ASSERT_TRUE(pManager->LoadSample("click.wav", "SND_BTNCLICK"));
        ASSERT_TRUE(pManager->LoadMusic("menu.ogg", "MUSIC_MENU"));
        ASSERT_TRUE(pManager->LoadMusic("game.ogg", "MUSIC_GAME"));
    }
};

TEST_F(SoundManagerTest, WithoutADeviceTheGameRunsSilently) {
    host::fake::ScriptSoundInitResult(host::SQUALL_ERROR_NO_DEVICE);
    VKTSoundManager manager;
    EXPECT_EQ(manager.Init(), 1);
    EXPECT_FALSE(manager.IsInitialised());
    // The failed Init is followed at once by Free, yet the manager reports 1, so a machine without
    // sound does not stop the game.
    EXPECT_EQ(host::fake::SoundCalls(), (std::vector<std::string>{"Init", "Free"}));
    EXPECT_NE(zktest::TakeLogText().find("Can't init sound engine."), std::string::npos);

    EXPECT_TRUE(manager.LoadSample("click.wav", "SND_BTNCLICK"));
    // Succeeds though there is no such file, because without a device the manager does not ask the
    // library; the call count below stays at the two made by Init.
    EXPECT_TRUE(manager.LoadMusic("missing.ogg", "MUSIC_MENU"));
    EXPECT_TRUE(manager.PlaySample("SND_BTNCLICK"));
    EXPECT_TRUE(manager.PlayMusic("MUSIC_MENU"));
    manager.Pause();
    manager.Resume();
    manager.SetMusicVolume(30);
    manager.SetSampleVolume(40);
    EXPECT_EQ(manager.GetMusicVolume(), 30);
    EXPECT_EQ(manager.GetSampleVolume(), 40);
    EXPECT_EQ(host::fake::SoundCalls().size(), 2u);
    EXPECT_EQ(zktest::TakeLogText().find("Error"), std::string::npos);
}

TEST_F(SoundManagerTest, LoadingKeepsTheFirstOfADuplicateAndLogsFailures) {
    VKTSoundManager manager;
    StartWithSounds(&manager);
    const int firstId = manager.FindSample("SND_BTNCLICK")->m_SampleId;
    // menu.ogg can be loaded, so the refusal comes from the name alone, and the id must still be
    // the first file's.
    EXPECT_FALSE(manager.LoadSample("menu.ogg", "SND_BTNCLICK"));
    EXPECT_EQ(manager.FindSample("SND_BTNCLICK")->m_SampleId, firstId);
    EXPECT_FALSE(manager.LoadMusic("game.ogg", "MUSIC_GAME"));
    EXPECT_FALSE(manager.LoadSample("Data\\Sounds\\10.ogg", "SND_OTHER"));
    EXPECT_FALSE(manager.LoadMusic("Data\\Music\\none.ogg", "MUSIC_NONE"));
    EXPECT_EQ(manager.FindSample("SND_OTHER"), nullptr);
    const std::string log = zktest::TakeLogText();
    EXPECT_NE(log.find("Sample with this name SND_BTNCLICK already exists."), std::string::npos);
    EXPECT_NE(log.find("Music with this name MUSIC_GAME already exists."), std::string::npos);
    EXPECT_NE(log.find("Can't load sample Data\\Sounds\\10.ogg"), std::string::npos);
    EXPECT_NE(log.find("Can't load music Data\\Music\\none.ogg"), std::string::npos);
    EXPECT_EQ(manager.FindMusic("MUSIC_MENU")->m_bLoop, 1);
    EXPECT_EQ(manager.FindSample("SND_BTNCLICK")->m_bLoop, 0);
}

TEST_F(SoundManagerTest, FileNamesAreCutTo255Characters) {
    VKTSoundManager manager;
    ASSERT_EQ(manager.Init(), 1);
    const std::string longName(300, 'a');
    // The result is ignored, since no such file exists; the recorded call shows the cut, 300
    // letters in and 255 out.
    manager.LoadSample(longName.c_str(), "SND_LONG");
    EXPECT_EQ(host::fake::SoundCalls().back(), "LoadFile " + std::string(255, 'a'));
}

TEST_F(SoundManagerTest, SamplesPlayOnceAtTheSampleVolume) {
    VKTSoundManager manager;
    StartWithSounds(&manager);
    manager.SetSampleVolume(-5);
    EXPECT_EQ(manager.GetSampleVolume(), 0);
    manager.SetSampleVolume(70);
    EXPECT_TRUE(manager.PlaySample("SND_BTNCLICK"));
    EXPECT_TRUE(manager.PlaySample("SND_BTNCLICK"));
    const auto channels = PlayingSoundChannels();
    ASSERT_EQ(channels.size(), 2u);
    for (const auto& channel : channels) {
        EXPECT_EQ(channel.loop, 0);
        EXPECT_EQ(channel.volume, 70);
    }
    EXPECT_NE(channels[0].id, channels[1].id);
    // Both plays keep sounding, but the entry remembers only the newer channel.
    EXPECT_EQ(manager.FindSample("SND_BTNCLICK")->m_Channel, channels[1].id);

    EXPECT_FALSE(manager.PlaySample("SND_NOPE"));
    EXPECT_NE(zktest::TakeLogText().find("Warning: Can't play sample SND_NOPE, it does not exists."),
              std::string::npos);
    // Makes a play fail for want of a slot, which the manager must pass on as false.
    host::fake::ScriptSoundPlayResult(host::SQUALL_ERROR_NO_SLOT);
    EXPECT_FALSE(manager.PlaySample("SND_BTNCLICK"));
}

TEST_F(SoundManagerTest, NewMusicStopsTheOldAndTakesTheMusicVolume) {
    VKTSoundManager manager;
    StartWithSounds(&manager);
    manager.SetMusicVolume(150);
    EXPECT_EQ(manager.GetMusicVolume(), 100);
    manager.SetMusicVolume(60);
    ASSERT_TRUE(manager.PlayMusic("MUSIC_MENU"));
    ASSERT_TRUE(manager.PlayMusic("MUSIC_GAME"));
    auto channels = PlayingSoundChannels();
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channels[0].sample, manager.FindMusic("MUSIC_GAME")->m_SampleId);
    EXPECT_EQ(channels[0].loop, 1);
    EXPECT_EQ(channels[0].volume, 60);
    // Stopping the old music also sets its channel to -1, so that no later call goes to the old
    // id.
    EXPECT_EQ(manager.FindMusic("MUSIC_MENU")->m_Channel, -1);

    // The same music again restarts it on a new channel id.
    const int before = channels[0].id;
    ASSERT_TRUE(manager.PlayMusic("MUSIC_GAME"));
    channels = PlayingSoundChannels();
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_NE(channels[0].id, before);

    manager.SetMusicVolume(25);
    EXPECT_EQ(PlayingSoundChannels()[0].volume, 25);
    EXPECT_FALSE(manager.PlayMusic("MUSIC_NONE"));
    EXPECT_NE(zktest::TakeLogText().find("Can't play music MUSIC_NONE, it does not exists."), std::string::npos);
}

TEST_F(SoundManagerTest, AStaleMusicChannelNeverTouchesANewerSound) {
    VKTSoundManager manager;
    StartWithSounds(&manager);
    ASSERT_TRUE(manager.PlayMusic("MUSIC_MENU"));
    const int staleId = manager.FindMusic("MUSIC_MENU")->m_Channel;
    // Ends the music inside the library without telling the manager, whose entry still holds the
    // old id.
    host::fake::FinishSoundChannel(staleId);
    // The click now takes the mixing channel the music had.
    ASSERT_TRUE(manager.PlaySample("SND_BTNCLICK"));
    const int clickId = manager.FindSample("SND_BTNCLICK")->m_Channel;
    // An id's remainder by the number of mixing channels is its slot. Both ids must share one, or
    // the test would not cover the case where a stale id could hit the wrong sound.
    ASSERT_EQ(clickId % host::SQUALL_MIXING_CHANNELS, staleId % host::SQUALL_MIXING_CHANNELS);

    manager.SetMusicVolume(10);
    ASSERT_TRUE(manager.PlayMusic("MUSIC_GAME"));
    const auto channels = PlayingSoundChannels();
    ASSERT_EQ(channels.size(), 2u);
    EXPECT_EQ(channels[0].id, clickId);
    // Still at 100: neither the change to 10 nor the start of new music touched the click, and no
    // Stop was issued for the dead id.
    EXPECT_EQ(channels[0].volume, 100);
    EXPECT_EQ(host::fake::CountSoundCalls("Stop"), 0);
}

TEST_F(SoundManagerTest, PauseAndResumeReachTheLibraryAndShutDownFreesIt) {
    {
        // The inner scope destroys the manager, so the calls made on its way out are the last two
        // recorded: samples are unloaded before the library is freed.
        VKTSoundManager manager;
        StartWithSounds(&manager);
        manager.Pause();
        EXPECT_TRUE(host::fake::SoundPaused());
        manager.Resume();
        EXPECT_FALSE(host::fake::SoundPaused());
    }
    const auto calls = host::fake::SoundCalls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2], "UnloadAll");
    EXPECT_EQ(calls.back(), "Free");
    EXPECT_FALSE(host::fake::SoundInitialised());
}

}  // namespace
