#pragma once
#include <map>
#include <string>

// One registered sound: the library's sample id, whether it loops (music) and
// the channel it was last started on (-1 when not playing).
struct VKTSoundEntry {
    int m_SampleId = -1;
    int m_bLoop = 0;
    int m_Channel = -1;
};

// Plays the game's music and samples by string id. Without a sound device the
// manager stays uninitialised and every call quietly succeeds.
class VKTSoundManager {
public:
    VKTSoundManager() = default;
    ~VKTSoundManager();
    VKTSoundManager(const VKTSoundManager&) = delete;
    VKTSoundManager& operator=(const VKTSoundManager&) = delete;

    int Init();
    bool LoadSample(const char* file, const char* id);
    bool LoadMusic(const char* file, const char* id);
    bool PlaySample(const char* id);
    bool PlayMusic(const char* id);
    void SetSampleVolume(int volume);
    void SetMusicVolume(int volume);
    void Pause();
    void Resume();

    int GetMusicVolume() const { return m_MusicVolume; }
    int GetSampleVolume() const { return m_SampleVolume; }
    bool IsInitialised() const { return m_bInitialised != 0; }
    const VKTSoundEntry* FindSample(const std::string& id) const;
    const VKTSoundEntry* FindMusic(const std::string& id) const;

private:
    bool Load(std::map<std::string, VKTSoundEntry>* pMap, const char* file, const char* id, int loop);
    VKTSoundEntry* PlayingMusic();

    std::map<std::string, VKTSoundEntry> m_Samples;
    std::map<std::string, VKTSoundEntry> m_Music;
    int m_MusicVolume = 100;
    int m_SampleVolume = 100;
    int m_bInitialised = 0;
};

// The one sound manager, read directly by the game and, through the game's
// hooks, by the engine's activation and button-click paths.
extern VKTSoundManager g_SoundManager;
