#include "game/world/vkt_options.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/zk_constants.h"
#include "engine/core/zk_globals.h"
#include "engine/core/zk_log.h"
#include "game/world/vkt_save_log.h"
#include "host/fs/fs.h"

namespace {

// How the log names a value: as it was read, or the value itself where it was
// not read from any text.
std::string NamedValue(const std::string& text, int value) { return text.empty() ? std::to_string(value) : text; }

// Display sizes of zero or less would divide by zero in the layout code.
// False where the fallback takes the value's place.
bool KeepPositive(int* pValue, const std::string& text, int fallback, const char* key, const char* path) {
    if (*pValue > 0) return true;
    GetLog()->Warning("VKTOptions::Load() - %s : %s in %s is not valid, using %d.", key,
                      NamedValue(text, *pValue).c_str(), path, fallback);
    *pValue = fallback;
    return false;
}

// Volumes run from 0 to 100; a value beyond would reach the volume sliders and
// be written back by APPLY.
void KeepVolume(int* pValue, const std::string& text, const char* key, const char* path) {
    const int volume = std::min(std::max(*pValue, 0), 100);
    if (volume == *pValue) return;
    GetLog()->Warning("VKTOptions::Load() - %s : %s in %s is out of range, using %d.", key,
                      NamedValue(text, *pValue).c_str(), path, volume);
    *pValue = volume;
}

// Only 1 asks for full screen: a damaged file changes no display mode.
void KeepWindowKind(int* pValue, const std::string& text, const char* path) {
    if (*pValue == 0 || *pValue == 1) return;
    GetLog()->Warning("VKTOptions::Load() - FULLSCREEN : %s in %s is not valid, using 0: the game runs in a window.",
                      NamedValue(text, *pValue).c_str(), path);
    *pValue = 0;
}

// Numbers are read wider than an int, so that one beyond an int is clamped to
// its ends instead of converted without a defined result.
int IntOf(long long value) { return int(std::min<long long>(std::max<long long>(value, INT_MIN), INT_MAX)); }

// The longest text of a number the log shows; a longer one is cut there.
const size_t kShownNumberLength = 40;

// A decimal number with an optional sign, taken a character at a time as %lld
// reads one (a sign without a digit is taken and is no number): its value at
// the int's nearest end, and its text for the log.
class NumberScan {
public:
    // True when c continues the number: a sign as its first character, then
    // digits. c may be EOF.
    bool Take(int c) {
        const bool bSign = m_Taken == 0 && (c == '+' || c == '-');
        if (!bSign && !isdigit(c)) return false;
        if (bSign) {
            m_bNegative = c == '-';
        } else {
            m_bDigits = true;
            m_Magnitude = std::min(m_Magnitude * 10 + (c - '0'), kBeyondInt);
        }
        if (m_Text.size() < kShownNumberLength) m_Text += char(c);
        else if (m_Text.size() == kShownNumberLength) m_Text += "...";
        ++m_Taken;
        return true;
    }

    // False, with *pValue as it was, when no digit was taken.
    bool Result(int* pValue) const {
        if (!m_bDigits) return false;
        *pValue = IntOf(m_bNegative ? -m_Magnitude : m_Magnitude);
        return true;
    }

    const std::string& Text() const { return m_Text; }

private:
    static constexpr long long kBeyondInt = 1LL << 32;

    size_t m_Taken = 0;
    bool m_bNegative = false;
    bool m_bDigits = false;
    long long m_Magnitude = 0;
    std::string m_Text;
};

// Reads a number from where the stream stands, and its text for the log.
bool TakeNumber(FILE* pFile, int* pValue, std::string* pText) {
    NumberScan number;
    int c = fgetc(pFile);
    while (number.Take(c)) c = fgetc(pFile);
    if (c != EOF) ungetc(c, pFile);
    if (!number.Result(pValue)) return false;
    *pText = number.Text();
    return true;
}

// After a line's value: false when the end of the file cuts the value off (a
// truncated "SOUND VOLUME : 4" that was 40); only the last line may end
// without its line end.
bool EndsLine(FILE* pFile, bool last) {
    const int next = fgetc(pFile);
    if (next == EOF) return last;
    ungetc(next, pFile);
    fscanf(pFile, " ");
    return true;
}

// Reads one "KEY : word" line. False, with the word untouched, when the line
// does not match or the end of the file cuts it off.
bool ScanLine(FILE* pFile, const char* format, void* pValue, bool last) {
    if (fscanf(pFile, format, pValue) != 1) return false;
    return EndsLine(pFile, last);
}

// The seven lines of the file in order; the names of those that could not be
// read are collected for one warning.
class OptionsReader {
public:
    explicit OptionsReader(FILE* pFile) : m_pFile(pFile) {}

    // keyFormat is the key and its colon, "KEY : %n". The text the value was
    // read from, empty where the line could not be read.
    std::string Number(const char* keyFormat, const char* key, int* pField, bool last = false) {
        int keyEnd = -1;
        fscanf(m_pFile, keyFormat, &keyEnd);
        int value = 0;
        std::string text;
        if (keyEnd >= 0 && TakeNumber(m_pFile, &value, &text) && EndsLine(m_pFile, last)) {
            *pField = value;
            return text;
        }
        Damaged(key);
        return "";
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

// The text each number was read from; empty where its line could not be read.
struct LineTexts {
    std::string music, sound, width, height, bpp, fullScreen;
};

// Each line is scanned on from where the last one stopped; a line that does
// not match leaves its field, and those after it, at their current values.
LineTexts ReadLines(FILE* pFile, const char* path, VKTOptionValues* pValues) {
    OptionsReader reader(pFile);
    LineTexts read;
    read.music = reader.Number("MUSIC VOLUME : %n", "MUSIC VOLUME", &pValues->m_MusicVolume);
    read.sound = reader.Number("SOUND VOLUME : %n", "SOUND VOLUME", &pValues->m_SoundVolume);
    read.width = reader.Number("WIDTH : %n", "WIDTH", &pValues->m_Width);
    read.height = reader.Number("HEIGHT : %n", "HEIGHT", &pValues->m_Height);
    read.bpp = reader.Number("BPP : %n", "BPP", &pValues->m_Bpp);
    reader.Render(&pValues->m_RenderClassID);
    read.fullScreen = reader.Number("FULLSCREEN : %n", "FULLSCREEN", &pValues->m_bFullscreen, true);
    if (!reader.DamagedKeys().empty()) {
        GetLog()->Warning("VKTOptions::Load() - %s is damaged or cut short: %s not read, kept at the current values.",
                          path, reader.DamagedKeys().c_str());
    }
    return read;
}

// Brings every value the run cannot take back into range, each with its line.
// The texts of the window's numbers the run takes as read.
VKTWindowTexts KeepInRange(VKTOptionValues* pValues, const LineTexts& read, const char* path) {
    const VKTOptionValues defaults;
    VKTWindowTexts taken;
    KeepVolume(&pValues->m_MusicVolume, read.music, "MUSIC VOLUME", path);
    KeepVolume(&pValues->m_SoundVolume, read.sound, "SOUND VOLUME", path);
    if (KeepPositive(&pValues->m_Width, read.width, defaults.m_Width, "WIDTH", path)) taken.m_Width = read.width;
    if (KeepPositive(&pValues->m_Height, read.height, defaults.m_Height, "HEIGHT", path)) taken.m_Height = read.height;
    if (KeepPositive(&pValues->m_Bpp, read.bpp, defaults.m_Bpp, "BPP", path)) taken.m_Bpp = read.bpp;
    KeepWindowKind(&pValues->m_bFullscreen, read.fullScreen, path);
    return taken;
}

}  // namespace

bool VKTOptionValues::operator==(const VKTOptionValues& other) const {
    return m_MusicVolume == other.m_MusicVolume && m_SoundVolume == other.m_SoundVolume && m_Width == other.m_Width &&
           m_Height == other.m_Height && m_Bpp == other.m_Bpp && m_bFullscreen == other.m_bFullscreen &&
           m_RenderClassID == other.m_RenderClassID;
}

int VKTOfferedDepth(int bits) { return bits <= 16 ? 16 : 32; }

VKTWindowTexts VKTTextsOf(const VKTOptionValues& values) {
    return {std::to_string(values.m_Width), std::to_string(values.m_Height), std::to_string(values.m_Bpp)};
}

bool VKTReadNumber(const char* text, int* pValue) {
    NumberScan number;
    const char* pAt = text;
    while (*pAt && number.Take(static_cast<unsigned char>(*pAt))) ++pAt;
    return *pAt == '\0' && number.Result(pValue);
}

bool VKTOptions::Load(const char* path) {
    m_FileTexts = VKTWindowTexts();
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
        GetLog()->Error("VKTOptions::Load() - Can't open file %s.", path);
        return false;
    }
    const LineTexts read = ReadLines(pFile, path, &m_Values);
    fclose(pFile);
    m_FileTexts = KeepInRange(&m_Values, read, path);
    return true;
}

bool VKTOptions::Save(const char* path) {
    if (m_bUnreadableFile) {
        GetLog()->Error("VKTOptions::Save() - %s could not be read; it is left as it is.", path);
        return false;
    }
    host::AtomicFile file;
    if (!file.Open(path, true)) {
        VKTLogSaveFailure("VKTOptions::Save()", "Can't open", path, file.Reason());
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
        VKTLogSaveFailure("VKTOptions::Save()", "Can't write", path, file.Reason());
        return false;
    }
    m_FileTexts = VKTTextsOf(m_Values);
    return true;
}

namespace {

// Where a size that is not the command line's comes from: the file, side by
// side, where it holds one the run takes, else the default.
VKTWindowSource StoredSource(const VKTWindowTexts& fileTexts) {
    const bool bWidth = !fileTexts.m_Width.empty(), bHeight = !fileTexts.m_Height.empty();
    if (bWidth && bHeight) return VKTWindowSource::STORED;
    if (bWidth) return VKTWindowSource::WIDTH_STORED;
    if (bHeight) return VKTWindowSource::HEIGHT_STORED;
    return VKTWindowSource::DEFAULT;
}

}  // namespace

VKTWindowRequest VKTOptions::StartRequest() const {
    const VKTRunChanges& run = m_RunChanges;
    return {run.m_Width > 0 ? run.m_Width : m_Values.m_Width, run.m_Height > 0 ? run.m_Height : m_Values.m_Height,
            run.m_FullScreen == -1 ? m_Values.m_bFullscreen != 0 : run.m_FullScreen != 0,
            run.m_Width > 0 || run.m_Height > 0 ? VKTWindowSource::GIVEN : StoredSource(m_FileTexts)};
}

VKTWindowTexts VKTOptions::StoredTexts() const {
    return {NamedValue(m_FileTexts.m_Width, m_Values.m_Width), NamedValue(m_FileTexts.m_Height, m_Values.m_Height),
            NamedValue(m_FileTexts.m_Bpp, m_Values.m_Bpp)};
}

VKTWindowTexts VKTOptions::StartTexts() const {
    const VKTRunChanges& run = m_RunChanges;
    VKTWindowTexts texts = StoredTexts();
    if (run.m_Width > 0) texts.m_Width = NamedValue(run.m_Texts.m_Width, run.m_Width);
    if (run.m_Height > 0) texts.m_Height = NamedValue(run.m_Texts.m_Height, run.m_Height);
    if (run.m_Bpp > 0) texts.m_Bpp = NamedValue(run.m_Texts.m_Bpp, run.m_Bpp);
    return texts;
}
