#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/zk_constants.h"
#include "engine/core/zk_startup_params.h"
#include "game/world/vkt_callbacks.h"

namespace {

void ApplyKey(ZKStartupParams* pParams, const std::string& key, const std::vector<std::string>& values) {
    const std::string first = values.empty() ? std::string() : values.front();
    if (key == "render") {
        if (first == "gl") pParams->m_RenderClass = ZK_CLASS_RENDER_GL;
        if (first == "d3d8") pParams->m_RenderClass = ZK_CLASS_RENDER_D3D8;
    } else if (key == "bpp") {
        if (!values.empty()) pParams->m_ColorBits = atoi(first.c_str());
    } else if (key == "width") {
        if (!values.empty()) pParams->m_Width = atoi(first.c_str());
    } else if (key == "height") {
        if (!values.empty()) pParams->m_Height = atoi(first.c_str());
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
