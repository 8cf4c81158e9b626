#pragma once
#include <string>

#include "game/world/vkt_window_sizes.h"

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

    bool operator==(const VKTOptionValues& other) const;
};

// The window's numbers as the log names them: the text each was read from, so
// that a value taken at an int's end is named as the file or the command line
// holds it.
struct VKTWindowTexts {
    std::string m_Width, m_Height, m_Bpp;
};

// The texts of values that were not read from any text.
VKTWindowTexts VKTTextsOf(const VKTOptionValues& values);

// Reads a text given for a setting (the command line's) as the settings file
// reads its numbers: decimal, with an optional sign; one beyond an int is
// taken at the int's nearest end, where the setting's own bounds then bring it
// in. False, with *pValue as it was, where the text is not wholly a number.
bool VKTReadNumber(const char* text, int* pValue);

// The colour depths OPTIONS offers are 16 and 32. The window takes 16-bit
// colour for a depth up to 16 and 32-bit colour above: any other depth runs as
// the one of the two it makes.
int VKTOfferedDepth(int bits);

// What the command line changes of the settings, for this run only.
struct VKTRunChanges {
    int m_Width = 0, m_Height = 0;   // a side it gives; 0 where the stored one holds
    int m_FullScreen = -1;           // 1 full screen, 0 a window; -1 as stored
    int m_Bpp = 0;                   // a colour depth it gives; 0 where the stored one holds
    VKTWindowTexts m_Texts = {};     // the text of each number it gives

    bool ChangesWindow() const { return m_Width > 0 || m_Height > 0 || m_FullScreen != -1 || m_Bpp > 0; }
};

// The settings and their file. A load keeps the values of the lines it cannot
// read; a failed save leaves the old file as it was. A file that is there but
// cannot be read is never replaced: the game runs on the defaults.
class VKTOptions {
public:
    bool Load(const char* path);
    bool Save(const char* path);

    const VKTOptionValues& Values() const { return m_Values; }
    void Set(const VKTOptionValues& values) { m_Values = values; }
    void SetRunChanges(const VKTRunChanges& changes) { m_RunChanges = changes; }
    const VKTRunChanges& RunChanges() const { return m_RunChanges; }
    // What a start with this run's command line asks of the stored settings.
    VKTWindowRequest StartRequest() const;
    // The window's numbers as the file holds them; the values in use where it
    // holds none the run takes.
    VKTWindowTexts StoredTexts() const;
    // The same with the numbers this run's command line gives.
    VKTWindowTexts StartTexts() const;

private:
    VKTOptionValues m_Values;
    VKTRunChanges m_RunChanges;
    // The window's numbers the file holds and the run takes, as written there;
    // empty for one the file does not hold, could not be read or was refused.
    VKTWindowTexts m_FileTexts;
    bool m_bUnreadableFile = false;  // the last load found a file it could not read
};
