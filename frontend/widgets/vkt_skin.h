#pragma once
// What every game widget draws with: skin textures kept in the world's two
// maps, the world's scalings and frame time, and the outlined caption.
#include <string>

#include "engine/render/zk_render_system.h"

class ZKGUIFont;
class VKTGameWorld;
struct VKTProfile;

namespace vktui {

VKTGameWorld& World();
// False once the world is gone (widgets destroyed at shut-down).
bool HasWorld();

// The texture stored under id, or null; looking never adds an entry.
ZKRenderTexture* FindTexture(int selector, const std::string& id);
// The texture under id, made from base + ".jpg" and base + "_alpha.png" on
// first use; null when the pictures or the texture cannot be made.
ZKRenderTexture* AcquireSkin(int selector, const std::string& id, const std::string& base, int wrap);
// One texture of a family that is loaded as a whole when its first id is missing.
struct VKTSkinFamily {
    const char* const* ids;
    const char* const* bases;
    int count;
    int wrap;
};
ZKRenderTexture* AcquireFamily(int selector, const VKTSkinFamily& family, int index);
// Binds the texture and draws it over the rectangle with the cell.
void DrawCell(ZKRenderTexture* pTexture, int x1, int y1, int x2, int y2, const ZKTextureRect& cell);
void SetColor(ZKColor color);
void SetWhite();

float FrameSeconds();
int ScreenX(int x);
int ScreenY(int y);
int LayoutX(int x);
int LayoutY(int y);
// The screen's width / 1024 and height / 768, never clamped at 1, and
// lengths scaled by them (truncated).
float ScreenFactorX();
float ScreenFactorY();
int FactorX(float v);
int FactorY(float v);
VKTProfile* CurrentProfile();

// A font by name (the default font when empty), or null.
ZKGUIFont* SelectFont(const std::string& name);
ZKGUIFont* BaseFont();

// Offsets of the four black outline passes, then of the coloured one.
struct VKTTextPasses {
    int dx[5];
    int dy[5];
};
// Draws the text as plain text at (x, y) through the passes; the caller has
// set the font's size and made its texture current.
void DrawOutlinedText(ZKGUIFont* pFont, float x, float y, const std::string& text, const VKTTextPasses& passes,
                      ZKColor color);

}  // namespace vktui
