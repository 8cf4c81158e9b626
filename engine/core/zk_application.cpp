#include "engine/core/zk_application.h"

#include <cstdio>

#include "engine/core/zk_globals.h"
#include "engine/core/zk_log.h"
#include "host/fs/fs.h"

ZKApplication::ZKApplication() {
    ZKILog* pLog = GetLog();
    if (pLog && !pLog->Open(ZK_LOG_PATH)) {
        // The log is the only record of a run; without a "Data" folder there is none.
        fprintf(stderr, "Brindor: cannot open the log file %s; running without a log.\n",
                host::NativePath(ZK_LOG_PATH).c_str());
    }
}
