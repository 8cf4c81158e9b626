#pragma once

#define VKT_OPTIONS_FILE "options.ini"

// The player's settings as "options.ini" holds them.
struct VKTOptionValues {
    int m_MusicVolume = 80;   // 0..100
    int m_SoundVolume = 100;  // 0..100
    int m_Width = 1024;
    int m_Height = 768;
    int m_Bpp = 32;
    int m_bFullscreen = 0;
    int m_RenderClassID = 6;  // ZK_CLASS_RENDER_D3D8
};

// The settings and their file. A load keeps the values of the lines it cannot
// read; a failed save leaves the old file as it was. A file that is there but
// cannot be read is never replaced: the game runs on the defaults.
class VKTOptions {
public:
    bool Load(const char* path);
    bool Save(const char* path) const;

    const VKTOptionValues& Values() const { return m_Values; }
    void Set(const VKTOptionValues& values) { m_Values = values; }

private:
    VKTOptionValues m_Values;
    bool m_bUnreadableFile = false;  // the last load found a file it could not read
};
