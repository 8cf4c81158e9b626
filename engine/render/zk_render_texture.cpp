/*
 * Holds what textures of every back end share: checking the source image, taking over its size and
 * format, and keeping one static total of the bytes in use. CreateOrDiscard drives a back end's
 * Create and cleans up after a failure. TakeSize adds to the total and Release takes the same
 * amount off, so each texture remembers its own count.
 */
#include "engine/render/zk_render_system.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/zk_globals.h"
#include "engine/core/zk_log.h"
#include "engine/core/zk_math.h"
#include "engine/image/zk_image.h"

namespace {

// The texels of a level of the given size and of the halved levels below it,
// count levels in all, or down to 1 x 1 when count is 0.
std::size_t LevelTexels(int width, int height, int count) {
    // An 8 x 4 level with count 0 gives 32 + 8 + 2 + 1 = 43 texels.
    std::size_t texels = 0;
    for (int level = 0; count == 0 || level < count; ++level) {
        texels += std::size_t(width) * std::size_t(height);
        // With count 0 this is the only way out of the loop; it also stops a count longer than the
        // chain.
        if (width == 1 && height == 1) break;
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
    }
    return texels;
}

bool AllAlphaOpaque(const ZKImageLevel& level) {
    // Steps four bytes a pixel with alpha last, so the level must be RGBA; TakeSize checks the
    // format first.
    const unsigned char* pEnd = level.pixels + std::size_t(level.width) * level.height * 4;
    for (const unsigned char* pAlpha = level.pixels + 3; pAlpha < pEnd; pAlpha += 4) {
        if (*pAlpha != 255) return false;
    }
    return true;
}

bool IsWhole(float value) { return value == std::floor(value); }

}  // namespace

bool ZKMapsTexelsOneToOne(ZKRenderTexture* pTexture, const float* pCorners, const ZKTextureRect& rect) {
    if (!pTexture) return false;
    const float width = float(pTexture->GetWidth());
    const float height = float(pTexture->GetHeight());
    // Corners 1 and 3 are opposite, and the other two must repeat their coordinates. On a 64 texel
    // wide texture, u from 0.25 to 0.75 starts at texel 16 and needs a quad exactly 32 pixels
    // wide. The differences are signed, so a mirrored quad fails unless the rectangle is mirrored
    // too.
    const float x1 = pCorners[0], y1 = pCorners[1], x2 = pCorners[4], y2 = pCorners[5];
    const bool bAxisAligned = pCorners[3] == y1 && pCorners[2] == x2 && pCorners[7] == y2 && pCorners[6] == x1;
    return bAxisAligned && IsWhole(x1) && IsWhole(y1) && x2 - x1 == (rect.u2 - rect.u1) * width &&
           y2 - y1 == (rect.v2 - rect.v1) * height && IsWhole(rect.u1 * width) && IsWhole(rect.v1 * height);
}

std::size_t ZKRenderTexture::s_BytesInUse = 0;

void ZKRenderTexture::Release() {
    s_BytesInUse -= m_Bytes;
    // Zeroed so that a second Release takes nothing more off the total.
    m_Bytes = 0;
    m_Width = 0;
    m_Height = 0;
    m_Format = ZK_FORMAT_RGB;
    m_bOpaque = false;
}

ZKRenderTexture* ZKRenderTexture::CreateOrDiscard(ZKRenderTexture* pNew, ZKImage* pImage,
                                                  const ZKTextureParams* pParams, const char* pSystemName,
                                                  const char* pTextureName) {
    std::unique_ptr<ZKRenderTexture> texture(pNew);
    if (!texture) {
        GetLog()->Error("%s::CreateTexture() Can't allocate memory for %s.", pSystemName, pTextureName);
        return nullptr;
    }
    if (!texture->Create(pImage, pParams)) {
        // The base destructor does not touch the total, so bytes counted before Create failed must
        // be given back here.
        texture->Release();
        return nullptr;
    }
    return texture.release();
}

bool ZKRenderTexture::CheckImage(const ZKImage* pImage, const char* pClassName) {
    if (!pImage || pImage->GetLevelCount() < 1 || !pImage->GetLevel(0).pixels) {
        GetLog()->Error("%s::Create() Image has no pixels.", pClassName);
        return false;
    }
    if (ZKImage::BytesPerPixel(pImage->GetFormat()) == 0) {
        GetLog()->Error("%s::Create() Unknown pixel format %d.", pClassName, pImage->GetFormat());
        return false;
    }
    const ZKImageLevel& level = pImage->GetLevel(0);
    if (!g_pMath->IsPowerOfTwo(level.width) || !g_pMath->IsPowerOfTwo(level.height)) {
        GetLog()->Warning("Texture has invalid dimensions.");
        return false;
    }
    return true;
}

void ZKRenderTexture::TakeSize(const ZKImage* pImage, const ZKTextureParams* pParams) {
    m_Width = pImage->GetLevel(0).width;
    m_Height = pImage->GetLevel(0).height;
    m_Format = pImage->GetFormat();
    m_bOpaque = m_Format != ZK_FORMAT_RGBA || AllAlphaOpaque(pImage->GetLevel(0));
    const bool bWholeChain = pImage->GetLevelCount() == 1 && (!pParams || pParams->m_BuildMipmaps);
    s_BytesInUse -= m_Bytes;
    // A lone 4 x 4 image counts 4 x (16 + 4 + 1) = 84 bytes with mipmaps built, 64 without. The
    // old count was taken off first, so a repeated call replaces it.
    m_Bytes = 4 * LevelTexels(m_Width, m_Height, bWholeChain ? 0 : pImage->GetLevelCount());
    s_BytesInUse += m_Bytes;
}
