#pragma once
// Keyboard and mouse in the shape of the platform's input library, as the
// engine's input calls it: an input object that creates the system keyboard
// and mouse, devices with data formats, cooperative levels, a buffer size,
// acquisition, an immediate state and buffered data. The declarations are our
// own; names and shapes follow the calls the engine makes.
//
// The keyboard state is 256 bytes indexed by key code (0x80 down, 0 up). Key
// changes wait in order until a read of the state takes them, so no press is
// lost between two reads: a read takes at least one pending change, at most
// one change of each key and at most one press, which is the last change it
// takes. A new acquisition of the keyboard takes what is pending at once, as
// a state, without replaying it. The mouse keeps a FIFO of up to 256 items: a
// motion becomes one item per moved axis, a wheel notch is 120 units, a
// button press has 0x80 in its data. Both devices are one timeline: a read
// of the buffered data gives only the items that came before every key
// change still pending, so an item waits behind the keys typed before it.
// Items that find the FIFO full are lost, and so are the ones after them,
// until a read tells the loss (DI_BUFFEROVERFLOW) where it happened.
// Devices set to the foreground level are acquired only while the engine
// window has the focus; losing it makes the next read answer DIERR_INPUTLOST
// once and DIERR_NOTACQUIRED after that, and Acquire never answers
// DIERR_INPUTLOST, so a re-acquire loop always ends. An exclusive mouse puts
// the pointer in relative mode while it is acquired.
#include <cstdint>
#include "host/result.h"

namespace host {

typedef uint32_t DWORD;
typedef unsigned long ULONG;

struct GUID {
    uint32_t Data1;
    uint16_t Data2, Data3;
    uint8_t Data4[8];
};
typedef const GUID& REFGUID;
bool operator==(const GUID& a, const GUID& b);
inline bool operator!=(const GUID& a, const GUID& b) { return !(a == b); }

extern const GUID IID_IDirectInput8;
extern const GUID GUID_SysKeyboard;
extern const GUID GUID_SysMouse;
extern const GUID DIPROP_BUFFERSIZE;

constexpr DWORD DIRECTINPUT_VERSION = 0x0800;

constexpr HRESULT DI_OK = 0;
constexpr HRESULT DI_NOEFFECT = 1;
constexpr HRESULT DI_BUFFEROVERFLOW = 1;     // a success code: the data came, some was lost
constexpr HRESULT E_FAIL = int32_t(0x80004005u);
constexpr HRESULT DIERR_INVALIDPARAM = int32_t(0x80070057u);
constexpr HRESULT DIERR_NOINTERFACE = int32_t(0x80004002u);
constexpr HRESULT DIERR_OLDDIRECTINPUTVERSION = int32_t(0x8007047Eu);
constexpr HRESULT DIERR_DEVICENOTREG = int32_t(0x80040154u);
constexpr HRESULT DIERR_INPUTLOST = int32_t(0x8007001Eu);
constexpr HRESULT DIERR_NOTACQUIRED = int32_t(0x8007000Cu);
constexpr HRESULT DIERR_ACQUIRED = int32_t(0x800700AAu);
constexpr HRESULT DIERR_OTHERAPPHASPRIO = int32_t(0x80070005u);
constexpr HRESULT DIERR_NOTBUFFERED = int32_t(0x80040207u);

constexpr DWORD DISCL_EXCLUSIVE = 0x1;
constexpr DWORD DISCL_NONEXCLUSIVE = 0x2;
constexpr DWORD DISCL_FOREGROUND = 0x4;
constexpr DWORD DISCL_BACKGROUND = 0x8;

constexpr DWORD DIPH_DEVICE = 0;

// Object offsets of the mouse data format: three axes, then four buttons.
constexpr DWORD DIMOFS_X = 0;
constexpr DWORD DIMOFS_Y = 4;
constexpr DWORD DIMOFS_Z = 8;
constexpr DWORD DIMOFS_BUTTON0 = 12;
constexpr DWORD DIMOFS_BUTTON1 = 13;
constexpr DWORD DIMOFS_BUTTON2 = 14;
constexpr DWORD DIMOFS_BUTTON3 = 15;

struct DIDATAFORMAT {
    DWORD dwSize;
    DWORD dwDataSize;       // bytes of the immediate state
};
extern const DIDATAFORMAT c_dfDIKeyboard;   // 256 bytes
extern const DIDATAFORMAT c_dfDIMouse;      // DIMOUSESTATE

struct DIMOUSESTATE {
    int32_t lX, lY, lZ;
    uint8_t rgbButtons[4];
};

struct DIPROPHEADER {
    DWORD dwSize;
    DWORD dwHeaderSize;
    DWORD dwObj;
    DWORD dwHow;
};
struct DIPROPDWORD {
    DIPROPHEADER diph;
    DWORD dwData;
};

struct DIDEVICEOBJECTDATA {
    DWORD dwOfs;
    DWORD dwData;
    DWORD dwTimeStamp;
    DWORD dwSequence;
    uintptr_t uAppData;
};

// The window a foreground or exclusive device belongs to (host/video's handle).
typedef void* HWND;
typedef void* HINSTANCE;

class IDirectInputDevice8 {
public:
    virtual ULONG Release() = 0;
    virtual HRESULT SetDataFormat(const DIDATAFORMAT* pFormat) = 0;
    virtual HRESULT SetCooperativeLevel(HWND hWnd, DWORD flags) = 0;
    virtual HRESULT SetProperty(REFGUID property, const DIPROPHEADER* pHeader) = 0;
    virtual HRESULT Acquire() = 0;
    virtual HRESULT Unacquire() = 0;
    virtual HRESULT GetDeviceState(DWORD size, void* pData) = 0;
    // *pInOut: room in pItems on entry, items written on return.
    virtual HRESULT GetDeviceData(DWORD itemSize, DIDEVICEOBJECTDATA* pItems, DWORD* pInOut,
                                  DWORD flags) = 0;

protected:
    virtual ~IDirectInputDevice8() = default;
};

class IDirectInput8 {
public:
    virtual ULONG Release() = 0;
    virtual HRESULT CreateDevice(REFGUID device, IDirectInputDevice8** ppDevice, void* pOuter) = 0;

protected:
    virtual ~IDirectInput8() = default;
};

HRESULT DirectInput8Create(HINSTANCE hInstance, DWORD version, REFGUID interfaceId, void** ppOut,
                           void* pOuter);

// Key codes of the keyboard state (the PC's set-1 scan codes; extended keys
// have bit 7 set).
enum DIKeyCode : uint8_t {
    DIK_ESCAPE = 0x01, DIK_1 = 0x02, DIK_2 = 0x03, DIK_3 = 0x04, DIK_4 = 0x05, DIK_5 = 0x06,
    DIK_6 = 0x07, DIK_7 = 0x08, DIK_8 = 0x09, DIK_9 = 0x0A, DIK_0 = 0x0B, DIK_MINUS = 0x0C,
    DIK_EQUALS = 0x0D, DIK_BACK = 0x0E, DIK_TAB = 0x0F,
    DIK_Q = 0x10, DIK_W = 0x11, DIK_E = 0x12, DIK_R = 0x13, DIK_T = 0x14, DIK_Y = 0x15,
    DIK_U = 0x16, DIK_I = 0x17, DIK_O = 0x18, DIK_P = 0x19, DIK_LBRACKET = 0x1A,
    DIK_RBRACKET = 0x1B, DIK_RETURN = 0x1C, DIK_LCONTROL = 0x1D,
    DIK_A = 0x1E, DIK_S = 0x1F, DIK_D = 0x20, DIK_F = 0x21, DIK_G = 0x22, DIK_H = 0x23,
    DIK_J = 0x24, DIK_K = 0x25, DIK_L = 0x26, DIK_SEMICOLON = 0x27, DIK_APOSTROPHE = 0x28,
    DIK_GRAVE = 0x29, DIK_LSHIFT = 0x2A, DIK_BACKSLASH = 0x2B,
    DIK_Z = 0x2C, DIK_X = 0x2D, DIK_C = 0x2E, DIK_V = 0x2F, DIK_B = 0x30, DIK_N = 0x31,
    DIK_M = 0x32, DIK_COMMA = 0x33, DIK_PERIOD = 0x34, DIK_SLASH = 0x35, DIK_RSHIFT = 0x36,
    DIK_MULTIPLY = 0x37, DIK_LMENU = 0x38, DIK_SPACE = 0x39, DIK_CAPITAL = 0x3A,
    DIK_F1 = 0x3B, DIK_F2 = 0x3C, DIK_F3 = 0x3D, DIK_F4 = 0x3E, DIK_F5 = 0x3F, DIK_F6 = 0x40,
    DIK_F7 = 0x41, DIK_F8 = 0x42, DIK_F9 = 0x43, DIK_F10 = 0x44, DIK_NUMLOCK = 0x45,
    DIK_SCROLL = 0x46, DIK_NUMPAD7 = 0x47, DIK_NUMPAD8 = 0x48, DIK_NUMPAD9 = 0x49,
    DIK_SUBTRACT = 0x4A, DIK_NUMPAD4 = 0x4B, DIK_NUMPAD5 = 0x4C, DIK_NUMPAD6 = 0x4D,
    DIK_ADD = 0x4E, DIK_NUMPAD1 = 0x4F, DIK_NUMPAD2 = 0x50, DIK_NUMPAD3 = 0x51,
    DIK_NUMPAD0 = 0x52, DIK_DECIMAL = 0x53, DIK_OEM_102 = 0x56, DIK_F11 = 0x57, DIK_F12 = 0x58,
    DIK_NUMPADEQUALS = 0x8D, DIK_NUMPADENTER = 0x9C, DIK_RCONTROL = 0x9D, DIK_DIVIDE = 0xB5,
    DIK_SYSRQ = 0xB7, DIK_RMENU = 0xB8, DIK_PAUSE = 0xC5, DIK_HOME = 0xC7, DIK_UP = 0xC8,
    DIK_PRIOR = 0xC9, DIK_LEFT = 0xCB, DIK_RIGHT = 0xCD, DIK_END = 0xCF, DIK_DOWN = 0xD0,
    DIK_NEXT = 0xD1, DIK_INSERT = 0xD2, DIK_DELETE = 0xD3, DIK_LWIN = 0xDB, DIK_RWIN = 0xDC,
    DIK_APPS = 0xDD,
};

}  // namespace host
