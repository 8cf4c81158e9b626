#pragma once
// The window sizes OPTIONS offers, which of them a desktop has room for, and
// the one rule that picks the window a start makes.
struct ZKWindowRoom;

struct VKTWindowSize {
    int width;
    int height;
    const char* text;
};

// Smallest first; each larger than the one before both ways.
extern const VKTWindowSize kVKTWindowSizes[];
extern const int kVKTWindowSizeCount;

// The sides a window or a full-screen mode may ask for, and the largest frame
// side. Smaller windows leave nothing usable of the layout; the desktop places
// windows in 16-bit coordinates, so a larger one can never be shown. Bounded
// sides keep every sum with a frame in range.
const int kVKTMinWindowWidth = 640;
const int kVKTMinWindowHeight = 480;
const int kVKTMaxWindowSide = 32767;

// A side with the frame's share around it, wide enough for any two ints.
long long VKTWithFrame(int side, int frame);
// A window of that client size, its frame included, lies within the desktop's
// usable area.
bool VKTWindowFits(const ZKWindowRoom& room, int width, int height);
// The largest offered size whose window fits; the smallest where none does.
const VKTWindowSize& VKTLargestFittingSize(const ZKWindowRoom& room);
// The room the display reports for a window; false where it cannot say. A
// frame no window manager can draw counts as unknown.
bool VKTReadWindowRoom(ZKWindowRoom* pRoom);

// Where the size a start asks for comes from.
enum class VKTWindowSource {
    STORED,         // the settings file's
    WIDTH_STORED,   // the file's width; the file gives no height the run takes, so the default one
    HEIGHT_STORED,  // the file's height with the default width
    GIVEN,          // the command line's: taken as given
    DEFAULT,        // the game's own: the file gives neither side, or no other window could be made
};

struct VKTWindowRequest {
    int width, height;
    bool fullScreen;
    VKTWindowSource source;
};

enum class VKTWindowChoice {
    FULL_SCREEN,      // the size as asked, bounded; the display's modes decide
    GIVEN,            // as the command line gives it
    STORED_FITS,      // as stored (or the default), and it fits the desktop
    DESKTOP_UNKNOWN,  // as stored (or the default): the display does not say how large its desktop is
    FITTED,           // the largest offered size that fits, in place of the one asked for
    NONE_FITS,        // the smallest offered size, though none fits
};

struct VKTStartWindow {
    int askedWidth, askedHeight;   // the request, a window's sides bounded
    int width, height;             // the window the start makes
    VKTWindowChoice choice;
};

// The window a start makes of the request on a desktop with that room (null
// where the display does not say). A stored window that would reach off the
// usable area, frame included, takes the largest offered size that fits: the
// screens are laid out once and cannot be dragged into sight.
VKTStartWindow VKTChooseStartWindow(const VKTWindowRequest& request, const ZKWindowRoom* pRoom);
