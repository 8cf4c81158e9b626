#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "game/world/vkt_profile.h"

#define VKT_PROFILES_FILE "profiles.dat"

class VKTGameField;

// The players' profiles, the current one among them, and their file
// "profiles.dat". A load brings every out-of-range value that later indexes a
// table back to its default; what a damaged file still holds whole is kept, and
// the damaged file itself is kept beside the new one when a save replaces it.
class VKTProfiles {
public:
    // False when nothing was written; the level editor never writes.
    bool Save(const char* path);
    bool Load(const char* path);
    // The file's bytes; the parse replaces the profiles and the current index
    // and answers whether any profile was read (path names the file in log lines).
    std::string Serialize() const;
    bool Parse(const unsigned char* pData, size_t size, const char* path);

    int Add(const std::string& name);
    // The last profile is never deleted.
    bool Delete(int index);

    int Count() const { return static_cast<int>(m_Profiles.size()); }
    VKTProfile& At(int index) { return m_Profiles[index]; }
    const VKTProfile& At(int index) const { return m_Profiles[index]; }
    // The current profile, null when none is selected.
    VKTProfile* Current();
    const VKTProfile* Current() const;
    int CurrentIndex() const { return m_Current; }
    // Selects a profile by index, -1 for none.
    void Select(int index) { m_Current = index; }

    // Stores the board of the running QUEST or RELAX game in the current
    // profile; LOGIC keeps no saved game.
    void SaveGame(int mode, const VKTGameField& field, float playTime);

private:
    bool KeepDamagedFile();

    std::vector<VKTProfile> m_Profiles;
    int m_Current = -1;
    bool m_bUnreadableFile = false;  // the file is there but could not be read
    bool m_bParsedDamaged = false;  // the last parse lost or changed something
    std::string m_DamagedFile;      // the file on disk that loaded damaged, until it is kept
};
