#pragma once
// Sound output in the shape of the outside sound library the game was written
// for: a library started and freed as a whole, samples loaded whole from files
// and played on mixing channels, a channel status, stop and volume, and one
// pause for all output. The declarations are our own; names and results follow
// the calls the game's sound manager makes.
//
// Results: negative on failure. Sample ids are small non-negative numbers.
// Channel ids carry a generation count, so an id is never handed out twice in a
// run: a stale id (its sound finished or stopped, the mixing channel reused)
// answers "not playing" and is ignored by stop and volume. Volumes are linear,
// 0..100. Pause and resume act on every channel, music included; a sound
// started while paused waits for the resume. Everything is safe to call before
// the init, after the free and during the static destruction at exit.

namespace host {

constexpr int SQUALL_OK = 0;
constexpr int SQUALL_ERROR_NO_DEVICE = -1;      // no audio output could be opened
constexpr int SQUALL_ERROR_UNINITIALIZED = -2;  // called before the init or after the free
constexpr int SQUALL_ERROR_FILE = -3;           // missing, unreadable or too large
constexpr int SQUALL_ERROR_FORMAT = -4;         // not a WAV, OGG or MP3 this build decodes
constexpr int SQUALL_ERROR_NO_SLOT = -5;        // sample table or mixing channels all in use
constexpr int SQUALL_ERROR_INVALID = -6;        // an unknown sample id

constexpr int SQUALL_CHANNEL_STATUS_NONE = 0;
constexpr int SQUALL_CHANNEL_STATUS_PLAY = 1;

constexpr int SQUALL_MIXING_CHANNELS = 32;
constexpr int SQUALL_MAX_SAMPLES = 1024;

// pSettings null: the default output (44.1 kHz stereo).
int SQUALL_Init(const void* pSettings);
void SQUALL_Free();
// 1 pauses all output, 0 resumes it.
int SQUALL_Pause(int pause);

// memFlag 0: fileName names a file (Windows form, resolved as everywhere in the
// engine). Samples are read whole and recognised by content. pDefault unused.
int SQUALL_Sample_LoadFile(const char* fileName, int memFlag, const void* pDefault);
void SQUALL_Sample_UnloadAll();
// loop 1 plays the sample over and over until stopped. group is unused; start 0
// leaves the channel paused until SQUALL_Pause(0).
int SQUALL_Sample_Play(int sampleId, int loop, int group, int start);

int SQUALL_Channel_Status(int channelId);
int SQUALL_Channel_Stop(int channelId);
int SQUALL_Channel_SetVolume(int channelId, int volume);

}  // namespace host
