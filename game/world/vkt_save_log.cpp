/*
 * Turns a failed save into one error line: who, what failed, file path, reason.
 */
#include "game/world/vkt_save_log.h"

#include "engine/core/zk_globals.h"
#include "engine/core/zk_log.h"

void VKTLogSaveFailure(const char* who, const char* failed, const std::string& path, const std::string& reason) {
    GetLog()->Error("%s - %s file %s. Reason: %s.", who, failed, path.c_str(), reason.c_str());
}
