#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <cstring>
#include <jpeglib.h>
#include <jerror.h>
#include "engine/core/zk_constants.h"
#include "engine/core/zk_globals.h"
#include "engine/core/zk_log.h"
#include "engine/files/zk_file.h"
#include "engine/image/zk_image.h"
#include "engine/image/zk_image_codecs.h"

// libjpeg reports fatal errors by calling error_exit, which must not return; it
// jumps back into DecodeJpeg, whose frame holds only plain C data.

namespace {

const size_t JPEG_SOURCE_BUFFER_SIZE = 4096;
// What the decoder may take for the largest picture accepted: a progressive file
// keeps every coefficient of its three components (two bytes each) until its
// last scan, plus room for the working rows and tables.
const long JPEG_MEMORY_LIMIT = static_cast<long>(ZK_IMAGE_MAX_PIXELS * 3 * sizeof(JCOEF)) + (16L << 20);

struct JpegErrorManager {
    jpeg_error_mgr pub;
    jmp_buf jump;
    const char* pName;
    boolean bDataMissing;  // the entropy decoder wanted bytes past the data
};

struct JpegSource {
    jpeg_source_mgr pub;
    ZKFile* pFile;
    JOCTET* pBuffer;
    boolean bRanDry;  // the file ended and a fake end-of-image marker was supplied
};

struct JpegResult {
    int width;
    int height;
    unsigned char* pPixels;
};

void OnJpegError(j_common_ptr pInfo) {
    JpegErrorManager* pErr = reinterpret_cast<JpegErrorManager*>(pInfo->err);
    char text[JMSG_LENGTH_MAX];
    (*pInfo->err->format_message)(pInfo, text);
    GetLog()->Error("ZKImageCodecJPG::LoadImage() %s: %s", pErr->pName, text);
    longjmp(pErr->jump, 1);
}

void OnJpegMessage(j_common_ptr pInfo) {
    const JpegErrorManager* pErr = reinterpret_cast<const JpegErrorManager*>(pInfo->err);
    char text[JMSG_LENGTH_MAX];
    (*pInfo->err->format_message)(pInfo, text);
    GetLog()->Warning("ZKImageCodecJPG::LoadImage() %s: %s", pErr->pName, text);
}

// Warnings (negative levels) are logged once per file, as libjpeg's own handler
// does; trace messages are dropped.
void OnJpegEmit(j_common_ptr pInfo, int level) {
    if (level >= 0) return;
    JpegErrorManager* pErr = reinterpret_cast<JpegErrorManager*>(pInfo->err);
    if (pErr->pub.msg_code == JWRN_HIT_MARKER) pErr->bDataMissing = TRUE;
    if (pErr->pub.num_warnings == 0) (*pErr->pub.output_message)(pInfo);
    ++pErr->pub.num_warnings;
}

void InitSource(j_decompress_ptr) {}

boolean FillInputBuffer(j_decompress_ptr pInfo) {
    JpegSource* pSrc = reinterpret_cast<JpegSource*>(pInfo->src);
    int count = pSrc->pFile->Read(pSrc->pBuffer, JPEG_SOURCE_BUFFER_SIZE);
    if (count <= 0) {
        // An end-of-image marker lets the decoder finish instead of waiting forever.
        pSrc->pBuffer[0] = 0xFF;
        pSrc->pBuffer[1] = JPEG_EOI;
        count = 2;
        pSrc->bRanDry = TRUE;
    }
    pSrc->pub.next_input_byte = pSrc->pBuffer;
    pSrc->pub.bytes_in_buffer = static_cast<size_t>(count);
    return TRUE;
}

void SkipInputData(j_decompress_ptr pInfo, long count) {
    if (count <= 0) return;
    JpegSource* pSrc = reinterpret_cast<JpegSource*>(pInfo->src);
    size_t left = static_cast<size_t>(count);
    while (left > pSrc->pub.bytes_in_buffer) {
        left -= pSrc->pub.bytes_in_buffer;
        FillInputBuffer(pInfo);
        if (pSrc->bRanDry) return;  // keep the fake marker for the decoder
    }
    pSrc->pub.next_input_byte += left;
    pSrc->pub.bytes_in_buffer -= left;
}

void TermSource(j_decompress_ptr) {}

void InstallSource(j_decompress_ptr pInfo, ZKFile* pFile) {
    void* pMemory = (*pInfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(pInfo), JPOOL_PERMANENT,
                                               sizeof(JpegSource));
    JpegSource* pSrc = static_cast<JpegSource*>(pMemory);
    pSrc->pBuffer = static_cast<JOCTET*>((*pInfo->mem->alloc_small)(
        reinterpret_cast<j_common_ptr>(pInfo), JPOOL_PERMANENT, JPEG_SOURCE_BUFFER_SIZE));
    pSrc->pFile = pFile;
    pSrc->bRanDry = FALSE;
    pSrc->pub.init_source = InitSource;
    pSrc->pub.fill_input_buffer = FillInputBuffer;
    pSrc->pub.skip_input_data = SkipInputData;
    pSrc->pub.resync_to_restart = jpeg_resync_to_restart;
    pSrc->pub.term_source = TermSource;
    pSrc->pub.bytes_in_buffer = 0;
    pSrc->pub.next_input_byte = nullptr;
    pInfo->src = &pSrc->pub;
}

// The file ended inside the image data: what follows would be made-up pixels.
bool DataCutShort(j_decompress_ptr pInfo) {
    const JpegSource* pSrc = reinterpret_cast<const JpegSource*>(pInfo->src);
    const JpegErrorManager* pErr = reinterpret_cast<const JpegErrorManager*>(pInfo->err);
    return pSrc->bRanDry && pErr->bDataMissing;
}

// Rows come out top first; each goes to the mirrored row so the block is bottom-up.
void ReadRows(j_decompress_ptr pInfo, unsigned char* pPixels) {
    const size_t rowBytes = static_cast<size_t>(pInfo->output_width) * 3;
    JSAMPARRAY pRow = (*pInfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(pInfo), JPOOL_IMAGE,
                                                  static_cast<JDIMENSION>(rowBytes), 1);
    while (pInfo->output_scanline < pInfo->output_height) {
        const JDIMENSION line = pInfo->output_scanline;
        if (DataCutShort(pInfo) || jpeg_read_scanlines(pInfo, pRow, 1) != 1) break;
        memcpy(pPixels + static_cast<size_t>(pInfo->output_height - 1 - line) * rowBytes, pRow[0], rowBytes);
    }
}

bool DecodeJpeg(ZKFile* pFile, const char* pName, JpegResult* pResult) {
    jpeg_decompress_struct info;
    JpegErrorManager err;
    unsigned char* volatile pPixels = nullptr;
    memset(&info, 0, sizeof(info));
    info.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = OnJpegError;
    err.pub.output_message = OnJpegMessage;
    err.pub.emit_message = OnJpegEmit;
    err.pName = pName;
    err.bDataMissing = FALSE;
    if (setjmp(err.jump)) {
        free(pPixels);
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = JPEG_MEMORY_LIMIT;
    InstallSource(&info, pFile);
    jpeg_read_header(&info, TRUE);
    // Checked before the decoder sets up its buffers in jpeg_start_decompress.
    if (!ZKImage::FitsLimits(info.image_width, info.image_height)) {
        GetLog()->Error("ZKImageCodecJPG::LoadImage() %s is too large (%u x %u).", pName,
                        static_cast<unsigned>(info.image_width), static_cast<unsigned>(info.image_height));
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    size_t size = 0;
    if (info.output_components != 3 ||
        !ZKImage::BlockSize(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                            ZK_FORMAT_RGB, &size) ||
        (pPixels = static_cast<unsigned char*>(malloc(size))) == nullptr) {
        GetLog()->Error("ZKImageCodecJPG::LoadImage() Can't decode %s.", pName);
        jpeg_destroy_decompress(&info);
        return false;
    }
    ReadRows(&info, pPixels);
    // A file that only lacks its end marker still decodes; one cut inside the
    // image data is refused rather than shown half grey.
    if (info.output_scanline < info.output_height || DataCutShort(&info)) {
        GetLog()->Error("ZKImageCodecJPG::LoadImage() %s is truncated.", pName);
        free(pPixels);
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_finish_decompress(&info);
    pResult->width = static_cast<int>(info.output_width);
    pResult->height = static_cast<int>(info.output_height);
    pResult->pPixels = pPixels;
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

ZKImageCodecJPG::ZKImageCodecJPG() {
    m_Extension = "JPG";
    m_Name = "JPGCodec";
}

ZKImageCodecJPG::~ZKImageCodecJPG() {
    ZKImageCodecJPG::Release();
}

void ZKImageCodecJPG::Release() {
    m_Extension.clear();
    m_Name.clear();
}

bool ZKImageCodecJPG::CanLoad(const std::string&) {
    return false;
}

ZKImage* ZKImageCodecJPG::LoadImage(const std::string& name) {
    const std::unique_ptr<ZKFile> pFile = ZKOpenImageFile(name, ZK_FILE_READ);
    return pFile ? Decode(pFile.get(), name) : nullptr;
}

bool ZKImageCodecJPG::SaveImage(const std::string&, ZKImage*) {
    return false;
}

ZKImage* ZKImageCodecJPG::Decode(ZKFile* pFile, const std::string& name) {
    JpegResult result = {0, 0, nullptr};
    if (!DecodeJpeg(pFile, name.c_str(), &result)) return nullptr;
    ZKImage* pImage = new ZKImage;
    pImage->GetFormat() = ZK_FORMAT_RGB;
    pImage->GetLevels().push_back(ZKImageLevel{result.width, result.height, result.pPixels});
    return pImage;
}
