/*
 * Reads and writes boards as binary level files and loads the text lists that name them.
 * LoadLevelByIndex finds a name in the mode's list, resets the state of the previous game and
 * calls LoadLevel, which reads the whole file into a VKTLevelData and checks it before ApplyLevel
 * replaces the cells; a refused file therefore leaves the cells as they were. SaveLevel writes the
 * same records straight from the field, so its order and sizes must stay in step with
 * ReadLevelData. Loading and saving both check the name before making a path of it.
 */
#include <cctype>
#include <cstdint>
#include <cstring>
#include <memory>
#include "engine/core/zk_constants.h"
#include "engine/core/zk_globals.h"
#include "engine/core/zk_log.h"
#include "engine/files/zk_file.h"
#include "engine/files/zk_files_manager.h"
#include "game/board/vkt_board_host.h"
#include "game/board/vkt_game_field.h"
#include "game/board/vkt_game_rules.h"

namespace {

const size_t kMaxLevelNameLength = 255;
const int kMaxLockSensitivity = 40;

}  // namespace

// One board as a level file holds it.
struct VKTLevelData {
    int mode;
    // Comes from the file for QUEST and is 0 for other modes; not yet limited to its range, which
    // ApplyLevel does.
    int lockSensitivity;
    // Non-zero where the place has a cell; elsewhere ice is 0 and the kind is VKT_KIND_EMPTY.
    uint8_t present[VKT_FIELD_PLACES];
    int ice[VKT_FIELD_PLACES];
    int kinds[VKT_FIELD_PLACES];
    int target[VKT_FIELD_PLACES];
    int start[VKT_FIELD_PLACES];
};

namespace {

// Takes the lowest byte first on any machine: 44, 1, 0, 0 gives 44 + 256 = 300, and four bytes of
// 255 give -1, the empty kind. Widening to uint32_t before the shift by 24 avoids overflowing a
// signed int.
bool ReadInt(ZKFile* pFile, int* pValue) {
    uint8_t bytes[4];
    if (pFile->Read(bytes, 4) != 4) return false;
    *pValue = static_cast<int>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                               static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24);
    return true;
}

void WriteInt(ZKFile* pFile, int value) {
    // Shifting the unsigned form is well defined for negative values too: -1 goes out as four
    // bytes of 255, which ReadInt turns back into -1.
    const uint32_t bits = static_cast<uint32_t>(value);
    const uint8_t bytes[4] = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
                              static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)};
    pFile->Write(bytes, 4);
}

bool IsKind(int value) { return value >= VKT_KIND_EMPTY && value < VKT_KIND_COUNT; }

bool ReadLayout(ZKFile* pFile, int* pLayout) {
    for (int i = 0; i < VKT_FIELD_PLACES; ++i) {
        if (!ReadInt(pFile, &pLayout[i]) || !IsKind(pLayout[i])) return false;
    }
    return true;
}

// Reads and checks every record; false on a short file or a value out of range.
bool ReadLevelData(ZKFile* pFile, VKTLevelData* pLevel) {
    // The mode's range is not checked here; LoadLevel compares it with the field's own mode.
    if (!ReadInt(pFile, &pLevel->mode)) return false;
    pLevel->lockSensitivity = 0;
    // Only QUEST files carry this number, so the mode decides where the cell records begin.
    if (pLevel->mode == MODE_QUEST && !ReadInt(pFile, &pLevel->lockSensitivity)) return false;
    for (int i = 0; i < VKT_FIELD_PLACES; ++i) {
        pLevel->ice[i] = 0;
        pLevel->kinds[i] = VKT_KIND_EMPTY;
        if (pFile->Read(&pLevel->present[i], 1) != 1) return false;
        // A hole takes just this one byte, while a cell takes nine: the byte, its ice and its
        // kind.
        if (!pLevel->present[i]) continue;
        if (!ReadInt(pFile, &pLevel->ice[i]) || !ReadInt(pFile, &pLevel->kinds[i])) return false;
        if (pLevel->ice[i] < 0 || pLevel->ice[i] > VKT_MAX_ICE || !IsKind(pLevel->kinds[i])) return false;
    }
    return ReadLayout(pFile, pLevel->target) && ReadLayout(pFile, pLevel->start);
}

// A board without a single cell cannot be played.
bool HasCells(const VKTLevelData& level) {
    for (const uint8_t present : level.present) {
        if (present) return true;
    }
    return false;
}

bool StartsAtRootOrDrive(const std::string& name) {
    if (!name.empty() && (name[0] == '\\' || name[0] == '/')) return true;
    // The cast is needed because isalpha is undefined for negative char values other than EOF.
    return name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':';
}

bool HasParentComponent(const std::string& name) {
    size_t start = 0;
    for (;;) {
        const size_t end = name.find_first_of("\\/", start);
        const size_t length = end == std::string::npos ? std::string::npos : end - start;
        // Only a whole component counts: "World1\..\L01" is caught, "a..b" is not. After a
        // trailing slash, start equals the size, which compare accepts as an empty rest.
        if (name.compare(start, length, "..") == 0) return true;
        if (end == std::string::npos) return false;
        start = end + 1;
    }
}

// Level names become file names below the levels folder. A name may lead into
// a subfolder ("World1\L01"), but never out of the folder.
bool IsSafeLevelName(const std::string& name) { return !StartsAtRootOrDrive(name) && !HasParentComponent(name); }

std::string LevelPath(const std::string& name) { return "Levels\\" + name + ".lvl"; }

// A level the mode's list does not hold, as the player knows it: "RELAX LEVEL 1".
std::string ListPlaceName(int mode, int index) {
    static const char* const kModeNames[] = {"LOGIC", "QUEST", "RELAX"};
    // The table follows the numbering of VKTGameMode; a mode outside it reads THE instead of
    // indexing past the end.
    const char* pMode = mode >= MODE_LOGIC && mode <= MODE_RELAX ? kModeNames[mode] : "THE";
    return std::string(pMode) + " LEVEL " + std::to_string(index + 1);
}

}  // namespace

void VKTLevelList_Load(std::vector<std::string>* pList, const std::string& fileName) {
    const std::unique_ptr<ZKFile> pFile(GetFilesManager()->OpenFile(fileName, ZK_FILE_READ));
    // Without the file the list keeps its old contents; once the file is open they are replaced.
    if (!pFile) return;
    pList->clear();
    std::string name;
    bool bTooLong = false;
    char byte = 0;
    // A line feed, a carriage return and the end of the file each close a name, so the last line
    // needs no line break, and the empty name between the two characters of a Windows line end is
    // skipped.
    for (;;) {
        const bool bGot = pFile->Read(&byte, 1) == 1;
        if (bGot && byte != '\n' && byte != '\r') {
            // A name of 256 bytes or more is left out whole rather than cut, since a shortened
            // name could point to a different file.
            if (name.size() < kMaxLevelNameLength) name += byte;
            else bTooLong = true;
            continue;
        }
        if (bTooLong) {
            GetLog()->Error("VKTLevelList_Load() - A name in %s is too long.", fileName.c_str());
        } else if (!name.empty()) {
            pList->push_back(name);
        }
        name.clear();
        bTooLong = false;
        if (!bGot) break;
    }
}

int VKTGameField::LoadLevel(const std::string& name) {
    if (!IsSafeLevelName(name)) {
        GetLog()->Error("VKTGameField::LoadLevel() - Bad level name %s.", name.c_str());
        return 0;
    }
    const std::string path = LevelPath(name);
    std::unique_ptr<ZKFile> pFile(GetFilesManager()->OpenFile(path, ZK_FILE_READ));
    if (!pFile) {
        GetLog()->Error("VKTGameField::LoadLevel() - Can't open file %s.", path.c_str());
        return 0;
    }
    // Not initialised here, so its contents may be used only after bRead has been found true.
    VKTLevelData level;
    const bool bRead = ReadLevelData(pFile.get(), &level);
    pFile.reset();
    if (!bRead) {
        GetLog()->Error("VKTGameField::LoadLevel() - File %s is damaged.", path.c_str());
        return 0;
    }
    if (!HasCells(level)) {
        GetLog()->Error("VKTGameField::LoadLevel() - File %s holds no cells.", path.c_str());
        return 0;
    }
    if (level.mode != GetMode()) {
        GetLog()->Error("VKTGameField::LoadLevel() - File %s holds a level of mode %d, not %d.", path.c_str(),
                        level.mode, GetMode());
        return 0;
    }
    ApplyLevel(level);
    return 1;
}

void VKTGameField::ApplyLevel(const VKTLevelData& level) {
    if (level.mode == MODE_QUEST) {
        // A value outside 0 to 40 is moved to the nearer end, such as 55 to 40, rather than
        // refusing the file. Other modes leave the field's previous value alone.
        m_LockSensitivity = level.lockSensitivity < 0 ? 0
                            : level.lockSensitivity > kMaxLockSensitivity ? kMaxLockSensitivity
                                                                          : level.lockSensitivity;
    }
    DeleteAllCells();
    const bool bClearKinds = m_pRules && m_pRules->ClearItemsOnLoad();
    for (int i = 0; i < VKT_FIELD_PLACES; ++i) {
        if (!level.present[i]) continue;
        // Place 0 is column 0, row 9 and place 99 is column 9, row 0, the same mapping
        // Editor_CreateCellAt uses.
        VKTFieldItem* pCell = CreateCell(i % 10, 9 - i / 10);
        pCell->m_Ice = level.ice[i];
        pCell->m_Kind = bClearKinds ? VKT_KIND_EMPTY : level.kinds[i];
    }
    std::memcpy(m_TargetLayout, level.target, sizeof(m_TargetLayout));
    std::memcpy(m_StartLayout, level.start, sizeof(m_StartLayout));
    RebuildBorders();
    // Has to come after the cells are made and the start layout is copied, since it puts that
    // layout on the cells in place of the kinds set above.
    if (level.mode == MODE_LOGIC) ShowLogicStart();
    m_LevelTime = 0.0f;
    m_bHintShown = 0;
    m_ChainLevel = 0;
}

void VKTGameField::ShowLogicStart() {
    for (int i = 0; i < VKT_FIELD_PLACES; ++i) {
        if (m_Cells[i]) m_Cells[i]->m_Kind = m_StartLayout[i];
    }
    static const char* const kLevelButtons[5] = {
        "DLG_GAMEMENULOGIC_SMALLBTN1", "DLG_GAMEMENULOGIC_SMALLBTN2", "DLG_GAMEMENULOGIC_SMALLBTN3",
        "DLG_GAMEMENULOGIC_SMALLBTN4", "DLG_GAMEMENULOGIC_SMALLBTN5",
    };
    for (const char* pId : kLevelButtons) m_pHost->Button_SetType(pId, 0);
    // The buttons repeat every five levels: index 12 marks entry 2, the third button. Adding 5
    // keeps a negative index in range, as -1 % 5 is -1 and becomes 4.
    const int current = ((m_LevelIndex % 5) + 5) % 5;
    m_pHost->Button_SetType(kLevelButtons[current], 1);
    if (!m_pHost->World_IsEditorMode() && m_pHost->Profile_IsLogicSolved(m_LevelIndex)) {
        m_pHost->Dialog_LogicSolved_Show();
    }
}

int VKTGameField::SaveLevel(const std::string& name) {
    if (!IsSafeLevelName(name)) {
        GetLog()->Error("VKTGameField::SaveLevel() - Bad level name %s.", name.c_str());
        return 0;
    }
    const std::string path = LevelPath(name);
    const std::unique_ptr<ZKFile> pFile(GetFilesManager()->OpenFile(path, ZK_FILE_WRITE));
    if (!pFile) {
        GetLog()->Error("VKTGameField::SaveLevel() - Can't open file %s.", path.c_str());
        return 0;
    }
    const int mode = GetMode();
    WriteInt(pFile.get(), mode);
    if (mode == MODE_QUEST) WriteInt(pFile.get(), m_LockSensitivity);
    for (const VKTFieldItem* pCell : m_Cells) {
        const uint8_t present = pCell ? 1 : 0;
        pFile->Write(&present, 1);
        // The presence byte is written for holes as well, so the reader can count places without
        // storing indexes.
        if (!pCell) continue;
        WriteInt(pFile.get(), pCell->m_Ice);
        WriteInt(pFile.get(), pCell->m_Kind);
    }
    for (int value : m_TargetLayout) WriteInt(pFile.get(), value);
    for (int value : m_StartLayout) WriteInt(pFile.get(), value);
    // The results of the single writes are not looked at; the result of Close decides whether the
    // save is reported as done.
    const bool bSaved = pFile->Close();
    if (!bSaved) {
        GetLog()->Error("VKTGameField::SaveLevel() - Can't write file %s.", path.c_str());
        return 0;
    }
    return 1;
}

int VKTGameField::LoadLevelByIndex(int index) {
    // Set before loading because ShowLogicStart, reached through LoadLevel, uses it to choose the
    // marked button and to ask whether the level is solved. It keeps the new value even if the
    // load fails.
    m_LevelIndex = index;
    m_UnloadableLevel.clear();
    const std::vector<std::string>& list = m_pHost->LevelList_Get(GetMode());
    // An index off the list returns before the resets below, so drag, hint and animation state
    // stay as they were.
    if (index < 0 || index >= static_cast<int>(list.size())) {
        GetLog()->Error("VKTGameField::LoadLevelByIndex() - No level %d in the list of mode %d.", index, GetMode());
        m_UnloadableLevel = ListPlaceName(GetMode(), index);
        return 0;
    }
    // Drag, hint and animations belong to the board about to be replaced, so they are reset before
    // LoadLevel; if the file is then refused, the old cells remain but these stay reset.
    m_RefillDelay = 0.0f;
    m_bDragging = 0;
    m_bMoving = 1;
    m_HintFromCol = m_HintFromRow = m_HintToCol = m_HintToRow = 0;
    m_HintAlpha = 0.0f;
    m_bHintShown = 0;
    m_bHintFading = 0;
    m_IcePieces.clear();
    m_LockAnims.clear();
    if (LoadLevel(list[index])) return 1;
    m_UnloadableLevel = list[index];
    return 0;
}
