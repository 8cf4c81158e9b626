#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <initializer_list>
#include <new>

#include "host/input/common/input_core.h"
#include "host/input/input.h"

namespace host {

const GUID IID_IDirectInput8 = {0x5A4B0001, 0x0008, 0x0000, {0x5A, 0x4B, 0, 0, 0, 0, 0, 1}};
const GUID GUID_SysKeyboard = {0x5A4B0002, 0x0008, 0x0000, {0x5A, 0x4B, 0, 0, 0, 0, 0, 2}};
const GUID GUID_SysMouse = {0x5A4B0003, 0x0008, 0x0000, {0x5A, 0x4B, 0, 0, 0, 0, 0, 3}};
const GUID DIPROP_BUFFERSIZE = {0x5A4B0004, 0x0008, 0x0000, {0x5A, 0x4B, 0, 0, 0, 0, 0, 4}};

const DIDATAFORMAT c_dfDIKeyboard = {sizeof(DIDATAFORMAT), 256};
const DIDATAFORMAT c_dfDIMouse = {sizeof(DIDATAFORMAT), sizeof(DIMOUSESTATE)};

bool operator==(const GUID& a, const GUID& b) {
    return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 &&
           std::memcmp(a.Data4, b.Data4, sizeof(a.Data4)) == 0;
}

namespace {

class Device;

struct KeyTransition {
    uint8_t code;
    bool down;
    DWORD sequence;     // shared with the mouse items: the order of both devices
};

struct SharedState {
    uint8_t reportedKeys[256] = {};     // what the last keyboard read gave
    uint8_t latestKeys[256] = {};       // the reported keys with every pending transition applied
    std::deque<KeyTransition> pendingKeys;
    bool pressIgnoredUntilRelease[256] = {};
    std::deque<DIDEVICEOBJECTDATA> fifo;
    bool overflow = false;
    DWORD lossSequence = 0;             // where in the order the lost mouse items began
    bool focused = false;
    DWORD sequence = 0;
    uint8_t mouseButtons[4] = {};
    Device* pKeyboard = nullptr;
    Device* pMouse = nullptr;
    int liveObjects = 0;
};
SharedState s_State;

uint8_t KeyByte(bool down) { return down ? 0x80 : 0; }

// The oldest pending transition becomes part of the reported state.
void ApplyOldestPendingKey() {
    const KeyTransition transition = s_State.pendingKeys.front();
    s_State.pendingKeys.pop_front();
    s_State.reportedKeys[transition.code] = KeyByte(transition.down);
}

// A reader compares whole states, so a read carries one change of a key at
// most; and a reader that asks for a modifier after handling the read's
// changes must find it as it was at the press, so a press is the read's last
// change. What comes after waits for the next read. The first pending
// transition always goes, so every read makes progress.
void ApplyPendingKeysOfOneRead() {
    bool changedThisRead[256] = {};
    bool pressedThisRead = false;
    while (!s_State.pendingKeys.empty()) {
        const KeyTransition& next = s_State.pendingKeys.front();
        if (changedThisRead[next.code] || pressedThisRead) break;
        changedThisRead[next.code] = true;
        pressedThisRead = next.down;
        ApplyOldestPendingKey();
    }
}

// A mouse item waits behind the key changes that came before it, so the
// mouse never overtakes what was typed before it; the keyboard never waits.
DWORD OldestPendingKeySequence() {
    return s_State.pendingKeys.empty() ? UINT32_MAX : s_State.pendingKeys.front().sequence;
}

// What happened while the keyboard was not read is taken as it stands now,
// not replayed key by key.
void FoldPendingKeys() {
    s_State.pendingKeys.clear();
    std::memcpy(s_State.reportedKeys, s_State.latestKeys, sizeof(s_State.reportedKeys));
}

bool Intercept(const char* device, const char* call, HRESULT* pResult) {
    char name[64];
    std::snprintf(name, sizeof(name), "%s%s%s", device, *device ? "." : "", call);
    return input_backend::InterceptCall(name, pResult);
}

class Device final : public IDirectInputDevice8 {
public:
    explicit Device(bool isMouse) : m_bMouse(isMouse) { ++s_State.liveObjects; }

    ULONG Release() override {
        HRESULT ignored;
        Intercept(Name(), "Release", &ignored);
        if (--m_RefCount > 0) return m_RefCount;
        if (m_bAcquired) Unacquire();
        if (s_State.pKeyboard == this) s_State.pKeyboard = nullptr;
        if (s_State.pMouse == this) s_State.pMouse = nullptr;
        --s_State.liveObjects;
        delete this;
        return 0;
    }

    HRESULT SetDataFormat(const DIDATAFORMAT* pFormat) override {
        HRESULT hr;
        if (Intercept(Name(), "SetDataFormat", &hr)) return hr;
        if (m_bAcquired) return DIERR_ACQUIRED;
        const DIDATAFORMAT& expected = m_bMouse ? c_dfDIMouse : c_dfDIKeyboard;
        if (!pFormat || pFormat->dwSize != expected.dwSize || pFormat->dwDataSize != expected.dwDataSize)
            return DIERR_INVALIDPARAM;
        m_bFormatSet = true;
        return DI_OK;
    }

    HRESULT SetCooperativeLevel(HWND hWnd, DWORD flags) override {
        HRESULT hr;
        if (Intercept(Name(), "SetCooperativeLevel", &hr)) return hr;
        if (m_bAcquired) return DIERR_ACQUIRED;
        const bool exclusive = flags & DISCL_EXCLUSIVE, nonExclusive = flags & DISCL_NONEXCLUSIVE;
        const bool foreground = flags & DISCL_FOREGROUND, background = flags & DISCL_BACKGROUND;
        if (exclusive == nonExclusive || foreground == background) return DIERR_INVALIDPARAM;
        if (!hWnd && (foreground || exclusive)) return DIERR_INVALIDPARAM;
        m_Flags = flags;
        return DI_OK;
    }

    HRESULT SetProperty(REFGUID property, const DIPROPHEADER* pHeader) override {
        HRESULT hr;
        if (Intercept(Name(), "SetProperty", &hr)) return hr;
        if (m_bAcquired) return DIERR_ACQUIRED;
        if (property != DIPROP_BUFFERSIZE || !pHeader || pHeader->dwSize != sizeof(DIPROPDWORD) ||
            pHeader->dwHeaderSize != sizeof(DIPROPHEADER) || pHeader->dwHow != DIPH_DEVICE ||
            pHeader->dwObj != 0)
            return DIERR_INVALIDPARAM;
        const DWORD wanted = reinterpret_cast<const DIPROPDWORD*>(pHeader)->dwData;
        m_BufferSize = std::min(wanted, input_core::kMouseFifoItems);
        return DI_OK;
    }

    HRESULT Acquire() override {
        HRESULT hr;
        if (Intercept(Name(), "Acquire", &hr)) return hr;
        if (!m_bFormatSet) return DIERR_INVALIDPARAM;
        if (m_bAcquired) return DI_NOEFFECT;
        if ((m_Flags & DISCL_FOREGROUND) && !s_State.focused) return DIERR_OTHERAPPHASPRIO;
        m_bAcquired = true;
        m_bLost = false;
        if (!m_bMouse) {
            FoldPendingKeys();
        } else {
            s_State.fifo.clear();
            s_State.overflow = false;
            if (IsExclusive()) input_backend::SetRelativeMouse(true);
        }
        return DI_OK;
    }

    HRESULT Unacquire() override {
        HRESULT hr;
        if (Intercept(Name(), "Unacquire", &hr)) return hr;
        m_bLost = false;
        if (!m_bAcquired) return DI_NOEFFECT;
        m_bAcquired = false;
        if (m_bMouse && IsExclusive()) input_backend::SetRelativeMouse(false);
        return DI_OK;
    }

    HRESULT GetDeviceState(DWORD size, void* pData) override {
        HRESULT hr;
        if (Intercept(Name(), "GetDeviceState", &hr)) return hr;
        if (!m_bAcquired) return NotAcquiredResult();
        if (!pData) return DIERR_INVALIDPARAM;
        if (m_bMouse) {
            if (size != sizeof(DIMOUSESTATE)) return DIERR_INVALIDPARAM;
            DIMOUSESTATE state{};
            std::memcpy(state.rgbButtons, s_State.mouseButtons, sizeof(state.rgbButtons));
            std::memcpy(pData, &state, sizeof(state));
            return DI_OK;
        }
        if (size != sizeof(s_State.reportedKeys)) return DIERR_INVALIDPARAM;
        ApplyPendingKeysOfOneRead();
        std::memcpy(pData, s_State.reportedKeys, sizeof(s_State.reportedKeys));
        return DI_OK;
    }

    HRESULT GetDeviceData(DWORD itemSize, DIDEVICEOBJECTDATA* pItems, DWORD* pInOut,
                          DWORD flags) override {
        HRESULT hr;
        if (Intercept(Name(), "GetDeviceData", &hr)) return hr;
        if (!m_bMouse || m_BufferSize == 0) return DIERR_NOTBUFFERED;
        if (!m_bAcquired) return NotAcquiredResult();
        if (itemSize != sizeof(DIDEVICEOBJECTDATA) || !pInOut || flags != 0) return DIERR_INVALIDPARAM;
        const DWORD before = OldestPendingKeySequence();
        DWORD count = 0;
        while (count < *pInOut && pItems && !s_State.fifo.empty() && s_State.fifo.front().dwSequence < before) {
            pItems[count++] = s_State.fifo.front();
            s_State.fifo.pop_front();
        }
        *pInOut = count;
        // The loss is told where it happened: after every item stored before
        // it and every key typed before it.
        const bool lossReached = s_State.overflow && s_State.fifo.empty() && s_State.lossSequence < before;
        if (lossReached) s_State.overflow = false;
        return lossReached ? DI_BUFFEROVERFLOW : DI_OK;
    }

    // The focus went away: a foreground device loses its acquisition.
    void OnFocusLost() {
        if (!m_bAcquired || !(m_Flags & DISCL_FOREGROUND)) return;
        m_bAcquired = false;
        m_bLost = true;
        if (m_bMouse && IsExclusive()) input_backend::SetRelativeMouse(false);
    }
    void OnFocusGained() {
        if (m_bAcquired && m_bMouse && IsExclusive()) input_backend::SetRelativeMouse(true);
    }
    bool AcceptsItems() const { return m_bMouse && m_bAcquired; }
    DWORD BufferSize() const { return m_BufferSize; }

private:
    const char* Name() const { return m_bMouse ? "Mouse" : "Keyboard"; }
    bool IsExclusive() const { return (m_Flags & DISCL_EXCLUSIVE) != 0; }
    // Lost is told once; afterwards the device is simply not acquired.
    HRESULT NotAcquiredResult() {
        if (!m_bLost) return DIERR_NOTACQUIRED;
        m_bLost = false;
        return DIERR_INPUTLOST;
    }

    const bool m_bMouse;
    ULONG m_RefCount = 1;
    bool m_bFormatSet = false;
    bool m_bAcquired = false;
    bool m_bLost = false;
    DWORD m_Flags = DISCL_NONEXCLUSIVE | DISCL_BACKGROUND;
    DWORD m_BufferSize = 0;
};

class DirectInput final : public IDirectInput8 {
public:
    DirectInput() { ++s_State.liveObjects; }

    ULONG Release() override {
        HRESULT ignored;
        Intercept("", "Release", &ignored);
        if (--m_RefCount > 0) return m_RefCount;
        --s_State.liveObjects;
        delete this;
        return 0;
    }

    HRESULT CreateDevice(REFGUID device, IDirectInputDevice8** ppDevice, void* pOuter) override {
        const bool isMouse = device == GUID_SysMouse;
        HRESULT hr;
        if (Intercept(isMouse ? "Mouse" : "Keyboard", "CreateDevice", &hr)) return hr;
        if (!ppDevice || pOuter) return DIERR_INVALIDPARAM;
        if (!isMouse && device != GUID_SysKeyboard) return DIERR_DEVICENOTREG;
        Device* pDevice = new (std::nothrow) Device(isMouse);
        if (!pDevice) return E_FAIL;
        (isMouse ? s_State.pMouse : s_State.pKeyboard) = pDevice;
        *ppDevice = pDevice;
        return DI_OK;
    }

private:
    ULONG m_RefCount = 1;
};

}  // namespace

HRESULT DirectInput8Create(HINSTANCE, DWORD version, REFGUID interfaceId, void** ppOut, void* pOuter) {
    HRESULT hr;
    if (Intercept("", "DirectInput8Create", &hr)) return hr;
    if (!ppOut || pOuter) return DIERR_INVALIDPARAM;
    if (version != DIRECTINPUT_VERSION) return DIERR_OLDDIRECTINPUTVERSION;
    if (interfaceId != IID_IDirectInput8) return DIERR_NOINTERFACE;
    DirectInput* pInput = new (std::nothrow) DirectInput;
    if (!pInput) return E_FAIL;
    *ppOut = static_cast<IDirectInput8*>(pInput);
    return DI_OK;
}

namespace input_core {

void SetFocus(bool focused) {
    s_State.focused = focused;
    for (Device* pDevice : {s_State.pKeyboard, s_State.pMouse}) {
        if (!pDevice) continue;
        if (focused) pDevice->OnFocusGained();
        else pDevice->OnFocusLost();
    }
}

bool HasFocus() { return s_State.focused; }

// A repeat of the state the key already heads to (an auto-repeat, a second
// release) is no transition. A full queue hands its oldest transition to the
// reported state, so order holds and memory stays bounded.
void SetKey(uint8_t code, bool down) {
    if (s_State.pressIgnoredUntilRelease[code]) {
        if (down) return;
        s_State.pressIgnoredUntilRelease[code] = false;
    }
    if (s_State.latestKeys[code] == KeyByte(down)) return;
    s_State.latestKeys[code] = KeyByte(down);
    if (s_State.pendingKeys.size() >= input_core::kPendingKeyChanges) ApplyOldestPendingKey();
    s_State.pendingKeys.push_back({code, down, ++s_State.sequence});
}

void IgnorePressUntilRelease(uint8_t code) { s_State.pressIgnoredUntilRelease[code] = true; }

void SetKeyboardState(const uint8_t state[256]) {
    std::memcpy(s_State.latestKeys, state, sizeof(s_State.latestKeys));
    FoldPendingKeys();
}

bool PushMouseItem(DWORD offset, DWORD data, DWORD timeStamp) {
    if (offset >= DIMOFS_BUTTON0 && offset <= DIMOFS_BUTTON3)
        s_State.mouseButtons[offset - DIMOFS_BUTTON0] = static_cast<uint8_t>(data & 0x80);
    Device* pMouse = s_State.pMouse;
    if (!pMouse || !pMouse->AcceptsItems()) return false;
    // Once items are lost, the rest are lost too until the loss is told: the
    // buttons the reader then takes from the device are where the lost
    // items left them.
    if (s_State.overflow) return false;
    if (s_State.fifo.size() >= pMouse->BufferSize()) {
        s_State.overflow = true;
        s_State.lossSequence = ++s_State.sequence;
        return false;
    }
    s_State.fifo.push_back({offset, data, timeStamp, ++s_State.sequence, 0});
    return true;
}

void Reset() {
    std::memset(s_State.latestKeys, 0, sizeof(s_State.latestKeys));
    std::memset(s_State.pressIgnoredUntilRelease, 0, sizeof(s_State.pressIgnoredUntilRelease));
    FoldPendingKeys();
    std::memset(s_State.mouseButtons, 0, sizeof(s_State.mouseButtons));
    s_State.fifo.clear();
    s_State.overflow = false;
    s_State.focused = false;
}

int LiveObjects() { return s_State.liveObjects; }

}  // namespace input_core
}  // namespace host
