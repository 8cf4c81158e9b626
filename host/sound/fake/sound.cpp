// The recording sound library of the unit tests. Channel ids follow the rules
// of the real library: a generation count times the channel count plus the
// mixing channel, so stale ids answer "not playing".
#include <string>
#include <vector>

#include "host/fs/fs.h"
#include "host/sound/fake/fake_sound.h"

namespace host {

namespace {

// A stopped slot keeps its id, because stopping clears only playing, so a lookup has to check both
// fields. The default id of -1 matches no lookup.
struct FakeSlot {
    int id = -1;
    int sample = -1;
    int loop = 0;
    int volume = 100;
    bool playing = false;
};

// The member defaults are the reset state, since ResetSound assigns a fresh object. Each scripted
// flag arms one answer and is cleared by the call that uses it.
struct FakeSound {
    bool initialised = false;
    bool paused = false;
    bool initScripted = false;
    int initResult = SQUALL_OK;
    bool playScripted = false;
    int playResult = SQUALL_OK;
    int sampleCount = 0;
    // Raised by each Play that takes a slot and left alone by Free and UnloadAll, so ids from
    // before those calls stay stale.
    int generation = 0;
    FakeSlot slots[SQUALL_MIXING_CHANNELS];
    std::vector<std::string> calls;
};

// Never destroyed, so calls made during static destruction stay valid.
FakeSound& State() {
    static FakeSound* pState = new FakeSound;
    return *pState;
}

void Record(const std::string& call) { State().calls.push_back(call); }

// The remainder finds the slot and the full id proves it is still the same sound. Id 70 is 2 * 32
// + 6, so it looks in slot 6 and matches only while that slot plays under id 70.
FakeSlot* SlotOf(int channelId) {
    FakeSound& s = State();
    if (!s.initialised || channelId < 0) return nullptr;
    FakeSlot& slot = s.slots[channelId % SQUALL_MIXING_CHANNELS];
    return slot.id == channelId && slot.playing ? &slot : nullptr;
}

}  // namespace

int SQUALL_Init(const void*) {
    FakeSound& s = State();
    Record("Init");
    const int result = s.initScripted ? s.initResult : SQUALL_OK;
    s.initScripted = false;
    // A negative scripted result leaves the flag as it was, and the next Init succeeds again
    // unless it is scripted too.
    if (result >= 0) s.initialised = true;
    return result;
}

void SQUALL_Free() {
    FakeSound& s = State();
    Record("Free");
    // Scripts, the generation and the recorded calls survive, so a test can still read the log
    // after the shutdown.
    for (FakeSlot& slot : s.slots) slot = FakeSlot{};
    s.sampleCount = 0;
    s.initialised = false;
    s.paused = false;
}

int SQUALL_Pause(int pause) {
    // Recorded ahead of the check, so refused calls show up in the log as well.
    Record("Pause " + std::to_string(pause));
    if (!State().initialised) return SQUALL_ERROR_UNINITIALIZED;
    State().paused = pause != 0;
    return SQUALL_OK;
}

int SQUALL_Sample_LoadFile(const char* fileName, int, const void*) {
    FakeSound& s = State();
    Record(std::string("LoadFile ") + (fileName ? fileName : ""));
    if (!s.initialised) return SQUALL_ERROR_UNINITIALIZED;
    if (!fileName || !IsRegularFile(fileName)) return SQUALL_ERROR_FILE;
    // The old count becomes the id: the first sample is 0, the next 1. Play can therefore check an
    // id against the count alone.
    return s.sampleCount++;
}

void SQUALL_Sample_UnloadAll() {
    FakeSound& s = State();
    Record("UnloadAll");
    for (FakeSlot& slot : s.slots) slot = FakeSlot{};
    s.sampleCount = 0;
}

int SQUALL_Sample_Play(int sampleId, int loop, int, int) {
    FakeSound& s = State();
    Record("Play " + std::to_string(sampleId) + " " + std::to_string(loop));
    // The script comes before the checks, so its result is returned even when uninitialised or for
    // an unknown sample, and no slot is taken.
    if (s.playScripted) {
        s.playScripted = false;
        return s.playResult;
    }
    if (!s.initialised) return SQUALL_ERROR_UNINITIALIZED;
    if (sampleId < 0 || sampleId >= s.sampleCount) return SQUALL_ERROR_INVALID;
    for (int channel = 0; channel < SQUALL_MIXING_CHANNELS; ++channel) {
        FakeSlot& slot = s.slots[channel];
        if (slot.playing) continue;
        // The first sound gets 1 * 32 + 0 = 32, and a second one beside it 2 * 32 + 1 = 65. When
        // 32 ends, the next Play reuses slot 0 under id 96, and 32 no longer matches.
        slot = FakeSlot{++s.generation * SQUALL_MIXING_CHANNELS + channel, sampleId, loop, 100, true};
        return slot.id;
    }
    return SQUALL_ERROR_NO_SLOT;
}

int SQUALL_Channel_Status(int channelId) {
    Record("Status " + std::to_string(channelId));
    return SlotOf(channelId) ? SQUALL_CHANNEL_STATUS_PLAY : SQUALL_CHANNEL_STATUS_NONE;
}

int SQUALL_Channel_Stop(int channelId) {
    Record("Stop " + std::to_string(channelId));
    FakeSlot* pSlot = SlotOf(channelId);
    if (!pSlot) return SQUALL_ERROR_INVALID;
    pSlot->playing = false;
    return SQUALL_OK;
}

int SQUALL_Channel_SetVolume(int channelId, int volume) {
    Record("SetVolume " + std::to_string(channelId) + " " + std::to_string(volume));
    FakeSlot* pSlot = SlotOf(channelId);
    if (!pSlot) return SQUALL_ERROR_INVALID;
    // Kept as passed, without clamping, so a test sees the caller's own number.
    pSlot->volume = volume;
    return SQUALL_OK;
}

namespace fake {

// Assigns into the existing object, so references to the state stay valid. Ids start from
// generation 1 again.
void ResetSound() { State() = FakeSound{}; }

void ScriptSoundInitResult(int result) {
    State().initScripted = true;
    State().initResult = result;
}

void ScriptSoundPlayResult(int result) {
    State().playScripted = true;
    State().playResult = result;
}

void FinishSoundChannel(int channelId) {
    // Not recorded, as the sound ends without a library call; an id that is not playing is
    // ignored.
    if (FakeSlot* pSlot = SlotOf(channelId)) pSlot->playing = false;
}

std::vector<FakeSoundChannel> PlayingSoundChannels() {
    std::vector<FakeSoundChannel> channels;
    for (const FakeSlot& slot : State().slots) {
        if (slot.playing) channels.push_back({slot.id, slot.sample, slot.loop, slot.volume});
    }
    return channels;
}

bool SoundPaused() { return State().paused; }
bool SoundInitialised() { return State().initialised; }
int LoadedSampleCount() { return State().sampleCount; }
std::vector<std::string> SoundCalls() { return State().calls; }

int CountSoundCalls(const std::string& prefix) {
    int count = 0;
    // Adds 1 for a call that begins with the prefix. "Play 1" also counts "Play 12 0", while "Play
    // 1 " with the trailing space does not.
    for (const std::string& call : State().calls) count += call.compare(0, prefix.size(), prefix) == 0;
    return count;
}

}  // namespace fake

}  // namespace host
