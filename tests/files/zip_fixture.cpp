/*
 * Writes a ZIP file entry by entry through minizip and returns false if any step fails.
 */
#include "tests/files/zip_fixture.h"

#include <zip.h>
#include <zlib.h>

bool WriteZip(const std::string& path, const std::vector<ZipEntry>& entries) {
    zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    if (!zip) return false;
    bool ok = true;
    for (const ZipEntry& e : entries) {
        zip_fileinfo info = {};
        const int method = e.deflate && !e.wrongCrc ? Z_DEFLATED : 0;
        // In raw mode minizip takes the CRC from the caller at close, so a false one can be
        // written. The bytes go in as given, hence method 0 even if deflate is set.
        const int raw = e.wrongCrc ? 1 : 0;
        ok = ok && zipOpenNewFileInZip2(zip, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                        method, Z_DEFAULT_COMPRESSION, raw) == ZIP_OK;
        ok = ok && zipWriteInFileInZip(zip, e.data.data(), static_cast<unsigned>(e.data.size())) == ZIP_OK;
        if (e.wrongCrc) {
            const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(e.data.data()),
                                    static_cast<uInt>(e.data.size()));
            ok = ok && zipCloseFileInZipRaw(zip, e.data.size(), crc ^ 0xFFu) == ZIP_OK;
        } else {
            ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
        }
    }
    // zipClose stands first so that the handle is released even after a failed entry.
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}
