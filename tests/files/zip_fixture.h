#pragma once
#include <string>
#include <vector>

// ZIP archives written with minizip's own writer.
struct ZipEntry {
    std::string name;
    std::string data;
    bool deflate = true;
    bool wrongCrc = false;   // stored raw with a CRC that does not match
};
bool WriteZip(const std::string& path, const std::vector<ZipEntry>& entries);
