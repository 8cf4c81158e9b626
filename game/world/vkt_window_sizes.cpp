/*
 * Holds the table of offered window sizes and works out which window a start should make.
 * VKTReadWindowRoom gets the desktop's room and clears a frame it cannot believe;
 * VKTChooseStartWindow then bounds the requested sides and weighs them against that room. The
 * result keeps the bounded request beside the size chosen and says why it was chosen.
 */
#include "game/world/vkt_window_sizes.h"

#include <algorithm>

#include "engine/core/zk_globals.h"
#include "engine/platform/zk_display_modes.h"

const VKTWindowSize kVKTWindowSizes[] = {
    {640, 480, "640x480"}, {800, 600, "800x600"}, {1024, 768, "1024x768"}, {1280, 1024, "1280x1024"},
    {1600, 1200, "1600x1200"},
};
const int kVKTWindowSizeCount = int(sizeof(kVKTWindowSizes) / sizeof(kVKTWindowSizes[0]));

// One side is widened before the addition, so the sum is made in long long and cannot overflow an
// int.
long long VKTWithFrame(int side, int frame) { return static_cast<long long>(side) + frame; }

bool VKTWindowFits(const ZKWindowRoom& room, int width, int height) {
    // An exact fit counts: a width of 1024 with a frame of 16 fits a room of 1040 but not one of
    // 1039.
    return VKTWithFrame(width, room.frameWidth) <= room.width && VKTWithFrame(height, room.frameHeight) <= room.height;
}

const VKTWindowSize& VKTLargestFittingSize(const ZKWindowRoom& room) {
    // The search runs from the largest size down, so the first fit is the largest. It stops before
    // entry 0, which is returned whether it fits or not.
    for (int i = kVKTWindowSizeCount - 1; i > 0; --i)
        if (VKTWindowFits(room, kVKTWindowSizes[i].width, kVKTWindowSizes[i].height)) return kVKTWindowSizes[i];
    return kVKTWindowSizes[0];
}

namespace {

bool IsFrameSide(int side) { return side >= 0 && side <= kVKTMaxWindowSide; }

}  // namespace

// A frame outside 0 .. the largest side is none a window manager can draw (a
// negative one would let any window fit): it counts as unknown.
bool VKTReadWindowRoom(ZKWindowRoom* pRoom) {
    const ZKDisplayModesManager* pModes = GetDisplayModesManager();
    if (!pModes || !pModes->GetWindowRoom(pRoom)) return false;
    // One unbelievable side discards both, while the room's width and height are kept.
    if (!IsFrameSide(pRoom->frameWidth) || !IsFrameSide(pRoom->frameHeight)) {
        pRoom->frameWidth = pRoom->frameHeight = 0;
        pRoom->frameKnown = false;
    }
    return true;
}

namespace {

VKTStartWindow Taken(int width, int height, VKTWindowChoice choice) { return {width, height, width, height, choice}; }

VKTStartWindow ChooseWindow(int width, int height, VKTWindowSource source, const ZKWindowRoom* pRoom) {
    // The order matters: a given size is taken before the room is looked at, and the null test
    // must precede the fitting.
    if (source == VKTWindowSource::GIVEN) return Taken(width, height, VKTWindowChoice::GIVEN);
    if (!pRoom) return Taken(width, height, VKTWindowChoice::DESKTOP_UNKNOWN);
    if (VKTWindowFits(*pRoom, width, height)) return Taken(width, height, VKTWindowChoice::STORED_FITS);
    const VKTWindowSize& fitting = VKTLargestFittingSize(*pRoom);
    // The fallback may itself be too large, so it is tested again. With a room of 1366 x 728 and a
    // frame of 16 x 39, a stored 1280 x 1024 becomes 800 x 600, since 768 + 39 is over 728 and 600
    // + 39 is not.
    const bool fits = VKTWindowFits(*pRoom, fitting.width, fitting.height);
    return {width, height, fitting.width, fitting.height, fits ? VKTWindowChoice::FITTED : VKTWindowChoice::NONE_FITS};
}

}  // namespace

VKTStartWindow VKTChooseStartWindow(const VKTWindowRequest& request, const ZKWindowRoom* pRoom) {
    // Bounding comes before every choice, so it holds for given and full-screen sizes too: a width
    // of 100 becomes 640 and one of 50000 becomes 32767.
    const int width = std::clamp(request.width, kVKTMinWindowWidth, kVKTMaxWindowSide);
    const int height = std::clamp(request.height, kVKTMinWindowHeight, kVKTMaxWindowSide);
    if (request.fullScreen) return Taken(width, height, VKTWindowChoice::FULL_SCREEN);
    return ChooseWindow(width, height, request.source, pRoom);
}
