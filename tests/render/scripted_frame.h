#pragma once
// One 2D frame that touches every kind of drawing the game does, for the
// pixel tests of each back end: filled and outlined rectangles, a gradient,
// circles, a concave polygon, textured rectangles with NEAREST and LINEAR
// sampling, a counter-clockwise textured quad as the particles give it, a
// texture rectangle, a texture at its own size and text at two sizes. It fits
// a 256 x 256 window cleared to black.
#include <cstdint>
#include <memory>

#include "engine/image/zk_image.h"
#include "engine/render/zk_render_system.h"

class ZKGUIFont;

namespace rendertest {

// Colours with R in the low byte.
const uint32_t FRAME_BLACK = 0xFF000000, FRAME_WHITE = 0xFFFFFFFF, FRAME_RED = 0xFF0000FF,
               FRAME_GREEN = 0xFF00FF00, FRAME_BLUE = 0xFFFF0000, FRAME_YELLOW = 0xFF00FFFF,
               FRAME_MAGENTA = 0xFFFF00FF;

class ScriptedFrame {
public:
    ~ScriptedFrame();
    // Makes the frame's textures and font through pRender (the engine's
    // render system, since fonts make their textures through it).
    bool Prepare(ZKIRenderSystem* pRender);
    // Draws in 2D mode with alpha test and blending as the engine sets them.
    void Draw(ZKIRenderSystem* pRender);
    void Release();

private:
    std::unique_ptr<ZKImage> m_Rows, m_Edge, m_Glyphs;
    ZKRenderTexture* m_pNearest = nullptr;
    ZKRenderTexture* m_pLinearEdge = nullptr;
    ZKRenderTexture* m_pNearestEdge = nullptr;
    ZKGUIFont* m_pFont = nullptr;
};

// Pixels whose colour the frame fixes exactly where the back ends agree.
struct FrameProbe {
    int x, y;
    uint32_t colour;
    const char* what;
};
extern const FrameProbe SCRIPTED_FRAME_PROBES[];
extern const int SCRIPTED_FRAME_PROBE_COUNT;

}  // namespace rendertest
