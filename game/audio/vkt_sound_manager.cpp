/*
 * Registers sounds under string ids in two maps, one for samples and one for music, and drives the
 * SQUALL library with them. Init comes first; the load calls then add entries, and the play calls
 * look them up and remember the channel the library answers. Music is exclusive, as a new track
 * stops the playing one, while a sample starts without stopping anything. Volumes are kept here
 * and handed to a channel when it starts.
 */
#include "game/audio/vkt_sound_manager.h"

#include <cstdio>

#include "engine/core/zk_globals.h"
#include "engine/core/zk_log.h"
#include "host/sound/sound.h"

VKTSoundManager g_SoundManager;

namespace {

int ClampVolume(int volume) {
    if (volume < 0) return 0;
    if (volume > 100) return 100;
    return volume;
}

}  // namespace

// The library is freed even when Init failed or never ran; samples are unloaded only if it came
// up.
VKTSoundManager::~VKTSoundManager() {
    if (m_bInitialised) {
        m_Samples.clear();
        host::SQUALL_Sample_UnloadAll();
    }
    host::SQUALL_Free();
    m_bInitialised = 0;
}

int VKTSoundManager::Init() {
    if (host::SQUALL_Init(nullptr) < 0) {
        host::SQUALL_Free();
        GetLog()->Error("Can't init sound engine.");
        // A missing sound device is not fatal: the result is 1 here as well, and only
        // IsInitialised() tells the two outcomes apart.
        return 1;
    }
    m_bInitialised = 1;
    m_Samples.clear();
    // Both volumes go back to full, so saved settings have to be applied after Init.
    m_MusicVolume = 100;
    m_SampleVolume = 100;
    return 1;
}

bool VKTSoundManager::Load(std::map<std::string, VKTSoundEntry>* pMap, const char* file,
                           const char* id, int loop) {
    const char* kind = loop ? "Music" : "Sample";
    // The first registration of an id wins; a second one is refused before its file is loaded.
    if (pMap->count(id)) {
        GetLog()->Error("%s with this name %s already exists.", kind, id);
        return false;
    }
    char name[256];
    snprintf(name, sizeof(name), "%s", file);
    const int sampleId = host::SQUALL_Sample_LoadFile(name, 0, nullptr);
    if (sampleId < 0) {
        GetLog()->Error("Can't load %s %s", loop ? "music" : "sample", name);
        return false;
    }
    (*pMap)[id] = VKTSoundEntry{sampleId, loop, -1};
    return true;
}

bool VKTSoundManager::LoadSample(const char* file, const char* id) {
    if (!m_bInitialised) return true;
    return Load(&m_Samples, file, id, 0);
}

bool VKTSoundManager::LoadMusic(const char* file, const char* id) {
    if (!m_bInitialised) return true;
    return Load(&m_Music, file, id, 1);
}

bool VKTSoundManager::PlaySample(const char* id) {
    if (!m_bInitialised) return true;
    auto it = m_Samples.find(id);
    if (it == m_Samples.end()) {
        GetLog()->Warning("Can't play sample %s, it does not exists.", id);
        return false;
    }
    const int channel = host::SQUALL_Sample_Play(it->second.m_SampleId, 0, 0, 1);
    if (channel < 0) return false;
    // Only the latest channel is kept, so replaying a sample loses track of the earlier one.
    it->second.m_Channel = channel;
    host::SQUALL_Channel_SetVolume(channel, m_SampleVolume);
    return true;
}

// A stored channel may have finished since it was started, so the library's status decides, not
// the entry alone.
VKTSoundEntry* VKTSoundManager::PlayingMusic() {
    for (auto& item : m_Music) {
        const int channel = item.second.m_Channel;
        if (host::SQUALL_Channel_Status(channel) == host::SQUALL_CHANNEL_STATUS_PLAY) return &item.second;
    }
    return nullptr;
}

bool VKTSoundManager::PlayMusic(const char* id) {
    if (!m_bInitialised) return true;
    auto it = m_Music.find(id);
    if (it == m_Music.end()) {
        GetLog()->Warning("Can't play music %s, it does not exists.", id);
        return false;
    }
    // This comes after the id check, so an unknown id leaves the current track running. Asking for
    // the track already playing restarts it, and if the new start fails there is no music.
    if (VKTSoundEntry* pPlaying = PlayingMusic()) {
        host::SQUALL_Channel_Stop(pPlaying->m_Channel);
        pPlaying->m_Channel = -1;
    }
    const int channel = host::SQUALL_Sample_Play(it->second.m_SampleId, 1, 0, 1);
    if (channel < 0) {
        it->second.m_Channel = -1;
        return false;
    }
    it->second.m_Channel = channel;
    host::SQUALL_Channel_SetVolume(channel, m_MusicVolume);
    return true;
}

// Takes effect from the next PlaySample; samples already sounding keep their volume.
void VKTSoundManager::SetSampleVolume(int volume) { m_SampleVolume = ClampVolume(volume); }

void VKTSoundManager::SetMusicVolume(int volume) {
    m_MusicVolume = ClampVolume(volume);
    // The clamped value is stored even without a device; with one, the playing track changes at
    // once.
    if (!m_bInitialised) return;
    if (VKTSoundEntry* pPlaying = PlayingMusic()) host::SQUALL_Channel_SetVolume(pPlaying->m_Channel, m_MusicVolume);
}

void VKTSoundManager::Pause() {
    if (m_bInitialised) host::SQUALL_Pause(1);
}

void VKTSoundManager::Resume() {
    if (m_bInitialised) host::SQUALL_Pause(0);
}

const VKTSoundEntry* VKTSoundManager::FindSample(const std::string& id) const {
    auto it = m_Samples.find(id);
    return it == m_Samples.end() ? nullptr : &it->second;
}

const VKTSoundEntry* VKTSoundManager::FindMusic(const std::string& id) const {
    auto it = m_Music.find(id);
    return it == m_Music.end() ? nullptr : &it->second;
}
