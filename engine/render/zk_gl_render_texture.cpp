/*
 * Turns a decoded picture into an OpenGL texture object and keeps the facts later draws ask about.
 * Create releases the old object, takes a new name and version, scans the alpha rows, then sets
 * filters and uploads while the new name is temporarily bound. Release and Bind report to the
 * active render system, if there is one, so its recorded draws and current texture stay in step.
 * Parameter and upload calls act on whatever texture is bound to GL_TEXTURE_2D, so the binding
 * must come first.
 */
#include <GL/gl.h>

#include "engine/core/zk_globals.h"
#include "engine/core/zk_log.h"
#include "engine/image/zk_image.h"
#include "engine/render/zk_gl_codes.h"
#include "engine/render/zk_gl_render_system.h"

namespace {

// The first field is the internal format, given as a channel count as OpenGL 1.1 allows; the
// second says how the source bytes are laid out.
struct UploadLayout {
    GLint components;
    GLenum format;
};

// Grey pictures become luminance textures; the game makes none.
UploadLayout LayoutOf(int format) {
    switch (format) {
        case ZK_FORMAT_RGBA: return {4, GL_RGBA};
        case ZK_FORMAT_GRAY: return {1, GL_LUMINANCE};
        default: return {3, GL_RGB};
    }
}

void UploadLevel(int index, const ZKImageLevel& level, const UploadLayout& layout) {
    glTexImage2D(GL_TEXTURE_2D, index, layout.components, level.width, level.height, 0, layout.format,
                 GL_UNSIGNED_BYTE, level.pixels);
}

// Needs four-byte RGBA pixels in tightly packed rows, so callers check the format first. One texel
// with alpha below 255 disqualifies the whole row.
bool RowOpaque(const ZKImageLevel& level, int row) {
    const unsigned char* pRow = level.pixels + size_t(row) * level.width * 4;
    for (int x = 0; x < level.width; ++x)
        if (pRow[x * 4 + 3] != 255) return false;
    return true;
}

bool RowShows(const ZKImageLevel& level, int row) {
    const unsigned char* pRow = level.pixels + size_t(row) * level.width * 4;
    for (int x = 0; x < level.width; ++x)
        if (pRow[x * 4 + 3] != 0) return true;
    return false;
}

// The first and the end of level 0's rows that hold a texel that is not
// wholly transparent: all of them for a picture without alpha.
void FindContentRows(const ZKImage& image, int* pRows) {
    const ZKImageLevel& level = image.GetLevel(0);
    pRows[0] = 0;
    pRows[1] = level.height;
    // Without an alpha channel there is nothing to scan, and the full range stands. For RGBA the
    // range then shrinks from both ends: ink in rows 2 to 5 of 8 gives [2, 6), and a wholly
    // transparent picture ends as the empty range [8, 8).
    if (image.GetFormat() != ZK_FORMAT_RGBA) return;
    while (pRows[0] < pRows[1] && !RowShows(level, pRows[0])) ++pRows[0];
    while (pRows[1] > pRows[0] && !RowShows(level, pRows[1] - 1)) --pRows[1];
}

void FindOpaqueRows(const ZKImage& image, int* pRows) {
    const ZKImageLevel& level = image.GetLevel(0);
    pRows[0] = 0;
    pRows[1] = level.height;
    if (image.GetFormat() != ZK_FORMAT_RGBA) return;
    // Restarts from the empty run [0, 0), which is also the answer when no row is opaque.
    pRows[1] = 0;
    for (int start = 0; start < level.height;) {
        if (!RowOpaque(level, start)) {
            ++start;
            continue;
        }
        int end = start + 1;
        while (end < level.height && RowOpaque(level, end)) ++end;
        // Strictly longer, so the first of two equal runs is kept. With rows 2 to 4 and 6 to 9
        // opaque, [2, 5) is stored first and then replaced by [6, 10).
        if (end - start > pRows[1] - pRows[0]) {
            pRows[0] = start;
            pRows[1] = end;
        }
        start = end;
    }
}

void UploadAllLevels(const ZKImage& image, const UploadLayout& layout) {
    for (int i = 0; i < image.GetLevelCount(); ++i) UploadLevel(i, image.GetLevel(i), layout);
}

}  // namespace

// Raised before it is read, so the first created texture gets version 1 and 0 means never created.
// Release does not lower it, which keeps versions distinct even when the driver hands out an old
// name again.
uint64_t ZKGLRenderTexture::s_Uploads = 0;

ZKGLRenderTexture::~ZKGLRenderTexture() { ZKGLRenderTexture::Release(); }

void ZKGLRenderTexture::Release() {
    ZKGLRenderSystem* pSystem = ZKGLRenderSystem::GetActive();
    // Has to come before the deletion: recorded draws of this texture still need its name and
    // texels when they are carried out.
    if (m_TextureID && pSystem) pSystem->TextureChanging(this);
    // With the context gone its texture objects went with it.
    if (m_TextureID && pSystem) glDeleteTextures(1, &m_TextureID);
    // Zero marks the object as empty, so a second Release, such as the destructor's after an
    // explicit one, deletes nothing.
    m_TextureID = 0;
    if (pSystem) pSystem->ForgetTexture(this);
    ZKRenderTexture::Release();
}

bool ZKGLRenderTexture::Create(ZKImage* pImage, const ZKTextureParams* pParams) {
    Release();
    if (!CheckImage(pImage, "ZKGLRenderTexture")) return false;
    glGenTextures(1, &m_TextureID);
    if (!m_TextureID) {
        GetLog()->Error("ZKGLRenderTexture::Create(ZKImage *pImage)::glGenTextures(1, &m_TextureID) failed.");
        return false;
    }
    m_Version = ++s_Uploads;
    // The upload borrows the binding; the current texture stays bound.
    GLint current = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &current);
    glBindTexture(GL_TEXTURE_2D, m_TextureID);
    const ZKTextureParams params = pParams ? *pParams : ZKTextureParams();
    DescribeTexels(*pImage, params);
    SetParameters(&params);
    const bool uploaded = Upload(pImage, &params);
    glBindTexture(GL_TEXTURE_2D, GLuint(current));
    return uploaded;
}

void ZKGLRenderTexture::DescribeTexels(const ZKImage& image, const ZKTextureParams& params) {
    TakeSize(&image, &params);
    FindOpaqueRows(image, m_OpaqueRows);
    FindContentRows(image, m_ContentRows);
    // A wrap code that maps to 0 counts as repeating. That agrees with SetParameters, which then
    // leaves OpenGL's default, GL_REPEAT, in place.
    m_bRepeatsRows = ZKGLWrap(params.m_WrapV) != GL_CLAMP;
}

void ZKGLRenderTexture::SampleNearest(bool bNearest) {
    // Switching costs driver calls, so nothing is sent while the mode is unchanged. This relies on
    // m_bNearest matching the filters the driver holds.
    if (bNearest == m_bNearest) return;
    m_bNearest = bNearest;
    // A code without a meaning, or a mipmap filter (refused for magnifying),
    // left the driver's own default.
    const GLenum mag = bNearest || m_MagFilter == ZK_FILTER_NEAREST ? GL_NEAREST : GL_LINEAR;
    const GLenum min = bNearest ? GL_NEAREST : ZKGLFilter(m_MinFilter) ? ZKGLFilter(m_MinFilter) : GL_NEAREST_MIPMAP_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GLint(mag));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(min));
}

void ZKGLRenderTexture::SetParameters(const ZKTextureParams* pParams) {
    m_MinFilter = pParams->m_MinFilter;
    m_MagFilter = pParams->m_MagFilter;
    // The texture's own filters are set below, so the flag must say so, or the next SampleNearest
    // could wrongly return early.
    m_bNearest = false;
    // A code that maps to 0 has no OpenGL counterpart and is skipped, here and in the three lines
    // below, leaving the texture's default.
    if (const GLenum mag = ZKGLFilter(pParams->m_MagFilter)) glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GLfloat(mag));
    if (const GLenum min = ZKGLFilter(pParams->m_MinFilter)) glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLfloat(min));
    if (const GLenum wrapS = ZKGLWrap(pParams->m_WrapU)) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GLint(wrapS));
    if (const GLenum wrapT = ZKGLWrap(pParams->m_WrapV)) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GLint(wrapT));
}

// Several levels go up as they are; one level gets its mipmaps from the
// driver where it can make them, else from the image, which is given back
// with its single level.
bool ZKGLRenderTexture::Upload(ZKImage* pImage, const ZKTextureParams* pParams) {
    const UploadLayout layout = LayoutOf(pImage->GetFormat());
    // Rows are packed without padding. An RGB row 3 pixels wide takes 9 bytes, but the default
    // alignment of 4 would step 12 and skew the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (pImage->GetLevelCount() > 1 || !pParams->m_BuildMipmaps) {
        UploadAllLevels(*pImage, layout);
        return true;
    }
    ZKGLRenderSystem* pSystem = ZKGLRenderSystem::GetActive();
    if (pSystem && pSystem->IsSupported(ZK_AUTO_MIPMAP)) {
        // Must be on before level 0 goes up, because the upload itself triggers the driver's
        // mipmap generation. It is switched off again afterwards.
        glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP_SGIS, GL_TRUE);
        glHint(GL_GENERATE_MIPMAP_HINT_SGIS, GL_NICEST);
        UploadLevel(0, pImage->GetLevel(0), layout);
        glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP_SGIS, GL_FALSE);
        return true;
    }
    // A texture without its levels would sample as nothing: refuse it.
    if (!pImage->BuildMipLevels()) {
        GetLog()->Error("ZKGLRenderTexture::Create() Can't build the mip levels.");
        return false;
    }
    UploadAllLevels(*pImage, layout);
    pImage->DropMipLevels();
    return true;
}

void ZKGLRenderTexture::Bind() {
    glBindTexture(GL_TEXTURE_2D, m_TextureID);
    if (ZKGLRenderSystem* pSystem = ZKGLRenderSystem::GetActive()) pSystem->NoteBound(this);
}
