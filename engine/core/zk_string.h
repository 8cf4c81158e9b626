#pragma once
#include <string>

// The characters after the last '.', without it; empty when there is none or the
// text ends with it. Path separators are not special.
std::string GetFileExtension(std::string path);
std::string ToUpper(std::string text);
