/*
 * Backs the shared device code with memory instead of real devices: each intercepted call is
 * logged, then matched by name against the scripted results. The fake controls pass keys, mouse
 * items and focus to input_core, whose state the devices read.
 */
#include <map>

#include "host/input/common/input_core.h"
#include "host/input/fake/fake_input.h"
#include "host/system/system.h"

namespace host {
namespace {

struct Scripted {
    HRESULT result;
    int times;
};
std::map<std::string, Scripted> s_Scripts;
std::vector<std::string> s_Calls;
bool s_RelativeMouse = false;

}  // namespace

namespace input_backend {

// Logs before the script lookup, so scripted calls are counted too; without a script *pResult is
// left untouched.
bool InterceptCall(const char* call, HRESULT* pResult) {
    s_Calls.push_back(call);
    auto it = s_Scripts.find(call);
    if (it == s_Scripts.end()) return false;
    *pResult = it->second.result;
    // With times 2 the first call leaves 1 and the second erases the script; times 0 still answers
    // once.
    if (--it->second.times <= 0) s_Scripts.erase(it);
    return true;
}

void SetRelativeMouse(bool on) { s_RelativeMouse = on; }

}  // namespace input_backend

namespace fake {

void ResetInput() {
    input_core::Reset();
    // Must follow Reset, which clears the focus.
    input_core::SetFocus(true);
    s_Scripts.clear();
    s_Calls.clear();
}

void SetInputFocus(bool focused, const std::vector<uint8_t>& keysDown) {
    input_core::SetFocus(focused);
    for (const uint8_t code : keysDown) input_core::IgnorePressUntilRelease(code);
}

void SetKeyboardState(const uint8_t state[256]) { input_core::SetKeyboardState(state); }

void SetKey(uint8_t code, bool down) { input_core::SetKey(code, down); }

bool PushMouseItem(DWORD offset, DWORD data) { return input_core::PushMouseItem(offset, data, TimeMs()); }

void ScriptResult(const std::string& call, HRESULT result, int times) {
    // Replaces a script still waiting under this name; results do not queue.
    s_Scripts[call] = {result, times};
}

std::vector<std::string> InputCalls() { return s_Calls; }

void ClearInputCalls() { s_Calls.clear(); }

int CountInputCalls(const std::string& call) {
    int count = 0;
    for (const std::string& c : s_Calls) count += c == call;
    return count;
}

int LiveInputObjects() { return input_core::LiveObjects(); }

bool RelativeMouseMode() { return s_RelativeMouse; }

}  // namespace fake
}  // namespace host
