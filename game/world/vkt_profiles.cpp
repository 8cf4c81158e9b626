#include "game/world/vkt_profiles.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "engine/core/zk_constants.h"
#include "engine/core/zk_globals.h"
#include "engine/core/zk_log.h"
#include "engine/files/zk_files_manager.h"
#include "game/board/vkt_field_item.h"
#include "game/board/vkt_game_field.h"
#include "game/board/vkt_quest_map.h"
#include "game/world/vkt_callbacks.h"
#include "game/world/vkt_save_log.h"
#include "host/fs/fs.h"

namespace {

// Reads little-endian fields out of a file held in memory; every read checks
// that the bytes are there.
class ByteReader {
public:
    ByteReader(const unsigned char* pData, size_t size) : m_pData(pData), m_Size(size) {}
    size_t Left() const { return m_Size - m_Pos; }
    bool ReadInt(int32_t* pValue) { return ReadBytes(pValue, sizeof(*pValue)); }
    bool ReadBytes(void* pDst, size_t size) {
        if (size > Left()) return false;
        memcpy(pDst, m_pData + m_Pos, size);
        m_Pos += size;
        return true;
    }
    bool Skip(size_t size) {
        if (size > Left()) return false;
        m_Pos += size;
        return true;
    }

private:
    const unsigned char* m_pData;
    size_t m_Size;
    size_t m_Pos = 0;
};

const size_t kMinRecordSize = sizeof(int32_t) + sizeof(VKTProfileBody);
const VKTDateTime kUndated = {};

// Largest LOGIC page: the menu shows five levels a page.
const int kLogicPages = VKT_LOGIC_LEVELS / 5;
const int kQuestLevels = VKT_LAST_QUEST_LEVEL + 1;
// Saved games refer to a level list that is read later; keep the index sane.
const int kMaxLevelIndex = 999;
const int kMaxCreatures = 3;

bool InRange(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

bool SavedGameIsSound(const VKTSavedGame& game) {
    if (!InRange(game.m_LevelIndex, 0, kMaxLevelIndex)) return false;
    for (const VKTSavedCell& cell : game.m_Cells) {
        if (!InRange(cell.m_Kind, VKT_KIND_EMPTY, VKT_KIND_COUNT - 1) || !InRange(cell.m_Ice, 0, VKT_MAX_ICE) ||
            !InRange(cell.m_bLock, 0, 1)) {
            return false;
        }
    }
    return true;
}

void Warn(const char* path, int index, const char* what) {
    GetLog()->Warning("VKTProfiles::Load() - %s, profile %d: %s out of range, reset.", path, index, what);
}

// False when the value had to be reset.
bool KeepInRange(int32_t* pValue, int32_t low, int32_t high, int32_t fallback, const char* path, int index,
                 const char* what) {
    if (InRange(*pValue, low, high)) return true;
    Warn(path, index, what);
    *pValue = fallback;
    return false;
}

bool KeepSavedGame(VKTSavedGame* pGame, const VKTSavedGame& fresh, const char* path, int index, const char* what) {
    if (SavedGameIsSound(*pGame)) return true;
    Warn(path, index, what);
    *pGame = fresh;
    return false;
}

bool KeepBonusCounts(int32_t (&counts)[VKT_BONUS_KINDS], const char* path, int index, const char* what) {
    bool sound = true;
    for (int32_t& count : counts) sound &= KeepInRange(&count, 0, INT32_MAX, 0, path, index, what);
    return sound;
}

bool KeepSeconds(float* pSeconds, const char* path, int index, const char* what) {
    const float bounded = VKTBoundedSeconds(*pSeconds);
    // Compared bit for bit: a NaN equals nothing, itself included.
    if (memcmp(&bounded, pSeconds, sizeof(bounded)) == 0) return true;
    Warn(path, index, what);
    *pSeconds = bounded;
    return false;
}

// Counters only grow; a negative one (a wrapped sum or damaged bytes) starts
// again at 0.
bool KeepCounters(VKTProfile* pProfile, const char* path, int index) {
    const struct {
        int32_t* pValue;
        const char* what;
    } counters[] = {{&pProfile->m_QuestScore, "QUEST score"},
                    {&pProfile->m_RelaxScore, "RELAX score"},
                    {&pProfile->m_CrystalsTotal, "crystals total"},
                    {&pProfile->m_RelaxGroups, "RELAX groups"},
                    {&pProfile->m_RelaxCrystals, "RELAX crystals"},
                    {&pProfile->m_RelaxGame.m_CleanLevels, "RELAX clean levels"},
                    {&pProfile->m_QuestGame.m_CleanLevels, "QUEST clean levels"}};
    bool sound = true;
    for (const auto& counter : counters) sound &= KeepInRange(counter.pValue, 0, INT32_MAX, 0, path, index, counter.what);
    return sound;
}

// Clocks are shown as hours, minutes and seconds in ints and the QUEST one
// runs against its countdown: each is brought into 0..VKT_MAX_PLAY_SECONDS.
bool KeepPlayTimes(VKTProfile* pProfile, const char* path, int index) {
    bool sound = KeepSeconds(&pProfile->m_RelaxTime, path, index, "RELAX time");
    sound &= KeepSeconds(&pProfile->m_RelaxGame.m_PlayTime, path, index, "RELAX saved play time");
    sound &= KeepSeconds(&pProfile->m_QuestGame.m_PlayTime, path, index, "QUEST saved play time");
    return sound;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// A day of the calendar the platform's time record can hold, at a time of day.
bool IsCalendarDate(const VKTDateTime& date) {
    if (!InRange(date.m_Year, 1601, 30827) || !InRange(date.m_Month, 1, 12)) return false;
    return InRange(date.m_Day, 1, DaysInMonth(date.m_Year, date.m_Month)) && date.m_DayOfWeek <= 6 &&
           date.m_Hour <= 23 && date.m_Minute <= 59 && date.m_Second <= 59 && date.m_Milliseconds <= 999;
}

// The trophy room shows the date of an earned trophy; one that is no date is
// dropped and the trophy kept, undated.
bool KeepTrophyDates(VKTProfile* pProfile, const char* path, int index) {
    bool sound = true;
    for (int n = 0; n < TROPHY_COUNT; ++n) {
        VKTTrophyRecord& trophy = pProfile->m_Trophies[n];
        if (!trophy.m_bEarned || VKTIsUndated(trophy.m_Date) || IsCalendarDate(trophy.m_Date)) continue;
        GetLog()->Warning("VKTProfiles::Load() - %s, profile %d: the date of trophy %d out of range, reset.", path,
                          index, n);
        trophy.m_Date = VKTDateTime();
        sound = false;
    }
    return sound;
}

// Values that later index a table or size a list are brought back to their
// defaults; counters and clocks are brought into their range. A saved game whose level or cells are bad is dropped whole; its
// bonus counts stand apart from the board and are reset one by one. False when
// anything was reset.
bool Validate(VKTProfile* pProfile, const char* path, int index) {
    const VKTProfile fresh;
    bool sound = KeepBonusCounts(pProfile->m_Bonuses, path, index, "bonus count");
    sound &= KeepInRange(&pProfile->m_LogicPage, 0, kLogicPages - 1, 0, path, index, "LOGIC page");
    sound &= KeepInRange(&pProfile->m_LogicLevel, 0, VKT_LOGIC_LEVELS - 1, 0, path, index, "LOGIC level");
    sound &= KeepInRange(&pProfile->m_QuestProgress, 0, kQuestLevels, 0, path, index, "QUEST progress");
    sound &= KeepInRange(&pProfile->m_QuestCreatures, 0, kMaxCreatures, fresh.m_QuestCreatures, path, index,
                         "QUEST creatures");
    sound &= KeepSavedGame(&pProfile->m_RelaxGame, fresh.m_RelaxGame, path, index, "RELAX saved game");
    sound &= KeepSavedGame(&pProfile->m_QuestGame, fresh.m_QuestGame, path, index, "QUEST saved game");
    sound &= KeepBonusCounts(pProfile->m_RelaxGame.m_Bonuses, path, index, "RELAX saved bonus count");
    sound &= KeepBonusCounts(pProfile->m_QuestGame.m_Bonuses, path, index, "QUEST saved bonus count");
    sound &= KeepCounters(pProfile, path, index);
    sound &= KeepPlayTimes(pProfile, path, index);
    sound &= KeepTrophyDates(pProfile, path, index);
    return sound;
}

void Fail(const char* path, const char* what) {
    GetLog()->Error("VKTProfiles::Load() - %s: %s", path, what);
}

// One record: name length, name, body. False when the record is cut short; a
// name longer than the game ever writes is cut and marks the record damaged.
bool ReadProfile(ByteReader* pReader, VKTProfile* pProfile, bool* pDamaged) {
    int32_t length = 0;
    if (!pReader->ReadInt(&length) || length < 0 || static_cast<size_t>(length) > pReader->Left()) return false;
    char name[VKT_PROFILE_NAME_MAX + 1] = {};
    const size_t kept = static_cast<size_t>(length) < VKT_PROFILE_NAME_MAX ? length : VKT_PROFILE_NAME_MAX;
    pReader->ReadBytes(name, kept);
    pReader->Skip(length - kept);
    if (kept < static_cast<size_t>(length)) *pDamaged = true;
    VKTProfileBody body;
    if (!pReader->ReadBytes(&body, sizeof(body))) return false;
    static_cast<VKTProfileBody&>(*pProfile) = body;
    pProfile->m_Name = name;
    return true;
}

// Appends the records it reads whole. False when a record was cut short,
// changed by the checks or followed by stray bytes.
bool ParseRecords(ByteReader* pReader, int32_t count, const char* path, std::vector<VKTProfile>* pProfiles) {
    bool whole = true;
    // Every record takes at least its length field and body, which bounds the
    // count by the size of the file.
    if (static_cast<size_t>(count) > pReader->Left() / kMinRecordSize) {
        Fail(path, "the file is shorter than its profile count.");
        whole = false;
    }
    for (int32_t i = 0; i < count; ++i) {
        VKTProfile profile;
        bool nameCut = false;
        if (!ReadProfile(pReader, &profile, &nameCut)) {
            Fail(path, "a profile record is cut short.");
            return false;
        }
        whole &= Validate(&profile, path, i) && !nameCut;
        pProfiles->push_back(profile);
    }
    if (pReader->Left() > 0) {
        Fail(path, "the file goes on after its last profile.");
        whole = false;
    }
    return whole;
}

// A popping crystal has been counted and is gone once its pop ends: it is
// stored gone. (The store runs a cascade to its end first, so one is left
// only where the board never came to rest.)
VKTSavedCell StoredCell(const VKTFieldItem* pItem) {
    if (!pItem) return VKTSavedCell{VKT_KIND_EMPTY, 0, 0};
    const int kind = pItem->m_State == ITEM_POPPING ? VKT_KIND_EMPTY : pItem->m_Kind;
    return VKTSavedCell{kind, pItem->m_Ice, pItem->m_bLocked};
}

}  // namespace

void VKTClearSavedGame(VKTSavedGame* pGame, int hint) {
    memset(pGame, 0, sizeof(*pGame));
    pGame->m_bHint = hint;
    for (VKTSavedCell& cell : pGame->m_Cells) cell.m_Kind = VKT_KIND_EMPTY;
}

VKTSavedGame* VKTSavedGameOf(VKTProfile* pProfile, int mode) {
    if (!pProfile) return nullptr;
    if (mode == MODE_QUEST) return &pProfile->m_QuestGame;
    if (mode == MODE_RELAX) return &pProfile->m_RelaxGame;
    return nullptr;
}

bool VKTIsUndated(const VKTDateTime& date) { return memcmp(&date, &kUndated, sizeof(date)) == 0; }

float VKTBoundedSeconds(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0f) return 0.0f;
    return seconds > VKT_MAX_PLAY_SECONDS ? VKT_MAX_PLAY_SECONDS : seconds;
}

int32_t VKTSaturatedAdd(int32_t counter, int32_t amount) {
    const int64_t sum = static_cast<int64_t>(counter) + amount;
    if (sum < 0) return 0;
    return sum > INT32_MAX ? INT32_MAX : static_cast<int32_t>(sum);
}

VKTProfile::VKTProfile(const std::string& name) : VKTProfileBody(), m_Name(name) {
    m_bLogicHelp = 1;
    m_bRelaxHelp = 1;
    m_bQuestHelp = 1;
    m_QuestCreatures = 3;
    VKTClearSavedGame(&m_RelaxGame, 0);
    VKTClearSavedGame(&m_QuestGame, 1);
}

VKTProfile* VKTProfiles::Current() {
    if (m_Current < 0 || m_Current >= Count()) return nullptr;
    return &m_Profiles[m_Current];
}

const VKTProfile* VKTProfiles::Current() const { return const_cast<VKTProfiles*>(this)->Current(); }

std::string VKTProfiles::Serialize() const {
    std::string bytes;
    auto put = [&bytes](const void* pData, size_t size) { bytes.append(static_cast<const char*>(pData), size); };
    const int32_t count = static_cast<int32_t>(m_Profiles.size());
    const int32_t current = m_Current;
    put(&count, sizeof(count));
    put(&current, sizeof(current));
    for (const VKTProfile& profile : m_Profiles) {
        const int32_t length = static_cast<int32_t>(profile.m_Name.size());
        put(&length, sizeof(length));
        put(profile.m_Name.data(), profile.m_Name.size());
        put(static_cast<const VKTProfileBody*>(&profile), sizeof(VKTProfileBody));
    }
    return bytes;
}

bool VKTProfiles::KeepDamagedFile() {
    if (m_DamagedFile.empty()) return true;
    std::string kept, reason;
    if (!host::KeepCopy(m_DamagedFile, &kept, &reason)) {
        GetLog()->Error("VKTProfiles::Save() - Can't keep the damaged file %s (%s); it is left as it is.",
                        m_DamagedFile.c_str(), reason.c_str());
        return false;
    }
    GetLog()->Warning("VKTProfiles::Save() - The damaged file %s is kept as %s.", m_DamagedFile.c_str(), kept.c_str());
    m_DamagedFile.clear();
    return true;
}

bool VKTProfiles::Save(const char* path) {
    if (g_bEditorMode) {
        GetLog()->Message("VKTProfiles::Save() - The level editor leaves %s as it is.", path);
        return false;
    }
    if (m_bUnreadableFile) {
        GetLog()->Error("VKTProfiles::Save() - %s could not be read; it is left as it is.", path);
        return false;
    }
    if (!KeepDamagedFile()) return false;
    ZKFilesManager* pFiles = GetFilesManager();
    std::string reason = "there is no files manager";
    const std::unique_ptr<ZKFile> pFile(pFiles ? pFiles->OpenFile(path, ZK_FILE_WRITE, &reason) : nullptr);
    if (!pFile) {
        VKTLogSaveFailure("VKTProfiles::Save()", "Can't open", path, reason);
        return false;
    }
    const std::string bytes = Serialize();
    pFile->Write(bytes.data(), static_cast<int>(bytes.size()));
    const bool saved = pFile->Close();
    if (!saved) GetLog()->Error("VKTProfiles::Save() - Can't write file %s.", path);
    return saved;
}

bool VKTProfiles::Load(const char* path) {
    ZKFilesManager* pFiles = GetFilesManager();
    const std::unique_ptr<ZKFile> pFile(pFiles ? pFiles->OpenFile(path, ZK_FILE_READ) : nullptr);
    m_bUnreadableFile = !pFile && pFiles && (host::Exists(pFiles->GetSearchPath() + path) || host::Exists(path));
    if (m_bUnreadableFile) {
        GetLog()->Error("VKTProfiles::Load() - Can't read file %s. It is left as it is and no profile is saved "
                        "over it.",
                        path);
    }
    if (!pFile) return false;
    const bool onDisk = pFile->IsDiskFile();
    pFile->LoadToMemory();
    const size_t size = pFile->GetMemPtr() ? static_cast<size_t>(pFile->GetSize()) : 0;
    const bool loaded = Parse(static_cast<const unsigned char*>(pFile->GetMemPtr()), size, path);
    // A profile in an archive is never replaced; only a loose file needs keeping.
    m_DamagedFile = m_bParsedDamaged && onDisk ? pFile->GetName() : std::string();
    return loaded;
}

bool VKTProfiles::Parse(const unsigned char* pData, size_t size, const char* path) {
    ByteReader reader(pData, size);
    m_Profiles.clear();
    m_bParsedDamaged = true;
    int32_t count = 0;
    int32_t current = -1;
    if (!reader.ReadInt(&count) || !reader.ReadInt(&current)) {
        Fail(path, "the header is cut short.");
    } else if (count < 0) {
        Fail(path, "the profile count is negative.");
    } else {
        m_bParsedDamaged = !ParseRecords(&reader, count, path, &m_Profiles);
    }
    const int loaded = static_cast<int>(m_Profiles.size());
    m_Current = current >= -1 && current < loaded ? current : 0;
    if (loaded == 0) m_Current = -1;
    return loaded > 0;
}

int VKTProfiles::Add(const std::string& name) {
    m_Profiles.push_back(VKTProfile(name));
    return 1;
}

bool VKTProfiles::Delete(int index) {
    if (m_Profiles.size() <= 1 || index < 0 || index >= static_cast<int>(m_Profiles.size())) return false;
    m_Profiles.erase(m_Profiles.begin() + index);
    return true;
}

void VKTProfiles::SaveGame(int mode, const VKTGameField& field, float playTime) {
    VKTProfile* pProfile = Current();
    if (!pProfile || (mode != MODE_QUEST && mode != MODE_RELAX)) return;
    VKTSavedGame& game = mode == MODE_QUEST ? pProfile->m_QuestGame : pProfile->m_RelaxGame;
    game.m_bSaved = 1;
    for (int i = 0; i < VKT_BONUS_KINDS; ++i) game.m_Bonuses[i] = pProfile->m_Bonuses[i];
    game.m_LevelIndex = field.m_LevelIndex;
    game.m_PlayTime = mode == MODE_QUEST ? playTime : 0.0f;
    for (int i = 0; i < VKT_BOARD_CELLS; ++i) game.m_Cells[i] = StoredCell(field.m_Cells[i]);
}
