#pragma once
#include "engine/core/zk_object.h"

#define ZK_LOG_PATH "Data\\g.html"

// The application object: its construction opens the log, so the log exists
// before the entry point runs. Passed to the game's callbacks, which ignore it.
class ZKApplication : public ZKObject {
public:
    ZKApplication();
};
