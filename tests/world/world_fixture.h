#pragma once
// A world under test: a files manager, the BMP codec (so pictures of any name
// load by content), a render system that records what it is asked to do, and
// the fake clock and sound library.
#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/zk_globals.h"
#include "engine/files/zk_files_manager.h"
#include "engine/gui/zk_gui_manager.h"
#include "engine/image/zk_image.h"
#include "engine/image/zk_image_codecs.h"
#include "engine/platform/zk_input.h"
#include "engine/render/zk_render_system.h"
#include "tests/support/recording_render_system.h"
#include "game/world/vkt_game_world.h"
#include "tests/support/test_env.h"

namespace worldtest {

class RecordingTexture : public ZKRenderTexture {
public:
    explicit RecordingTexture(int* pLive) : m_pLive(pLive) { ++*m_pLive; }
    ~RecordingTexture() override { --*m_pLive; }
    bool Create(ZKImage* pImage, const ZKTextureParams*) override {
        if (!CheckImage(pImage, "RecordingTexture")) return false;
        TakeSize(pImage);
        return true;
    }
    void Bind() override {}

private:
    int* m_pLive;
};

// Every call the world's frames make, as short lines.
class RecordingRender : public ZKRecordingRenderSystem {
public:
    void Release() override {}
    int BeginFrame() override { return Log("BeginFrame"), 1; }
    void EndFrame() override { Log("EndFrame"); }
    void ClearColorBuffer() override { Log("ClearColor"); }
    void ClearDepthBuffer() override { Log("ClearDepth"); }
    void SetClearColor(ZKColor c) override { Log("ClearColor= " + Color(c)); }
    int SetProjectionMode(int mode) override { return Log("Projection " + std::to_string(mode)), 0; }
    void EnableTexturing() override { Log("TexturingOn"); }
    void DisableTexturing() override { Log("TexturingOff"); }
    void SetColor(ZKColor c) override { Log("Color " + Color(c)); }
    void DrawRect(int x1, int y1, int x2, int y2, int filled, float) override {
        Log("Rect " + std::to_string(x1) + " " + std::to_string(y1) + " " + std::to_string(x2) + " " +
            std::to_string(y2) + " " + std::to_string(filled));
    }
    ZKRenderTexture* CreateTexture(ZKImage* pImage, const ZKTextureParams* pParams) override {
        ++m_Created;
        RecordingTexture* pTexture = new RecordingTexture(&m_LiveTextures);
        if (pTexture->Create(pImage, pParams)) return pTexture;
        delete pTexture;
        return nullptr;
    }

    std::vector<std::string> m_Calls;
    int m_Created = 0;
    int m_LiveTextures = 0;

private:
    void Log(const std::string& call) { m_Calls.push_back(call); }
    static std::string Color(ZKColor c) {
        return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a);
    }
};

// The four bytes of a little-endian int, as the game's files hold it.
inline std::string Int(int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }

// Makes writes past a few bytes fail, as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_Old);
        rlimit limit = m_Old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_Old); }

private:
    rlimit m_Old;
};

class WorldTest : public zktest::TempDirTest {
protected:
    void SetUp() override;
    void TearDown() override;
    void SetScreen(int width, int height);
    // A BMP picture of the given size filled with one colour, under any name.
    void WritePicture(const std::string& name, int width, int height, unsigned char value = 200);

    ZKFilesManager m_Files;
    ZKImageCodecManager m_Codecs;
    ZKImageCodecBMP m_Bmp;
    RecordingRender m_Render;
    ZKEngineSingletons m_Saved = {};
    VKTGameWorld* m_pWorld = nullptr;
};

// A world that also reads input (the fake devices) and has a GUI manager.
class InputWorldTest : public WorldTest {
protected:
    void SetUp() override;
    void TearDown() override;

    ZKIInput m_Input;
    ZKGUIManager m_GUI;
};

}  // namespace worldtest
