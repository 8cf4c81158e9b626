#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/zk_globals.h"
#include "engine/platform/zk_input.h"
#include "engine/platform/zk_window.h"
#include "host/input/fake/fake_input.h"
#include "tests/platform/platform_fixture.h"
#include "tests/support/test_env.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

bool operator==(const ZKInputEvent& a, const ZKInputEvent& b) {
    return a.m_Type == b.m_Type && a.m_Code == b.m_Code && a.m_Value == b.m_Value;
}
std::ostream& operator<<(std::ostream& out, const ZKInputEvent& e) {
    return out << "{" << e.m_Type << ", " << e.m_Code << ", " << e.m_Value << "}";
}

namespace {

// Input over the fake devices, with an engine window for the exclusive mouse.
class InputTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        Params().m_ExclusiveMouse = 1;
        ASSERT_TRUE(m_Window.Create(&Params(), &Params()));
        g_ZKSingletons.pWindow = &m_Window;
        g_ZKSingletons.pInput = &m_Input;
    }
    void TearDown() override {
        m_Input.Release();
        m_Window.Release();
        PlatformTest::TearDown();
    }
    void Init() {
        ASSERT_TRUE(m_Input.Init());
        host::fake::ClearInputCalls();
    }
    // The queue, oldest first.
    std::vector<ZKInputEvent> Queue() {
        std::vector<ZKInputEvent> events;
        for (int i = 0; i < m_Input.GetEventCount(); ++i) {
            ZKInputEvent e;
            EXPECT_TRUE(m_Input.PeekEvent(&e, i));
            events.push_back(e);
        }
        return events;
    }
    void Drain() {
        while (m_Input.PopEvent(nullptr)) {
        }
    }

    ZKIWindow m_Window;
    ZKIInput m_Input;
};

TEST_F(InputTest, InitSetsUpKeyboardThenMouse) {
    ASSERT_TRUE(m_Input.Init());
    EXPECT_THAT(host::fake::InputCalls(),
                ElementsAre("DirectInput8Create", "Keyboard.CreateDevice", "Keyboard.SetDataFormat",
                            "Keyboard.Acquire", "Mouse.CreateDevice", "Mouse.SetDataFormat",
                            "Mouse.SetCooperativeLevel", "Mouse.SetProperty", "Mouse.Acquire"));
    EXPECT_TRUE(host::fake::RelativeMouseMode());   // exclusive and acquired
    EXPECT_EQ(host::fake::LiveInputObjects(), 3);

    // The buffer holds exactly 256 items.
    for (int i = 0; i < 256; ++i) ASSERT_TRUE(host::fake::PushMouseItem(host::DIMOFS_X, 1));
    EXPECT_FALSE(host::fake::PushMouseItem(host::DIMOFS_X, 1));
}

TEST_F(InputTest, ASharedMouseGetsNoCooperativeLevelAndNoRelativeMode) {
    Params().m_ExclusiveMouse = 0;
    ASSERT_TRUE(m_Input.Init());
    EXPECT_EQ(host::fake::CountInputCalls("Mouse.SetCooperativeLevel"), 0);
    EXPECT_FALSE(host::fake::RelativeMouseMode());
}

TEST_F(InputTest, EachInitFailureIsLoggedAndReleasesWhatTheStepMade) {
    struct Case {
        const char* call;
        const char* logText;
        int liveAfter;          // the input object and devices still held
        bool keyboardUnacquired;
    };
    const Case cases[] = {
        {"DirectInput8Create", "Error: Can't init input library. DirectInput 8 not available.", 0, false},
        {"Keyboard.CreateDevice", "Error: Can't create keyboard. CreateDevice() failed.", 1, false},
        {"Keyboard.SetDataFormat", "Error: Can't create ZKKeyboard. SetDataFormat() failed.", 1, false},
        {"Keyboard.Acquire", "Error: Can't create ZKKeyboard. Acquire() failed.", 1, false},
        {"Mouse.CreateDevice", "Error: Can't create mouse. CreateDevice() failed.", 2, false},
        {"Mouse.SetDataFormat", "Error: Can't create mouse. SetDataFormat() failed.", 1, true},
        {"Mouse.SetCooperativeLevel", "Error: Can't create mouse. SetCooperativeLevel() failed.", 1, true},
        {"Mouse.SetProperty", "Error: Can't create mouse. SetProperty(DIPROP_BUFFERSIZE,...) failed.", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        host::fake::ResetInput();
        host::fake::ScriptResult(c.call, host::E_FAIL);
        ZKIInput input;
        EXPECT_FALSE(input.Init());
        EXPECT_THAT(zktest::TakeLogText(), HasSubstr(c.logText));
        EXPECT_EQ(host::fake::LiveInputObjects(), c.liveAfter);
        EXPECT_EQ(host::fake::CountInputCalls("Keyboard.Unacquire"), c.keyboardUnacquired ? 1 : 0);
        input.Release();
        EXPECT_EQ(host::fake::LiveInputObjects(), 0);
    }
}

TEST_F(InputTest, ASuccessfulInitStillSucceedsWhenTheMouseCannotBeAcquiredYet) {
    host::fake::SetInputFocus(false);   // before the window is shown
    EXPECT_TRUE(m_Input.Init());
    EXPECT_FALSE(host::fake::RelativeMouseMode());
}

TEST_F(InputTest, KeyEventsComeFromStateChangesInCodeOrder) {
    Init();
    uint8_t state[256] = {};
    state[host::DIK_SPACE] = 0x80;
    state[host::DIK_ESCAPE] = 0x80;
    state[host::DIK_RCONTROL] = 0x80;
    host::fake::SetKeyboardState(state);
    m_Input.Update();
    EXPECT_THAT(Queue(), ElementsAre(ZKInputEvent{ZK_EVENT_KEY_DOWN, 1, 0}, ZKInputEvent{ZK_EVENT_KEY_DOWN, 57, 0},
                                     ZKInputEvent{ZK_EVENT_KEY_DOWN, 0x9D, 0}));
    EXPECT_EQ(m_Input.GetKey(57), 0x80);
    EXPECT_EQ(m_Input.GetKey(57 + 256), 0x80);   // only the low byte counts
    EXPECT_EQ(m_Input.GetKey(28), 0);
    Drain();

    m_Input.Update();   // held keys repeat nothing
    EXPECT_EQ(m_Input.GetEventCount(), 0);

    host::fake::SetKey(host::DIK_SPACE, false);
    host::fake::SetKey(host::DIK_RETURN, true);
    m_Input.Update();
    EXPECT_THAT(Queue(), ElementsAre(ZKInputEvent{ZK_EVENT_KEY_DOWN, 28, 0}, ZKInputEvent{ZK_EVENT_KEY_UP, 57, 0}));
}

struct KeyChange {
    uint8_t code;
    bool down;
};
KeyChange Pressed(uint8_t code) { return {code, true}; }
KeyChange Released(uint8_t code) { return {code, false}; }
ZKInputEvent KeyDown(uint8_t code) { return {ZK_EVENT_KEY_DOWN, code, 0}; }
ZKInputEvent KeyUp(uint8_t code) { return {ZK_EVENT_KEY_UP, code, 0}; }

// One Update: the key changes the host got since the last one, the events it
// queues and the keys GetKey then reads as down (every other key reads up).
struct KeyFrame {
    std::vector<KeyChange> changesBefore;
    std::vector<ZKInputEvent> events;
    std::vector<uint8_t> keysDown;
};

// Keys typed faster than the frames come one change of a key and one press a
// frame, in the order typed; a press is the last change of its frame, so shift
// reads as it stood when the letter went down.
TEST_F(InputTest, KeysChangedBetweenTwoReadsReachTheFramesInTheOrderTyped) {
    const uint8_t A = host::DIK_A, B = host::DIK_B, SHIFT = host::DIK_LSHIFT;
    const struct {
        const char* what;
        std::vector<KeyFrame> frames;
    } rows[] = {
        {"a press and release between two reads",
         {{{Pressed(A), Released(A)}, {KeyDown(A)}, {A}}, {{}, {KeyUp(A)}, {}}, {{}, {}, {}}}},
        {"b, a typed between two reads",
         {{{Pressed(B), Released(B), Pressed(A), Released(A)}, {KeyDown(B)}, {B}},
          {{}, {KeyDown(A), KeyUp(B)}, {A}},
          {{}, {KeyUp(A)}, {}},
          {{}, {}, {}}}},
        {"press, release and press of one key between two reads",
         {{{Pressed(A), Released(A), Pressed(A)}, {KeyDown(A)}, {A}},
          {{}, {KeyUp(A)}, {}},
          {{}, {KeyDown(A)}, {A}},
          {{}, {}, {A}}}},
        {"a key held over frames, its auto-repeats no change",
         {{{Pressed(A)}, {KeyDown(A)}, {A}},
          {{Pressed(A), Pressed(A), Pressed(B)}, {KeyDown(B)}, {A, B}},
          {{}, {}, {A, B}},
          {{Released(A), Released(B), Released(A)}, {KeyUp(A), KeyUp(B)}, {}},
          {{}, {}, {}}}},
        {"shift, a letter and both releases between two reads",
         {{{Pressed(SHIFT), Pressed(B), Released(B), Released(SHIFT)}, {KeyDown(SHIFT)}, {SHIFT}},
          {{}, {KeyDown(B)}, {SHIFT, B}},
          {{}, {KeyUp(SHIFT), KeyUp(B)}, {}}}},
        {"a letter pressed and shift released between two reads",
         {{{Pressed(SHIFT)}, {KeyDown(SHIFT)}, {SHIFT}},
          {{Pressed(B), Released(SHIFT), Released(B)}, {KeyDown(B)}, {SHIFT, B}},
          {{}, {KeyUp(SHIFT), KeyUp(B)}, {}}}},
        {"a letter, then shift while it is down, then a second letter",
         {{{Pressed(A), Pressed(SHIFT), Released(A), Pressed(B), Released(B), Released(SHIFT)}, {KeyDown(A)}, {A}},
          {{}, {KeyDown(SHIFT)}, {A, SHIFT}},
          {{}, {KeyUp(A), KeyDown(B)}, {SHIFT, B}},
          {{}, {KeyUp(SHIFT), KeyUp(B)}, {}}}},
    };
    Init();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        for (size_t frame = 0; frame < row.frames.size(); ++frame) {
            SCOPED_TRACE("frame " + std::to_string(frame + 1));
            const KeyFrame& expected = row.frames[frame];
            for (const KeyChange& change : expected.changesBefore) host::fake::SetKey(change.code, change.down);
            m_Input.Update();
            EXPECT_EQ(Queue(), expected.events);
            for (int code = 0; code < 256; ++code) {
                const bool down = std::count(expected.keysDown.begin(), expected.keysDown.end(), code) > 0;
                EXPECT_EQ(m_Input.GetKey(code), down ? 0x80 : 0) << "key " << code;
            }
            Drain();
        }
        host::fake::SetKey(A, false);   // the next row starts with every key up
        m_Input.Update();
        Drain();
    }
}

// The host holds 256 changes: past that the oldest go straight into the state,
// so the reads give the newest 128 presses in order and end with every key up.
// The first hundred letters are of one row of the keyboard and the last
// hundred of another, so the newest 128 are told from the oldest.
TEST_F(InputTest, AFloodOfTypedKeysKeepsTheNewestInOrderAndEndsWithTheKeysUp) {
    const uint8_t letters[] = {host::DIK_A, host::DIK_S, host::DIK_D, host::DIK_F, host::DIK_G,
                               host::DIK_H, host::DIK_J, host::DIK_K, host::DIK_L};
    const uint8_t otherLetters[] = {host::DIK_Q, host::DIK_W, host::DIK_E, host::DIK_R, host::DIK_T,
                                    host::DIK_Y, host::DIK_U, host::DIK_I, host::DIK_O};
    std::vector<int> typed;
    for (int i = 0; i < 200; ++i) typed.push_back(i < 100 ? letters[i % 9] : otherLetters[i % 9]);
    Init();
    for (const int code : typed) {
        host::fake::SetKey(uint8_t(code), true);
        host::fake::SetKey(uint8_t(code), false);
    }
    std::vector<int> pressesRead;
    for (int frame = 0; frame < 1000; ++frame) {
        m_Input.Update();
        if (m_Input.GetEventCount() == 0) break;
        for (const ZKInputEvent& e : Queue())
            if (e.m_Type == ZK_EVENT_KEY_DOWN) pressesRead.push_back(e.m_Code);
        Drain();
    }
    EXPECT_EQ(pressesRead, std::vector<int>(typed.end() - 128, typed.end()));
    for (const uint8_t code : letters) EXPECT_EQ(m_Input.GetKey(code), 0) << int(code);
    for (const uint8_t code : otherLetters) EXPECT_EQ(m_Input.GetKey(code), 0) << int(code);
}

// A keyboard that lost the focus takes what it missed as a state when it is
// acquired again: a key released meanwhile is up, a key tapped meanwhile is
// not replayed, a key still down is down.
TEST_F(InputTest, AKeyboardAcquiredAgainTakesWhatItMissedAsAState) {
    void* pInterface = nullptr;
    ASSERT_EQ(host::DirectInput8Create(nullptr, host::DIRECTINPUT_VERSION, host::IID_IDirectInput8, &pInterface,
                                       nullptr),
              host::DI_OK);
    auto* pInput = static_cast<host::IDirectInput8*>(pInterface);
    host::IDirectInputDevice8* pKeyboard = nullptr;
    ASSERT_EQ(pInput->CreateDevice(host::GUID_SysKeyboard, &pKeyboard, nullptr), host::DI_OK);
    ASSERT_EQ(pKeyboard->SetDataFormat(&host::c_dfDIKeyboard), host::DI_OK);
    ASSERT_EQ(pKeyboard->SetCooperativeLevel(m_Window.GetHWND(), host::DISCL_NONEXCLUSIVE | host::DISCL_FOREGROUND),
              host::DI_OK);
    ASSERT_EQ(pKeyboard->Acquire(), host::DI_OK);
    uint8_t keys[256];
    host::fake::SetKey(host::DIK_A, true);
    ASSERT_EQ(pKeyboard->GetDeviceState(sizeof(keys), keys), host::DI_OK);
    ASSERT_EQ(keys[host::DIK_A], 0x80);

    host::fake::SetInputFocus(false);
    host::fake::SetKey(host::DIK_A, false);
    host::fake::SetKey(host::DIK_B, true);
    host::fake::SetKey(host::DIK_B, false);
    host::fake::SetKey(host::DIK_C, true);
    EXPECT_EQ(pKeyboard->GetDeviceState(sizeof(keys), keys), host::DIERR_INPUTLOST);
    host::fake::SetInputFocus(true);
    ASSERT_EQ(pKeyboard->Acquire(), host::DI_OK);
    for (int read = 0; read < 2; ++read) {
        ASSERT_EQ(pKeyboard->GetDeviceState(sizeof(keys), keys), host::DI_OK);
        EXPECT_EQ(keys[host::DIK_A], 0) << read;
        EXPECT_EQ(keys[host::DIK_B], 0) << read;
        EXPECT_EQ(keys[host::DIK_C], 0x80) << read;
    }
    pKeyboard->Release();
    pInput->Release();
}

TEST_F(InputTest, TheQueueIsReadInTheOrderEventsHappened) {
    Init();
    ZKInputEvent untouched = {9, 9, 9}, e = untouched;
    EXPECT_FALSE(m_Input.PopEvent(&e));
    EXPECT_FALSE(m_Input.PeekEvent(&e, 0));
    EXPECT_EQ(e, untouched);

    host::fake::PushMouseItem(host::DIMOFS_X, 5);                          // A, oldest
    host::fake::PushMouseItem(host::DIMOFS_Y, host::DWORD(-3));            // B
    host::fake::PushMouseItem(host::DIMOFS_Z, 120);                        // C, newest
    m_Input.Update();
    const ZKInputEvent a = {ZK_EVENT_MOUSE_MOVE, 5, 0}, b = {ZK_EVENT_MOUSE_MOVE, 0, -3},
                       c = {ZK_EVENT_MOUSE_WHEEL, 120, 0};
    ASSERT_TRUE(m_Input.PeekEvent(&e, 0));
    EXPECT_EQ(e, a);
    ASSERT_TRUE(m_Input.PeekEvent(&e, 2));
    EXPECT_EQ(e, c);
    e = untouched;
    EXPECT_FALSE(m_Input.PeekEvent(&e, 3));
    EXPECT_FALSE(m_Input.PeekEvent(&e, -1));
    EXPECT_EQ(e, untouched);

    ASSERT_TRUE(m_Input.PopEvent(&e));
    EXPECT_EQ(e, a);
    EXPECT_THAT(Queue(), ElementsAre(b, c));

    // Update only appends: what is left comes before the new events.
    host::fake::SetKey(host::DIK_TAB, true);
    m_Input.Update();
    EXPECT_THAT(Queue(), ElementsAre(b, c, ZKInputEvent{ZK_EVENT_KEY_DOWN, 15, 0}));
}

TEST_F(InputTest, MouseItemsBecomeEventsAndButtonStates) {
    Init();
    struct Row {
        host::DWORD offset, data;
        ZKInputEvent event;
        int left, right, middle;   // states after the item
    };
    const Row rows[] = {
        {host::DIMOFS_X, host::DWORD(-7), {ZK_EVENT_MOUSE_MOVE, -7, 0}, 0, 0, 0},
        {host::DIMOFS_Y, 4, {ZK_EVENT_MOUSE_MOVE, 0, 4}, 0, 0, 0},
        {host::DIMOFS_Z, host::DWORD(-240), {ZK_EVENT_MOUSE_WHEEL, -240, 0}, 0, 0, 0},
        {host::DIMOFS_BUTTON0, 0x80, {ZK_EVENT_MOUSE_DOWN, ZK_MOUSE_LEFT, 0}, 1, 0, 0},
        {host::DIMOFS_BUTTON1, 0x80, {ZK_EVENT_MOUSE_DOWN, ZK_MOUSE_RIGHT, 0}, 1, 1, 0},
        {host::DIMOFS_BUTTON2, 0x80, {ZK_EVENT_MOUSE_DOWN, ZK_MOUSE_MIDDLE, 0}, 1, 1, 1},
        {host::DIMOFS_BUTTON3, 0x80, {ZK_EVENT_MOUSE_DOWN, 0, 0}, 1, 1, 1},
        {host::DIMOFS_BUTTON0, 0x00, {ZK_EVENT_MOUSE_UP, ZK_MOUSE_LEFT, 0}, 0, 1, 1},
        {host::DIMOFS_BUTTON1, 0x7F, {ZK_EVENT_MOUSE_UP, ZK_MOUSE_RIGHT, 0}, 0, 0, 1},
        {host::DIMOFS_BUTTON2, 0x00, {ZK_EVENT_MOUSE_UP, ZK_MOUSE_MIDDLE, 0}, 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.event);
        host::fake::PushMouseItem(row.offset, row.data);
        m_Input.Update();
        ZKInputEvent e;
        ASSERT_EQ(m_Input.GetEventCount(), 1);
        ASSERT_TRUE(m_Input.PopEvent(&e));
        EXPECT_EQ(e, row.event);
        EXPECT_EQ(m_Input.GetMouseButton(ZK_MOUSE_LEFT), row.left);
        EXPECT_EQ(m_Input.GetMouseButton(ZK_MOUSE_RIGHT), row.right);
        EXPECT_EQ(m_Input.GetMouseButton(ZK_MOUSE_MIDDLE + 0x100), row.middle);
    }
    EXPECT_EQ(m_Input.GetMouseButton(0), 0);
    EXPECT_EQ(m_Input.GetMouseButton(4), 0);
}

struct InputChange {
    bool isKey;
    host::DWORD codeOrOffset, data;     // a key's code and 1 for down; a mouse item's offset and data
};
InputChange KeyPressed(uint8_t code) { return {true, code, 1}; }
InputChange KeyReleased(uint8_t code) { return {true, code, 0}; }
InputChange Mouse(host::DWORD offset, host::DWORD data) { return {false, offset, data}; }
ZKInputEvent LeftDown() { return {ZK_EVENT_MOUSE_DOWN, ZK_MOUSE_LEFT, 0}; }
ZKInputEvent LeftUp() { return {ZK_EVENT_MOUSE_UP, ZK_MOUSE_LEFT, 0}; }

// One Update: its events and the left button's state after it.
struct InputFrame {
    std::vector<ZKInputEvent> events;
    int leftButton;
};

// Keys and mouse are one timeline: a mouse item waits, over frames if need
// be, behind the keys typed before it, while a frame still takes one read of
// the keyboard; what the mouse did before the keys comes before them.
TEST_F(InputTest, KeysAndMouseItemsReachTheQueueInTheOrderTheyHappened) {
    const uint8_t A = host::DIK_A, T = host::DIK_T, E = host::DIK_E;
    const InputChange press = Mouse(host::DIMOFS_BUTTON0, 0x80), release = Mouse(host::DIMOFS_BUTTON0, 0);
    const ZKInputEvent moveX = {ZK_EVENT_MOUSE_MOVE, 4, 0}, wheel = {ZK_EVENT_MOUSE_WHEEL, 120, 0};
    const struct {
        const char* what;
        std::vector<InputChange> changes;   // all before the first frame
        std::vector<InputFrame> frames;
    } rows[] = {
        {"a key tapped, then a click",
         {KeyPressed(A), KeyReleased(A), press, release},
         {{{KeyDown(A)}, 0}, {{KeyUp(A), LeftDown(), LeftUp()}, 0}, {{}, 0}}},
        {"keys for three reads, then a click",
         {KeyPressed(T), KeyReleased(T), KeyPressed(E), KeyReleased(E), press, release},
         {{{KeyDown(T)}, 0}, {{KeyDown(E), KeyUp(T)}, 0}, {{KeyUp(E), LeftDown(), LeftUp()}, 0}, {{}, 0}}},
        {"motion and the wheel wait as clicks do",
         {KeyPressed(A), KeyReleased(A), Mouse(host::DIMOFS_X, 4), Mouse(host::DIMOFS_Z, 120)},
         {{{KeyDown(A)}, 0}, {{KeyUp(A), moveX, wheel}, 0}}},
        {"a click, then a key tapped",
         {press, release, KeyPressed(A), KeyReleased(A)},
         {{{LeftDown(), LeftUp(), KeyDown(A)}, 0}, {{KeyUp(A)}, 0}}},
        {"a press, a key tapped, the release",
         {press, KeyPressed(A), KeyReleased(A), release},
         {{{LeftDown(), KeyDown(A)}, 1}, {{KeyUp(A), LeftUp()}, 0}}},
        {"a key tapped, then a press held: the button reads up until its event comes",
         {KeyPressed(A), KeyReleased(A), press},
         {{{KeyDown(A)}, 0}, {{KeyUp(A), LeftDown()}, 1}}},
    };
    Init();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        host::fake::ClearInputCalls();
        for (const InputChange& change : row.changes) {
            if (change.isKey) host::fake::SetKey(uint8_t(change.codeOrOffset), change.data != 0);
            else ASSERT_TRUE(host::fake::PushMouseItem(change.codeOrOffset, change.data));
        }
        for (size_t frame = 0; frame < row.frames.size(); ++frame) {
            SCOPED_TRACE("frame " + std::to_string(frame + 1));
            m_Input.Update();
            EXPECT_EQ(Queue(), row.frames[frame].events);
            EXPECT_EQ(m_Input.GetMouseButton(ZK_MOUSE_LEFT), row.frames[frame].leftButton);
            Drain();
        }
        EXPECT_EQ(host::fake::CountInputCalls("Keyboard.GetDeviceState"), int(row.frames.size()));
    }
}

TEST_F(InputTest, AFailedKeyboardReadReacquiresUntilInputIsNoLongerLost) {
    Init();
    host::fake::SetKey(host::DIK_Q, true);
    m_Input.Update();
    Drain();
    host::fake::SetKey(host::DIK_Q, false);
    host::fake::ScriptResult("Keyboard.GetDeviceState", host::DIERR_INPUTLOST);
    host::fake::ScriptResult("Keyboard.Acquire", host::DIERR_INPUTLOST, 2);
    m_Input.Update();
    EXPECT_EQ(host::fake::CountInputCalls("Keyboard.Acquire"), 3);
    EXPECT_EQ(m_Input.GetEventCount(), 0);     // compared against the state it still holds
    EXPECT_EQ(m_Input.GetKey(host::DIK_Q), 0x80);
    m_Input.Update();
    EXPECT_THAT(Queue(), ElementsAre(ZKInputEvent{ZK_EVENT_KEY_UP, 0x10, 0}));
}

// A long frame overflows the buffer: the release that did not fit must not
// leave the button down.
TEST_F(InputTest, AnOverflowedMouseBufferKeepsItsItemsAndTakesTheButtonsFromTheDevice) {
    Init();
    for (int i = 0; i < 255; ++i) host::fake::PushMouseItem(host::DIMOFS_X, 1);
    host::fake::PushMouseItem(host::DIMOFS_BUTTON0, 0x80);
    EXPECT_FALSE(host::fake::PushMouseItem(host::DIMOFS_BUTTON0, 0));   // lost
    host::fake::SetKey(host::DIK_W, true);   // typed after the mouse's items
    m_Input.Update();
    const std::vector<ZKInputEvent> queue = Queue();
    ASSERT_EQ(queue.size(), 258u);
    EXPECT_EQ(queue[0], (ZKInputEvent{ZK_EVENT_MOUSE_MOVE, 1, 0}));
    EXPECT_EQ(queue[255], (ZKInputEvent{ZK_EVENT_MOUSE_DOWN, ZK_MOUSE_LEFT, 0}));
    EXPECT_EQ(queue[256], (ZKInputEvent{ZK_EVENT_MOUSE_UP, ZK_MOUSE_LEFT, 0}));
    EXPECT_EQ(queue[257], (ZKInputEvent{ZK_EVENT_KEY_DOWN, 0x11, 0}));
    EXPECT_EQ(m_Input.GetMouseButton(ZK_MOUSE_LEFT), 0);
    EXPECT_EQ(host::fake::CountInputCalls("Mouse.Acquire"), 0);
    Drain();

    // Buttons that agree with the device add nothing.
    for (int i = 0; i < 257; ++i) host::fake::PushMouseItem(host::DIMOFS_Y, 2);
    m_Input.Update();
    EXPECT_EQ(m_Input.GetEventCount(), 256);
}

// Items waiting behind keys fill the buffer as unread ones do: what does not
// fit is lost, and so is every item after it, also once reads have made room,
// until the keys ahead and the items before the loss are read. The loss is
// told there, and the buttons come from the device at that point of the
// order: a click lost whole gives no event, and no release comes alone.
TEST_F(InputTest, AMouseBufferFullOfItemsWaitingBehindKeysLosesTheRestUntilTheKeysAreRead) {
    Init();
    const ZKInputEvent moveX = {ZK_EVENT_MOUSE_MOVE, 1, 0};
    for (const uint8_t code : {host::DIK_A, host::DIK_B}) {
        host::fake::SetKey(code, true);
        host::fake::SetKey(code, false);
        for (int i = 0; i < 128; ++i) ASSERT_TRUE(host::fake::PushMouseItem(host::DIMOFS_X, 1));
    }
    EXPECT_FALSE(host::fake::PushMouseItem(host::DIMOFS_BUTTON0, 0x80));   // the buffer is full

    m_Input.Update();
    EXPECT_THAT(Queue(), ElementsAre(KeyDown(host::DIK_A)));
    Drain();

    m_Input.Update();
    std::vector<ZKInputEvent> expected = {KeyUp(host::DIK_A), KeyDown(host::DIK_B)};
    expected.insert(expected.end(), 128, moveX);
    EXPECT_EQ(Queue(), expected);
    Drain();
    EXPECT_FALSE(host::fake::PushMouseItem(host::DIMOFS_BUTTON0, 0));   // room, but the loss is not told yet

    m_Input.Update();
    expected = {KeyUp(host::DIK_B)};
    expected.insert(expected.end(), 128, moveX);
    EXPECT_EQ(Queue(), expected);
    EXPECT_EQ(m_Input.GetMouseButton(ZK_MOUSE_LEFT), 0);
    Drain();

    EXPECT_TRUE(host::fake::PushMouseItem(host::DIMOFS_Y, 1));
    m_Input.Update();
    EXPECT_THAT(Queue(), ElementsAre(ZKInputEvent{ZK_EVENT_MOUSE_MOVE, 0, 1}));
}

TEST_F(InputTest, AReleaseWhileTheMouseWasNotAcquiredArrivesWhenItIsBack) {
    Init();
    host::fake::PushMouseItem(host::DIMOFS_BUTTON0, 0x80);
    m_Input.Update();
    Drain();
    host::fake::SetInputFocus(false);
    EXPECT_FALSE(host::fake::PushMouseItem(host::DIMOFS_BUTTON0, 0));   // released while away
    host::fake::SetInputFocus(true);
    m_Input.Update();
    EXPECT_THAT(Queue(), ElementsAre(ZKInputEvent{ZK_EVENT_MOUSE_UP, ZK_MOUSE_LEFT, 0}));
    EXPECT_EQ(m_Input.GetMouseButton(ZK_MOUSE_LEFT), 0);
}

TEST_F(InputTest, LosingTheFocusStopsTheMouseUntilItComesBack) {
    Init();
    host::fake::SetInputFocus(false);
    EXPECT_FALSE(host::fake::RelativeMouseMode());
    EXPECT_FALSE(host::fake::PushMouseItem(host::DIMOFS_X, 3));   // not acquired: dropped

    for (int frame = 0; frame < 2; ++frame) {   // "lost", then "not acquired": each ends after one Acquire
        m_Input.Update();
        EXPECT_EQ(host::fake::CountInputCalls("Mouse.Acquire"), frame + 1);
    }
    EXPECT_EQ(m_Input.GetEventCount(), 0);

    host::fake::SetInputFocus(true);
    m_Input.Update();   // re-acquires
    EXPECT_TRUE(host::fake::RelativeMouseMode());
    host::fake::PushMouseItem(host::DIMOFS_X, 3);
    m_Input.Update();
    EXPECT_THAT(Queue(), ElementsAre(ZKInputEvent{ZK_EVENT_MOUSE_MOVE, 3, 0}));
}

// One step of a focus row: a key change the host gets, the focus lost, the
// focus back with the keys then physically down, or an Update and its events.
struct FocusStep {
    enum Kind { KEY, FOCUS_LOST, FOCUS_BACK, FRAME } kind;
    uint8_t code = 0;
    bool down = false;
    std::vector<uint8_t> keysDown = {};
    std::vector<ZKInputEvent> events = {};
};
FocusStep KeyChanged(uint8_t code, bool down) { return {FocusStep::KEY, code, down}; }
FocusStep FocusLost() { return {FocusStep::FOCUS_LOST}; }
FocusStep FocusBack(std::vector<uint8_t> keysDown) { return {FocusStep::FOCUS_BACK, 0, false, keysDown}; }
FocusStep FrameGives(std::vector<ZKInputEvent> events) { return {FocusStep::FRAME, 0, false, {}, events}; }

// The desktop releases the keys held as the focus goes and presses again, or
// repeats, those still held when it comes back. A key down as the focus comes
// back is no press until it is released; a key released meanwhile reads up.
TEST_F(InputTest, AKeyDownWhenTheFocusComesBackIsNoPress) {
    const uint8_t C = host::DIK_C, D = host::DIK_D, E = host::DIK_E;
    const struct {
        const char* what;
        std::vector<FocusStep> steps;
    } rows[] = {
        {"a key held over the focus going and coming back, then released",
         {KeyChanged(C, true), FrameGives({KeyDown(C)}), KeyChanged(C, false), FocusLost(), FocusBack({C}),
          KeyChanged(C, true), FrameGives({KeyUp(C)}), FrameGives({}), KeyChanged(C, false), FrameGives({}),
          KeyChanged(C, true), FrameGives({KeyDown(C)}), KeyChanged(C, false), FrameGives({KeyUp(C)})}},
        {"a key pressed in another window and held as the focus comes back",
         {FocusLost(), FocusBack({D}), KeyChanged(D, true), FrameGives({}), KeyChanged(D, true), FrameGives({}),
          KeyChanged(D, false), FrameGives({}), KeyChanged(D, true), FrameGives({KeyDown(D)}),
          KeyChanged(D, false), FrameGives({KeyUp(D)})}},
        {"a key released while the window had no focus",
         {KeyChanged(E, true), FrameGives({KeyDown(E)}), KeyChanged(E, false), FocusLost(), FocusBack({}),
          FrameGives({KeyUp(E)}), FrameGives({})}},
    };
    Init();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        int frame = 0;
        for (const FocusStep& step : row.steps) {
            switch (step.kind) {
                case FocusStep::KEY: host::fake::SetKey(step.code, step.down); break;
                case FocusStep::FOCUS_LOST: host::fake::SetInputFocus(false); break;
                case FocusStep::FOCUS_BACK: host::fake::SetInputFocus(true, step.keysDown); break;
                case FocusStep::FRAME:
                    m_Input.Update();
                    EXPECT_EQ(Queue(), step.events) << "frame " << ++frame;
                    Drain();
                    break;
            }
        }
        for (const uint8_t code : {C, D, E}) EXPECT_EQ(m_Input.GetKey(code), 0) << int(code);
    }
}

TEST_F(InputTest, ReleaseFreesMouseThenKeyboardAndKeepsTheQueue) {
    Init();
    host::fake::SetKey(host::DIK_E, true);
    host::fake::PushMouseItem(host::DIMOFS_BUTTON0, 0x80);
    m_Input.Update();
    host::fake::ClearInputCalls();
    m_Input.Release();
    EXPECT_THAT(host::fake::InputCalls(), ElementsAre("Mouse.Unacquire", "Mouse.Release", "Keyboard.Unacquire",
                                                      "Keyboard.Release", "Release"));
    EXPECT_EQ(host::fake::LiveInputObjects(), 0);
    EXPECT_EQ(m_Input.GetEventCount(), 2);
    EXPECT_EQ(m_Input.GetKey(host::DIK_E), 0);
    EXPECT_EQ(m_Input.GetMouseButton(ZK_MOUSE_LEFT), 0);
    m_Input.Update();   // no devices: nothing happens
    EXPECT_EQ(m_Input.GetEventCount(), 2);
}

}  // namespace
