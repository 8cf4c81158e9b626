#include <cctype>
#include <string>
#include <vector>

#include "engine/core/zk_constants.h"
#include "engine/core/zk_globals.h"
#include "engine/core/zk_log.h"
#include "engine/core/zk_startup_params.h"
#include "game/world/vkt_callbacks.h"
#include "game/world/vkt_options.h"

namespace {

// Sizes and colour depths read as options.ini reads its numbers, bounded
// later with them. A value that is none, none above 0, or a key without one is
// refused with its line and leaves the setting as it was: the stored one unless
// an earlier key gave it.
void ReadNumberKey(const std::string& key, const std::vector<std::string>& values, const char* what,
                   int* pSetting, std::string* pText) {
    int value = 0;
    if (values.empty()) {
        GetLog()->Warning("GameConfigure() - -%s on the command line has no value; it is ignored.", key.c_str());
    } else if (!VKTReadNumber(values.front().c_str(), &value)) {
        GetLog()->Warning("GameConfigure() - -%s %s on the command line is not a number; it is ignored.", key.c_str(),
                          values.front().c_str());
    } else if (value <= 0) {
        GetLog()->Warning("GameConfigure() - -%s %s on the command line is not a valid %s; it is ignored.",
                          key.c_str(), values.front().c_str(), what);
    } else {
        *pSetting = value;
        *pText = values.front();
    }
}

void ReadRenderKey(const std::vector<std::string>& values, int* pRenderClass) {
    if (values.empty()) {
        GetLog()->Warning("GameConfigure() - -render on the command line has no value; it is ignored.");
    } else if (values.front() == "gl") {
        *pRenderClass = ZK_CLASS_RENDER_GL;
    } else if (values.front() == "d3d8") {
        *pRenderClass = ZK_CLASS_RENDER_D3D8;
    } else {
        GetLog()->Warning("GameConfigure() - -render %s on the command line is neither gl nor d3d8; it is ignored.",
                          values.front().c_str());
    }
}

void ApplyKey(ZKStartupParams* pParams, const std::string& key, const std::vector<std::string>& values,
              VKTWindowTexts* pTexts) {
    if (key == "render") {
        ReadRenderKey(values, &pParams->m_RenderClass);
    } else if (key == "bpp") {
        ReadNumberKey(key, values, "colour depth", &pParams->m_ColorBits, &pTexts->m_Bpp);
    } else if (key == "width") {
        ReadNumberKey(key, values, "width", &pParams->m_Width, &pTexts->m_Width);
    } else if (key == "height") {
        ReadNumberKey(key, values, "height", &pParams->m_Height, &pTexts->m_Height);
    } else if (key == "fullscreen") {
        pParams->m_FullScreen = 1;
    } else if (key == "windowed") {
        pParams->m_FullScreen = 0;
    } else if (key == "editor") {
        g_bEditorMode = 1;
    } else if (key == "pseditor") {
        g_bPSEditorMode = 1;
    }
}

// A '-' starts the next key, except before a digit: no key begins with one,
// so "-height -5" gives the height a value to refuse.
bool StartsKey(const std::string& s, size_t pos) {
    return s[pos] == '-' && !(pos + 1 < s.size() && isdigit(static_cast<unsigned char>(s[pos + 1])));
}

// Moves characters from the front of s until it is empty or starts with a blank.
std::string TakeWord(const std::string& s, size_t* pPos) {
    const size_t start = *pPos;
    while (*pPos < s.size() && s[*pPos] != ' ') ++*pPos;
    return s.substr(start, *pPos - start);
}

}  // namespace

void ApplyCommandLine(ZKStartupParams* pParams, const std::string& s, VKTWindowTexts* pTexts) {
    VKTWindowTexts unused;
    if (!pTexts) pTexts = &unused;
    size_t pos = 0;
    while (pos < s.size()) {
        while (pos < s.size() && s[pos] != '-') ++pos;
        if (pos >= s.size()) break;
        ++pos;  // the '-'
        const std::string key = TakeWord(s, &pos);
        std::vector<std::string> values;
        while (pos < s.size() && !StartsKey(s, pos)) {
            while (pos < s.size() && s[pos] == ' ') ++pos;
            if (pos >= s.size() || StartsKey(s, pos)) break;
            const std::string value = TakeWord(s, &pos);
            if (!value.empty()) values.push_back(value);
        }
        if (!key.empty()) ApplyKey(pParams, key, values, pTexts);
    }
}
