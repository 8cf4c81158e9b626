#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>

class ZKImage;
class ZKRenderTexture;
struct ZKTextureParams;

// Selectors of the two texture maps.
const int VKT_TEXTURES_DIALOG = 0;  // the open dialogs' pictures
const int VKT_TEXTURES_GAME = 1;    // kept until shut-down

typedef std::map<std::string, ZKRenderTexture*> VKTTextureMap;

// The two maps through which the game owns its textures, each texture stored
// under an id. A path whose texture could not be made is remembered: asked for
// again, it is neither reloaded nor logged again.
class VKTTextureMaps {
public:
    VKTTextureMaps() = default;
    ~VKTTextureMaps();
    VKTTextureMaps(const VKTTextureMaps&) = delete;
    VKTTextureMaps& operator=(const VKTTextureMaps&) = delete;

    // Nothing happens when the id is already in the map.
    void Load(int selector, const std::string& path, const std::string& id, const ZKTextureParams& params);
    // As Load, from path + ".jpg" with path + "_alpha.png" as its alpha.
    void LoadWithAlpha(int selector, const std::string& path, const std::string& id,
                       const ZKTextureParams& params);
    void Unload(int selector, const std::string& id);
    // Releases every texture of both maps.
    void Release();

    // A texture of one picture (or of path + ".jpg" with path + "_alpha.png")
    // that no map keeps: the caller owns it. Null when it cannot be made.
    static ZKRenderTexture* NewTexture(const std::string& path, const ZKTextureParams& params);
    static ZKRenderTexture* NewTextureWithAlpha(const std::string& path, const ZKTextureParams& params);

    // The texture under the id, or null.
    ZKRenderTexture* Find(int selector, const std::string& id) const;
    const VKTTextureMap& Map(int selector) const { return selector ? m_Game : m_Dialog; }

private:
    typedef std::unique_ptr<ZKImage> (*ImageLoader)(const std::string& path);
    void LoadWith(ImageLoader loader, int selector, const std::string& path, const std::string& id,
                  const ZKTextureParams& params);
    VKTTextureMap& Selected(int selector) { return selector ? m_Game : m_Dialog; }

    VKTTextureMap m_Game;
    VKTTextureMap m_Dialog;
    std::set<std::string> m_FailedPaths;
};
