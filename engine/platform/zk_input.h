#pragma once
#include <cstdint>
#include <deque>
#include "engine/core/zk_object.h"
#include "host/input/input.h"

enum ZKInputEventType {
    ZK_EVENT_MOUSE_DOWN = 0,
    ZK_EVENT_MOUSE_UP,
    ZK_EVENT_MOUSE_MOVE,    // relative: x motion in m_Code, y motion in m_Value
    ZK_EVENT_MOUSE_WHEEL,   // motion in m_Code
    ZK_EVENT_KEY_DOWN,      // key code in m_Code
    ZK_EVENT_KEY_UP,
};

enum ZKMouseButton {
    ZK_MOUSE_LEFT = 1,
    ZK_MOUSE_RIGHT,
    ZK_MOUSE_MIDDLE,
};

struct ZKInputEvent {
    int32_t m_Type;
    int32_t m_Code;
    int32_t m_Value;
};

// Keyboard and mouse. Each Update appends the frame's events to one queue in
// the order they happened: the mouse items that came before the keys read,
// the keys whose state changed (one read a frame, in key-code order), then
// the mouse items that came after those keys. A mouse item waits, frames if
// need be, behind the keys typed before it. Consumers read the queue oldest
// first, so a press and its release read in one frame still arrive as press,
// then release.
class ZKIInput : public ZKObject {
public:
    ZKIInput();
    ~ZKIInput() override;
    void Release() override;
    void Serialize() override {}

    virtual bool Init();
    virtual void Update();
    virtual int GetEventCount();
    virtual bool PopEvent(ZKInputEvent* pEvent);
    virtual bool PeekEvent(ZKInputEvent* pEvent, int index);
    virtual int GetMouseButton(int button);
    virtual int GetKey(int code);

private:
    bool InitKeyboard();
    bool InitMouse();
    void ReleaseDevices();
    void ReadKeyboard();
    // False when the read failed and gave nothing.
    bool ReadMouse();
    void AddMouseItem(const host::DIDEVICEOBJECTDATA& item);
    void AddButton(int* pState, int button, host::DWORD data);
    void SyncButtonsWithDevice();
    void AddEvent(int type, int code, int value);
    static void Reacquire(host::IDirectInputDevice8* pDevice);

    static constexpr int kMouseItems = 256;

    std::deque<ZKInputEvent> m_Events;
    uint8_t m_KeyState[256];
    uint8_t m_PrevKeyState[256];
    host::IDirectInput8* m_pDI = nullptr;
    host::IDirectInputDevice8* m_pKeyboard = nullptr;
    host::IDirectInputDevice8* m_pMouse = nullptr;
    host::DIDEVICEOBJECTDATA m_MouseData[kMouseItems];
    host::DWORD m_MouseDataCount = 0;
    int m_bLeftButton = 0;
    int m_bRightButton = 0;
    int m_bMiddleButton = 0;
};
