#include "game/world/vkt_options.h"

#include <cstdio>
#include <cstring>

#include "engine/core/zk_constants.h"
#include "engine/core/zk_globals.h"
#include "engine/core/zk_log.h"
#include "host/fs/fs.h"

namespace {

// Display sizes of zero or less would divide by zero in the layout code.
void KeepPositive(int* pValue, int fallback, const char* key, const char* path) {
    if (*pValue > 0) return;
    GetLog()->Warning("VKTGameWorld::Options_Load() - %s : %d in %s is not valid, using %d.", key,
                      *pValue, path, fallback);
    *pValue = fallback;
}

}  // namespace

bool VKTOptions::Load(const char* path) {
    FILE* pFile = host::OpenFile(path, "rt");
    if (!pFile) {
        GetLog()->Error("VKTGameWorld::Options_Load() - Can't open file %s.", path);
        return false;
    }
    // Each line is scanned on from where the last one stopped; a line that does
    // not match leaves its field, and those after it, at their current values.
    char render[4] = {};
    fscanf(pFile, "MUSIC VOLUME : %d\n", &m_Values.m_MusicVolume);
    fscanf(pFile, "SOUND VOLUME : %d\n", &m_Values.m_SoundVolume);
    fscanf(pFile, "WIDTH : %d\n", &m_Values.m_Width);
    fscanf(pFile, "HEIGHT : %d\n", &m_Values.m_Height);
    fscanf(pFile, "BPP : %d\n", &m_Values.m_Bpp);
    if (fscanf(pFile, "RENDER : %3s\n", render) == 1) {
        if (strcmp(render, "OGL") == 0) m_Values.m_RenderClassID = ZK_CLASS_RENDER_GL;
        if (strcmp(render, "DX8") == 0) m_Values.m_RenderClassID = ZK_CLASS_RENDER_D3D8;
    }
    fscanf(pFile, "FULLSCREEN : %d\n", &m_Values.m_bFullscreen);
    fclose(pFile);
    KeepPositive(&m_Values.m_Width, 1024, "WIDTH", path);
    KeepPositive(&m_Values.m_Height, 768, "HEIGHT", path);
    KeepPositive(&m_Values.m_Bpp, 32, "BPP", path);
    return true;
}

bool VKTOptions::Save(const char* path) const {
    host::AtomicFile file;
    if (!file.Open(path, true)) {
        GetLog()->Error("VKTGameWorld::Options_Save() - Can't open file %s.", path);
        return false;
    }
    FILE* pFile = file.Stream();
    fprintf(pFile, "MUSIC VOLUME : %d\n", m_Values.m_MusicVolume);
    fprintf(pFile, "SOUND VOLUME : %d\n", m_Values.m_SoundVolume);
    fprintf(pFile, "WIDTH : %d\n", m_Values.m_Width);
    fprintf(pFile, "HEIGHT : %d\n", m_Values.m_Height);
    fprintf(pFile, "BPP : %d\n", m_Values.m_Bpp);
    fputs(m_Values.m_RenderClassID == ZK_CLASS_RENDER_D3D8 ? "RENDER : DX8\n" : "RENDER : OGL\n", pFile);
    fprintf(pFile, "FULLSCREEN : %d\n", m_Values.m_bFullscreen);
    if (!file.Commit()) {
        GetLog()->Error("VKTGameWorld::Options_Save() - Can't write file %s.", path);
        return false;
    }
    return true;
}
