#pragma once
// The window sizes OPTIONS offers and which of them a desktop has room for.
struct ZKWindowRoom;

struct VKTWindowSize {
    int width;
    int height;
    const char* text;
};

// Smallest first; each larger than the one before both ways.
extern const VKTWindowSize kVKTWindowSizes[];
extern const int kVKTWindowSizeCount;

// A window of that client size, its frame included, lies within the desktop's
// usable area.
bool VKTWindowFits(const ZKWindowRoom& room, int width, int height);
// The largest offered size whose window fits; the smallest where none does.
const VKTWindowSize& VKTLargestFittingSize(const ZKWindowRoom& room);
