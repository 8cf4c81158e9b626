/*
 * Keeps the list of picture codecs and tries them on a file until one returns an image. While a
 * load runs, m_pLoading marks its name, so the codecs' calls to OpenFile can share one unpacked
 * archive entry. LoadImage clears both the mark and the entry afterwards.
 */
#include "engine/image/zk_image_codec.h"

#include "engine/core/zk_constants.h"
#include "engine/core/zk_globals.h"
#include "engine/core/zk_log.h"
#include "engine/core/zk_string.h"
#include "engine/files/zk_file.h"
#include "engine/files/zk_files_manager.h"

ZKImageCodecManager::~ZKImageCodecManager() {
    ZKImageCodecManager::Release();
}

void ZKImageCodecManager::Release() {
    m_Codecs.clear();
}

bool ZKImageCodecManager::RegisterCodec(ZKImageCodec* pCodec) {
    for (const ZKImageCodec* pKnown : m_Codecs) {
        // Codecs are told apart by m_Name alone, so two may share an extension.
        if (pKnown->m_Name == pCodec->m_Name) {
            GetLog()->Warning("Image codec %s was already registered.", pCodec->m_Name.c_str());
            return false;
        }
    }
    m_Codecs.push_back(pCodec);
    return true;
}

ZKImage* ZKImageCodecManager::LoadImage(const std::string& name) {
    m_pLoading = &name;
    ZKImage* pImage = LoadWithCodecs(name);
    m_pLoading = nullptr;
    // Views handed out during the load point into this file's memory, so no codec may keep one.
    m_pArchived.reset();
    return pImage;
}

ZKImage* ZKImageCodecManager::LoadWithCodecs(const std::string& name) {
    const std::string extension = ToUpper(GetFileExtension(name));
    for (ZKImageCodec* pCodec : m_Codecs) {
        if (extension != ToUpper(pCodec->m_Extension)) continue;
        if (ZKImage* pImage = pCodec->LoadImage(name)) return pImage;
    }
    // Reached when no codec with a matching extension gave an image; those codecs are asked again
    // here if CanLoad accepts the content.
    for (ZKImageCodec* pCodec : m_Codecs) {
        if (!pCodec->CanLoad(name)) continue;
        if (ZKImage* pImage = pCodec->LoadImage(name)) return pImage;
    }
    return nullptr;
}

std::unique_ptr<ZKFile> ZKImageCodecManager::OpenFile(const std::string& name, int mode) {
    const bool bLoadingIt = mode != ZK_FILE_WRITE && m_pLoading && *m_pLoading == name;
    if (!bLoadingIt || !m_pArchived) {
        ZKFilesManager* pFiles = GetFilesManager();
        std::unique_ptr<ZKFile> pFile(pFiles ? pFiles->OpenFile(name, mode) : nullptr);
        // Disk files are cheap to open again; an archived one is kept.
        if (!bLoadingIt || !pFile || pFile->IsDiskFile()) return pFile;
        m_pArchived = std::move(pFile);
    }
    // A new view for each call lets each codec read with its own file object.
    std::unique_ptr<ZKFile> pView(new ZKFile);
    pView->AttachView(m_pArchived->GetMemPtr(), m_pArchived->GetSize());
    return pView;
}

std::unique_ptr<ZKFile> ZKOpenImageFile(const std::string& name, int mode) {
    if (ZKImageCodecManager* pCodecs = GetImageCodecManager()) return pCodecs->OpenFile(name, mode);
    ZKFilesManager* pFiles = GetFilesManager();
    return std::unique_ptr<ZKFile>(pFiles ? pFiles->OpenFile(name, mode) : nullptr);
}
