#include "game/world/vkt_options.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/zk_constants.h"
#include "engine/core/zk_globals.h"
#include "engine/core/zk_log.h"
#include "game/world/vkt_save_log.h"
#include "host/fs/fs.h"

namespace {

// Display sizes of zero or less would divide by zero in the layout code.
void KeepPositive(int* pValue, int fallback, const char* key, const char* path) {
    if (*pValue > 0) return;
    GetLog()->Warning("VKTGameWorld::Options_Load() - %s : %d in %s is not valid, using %d.", key,
                      *pValue, path, fallback);
    *pValue = fallback;
}

// Volumes run from 0 to 100; a value beyond would reach the volume sliders and
// be written back by APPLY.
void KeepVolume(int* pValue, const char* key, const char* path) {
    const int volume = std::min(std::max(*pValue, 0), 100);
    if (volume == *pValue) return;
    GetLog()->Warning("VKTGameWorld::Options_Load() - %s : %d in %s is out of range, using %d.", key, *pValue, path,
                      volume);
    *pValue = volume;
}

// Numbers are read wider than an int, so that one beyond an int is clamped to
// its ends instead of converted without a defined result.
int IntOf(long long value) { return int(std::min<long long>(std::max<long long>(value, INT_MIN), INT_MAX)); }

// Reads one "KEY : value" line. False, with the value untouched, when the line
// does not match or when the end of the file cuts the value off (a truncated
// "SOUND VOLUME : 4" that was 40); only the last line may end without its line end.
bool ScanLine(FILE* pFile, const char* format, void* pValue, bool last) {
    if (fscanf(pFile, format, pValue) != 1) return false;
    const int next = fgetc(pFile);
    if (next == EOF) return last;
    ungetc(next, pFile);
    fscanf(pFile, " ");
    return true;
}

// The seven lines of the file in order; the names of those that could not be
// read are collected for one warning.
class OptionsReader {
public:
    explicit OptionsReader(FILE* pFile) : m_pFile(pFile) {}

    void Number(const char* format, const char* key, int* pField, bool last = false) {
        long long value = 0;
        if (ScanLine(m_pFile, format, &value, last)) {
            *pField = IntOf(value);
        } else {
            Damaged(key);
        }
    }

    // The word is read by its first three letters: OGL or DX8.
    void Render(int* pField) {
        char word[4] = {};
        const bool read = ScanLine(m_pFile, "RENDER : %3s", word, false);
        if (read && strcmp(word, "OGL") == 0) {
            *pField = ZK_CLASS_RENDER_GL;
        } else if (read && strcmp(word, "DX8") == 0) {
            *pField = ZK_CLASS_RENDER_D3D8;
        } else {
            Damaged("RENDER");
        }
    }

    const std::string& DamagedKeys() const { return m_Damaged; }

private:
    void Damaged(const char* key) { m_Damaged += (m_Damaged.empty() ? "" : ", ") + std::string(key); }

    FILE* m_pFile;
    std::string m_Damaged;
};

}  // namespace

bool VKTOptionValues::operator==(const VKTOptionValues& other) const {
    return m_MusicVolume == other.m_MusicVolume && m_SoundVolume == other.m_SoundVolume && m_Width == other.m_Width &&
           m_Height == other.m_Height && m_Bpp == other.m_Bpp && m_bFullscreen == other.m_bFullscreen &&
           m_RenderClassID == other.m_RenderClassID;
}

int VKTOfferedDepth(int bits) { return bits <= 16 ? 16 : 32; }

bool VKTReadNumber(const char* text, int* pValue) {
    const char* pDigits = text + (*text == '+' || *text == '-');
    if (!isdigit(static_cast<unsigned char>(*pDigits))) return false;
    char* pEnd = nullptr;
    const long long value = strtoll(text, &pEnd, 10);   // saturates beyond a long long
    if (*pEnd != '\0') return false;
    *pValue = IntOf(value);
    return true;
}

bool VKTOptions::Load(const char* path) {
    std::string reason;
    FILE* pFile = host::OpenFile(path, "rt", &reason);
    m_bUnreadableFile = !pFile && host::Exists(path);
    if (m_bUnreadableFile) {
        GetLog()->Error("VKTOptions::Load() - Can't read file %s. Reason: %s. The game runs on the default settings and "
                        "leaves the file as it is.",
                        path, reason.c_str());
        return false;
    }
    if (!pFile) {
        GetLog()->Error("VKTGameWorld::Options_Load() - Can't open file %s.", path);
        return false;
    }
    // Each line is scanned on from where the last one stopped; a line that does
    // not match leaves its field, and those after it, at their current values.
    OptionsReader reader(pFile);
    reader.Number("MUSIC VOLUME : %lld", "MUSIC VOLUME", &m_Values.m_MusicVolume);
    reader.Number("SOUND VOLUME : %lld", "SOUND VOLUME", &m_Values.m_SoundVolume);
    reader.Number("WIDTH : %lld", "WIDTH", &m_Values.m_Width);
    reader.Number("HEIGHT : %lld", "HEIGHT", &m_Values.m_Height);
    reader.Number("BPP : %lld", "BPP", &m_Values.m_Bpp);
    reader.Render(&m_Values.m_RenderClassID);
    reader.Number("FULLSCREEN : %lld", "FULLSCREEN", &m_Values.m_bFullscreen, true);
    fclose(pFile);
    if (!reader.DamagedKeys().empty()) {
        GetLog()->Warning("VKTOptions::Load() - %s is damaged or cut short: %s not read, kept at the current values.",
                          path, reader.DamagedKeys().c_str());
    }
    KeepVolume(&m_Values.m_MusicVolume, "MUSIC VOLUME", path);
    KeepVolume(&m_Values.m_SoundVolume, "SOUND VOLUME", path);
    KeepPositive(&m_Values.m_Width, 1024, "WIDTH", path);
    KeepPositive(&m_Values.m_Height, 768, "HEIGHT", path);
    KeepPositive(&m_Values.m_Bpp, 32, "BPP", path);
    return true;
}

bool VKTOptions::Save(const char* path) const {
    if (m_bUnreadableFile) {
        GetLog()->Error("VKTOptions::Save() - %s could not be read; it is left as it is.", path);
        return false;
    }
    host::AtomicFile file;
    if (!file.Open(path, true)) {
        VKTLogSaveFailure("VKTGameWorld::Options_Save()", "Can't open", path, file.Reason());
        return false;
    }
    FILE* pFile = file.Stream();
    fprintf(pFile, "MUSIC VOLUME : %d\n", m_Values.m_MusicVolume);
    fprintf(pFile, "SOUND VOLUME : %d\n", m_Values.m_SoundVolume);
    fprintf(pFile, "WIDTH : %d\n", m_Values.m_Width);
    fprintf(pFile, "HEIGHT : %d\n", m_Values.m_Height);
    fprintf(pFile, "BPP : %d\n", m_Values.m_Bpp);
    fputs(m_Values.m_RenderClassID == ZK_CLASS_RENDER_D3D8 ? "RENDER : DX8\n" : "RENDER : OGL\n", pFile);
    fprintf(pFile, "FULLSCREEN : %d\n", m_Values.m_bFullscreen);
    if (!file.Commit()) {
        VKTLogSaveFailure("VKTGameWorld::Options_Save()", "Can't write", path, file.Reason());
        return false;
    }
    return true;
}

VKTWindowRequest VKTOptions::StartRequest() const {
    const VKTRunChanges& run = m_RunChanges;
    return {run.m_Width > 0 ? run.m_Width : m_Values.m_Width, run.m_Height > 0 ? run.m_Height : m_Values.m_Height,
            run.m_FullScreen == -1 ? m_Values.m_bFullscreen != 0 : run.m_FullScreen != 0,
            run.m_Width > 0 || run.m_Height > 0 ? VKTWindowSource::GIVEN : VKTWindowSource::STORED};
}
