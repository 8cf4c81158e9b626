#include "game/world/vkt_window_sizes.h"

#include "engine/platform/zk_display_modes.h"

const VKTWindowSize kVKTWindowSizes[] = {
    {640, 480, "640x480"}, {800, 600, "800x600"}, {1024, 768, "1024x768"}, {1280, 1024, "1280x1024"},
    {1600, 1200, "1600x1200"},
};
const int kVKTWindowSizeCount = int(sizeof(kVKTWindowSizes) / sizeof(kVKTWindowSizes[0]));

bool VKTWindowFits(const ZKWindowRoom& room, int width, int height) {
    return width + room.frameWidth <= room.width && height + room.frameHeight <= room.height;
}

const VKTWindowSize& VKTLargestFittingSize(const ZKWindowRoom& room) {
    for (int i = kVKTWindowSizeCount - 1; i > 0; --i)
        if (VKTWindowFits(room, kVKTWindowSizes[i].width, kVKTWindowSizes[i].height)) return kVKTWindowSizes[i];
    return kVKTWindowSizes[0];
}
