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
// later with them. A value that is none, or a key without one, leaves the
// setting as it was: the stored one unless an earlier key gave it.
void ReadNumberKey(const std::string& key, const std::vector<std::string>& values, int* pSetting) {
    if (values.empty()) {
        GetLog()->Warning("GameConfigure() - -%s on the command line has no value; it is ignored.", key.c_str());
    } else if (!VKTReadNumber(values.front().c_str(), pSetting)) {
        GetLog()->Warning("GameConfigure() - -%s %s on the command line is not a number; it is ignored.", key.c_str(),
                          values.front().c_str());
    }
}

void ApplyKey(ZKStartupParams* pParams, const std::string& key, const std::vector<std::string>& values) {
    const std::string first = values.empty() ? std::string() : values.front();
    if (key == "render") {
        if (first == "gl") pParams->m_RenderClass = ZK_CLASS_RENDER_GL;
        if (first == "d3d8") pParams->m_RenderClass = ZK_CLASS_RENDER_D3D8;
    } else if (key == "bpp") {
        ReadNumberKey(key, values, &pParams->m_ColorBits);
    } else if (key == "width") {
        ReadNumberKey(key, values, &pParams->m_Width);
    } else if (key == "height") {
        ReadNumberKey(key, values, &pParams->m_Height);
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

// Moves characters from the front of s until it is empty or starts with a blank.
std::string TakeWord(const std::string& s, size_t* pPos) {
    const size_t start = *pPos;
    while (*pPos < s.size() && s[*pPos] != ' ') ++*pPos;
    return s.substr(start, *pPos - start);
}

}  // namespace

void ApplyCommandLine(ZKStartupParams* pParams, const std::string& s) {
    size_t pos = 0;
    while (pos < s.size()) {
        while (pos < s.size() && s[pos] != '-') ++pos;
        if (pos >= s.size()) break;
        ++pos;  // the '-'
        const std::string key = TakeWord(s, &pos);
        std::vector<std::string> values;
        while (pos < s.size() && s[pos] != '-') {
            while (pos < s.size() && s[pos] == ' ') ++pos;
            if (pos >= s.size() || s[pos] == '-') break;
            const std::string value = TakeWord(s, &pos);
            if (!value.empty()) values.push_back(value);
        }
        if (!key.empty()) ApplyKey(pParams, key, values);
    }
}
