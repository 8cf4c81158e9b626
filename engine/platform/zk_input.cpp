#include "engine/platform/zk_input.h"

#include <cstring>

#include "engine/core/zk_globals.h"
#include "engine/core/zk_log.h"
#include "engine/core/zk_startup_params.h"
#include "engine/platform/zk_window.h"

using namespace host;

ZKIInput::ZKIInput() {
    std::memset(m_KeyState, 0, sizeof(m_KeyState));
    std::memset(m_PrevKeyState, 0, sizeof(m_PrevKeyState));
    std::memset(m_MouseData, 0, sizeof(m_MouseData));
}

ZKIInput::~ZKIInput() { ZKIInput::Release(); }

void ZKIInput::Release() {
    if (m_pDI) {
        if (m_pMouse) {
            m_pMouse->Unacquire();
            m_pMouse->Release();
            m_pMouse = nullptr;
        }
        if (m_pKeyboard) {
            m_pKeyboard->Unacquire();
            m_pKeyboard->Release();
            m_pKeyboard = nullptr;
        }
        m_pDI->Release();
        m_pDI = nullptr;
    }
    std::memset(m_KeyState, 0, sizeof(m_KeyState));
    std::memset(m_PrevKeyState, 0, sizeof(m_PrevKeyState));
    m_MouseDataCount = 0;
    m_bLeftButton = m_bRightButton = m_bMiddleButton = 0;
}

bool ZKIInput::Init() {
    const ZKStartupParams* pParams = GetStartupParams();
    void* pInterface = nullptr;
    if (DirectInput8Create(pParams ? pParams->m_hInstance : nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8,
                           &pInterface, nullptr) != DI_OK) {
        GetLog()->Error("Can't init input library. DirectInput 8 not available.");
        return false;
    }
    m_pDI = static_cast<IDirectInput8*>(pInterface);
    return InitKeyboard() && InitMouse();
}

bool ZKIInput::InitKeyboard() {
    if (m_pDI->CreateDevice(GUID_SysKeyboard, &m_pKeyboard, nullptr) != DI_OK) {
        m_pKeyboard = nullptr;
        GetLog()->Error("Can't create keyboard. CreateDevice() failed.");
        return false;
    }
    const char* pFailure = nullptr;
    if (m_pKeyboard->SetDataFormat(&c_dfDIKeyboard) != DI_OK)
        pFailure = "Can't create ZKKeyboard. SetDataFormat() failed.";
    else if (m_pKeyboard->Acquire() != DI_OK)
        pFailure = "Can't create ZKKeyboard. Acquire() failed.";
    if (!pFailure) return true;
    GetLog()->Error("%s", pFailure);
    m_pKeyboard->Release();
    m_pKeyboard = nullptr;
    return false;
}

bool ZKIInput::InitMouse() {
    if (m_pDI->CreateDevice(GUID_SysMouse, &m_pMouse, nullptr) != DI_OK) {
        m_pMouse = nullptr;
        GetLog()->Error("Can't create mouse. CreateDevice() failed.");
        return false;
    }
    const ZKStartupParams* pParams = GetStartupParams();
    ZKIWindow* pWindow = GetWindow();
    DIPROPDWORD bufferSize = {{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, kMouseItems};
    const char* pFailure = nullptr;
    if (m_pMouse->SetDataFormat(&c_dfDIMouse) != DI_OK)
        pFailure = "Can't create mouse. SetDataFormat() failed.";
    else if (pParams && pParams->m_ExclusiveMouse &&
             m_pMouse->SetCooperativeLevel(pWindow ? pWindow->GetHWND() : nullptr,
                                           DISCL_EXCLUSIVE | DISCL_FOREGROUND) != DI_OK)
        pFailure = "Can't create mouse. SetCooperativeLevel() failed.";
    else if (m_pMouse->SetProperty(DIPROP_BUFFERSIZE, &bufferSize.diph) != DI_OK)
        pFailure = "Can't create mouse. SetProperty(DIPROP_BUFFERSIZE,...) failed.";
    if (pFailure) {
        GetLog()->Error("%s", pFailure);
        ReleaseDevices();
        return false;
    }
    m_pMouse->Acquire();
    return true;
}

// After a failed mouse set-up neither device is kept.
void ZKIInput::ReleaseDevices() {
    m_pKeyboard->Unacquire();
    m_pKeyboard->Release();
    m_pKeyboard = nullptr;
    m_pMouse->Release();
    m_pMouse = nullptr;
}

// Acquire answers "input lost" at most once in a row, so this ends.
void ZKIInput::Reacquire(IDirectInputDevice8* pDevice) {
    while (pDevice->Acquire() == DIERR_INPUTLOST) {
    }
}

// The mouse gives only the items that came before the keys still waiting:
// those before the keys this read takes come first, those after them and
// before the next waiting key come last, so the frame's events are queued in
// the order they happened.
void ZKIInput::Update() {
    if (!m_pKeyboard || !m_pMouse) return;
    const bool mouseRead = ReadMouse();
    ReadKeyboard();
    if (mouseRead) ReadMouse();
}

void ZKIInput::ReadKeyboard() {
    if (m_pKeyboard->GetDeviceState(sizeof(m_KeyState), m_KeyState) != DI_OK) Reacquire(m_pKeyboard);
    for (int code = 0; code < 256; ++code)
        if (m_KeyState[code] != m_PrevKeyState[code])
            AddEvent(m_KeyState[code] ? ZK_EVENT_KEY_DOWN : ZK_EVENT_KEY_UP, code, 0);
    std::memcpy(m_PrevKeyState, m_KeyState, sizeof(m_KeyState));
}

// An overflow still delivers the items that were read. Items lost to an
// overflow or while the mouse was not acquired may hold a button change, so
// the buttons are then taken from the device state.
bool ZKIInput::ReadMouse() {
    m_MouseDataCount = kMouseItems;
    const HRESULT hr = m_pMouse->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), m_MouseData, &m_MouseDataCount, 0);
    if (hr != DI_OK && hr != DI_BUFFEROVERFLOW) {
        m_MouseDataCount = 0;
        Reacquire(m_pMouse);
        SyncButtonsWithDevice();
        return false;
    }
    if (m_MouseDataCount > kMouseItems) m_MouseDataCount = kMouseItems;
    for (DWORD i = 0; i < m_MouseDataCount; ++i) AddMouseItem(m_MouseData[i]);
    if (hr == DI_BUFFEROVERFLOW) SyncButtonsWithDevice();
    return true;
}

// A button whose device state differs from the one the items left gets the
// event it missed.
void ZKIInput::SyncButtonsWithDevice() {
    DIMOUSESTATE state;
    if (m_pMouse->GetDeviceState(sizeof(state), &state) != DI_OK) return;
    int* const pStates[3] = {&m_bLeftButton, &m_bRightButton, &m_bMiddleButton};
    for (int i = 0; i < 3; ++i) {
        const int down = (state.rgbButtons[i] & 0x80) ? 1 : 0;
        if (down != *pStates[i]) AddButton(pStates[i], ZK_MOUSE_LEFT + i, state.rgbButtons[i]);
    }
}

void ZKIInput::AddMouseItem(const DIDEVICEOBJECTDATA& item) {
    const int data = static_cast<int>(item.dwData);
    switch (item.dwOfs) {
        case DIMOFS_X: AddEvent(ZK_EVENT_MOUSE_MOVE, data, 0); break;
        case DIMOFS_Y: AddEvent(ZK_EVENT_MOUSE_MOVE, 0, data); break;
        case DIMOFS_Z: AddEvent(ZK_EVENT_MOUSE_WHEEL, data, 0); break;
        case DIMOFS_BUTTON0: AddButton(&m_bLeftButton, ZK_MOUSE_LEFT, item.dwData); break;
        case DIMOFS_BUTTON1: AddButton(&m_bRightButton, ZK_MOUSE_RIGHT, item.dwData); break;
        case DIMOFS_BUTTON2: AddButton(&m_bMiddleButton, ZK_MOUSE_MIDDLE, item.dwData); break;
        default: AddEvent(ZK_EVENT_MOUSE_DOWN, 0, 0); break;
    }
}

void ZKIInput::AddButton(int* pState, int button, DWORD data) {
    *pState = (data & 0x80) ? 1 : 0;
    AddEvent(*pState ? ZK_EVENT_MOUSE_DOWN : ZK_EVENT_MOUSE_UP, button, 0);
}

void ZKIInput::AddEvent(int type, int code, int value) { m_Events.push_back({type, code, value}); }

int ZKIInput::GetEventCount() { return int(m_Events.size()); }

// Oldest first: the events come out in the order they happened.
bool ZKIInput::PopEvent(ZKInputEvent* pEvent) {
    if (m_Events.empty()) return false;
    if (pEvent) *pEvent = m_Events.front();
    m_Events.pop_front();
    return true;
}

// Index 0 is the oldest event, count - 1 the newest.
bool ZKIInput::PeekEvent(ZKInputEvent* pEvent, int index) {
    if (index < 0 || index >= int(m_Events.size())) return false;
    if (pEvent) *pEvent = m_Events[size_t(index)];
    return true;
}

int ZKIInput::GetMouseButton(int button) {
    switch (button & 0xFF) {
        case ZK_MOUSE_LEFT: return m_bLeftButton;
        case ZK_MOUSE_RIGHT: return m_bRightButton;
        case ZK_MOUSE_MIDDLE: return m_bMiddleButton;
        default: return 0;
    }
}

int ZKIInput::GetKey(int code) { return m_KeyState[code & 0xFF]; }
