/*
 * Loads pictures into render textures, keeps them by id in the texture map a selector picks, and
 * releases them singly or all at once; it also draws the black rectangle of the screen fade. A
 * load runs from path to ZKImage to ZKRenderTexture, and the image is deleted as soon as the
 * texture call returns, so only textures stay behind. Paths that fail go into m_FailedTextures,
 * which both loaders consult first, so they do not try such a path again while it stays there.
 */
#include "engine/core/zk_globals.h"
#include "engine/core/zk_log.h"
#include "engine/core/zk_startup_params.h"
#include "engine/image/zk_image.h"
#include "engine/image/zk_image_codec.h"
#include "engine/render/zk_render_system.h"
#include "game/world/vkt_game_world.h"

namespace {

ZKImage* LoadImage(const std::string& path) {
    ZKImageCodecManager* pCodecs = GetImageCodecManager();
    return pCodecs ? pCodecs->LoadImage(path) : nullptr;
}

ZKRenderTexture* MakeTexture(ZKImage* pImage, const ZKTextureParams& params) {
    ZKIRenderSystem* pRender = GetRenderSystem();
    return pRender ? pRender->CreateTexture(pImage, &params) : nullptr;
}

bool SameShape(const ZKImage& a, const ZKImage& b) {
    // The counts must agree before the loop, because the loop's index, bounded by a's count, is
    // used on b as well.
    if (a.GetLevelCount() != b.GetLevelCount()) return false;
    for (int i = 0; i < a.GetLevelCount(); ++i) {
        if (a.GetLevel(i).width != b.GetLevel(i).width || a.GetLevel(i).height != b.GetLevel(i).height) return false;
    }
    return true;
}

// The colour image with the alpha image merged in, or null (logged).
ZKImage* LoadImageWithAlpha(const std::string& path) {
    ZKImage* pColor = LoadImage(path + ".jpg");
    if (!pColor) {
        GetLog()->Error("VKTGameWorld::Texture_LoadWithAlpha() - Can't load %s.jpg", path.c_str());
        return nullptr;
    }
    ZKImage* pAlpha = LoadImage(path + "_alpha.png");
    bool merged = false;
    if (!pAlpha) {
        GetLog()->Error("VKTGameWorld::Texture_LoadWithAlpha() - Can't load %s_alpha.png", path.c_str());
    } else if (!SameShape(*pColor, *pAlpha)) {
        GetLog()->Error("VKTGameWorld::Texture_LoadWithAlpha() - %s.jpg and %s_alpha.png differ in size.",
                        path.c_str(), path.c_str());
    } else if (!pColor->SetAlphaFromImage(*pAlpha)) {
        GetLog()->Error("VKTGameWorld::Texture_LoadWithAlpha() - Can't merge %s_alpha.png", path.c_str());
    } else {
        merged = true;
    }
    // All outcomes meet here, so the alpha image is deleted whether or not it was merged. It is
    // null when its load failed, which delete allows.
    delete pAlpha;
    if (merged) return pColor;
    delete pColor;
    return nullptr;
}

}  // namespace

void VKTGameWorld::ReleaseTexture(ZKRenderTexture** ppTexture) {
    // Pointers that were never filled are passed in too, by ReleaseTextures for instance, and are
    // left as they are.
    if (!*ppTexture) return;
    (*ppTexture)->Release();
    delete *ppTexture;
    *ppTexture = nullptr;
}

void VKTGameWorld::Texture_Load(int selector, const std::string& path, const std::string& id,
                                const ZKTextureParams& params) {
    VKTTextureMap& textures = Textures(selector);
    // An id already in the map keeps its texture even if the path differs. A failed path is
    // refused for whatever id or selector asks for it.
    if (textures.count(id) || m_FailedTextures.count(path)) return;
    ZKImage* pImage = LoadImage(path);
    ZKRenderTexture* pTexture = pImage ? MakeTexture(pImage, params) : nullptr;
    // The image is owned here and is done with once MakeTexture returns, with or without a
    // texture.
    delete pImage;
    if (pTexture) {
        textures[id] = pTexture;
    } else {
        // Either step may have failed: the picture did not load, or no texture could be made of
        // it.
        m_FailedTextures.insert(path);
    }
}

void VKTGameWorld::Texture_LoadWithAlpha(int selector, const std::string& path, const std::string& id,
                                         const ZKTextureParams& params) {
    VKTTextureMap& textures = Textures(selector);
    // The path has no extension: "a/b" stands for a/b.jpg and a/b_alpha.png, and a failure of
    // either is remembered as "a/b".
    if (textures.count(id) || m_FailedTextures.count(path)) return;
    ZKImage* pImage = LoadImageWithAlpha(path);
    ZKRenderTexture* pTexture = pImage ? MakeTexture(pImage, params) : nullptr;
    delete pImage;
    if (pTexture) {
        textures[id] = pTexture;
    } else {
        m_FailedTextures.insert(path);
    }
}

void VKTGameWorld::Texture_Unload(int selector, const std::string& id) {
    VKTTextureMap& textures = Textures(selector);
    auto it = textures.find(id);
    if (it == textures.end()) return;
    // Erasing the entry drops only the pointer, so the texture has to be released first.
    ReleaseTexture(&it->second);
    textures.erase(it);
}

void VKTGameWorld::ReleaseTextures() {
    for (VKTTextureMap* pMap : {&m_DialogTextures, &m_GameTextures}) {
        for (auto& item : *pMap) ReleaseTexture(&item.second);
        pMap->clear();
    }
    // These textures live outside the maps. The list holds the members' addresses, so each member
    // ends up null and a second call does nothing to it.
    for (ZKRenderTexture** ppTexture : {&m_pMenuBackTex, &m_pCloudsTex, &m_pBackgroundTex, &m_pNextBackgroundTex,
                                        &m_pTitleTex, &m_pLogoTex}) {
        ReleaseTexture(ppTexture);
    }
}

void VKTGameWorld::Fade_Render() {
    if (!m_bFading) return;
    ZKIRenderSystem* pRender = GetRenderSystem();
    const ZKStartupParams* pParams = GetStartupParams();
    pRender->DisableTexturing();
    // The level is the alpha itself, with its fraction cut off: 127.9 draws with 127. It must stay
    // within 0 to 255, since 256 would wrap to 0 and draw no black.
    pRender->SetColor(ZKColor(0, 0, 0, static_cast<uint8_t>(static_cast<int>(m_FadeLevel))));
    pRender->DrawRect(0, 0, pParams->m_Width, pParams->m_Height, 1, 0.0f);
    // Colour and texturing are put back, or whatever is drawn next would be black and untextured.
    pRender->SetColor(ZKColor(255, 255, 255, 255));
    pRender->EnableTexturing();
}
