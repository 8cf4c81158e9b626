#pragma once
// What the benchmarks of the game's own screens (the title's load, the main
// menu, the achievements, the play state) run the world on: the engine's
// files manager and image codecs, the fonts, the GUI and the particle
// manager, installed as the singletons the engine and the game read; a render
// system started as the game starts it; and the empty frame every screen's
// frame is set beside.
#include "engine/files/zk_files_manager.h"
#include "engine/gui/zk_gui_font_manager.h"
#include "engine/gui/zk_gui_manager.h"
#include "engine/image/zk_image_codec.h"
#include "engine/image/zk_image_codecs.h"
#include "engine/render/zk_render_system.h"
#include "game/particles/vkt_particle_manager.h"

class ZKBenchGameParts {
public:
    // Registers the BMP, JPEG, PNG and TGA codecs and installs every part.
    ZKBenchGameParts();
    ZKBenchGameParts(const ZKBenchGameParts&) = delete;
    ZKBenchGameParts& operator=(const ZKBenchGameParts&) = delete;
    ~ZKBenchGameParts();

    // Drops what a screen left in the parts: the GUI's windows, the particle
    // systems and their textures, and the fonts' textures. The render system
    // they were made on must still be up.
    void ReleaseScreens();

private:
    ZKFilesManager m_Files;
    ZKImageCodecSet m_CodecSet;
    ZKImageCodecManager m_Codecs;
    ZKGUIFontManager m_Fonts;
    ZKGUIManager m_GUI;
    VKTParticleManager m_Particles;
};

// Copies the default data set into a new folder of that name under the
// temporary folder and works from there, so a run writes nothing into the
// build folder; on failure says so on standard error under the program's
// name and returns false.
bool ZKBenchEnterDataCopy(const char* pProgram, const char* pFolderName);

// Installs the render system and starts it as the game does: the default
// render states and the window's size. False when it cannot start.
bool ZKBenchStartRender(ZKIRenderSystem* pRender);
// Takes down and deletes a render system from ZKBenchStartRender, started or not.
void ZKBenchStopRender(ZKIRenderSystem* pRender);

// Clear and show: the frame that costs what every frame costs.
void ZKBenchEmptyFrame(ZKIRenderSystem* pRender);
