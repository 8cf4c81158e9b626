/*
 * Turns picture files into textures and owns those stored under an id. Load and LoadWithAlpha
 * share LoadWith and differ only in the image loader they pass; the decoded image lives just until
 * its texture is made. The two New functions use the same loaders but go past the maps and the
 * memory of failed paths, so they try the file afresh at each call.
 */
#include "game/world/vkt_texture_maps.h"

#include "engine/core/zk_globals.h"
#include "engine/core/zk_log.h"
#include "engine/image/zk_image.h"
#include "engine/image/zk_image_codec.h"
#include "engine/render/zk_render_system.h"
#include "game/world/vkt_owned.h"

namespace {

typedef std::unique_ptr<ZKImage> ImagePtr;

// Null when there is no codec manager or the file cannot be loaded; nothing is logged here.
ImagePtr LoadImageFile(const std::string& path) {
    ZKImageCodecManager* pCodecs = GetImageCodecManager();
    return ImagePtr(pCodecs ? pCodecs->LoadImage(path) : nullptr);
}

// Every level must match, not only the first, before the alpha is merged.
bool SameShape(const ZKImage& a, const ZKImage& b) {
    if (a.GetLevelCount() != b.GetLevelCount()) return false;
    for (int i = 0; i < a.GetLevelCount(); ++i) {
        if (a.GetLevel(i).width != b.GetLevel(i).width || a.GetLevel(i).height != b.GetLevel(i).height) return false;
    }
    return true;
}

// The colour image with the alpha image merged in, or null (logged).
ImagePtr LoadImageWithAlpha(const std::string& path) {
    ImagePtr pColor = LoadImageFile(path + ".jpg");
    if (!pColor) {
        GetLog()->Error("VKTTextureMaps::LoadWithAlpha() - Can't load %s.jpg", path.c_str());
        return nullptr;
    }
    const ImagePtr pAlpha = LoadImageFile(path + "_alpha.png");
    if (!pAlpha) {
        GetLog()->Error("VKTTextureMaps::LoadWithAlpha() - Can't load %s_alpha.png", path.c_str());
    } else if (!SameShape(*pColor, *pAlpha)) {
        GetLog()->Error("VKTTextureMaps::LoadWithAlpha() - %s.jpg and %s_alpha.png differ in size.", path.c_str(),
                        path.c_str());
    } else if (!pColor->SetAlphaFromImage(*pAlpha)) {
        GetLog()->Error("VKTTextureMaps::LoadWithAlpha() - Can't merge %s_alpha.png", path.c_str());
    } else {
        // The one way out with an image; each logged failure falls through to the null below, and
        // both images are freed on return.
        return pColor;
    }
    return nullptr;
}

// The image stays the caller's, and the callers free it right after this call.
ZKRenderTexture* MakeTexture(ZKImage* pImage, const ZKTextureParams& params) {
    ZKIRenderSystem* pRender = GetRenderSystem();
    return pRender ? pRender->CreateTexture(pImage, &params) : nullptr;
}

}  // namespace

VKTTextureMaps::~VKTTextureMaps() { Release(); }

void VKTTextureMaps::Load(int selector, const std::string& path, const std::string& id,
                          const ZKTextureParams& params) {
    LoadWith(LoadImageFile, selector, path, id, params);
}

void VKTTextureMaps::LoadWithAlpha(int selector, const std::string& path, const std::string& id,
                                   const ZKTextureParams& params) {
    LoadWith(LoadImageWithAlpha, selector, path, id, params);
}

void VKTTextureMaps::LoadWith(ImageLoader loader, int selector, const std::string& path, const std::string& id,
                              const ZKTextureParams& params) {
    VKTTextureMap& textures = Selected(selector);
    // An id already present wins even if the path is another one. A failure is remembered by path
    // alone, so it also bars that path for other ids, for the other map and for the other loader.
    if (textures.count(id) || m_FailedPaths.count(path)) return;
    const ImagePtr pImage = loader(path);
    ZKRenderTexture* pTexture = pImage ? MakeTexture(pImage.get(), params) : nullptr;
    if (pTexture) {
        textures[id] = pTexture;
    } else {
        // Neither Unload nor Release clears this set, so a failed path stays barred as long as
        // this object lives.
        m_FailedPaths.insert(path);
    }
}

ZKRenderTexture* VKTTextureMaps::NewTexture(const std::string& path, const ZKTextureParams& params) {
    const ImagePtr pImage = LoadImageFile(path);
    if (!pImage) GetLog()->Error("VKTTextureMaps::NewTexture() - Can't load %s", path.c_str());
    return pImage ? MakeTexture(pImage.get(), params) : nullptr;
}

ZKRenderTexture* VKTTextureMaps::NewTextureWithAlpha(const std::string& path, const ZKTextureParams& params) {
    const ImagePtr pImage = LoadImageWithAlpha(path);
    return pImage ? MakeTexture(pImage.get(), params) : nullptr;
}

void VKTTextureMaps::Unload(int selector, const std::string& id) {
    VKTTextureMap& textures = Selected(selector);
    auto it = textures.find(id);
    if (it == textures.end()) return;
    // Released before the erase, which drops the map's pointer to it.
    VKTReleaseTexture(&it->second);
    textures.erase(it);
}

void VKTTextureMaps::Release() {
    for (VKTTextureMap* pMap : {&m_Dialog, &m_Game}) {
        for (auto& item : *pMap) VKTReleaseTexture(&item.second);
        // With the maps emptied, the destructor finds nothing left after an earlier Release.
        pMap->clear();
    }
}

// The map keeps ownership: the pointer must not be used after Unload of its id or Release.
ZKRenderTexture* VKTTextureMaps::Find(int selector, const std::string& id) const {
    const VKTTextureMap& textures = Map(selector);
    auto it = textures.find(id);
    return it == textures.end() ? nullptr : it->second;
}
