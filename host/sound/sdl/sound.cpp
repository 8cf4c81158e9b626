// The sound library over SDL2_mixer. Every sample is decoded whole into a mixer
// chunk; music is a sample played looped. The state is plain data with no
// destructor, so the calls stay valid during the static destruction at exit.
#include "host/sound/sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "host/fs/fs.h"

namespace host {

namespace {

// Largest sound file read; the game's longest music loop is a few megabytes.
constexpr long kMaxSoundFileBytes = 64L * 1024 * 1024;
constexpr int kMaxGeneration = INT_MAX / SQUALL_MIXING_CHANNELS;

struct SoundState {
    int initialised;
    int paused;
    int sampleCount;
    int generation;
    Mix_Chunk* samples[SQUALL_MAX_SAMPLES];
    int channelIds[SQUALL_MIXING_CHANNELS];  // id of the sound started on each channel, -1 none
};
SoundState s_Sound;

void ForgetChannels() {
    for (int& id : s_Sound.channelIds) id = -1;
}

// The mixing channel of a live channel id, or -1 for an unknown or stale one.
int ChannelOf(int channelId) {
    if (!s_Sound.initialised || channelId < 0) return -1;
    const int channel = channelId % SQUALL_MIXING_CHANNELS;
    return s_Sound.channelIds[channel] == channelId ? channel : -1;
}

int NextChannelId(int channel) {
    if (++s_Sound.generation >= kMaxGeneration) s_Sound.generation = 1;
    return s_Sound.generation * SQUALL_MIXING_CHANNELS + channel;
}

// The whole file in a malloc block, or null.
void* ReadWholeFile(const char* fileName, long* pSize) {
    FILE* pFile = OpenFile(fileName, "rb");
    if (!pFile) return nullptr;
    void* pData = nullptr;
    long size = -1;
    if (fseek(pFile, 0, SEEK_END) == 0) size = ftell(pFile);
    if (size > 0 && size <= kMaxSoundFileBytes && fseek(pFile, 0, SEEK_SET) == 0) {
        pData = malloc(static_cast<size_t>(size));
        if (pData && fread(pData, 1, static_cast<size_t>(size), pFile) != static_cast<size_t>(size)) {
            free(pData);
            pData = nullptr;
        }
    }
    fclose(pFile);
    *pSize = size;
    return pData;
}

int MixerVolume(int volume) {
    if (volume < 0) volume = 0;
    if (volume > 100) volume = 100;
    return volume * MIX_MAX_VOLUME / 100;
}

}  // namespace

int SQUALL_Init(const void*) {
    if (s_Sound.initialised) return SQUALL_OK;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) return SQUALL_ERROR_NO_DEVICE;
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) < 0) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return SQUALL_ERROR_NO_DEVICE;
    }
    Mix_AllocateChannels(SQUALL_MIXING_CHANNELS);
    s_Sound.initialised = 1;
    s_Sound.paused = 0;
    ForgetChannels();
    return SQUALL_OK;
}

void SQUALL_Free() {
    if (!s_Sound.initialised) return;
    SQUALL_Sample_UnloadAll();
    Mix_CloseAudio();
    Mix_Quit();
    // SDL may already be shut down when this runs at exit.
    if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s_Sound.initialised = 0;
    s_Sound.paused = 0;
}

int SQUALL_Pause(int pause) {
    if (!s_Sound.initialised) return SQUALL_ERROR_UNINITIALIZED;
    s_Sound.paused = pause ? 1 : 0;
    if (pause) {
        Mix_Pause(-1);
    } else {
        Mix_Resume(-1);
    }
    return SQUALL_OK;
}

int SQUALL_Sample_LoadFile(const char* fileName, int memFlag, const void*) {
    if (!s_Sound.initialised) return SQUALL_ERROR_UNINITIALIZED;
    if (!fileName || memFlag != 0) return SQUALL_ERROR_FILE;
    if (s_Sound.sampleCount >= SQUALL_MAX_SAMPLES) return SQUALL_ERROR_NO_SLOT;
    long size = 0;
    void* pData = ReadWholeFile(fileName, &size);
    if (!pData) return SQUALL_ERROR_FILE;
    // The mixer recognises WAV, OGG and MP3 by their first bytes and decodes
    // the whole sound into the chunk, so the file block can go at once.
    SDL_RWops* pStream = SDL_RWFromConstMem(pData, static_cast<int>(size));
    Mix_Chunk* pChunk = pStream ? Mix_LoadWAV_RW(pStream, 1) : nullptr;
    free(pData);
    if (!pChunk) return SQUALL_ERROR_FORMAT;
    s_Sound.samples[s_Sound.sampleCount] = pChunk;
    return s_Sound.sampleCount++;
}

void SQUALL_Sample_UnloadAll() {
    if (!s_Sound.initialised) return;
    Mix_HaltChannel(-1);
    ForgetChannels();
    for (int i = 0; i < s_Sound.sampleCount; ++i) {
        Mix_FreeChunk(s_Sound.samples[i]);
        s_Sound.samples[i] = nullptr;
    }
    s_Sound.sampleCount = 0;
}

int SQUALL_Sample_Play(int sampleId, int loop, int, int start) {
    if (!s_Sound.initialised) return SQUALL_ERROR_UNINITIALIZED;
    if (sampleId < 0 || sampleId >= s_Sound.sampleCount) return SQUALL_ERROR_INVALID;
    const int channel = Mix_PlayChannel(-1, s_Sound.samples[sampleId], loop ? -1 : 0);
    if (channel < 0 || channel >= SQUALL_MIXING_CHANNELS) return SQUALL_ERROR_NO_SLOT;
    // A mixing channel keeps its volume and pause from the sound before.
    Mix_Volume(channel, MIX_MAX_VOLUME);
    if (s_Sound.paused || !start) {
        Mix_Pause(channel);
    } else {
        Mix_Resume(channel);
    }
    const int channelId = NextChannelId(channel);
    s_Sound.channelIds[channel] = channelId;
    return channelId;
}

int SQUALL_Channel_Status(int channelId) {
    const int channel = ChannelOf(channelId);
    if (channel < 0) return SQUALL_CHANNEL_STATUS_NONE;
    return Mix_Playing(channel) ? SQUALL_CHANNEL_STATUS_PLAY : SQUALL_CHANNEL_STATUS_NONE;
}

int SQUALL_Channel_Stop(int channelId) {
    const int channel = ChannelOf(channelId);
    if (channel < 0) return SQUALL_ERROR_INVALID;
    Mix_HaltChannel(channel);
    s_Sound.channelIds[channel] = -1;
    return SQUALL_OK;
}

int SQUALL_Channel_SetVolume(int channelId, int volume) {
    const int channel = ChannelOf(channelId);
    if (channel < 0) return SQUALL_ERROR_INVALID;
    Mix_Volume(channel, MixerVolume(volume));
    return SQUALL_OK;
}

}  // namespace host
