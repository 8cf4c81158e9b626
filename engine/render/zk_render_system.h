#pragma once
#include <cstdint>
#include "engine/core/zk_object.h"

// Four bytes R, G, B, A, passed as one 32-bit value with R in the low byte.
struct ZKColor {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    ZKColor() = default;
    ZKColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255) : r(red), g(green), b(blue), a(alpha) {}
    uint32_t ToUint() const { return r | (g << 8) | (b << 16) | (uint32_t(a) << 24); }
};

// The render interface shared by both back ends. 2D drawing uses screen pixels
// with the origin at the bottom left and y up.
class ZKIRenderSystem : public ZKObject {
public:
    virtual bool Init() = 0;
    virtual void OnWndResize() = 0;
    virtual void SetClearColor(ZKColor color) = 0;
    virtual void SetAlphaFunc(int compare, float reference) = 0;
    virtual void SetBlendFunc(int source, int destination) = 0;
    virtual void EnableAlphaTest() = 0;
    virtual void EnableBlending() = 0;
    virtual void DisableTexturing() = 0;
    virtual void DisableLighting() = 0;
};
