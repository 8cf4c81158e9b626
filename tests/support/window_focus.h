#pragma once
// Keeps a test's window in front while its loop runs. On the shared display
// no window manager gives the focus back to a window that lost it, and an
// engine window without the focus pauses its loop until a message comes: a
// window test whose focus another client took would wait for ever.
#include <string>

class ZKIWindow;

namespace zktest {

// How long the loop may go without a frame before the test gives up on it.
constexpr double kNoFrameSeconds = 5.0;

// Runs the window's loop while a watcher, from a thread and an X connection
// of its own, raises and focuses the window whenever another window has the
// focus, and wakes the loop while it waits so that it sees the focus come
// back. A loop that runs no frame for kNoFrameSeconds all the same is closed.
// Answers "" when the loop ended by itself, else what the watcher saw.
std::string RunInFront(ZKIWindow& window);

}  // namespace zktest
