/*
 * Cuts extensions and upper-cases text; bytes pass through unsigned char because toupper is
 * undefined for other negative values than EOF.
 */
#include "engine/core/zk_string.h"

#include <cctype>

std::string GetFileExtension(std::string path) {
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos) return std::string();
    return path.substr(dot + 1);
}

std::string ToUpper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}
