#pragma once
// Controls of the fake sound backend, for unit tests: a library that records
// every call, loads any regular file as a sample, and keeps 32 channels whose
// sounds play until stopped or finished by the test.
#include <string>
#include <vector>
#include "host/sound/sound.h"

namespace host::fake {

// Uninitialised, no samples, no channels, no scripts, no recorded calls.
void ResetSound();
// The next SQUALL_Init answers this result (and stays uninitialised when negative).
void ScriptSoundInitResult(int result);
// The next SQUALL_Sample_Play answers this result without playing anything.
void ScriptSoundPlayResult(int result);
// The sound on this channel ends by itself, as a one-shot sample does.
void FinishSoundChannel(int channelId);

struct FakeSoundChannel {
    int id;
    int sample;
    int loop;
    int volume;
};
// Channels whose sound is playing, in mixing-channel order.
std::vector<FakeSoundChannel> PlayingSoundChannels();
bool SoundPaused();
bool SoundInitialised();
int LoadedSampleCount();

// "Init", "Free", "Pause 1", "LoadFile <name>", "UnloadAll", "Play <sample> <loop>",
// "Status <id>", "Stop <id>", "SetVolume <id> <volume>".
std::vector<std::string> SoundCalls();
int CountSoundCalls(const std::string& prefix);

}  // namespace host::fake
