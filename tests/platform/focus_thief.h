#pragma once
// Another program on the test's display: a window of its own, over the test's,
// that takes the keyboard focus once or keeps taking it back.
#include <atomic>
#include <string>
#include <thread>

class FocusThief {
public:
    FocusThief() = default;
    ~FocusThief();
    FocusThief(const FocusThief&) = delete;
    FocusThief& operator=(const FocusThief&) = delete;

    // Connects to the display and shows the window; false, with the reason in
    // Error(), when that failed.
    bool Open();
    const std::string& Error() const { return m_Error; }
    // Focuses the thief's window and waits until the server says it has it.
    bool TakeFocus();
    // Takes the focus back every few milliseconds until Stop.
    void KeepTakingFocus();
    void Stop();

private:
    bool HasFocus();

    void* m_pConnection = nullptr;
    unsigned long m_Window = 0;
    std::string m_Error;
    std::thread m_Taker;
    std::atomic<bool> m_bStop{false};
};
