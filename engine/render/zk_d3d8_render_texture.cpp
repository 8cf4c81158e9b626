/*
 * Turns a decoded image into a managed Direct3D texture and puts it on stage 0 for drawing.
 * Creation takes the size and format from the image, allocates the levels, then copies the pixels
 * level by level, swizzling them into 32-bit texels. Binding sets the texture and then its
 * sampling, as filters and addressing belong to the device's stage and not to the texture. The
 * device comes from the active render system, so creation fails and binding does nothing while
 * there is none.
 */
#include <cstring>

#include "engine/core/zk_globals.h"
#include "engine/core/zk_log.h"
#include "engine/image/zk_image.h"
#include "engine/render/zk_d3d8_render_system.h"

using namespace host;

ZKD3D8RenderTexture::~ZKD3D8RenderTexture() { ZKD3D8RenderTexture::Release(); }

// Can run repeatedly, since the pointer is cleared after its reference is given back. Create()
// also starts here, and Bind() skips the current texture, so the system is told that this object's
// old texture is gone.
void ZKD3D8RenderTexture::Release() {
    if (m_pTexture) m_pTexture->Release();
    m_pTexture = nullptr;
    if (ZKD3D8RenderSystem* pSystem = ZKD3D8RenderSystem::GetActive()) pSystem->ForgetTexture(this);
    ZKRenderTexture::Release();
}

// The old texture is dropped before any check, so a failed call does not keep the previous
// picture.
bool ZKD3D8RenderTexture::Create(ZKImage* pImage, const ZKTextureParams* pParams) {
    Release();
    m_Params = pParams ? *pParams : ZKTextureParams();
    if (!CheckImage(pImage, "ZKD3D8RenderTexture")) return false;
    ZKD3D8RenderSystem* pSystem = ZKD3D8RenderSystem::GetActive();
    if (!pSystem || !pSystem->GetDevice()) {
        GetLog()->Error("ZKD3D8RenderTexture::Create() CreateTexure Failed. Error code: %s",
                        ZKD3D8RenderSystem::ResultName(D3DERR_INVALIDCALL));
        return false;
    }
    // The device keeps only the levels filled here: count no chain of its own.
    const ZKTextureParams filledLevels(m_Params.m_MinFilter, m_Params.m_MagFilter, m_Params.m_WrapU, m_Params.m_WrapV, 0);
    TakeSize(pImage, &filledLevels);
    // Grey and RGB images both take the X8 format, whose texels read as opaque.
    const D3DFORMAT format = m_Format == ZK_FORMAT_RGBA ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    const int imageLevels = pImage->GetLevelCount();
    // An image with 3 levels asks for 3. A single level asks for 1, or for 0 when mipmaps are
    // wanted, which makes Direct3D allocate the whole chain down to 1 by 1.
    const uint32_t levels = imageLevels > 1 ? uint32_t(imageLevels) : m_Params.m_BuildMipmaps ? 0u : 1u;
    const HRESULT result = pSystem->GetDevice()->CreateTexture(uint32_t(m_Width), uint32_t(m_Height), levels, 0,
                                                               format, D3DPOOL_MANAGED, &m_pTexture);
    if (result != D3D_OK) {
        m_pTexture = nullptr;
        GetLog()->Error("ZKD3D8RenderTexture::Create() CreateTexure Failed. Error code: %s",
                        ZKD3D8RenderSystem::ResultName(result));
        return false;
    }
    // Only the levels the image has are filled; with the default sampling the
    // mip filter is NONE, so the others are never read.
    for (int level = 0; level < imageLevels && level < int(m_pTexture->GetLevelCount()); ++level) {
        if (!FillLevel(*pImage, level)) return false;
    }
    return true;
}

// Rows k of the image go to k times the pitch, as B, G, R and (RGBA only)
// A; the fourth byte of an RGB texel is not written, its format ignores it.
bool ZKD3D8RenderTexture::FillLevel(const ZKImage& image, int level) {
    const ZKImageLevel& source = image.GetLevel(level);
    D3DSURFACE_DESC desc{};
    // Direct3D halves the size per level, so level 1 of a 64 by 32 texture is 32 by 16. A larger
    // image level would be copied past the locked rows.
    if (m_pTexture->GetLevelDesc(uint32_t(level), &desc) != D3D_OK || !source.pixels ||
        desc.Width != uint32_t(source.width) || desc.Height != uint32_t(source.height)) {
        GetLog()->Error("ZKD3D8RenderTexture::Create() Level %d does not match the texture.", level);
        return false;
    }
    D3DLOCKED_RECT locked{};
    const HRESULT result = m_pTexture->LockRect(uint32_t(level), &locked, nullptr, 0);
    if (result != D3D_OK) {
        GetLog()->Error("ZKD3D8RenderTexture::Create() LockRect Failed. Error code: %s",
                        ZKD3D8RenderSystem::ResultName(result));
        return false;
    }
    const int bytes = ZKImage::BytesPerPixel(m_Format);
    unsigned char* pRows = static_cast<unsigned char*>(locked.pBits);
    for (int k = 0; k < source.height; ++k) {
        // Image rows are packed without padding, while the pitch may exceed width times 4, so each
        // side computes its own row start. For 3 RGB pixels, input rows lie 9 bytes apart and
        // output rows at least 12.
        const unsigned char* pIn = source.pixels + size_t(k) * source.width * bytes;
        unsigned char* pOut = pRows + size_t(k) * locked.Pitch;
        for (int column = 0; column < source.width; ++column, pIn += bytes, pOut += 4) {
            // A grey picture gives the same byte to all three colours.
            const unsigned char r = pIn[0], g = bytes >= 3 ? pIn[1] : pIn[0], b = bytes >= 3 ? pIn[2] : pIn[0];
            // A 0xAARRGGBB texel lies in memory low byte first, so RGBA bytes 10, 20, 30, 40 are
            // stored as 30, 20, 10, 40.
            pOut[0] = b;
            pOut[1] = g;
            pOut[2] = r;
            if (m_Format == ZK_FORMAT_RGBA) pOut[3] = pIn[3];
        }
    }
    m_pTexture->UnlockRect(uint32_t(level));
    return true;
}

void ZKD3D8RenderTexture::Bind() {
    ZKD3D8RenderSystem* pSystem = ZKD3D8RenderSystem::GetActive();
    if (!pSystem || pSystem->GetCurrentTexture() == this || !pSystem->GetDevice()) return;
    pSystem->NoteBound(this);
    pSystem->GetDevice()->SetTexture(0, m_pTexture);
    SetSampling();
}

// Needs an active render system, which Bind() has already checked.
void ZKD3D8RenderTexture::SetSampling() {
    ZKD3D8RenderSystem* pSystem = ZKD3D8RenderSystem::GetActive();
    switch (m_Params.m_MagFilter) {
        case ZK_FILTER_NEAREST:
            pSystem->SetStageState(D3DTSS_MAGFILTER, D3DTEXF_POINT);
            pSystem->SetStageState(D3DTSS_MIPFILTER, D3DTEXF_NONE);
            break;
        case ZK_FILTER_LINEAR:
            pSystem->SetStageState(D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
            pSystem->SetStageState(D3DTSS_MIPFILTER, D3DTEXF_NONE);
            break;
        case ZK_FILTER_LINEAR_MIPMAP_NEAREST:
            pSystem->SetStageState(D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
            pSystem->SetStageState(D3DTSS_MIPFILTER, D3DTEXF_POINT);
            break;
        case ZK_FILTER_LINEAR_MIPMAP_LINEAR:
            pSystem->SetStageState(D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
            pSystem->SetStageState(D3DTSS_MIPFILTER, D3DTEXF_LINEAR);
            break;
        // An unlisted value sets neither state, so the stage keeps what it had before.
        default: break;
    }
    if (m_Params.m_MinFilter == ZK_FILTER_NEAREST || m_Params.m_MinFilter == ZK_FILTER_LINEAR_MIPMAP_NEAREST)
        pSystem->SetStageState(D3DTSS_MINFILTER, D3DTEXF_POINT);
    else if (m_Params.m_MinFilter == ZK_FILTER_LINEAR || m_Params.m_MinFilter == ZK_FILTER_LINEAR_MIPMAP_LINEAR)
        pSystem->SetStageState(D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    // With u at 1.25, wrapping samples at 0.25 and clamping takes the edge texel.
    if (m_Params.m_WrapU == ZK_WRAP_REPEAT || m_Params.m_WrapU == ZK_WRAP_CLAMP)
        pSystem->SetStageState(D3DTSS_ADDRESSU, m_Params.m_WrapU == ZK_WRAP_REPEAT ? D3DTADDRESS_WRAP : D3DTADDRESS_CLAMP);
    if (m_Params.m_WrapV == ZK_WRAP_REPEAT || m_Params.m_WrapV == ZK_WRAP_CLAMP)
        pSystem->SetStageState(D3DTSS_ADDRESSV, m_Params.m_WrapV == ZK_WRAP_REPEAT ? D3DTADDRESS_WRAP : D3DTADDRESS_CLAMP);
}
