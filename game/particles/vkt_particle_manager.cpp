/*
 * Owns the running particle systems and the table of textures they draw with. Load turns a file
 * into a system at the end of the list, Update advances the systems and removes finished ones
 * marked for it, and RenderAll draws them in list order. Emitters reach the scale and the textures
 * through the global manager pointer and know a texture only by name, so the table can be replaced
 * while systems live. Textures should be loaded before systems, or Load warns that they are
 * missing.
 */
#include "game/particles/vkt_particle_manager.h"

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/zk_globals.h"
#include "engine/core/zk_log.h"
#include "engine/image/zk_image.h"
#include "engine/image/zk_image_codec.h"
#include "engine/render/zk_render_system.h"
#include "game/particles/vkt_particle_emitter.h"
#include "game/particles/vkt_particle_file.h"
#include "game/particles/vkt_particle_system.h"
#include "host/fs/fs.h"

// Emitters test this for null: without a manager they still move, at scale 1, but draw nothing.
VKTParticleManager* g_pParticleManager = nullptr;

namespace {

// Far above any particle file the editor writes (a few hundred bytes per
// emitter); a longer file is read only this far.
const size_t kMaxFileSize = 1 << 20;

std::string Lower(std::string text) {
    // The cast matters: tolower is undefined for a negative char, which a letter outside ASCII can
    // be.
    for (char& c : text) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return text;
}

bool HasTgaExtension(const std::string& name) {
    // The length must exceed 4, so a file called just ".tga" is not taken.
    return name.size() > 4 && Lower(name.substr(name.size() - 4)) == ".tga";
}

// Ids name a file inside "Data\ps\" and nothing outside it.
bool IsValidId(const std::string& id) {
    // Two dots are refused anywhere in the id, so "a..b" fails along with "..\a".
    return !id.empty() && id.find_first_of("\\/") == std::string::npos && id.find("..") == std::string::npos;
}

bool ReadText(const std::string& path, std::string* pText) {
    FILE* pFile = host::OpenFile(path, "rb");
    if (pFile == nullptr) return false;
    // One byte more than the limit, to tell a file of exactly 1048576 bytes, read whole, from a
    // longer one, which is warned about and cut.
    pText->resize(kMaxFileSize + 1);
    const size_t size = fread(&(*pText)[0], 1, pText->size(), pFile);
    fclose(pFile);
    if (size > kMaxFileSize) {
        GetLog()->Warning("VKTParticleManager::Load() %s is larger than %u bytes; only the start is read.",
                          path.c_str(), static_cast<unsigned>(kMaxFileSize));
    }
    pText->resize(size < kMaxFileSize ? size : kMaxFileSize);
    return true;
}

// An emitter whose texture is not in the table is simulated but never drawn;
// the log says so, naming the system's file, the emitter and the texture.
void ReportMissingTextures(const VKTParticleSystem& system, const std::string& path,
                           const std::map<std::string, ZKRenderTexture*>& textures) {
    for (const VKTParticleEmitter* pEmitter : system.m_Emitters) {
        const std::string texture = pEmitter->GetTexture();
        if (textures.count(texture) != 0) continue;
        GetLog()->Warning("VKTParticleManager::Load() %s: emitter %s names the texture %s, which is not among the "
                          "particle textures; its particles are not drawn.",
                          path.c_str(), pEmitter->GetName().c_str(), texture.c_str());
    }
}

// The caller must drop the pointer from m_Systems itself, as it dangles after this.
void DestroySystem(VKTParticleSystem* pSystem) {
    pSystem->Clear();
    delete pSystem;
}

}  // namespace

std::string VKTParticleFileName(const std::string& id) { return "Data\\ps\\" + id; }

VKTParticleManager::VKTParticleManager() : m_ScaleX(1.0f), m_ScaleY(1.0f) {}

void VKTParticleManager::LoadTextures(const std::string& directory) {
    // The old table goes first, so a folder that cannot be listed leaves no textures at all.
    ReleaseTextures();
    std::string folder = directory;
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    std::vector<host::DirEntry> entries;
    if (!host::ListDirectory(folder, &entries)) {
        GetLog()->Warning("VKTParticleManager::LoadTextures() cannot list %s", folder.c_str());
        return;
    }
    const ZKTextureParams params(ZK_FILTER_LINEAR_MIPMAP_LINEAR, ZK_FILTER_LINEAR, ZK_WRAP_CLAMP, ZK_WRAP_CLAMP, 1);
    for (const host::DirEntry& entry : entries) {
        if (entry.isDirectory || !HasTgaExtension(entry.name)) continue;
        const std::string path = folder + entry.name;
        // The image is needed only while the texture is made, and is freed at the end of each
        // pass.
        std::unique_ptr<ZKImage> pImage(GetImageCodecManager()->LoadImage(path));
        ZKRenderTexture* pTexture = pImage ? GetRenderSystem()->CreateTexture(pImage.get(), &params) : nullptr;
        if (pTexture == nullptr) {
            GetLog()->Warning("VKTParticleManager::LoadTextures() %s gives no texture; skipped.", path.c_str());
            continue;
        }
        // The key is the file name as listed, letter case included. The extension test ignores
        // case, but an emitter must spell the name exactly.
        m_Textures[entry.name] = pTexture;
    }
}

void VKTParticleManager::SetScale(float x, float y) {
    m_ScaleX = x;
    m_ScaleY = y;
}

// Returns 0 for a bad id or a file that cannot be opened, and adds nothing then. A text that
// breaks off early still counts as loaded, with the emitters read up to there. Loading an id twice
// gives two independent systems.
int VKTParticleManager::Load(const std::string& id, int bAutoRemove) {
    if (!IsValidId(id)) {
        GetLog()->Error("VKTParticleManager::Load() \"%s\" is not a particle system id.", id.c_str());
        return 0;
    }
    const std::string path = VKTParticleFileName(id);
    std::string text;
    if (!ReadText(path, &text)) return 0;
    VKTParticleSystem* pSystem = new VKTParticleSystem;
    m_Systems.push_back(pSystem);
    pSystem->SetAutoRemove(bAutoRemove);
    VKTReadParticleSystem(text, path, pSystem);
    ReportMissingTextures(*pSystem, path, m_Textures);
    return 1;
}

// The index is a place in the current list, so it shifts when Update removes an earlier system.
int VKTParticleManager::Save(const std::string& id, int index) {
    if (!IsValidId(id)) {
        GetLog()->Error("VKTParticleManager::Save() \"%s\" is not a particle system id.", id.c_str());
        return 0;
    }
    if (index < 0 || static_cast<size_t>(index) >= m_Systems.size()) {
        GetLog()->Error("VKTParticleManager::Save() no system at index %d (%u systems).", index,
                        static_cast<unsigned>(m_Systems.size()));
        return 0;
    }
    auto it = m_Systems.begin();
    std::advance(it, index);
    const std::string text = VKTWriteParticleSystem(**it);
    const std::string path = VKTParticleFileName(id);
    host::AtomicFile file;
    // The tests stop at the first failure, so Commit is reached only after the whole text has been
    // written.
    if (!file.Open(path, true) || !file.Write(text.data(), text.size()) || !file.Commit()) {
        GetLog()->Error("VKTParticleManager::Save() cannot write %s", path.c_str());
        return 0;
    }
    return 1;
}

void VKTParticleManager::Update() {
    for (auto it = m_Systems.begin(); it != m_Systems.end();) {
        VKTParticleSystem* pSystem = *it;
        pSystem->Update();
        // A finished system without auto-remove stays in the list until DestroyAll.
        if (pSystem->m_bFinished && pSystem->m_bAutoRemove) {
            DestroySystem(pSystem);
            // The system is already deleted; erase drops just its list entry and gives the next
            // one to visit.
            it = m_Systems.erase(it);
        } else {
            ++it;
        }
    }
}

void VKTParticleManager::RenderAll() {
    for (VKTParticleSystem* pSystem : m_Systems) pSystem->Render();
    // Puts the draw colour back to opaque white so that what is drawn next is not tinted by
    // particles.
    GetRenderSystem()->SetColor(ZKColor(255, 255, 255, 255));
}

void VKTParticleManager::DestroyAll() {
    for (VKTParticleSystem* pSystem : m_Systems) DestroySystem(pSystem);
    m_Systems.clear();
}

// Clearing the table matters as much as the deletes: a later Render finds no name in it and skips
// drawing, where a stale entry would give a deleted texture.
void VKTParticleManager::ReleaseTextures() {
    for (auto& entry : m_Textures) {
        entry.second->Release();
        delete entry.second;
    }
    m_Textures.clear();
}

// The textures can go before the systems because emitters keep names, not texture pointers.
void VKTParticleManager::Shutdown() {
    ReleaseTextures();
    DestroyAll();
}

// For use after a pause: the emitters would otherwise count the idle time as elapsed and emit and
// age by it in one update.
void VKTParticleManager::ResetTimers() {
    for (VKTParticleSystem* pSystem : m_Systems) pSystem->ResetTimers();
}
