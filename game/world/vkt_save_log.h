#pragma once
#include <string>

// The error line of a save of the player's files that failed: who saved, what
// could not be done to the file, and why in the words of the files layer
// ("it is read-only").
void VKTLogSaveFailure(const char* who, const char* failed, const std::string& path, const std::string& reason);
