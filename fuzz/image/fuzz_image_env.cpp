#include "fuzz/image/fuzz_image_env.h"

#include <unistd.h>
#include <cstdlib>
#include "engine/core/zk_globals.h"
#include "engine/core/zk_log.h"
#include "engine/files/zk_files_manager.h"
#include "engine/image/zk_image.h"

void FuzzImageInit() {
    static bool s_bDone = false;
    if (s_bDone) return;
    s_bDone = true;
    static ZKILog s_Log;  // never opened: lines are formatted and dropped
    static ZKFilesManager s_Files;
    g_ZKSingletons.pLog = &s_Log;
    g_ZKSingletons.pFilesManager = &s_Files;
}

// No dot in the folder name: the loader target's extensions must come from the
// file name alone.
const std::string& FuzzImageFolder() {
    static std::string s_Folder;
    if (s_Folder.empty()) {
        char pattern[] = "/tmp/zkfuzzimageXXXXXX";
        if (mkdtemp(pattern) == nullptr) abort();
        s_Folder = pattern;
        atexit([] { rmdir(s_Folder.c_str()); });
    }
    return s_Folder;
}

// The first and last byte of every level: a block shorter than its level's
// size shows up as an ASan report.
void FuzzImageConsume(ZKImage* pImage) {
    if (pImage == nullptr) return;
    volatile unsigned sum = 0;
    for (const ZKImageLevel& level : pImage->GetLevels()) {
        const size_t size = static_cast<size_t>(level.width) * level.height *
                            ZKImage::BytesPerPixel(pImage->GetFormat());
        if (size == 0) abort();
        sum = sum + level.pixels[0] + level.pixels[size - 1];
    }
    delete pImage;
}
