// The Direct3D 8 back end on the recording device: Init's calls and states,
// the lost-device handling of BeginFrame, every draw's primitive, vertex
// format and vertices, texture creation per format through the device's
// pitch, sampling, the 2D bracket, the state mappings and the font.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/zk_constants.h"
#include "engine/core/zk_globals.h"
#include "engine/core/zk_startup_params.h"
#include "engine/render/zk_d3d8_render_system.h"
#include "host/d3d8/fake/fake_d3d8.h"
#include "tests/render/render_fixture.h"
#include "tests/support/test_env.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using namespace host;

namespace rendertest {
namespace {

// Builds the text the recording device writes for a state change. The name goes in without its
// D3DRS_ prefix, so it must match the recorder's spelling.
std::string State(const char* pName, uint32_t value) {
    return std::string("SetRenderState(") + pName + ", " + std::to_string(value) + ")";
}

// Reads the state back from the live device rather than from the back end, so a test sees what
// really arrived there. A device must exist, which means after a successful Init.
uint32_t DeviceState(D3DRENDERSTATETYPE state) {
    uint32_t value = 0;
    fake::LiveD3D8Device()->GetRenderState(state, &value);
    return value;
}
// Looks at stage 0, the stage these tests bind their textures to.
uint32_t DeviceStage(D3DTEXTURESTAGESTATETYPE type) {
    uint32_t value = 0;
    fake::LiveD3D8Device()->GetTextureStageState(0, type, &value);
    return value;
}

// Holds one render system by value, published as the global one for the length of a test. Init is
// left to the tests, because several of them first change the settings or the fake that Init
// reads.
class D3D8Test : public ::testing::Test {
protected:
    void SetUp() override {
        // The startup settings are one global object shared by the tests. A copy of the whole is
        // kept, so a test may change any field and TearDown puts it back.
        m_Saved = *GetStartupParams();
        // The fake also keeps state between tests: its caps, desktop mode, armed failures and
        // records. It is reset before the back end can make a device.
        fake::ResetD3D8();
        zktest::TakeLogText();
        g_ZKSingletons.pRenderSystem = &m_Render;
    }
    void TearDown() override {
        // Runs after tests that failed in Init or released the system themselves as well, so
        // Release must accept a system without a device. The global pointer is cleared after it,
        // before the fixture and its render system go away.
        m_Render.Release();
        g_ZKSingletons.pRenderSystem = nullptr;
        *GetStartupParams() = m_Saved;
    }
    // Init, then forget what it did.
    void Start() {
        // The ASSERT ends just this helper on failure. Calls and log are cleared afterwards so
        // that a test can compare the complete list of what its own steps produced.
        ASSERT_TRUE(m_Render.Init());
        fake::ClearD3D8Calls();
        zktest::TakeLogText();
    }
    ZKStartupParams m_Saved;
    ZKD3D8RenderSystem m_Render;
};

TEST_F(D3D8Test, InitMakesAWindowedDeviceThatDrawsLastPixelsAndCullsNothing) {
    // A windowed device copies its back buffer to the window and keeps the default presentation
    // interval; the full-screen test expects a flip and an immediate one. The size comes from the
    // settings.
    GetStartupParams()->m_FullScreen = 0;
    ASSERT_TRUE(m_Render.Init());
    const D3DPRESENT_PARAMETERS& p = *fake::LastD3D8PresentParams();
    EXPECT_EQ(p.BackBufferWidth, 800u);
    EXPECT_EQ(p.BackBufferHeight, 600u);
    EXPECT_EQ(p.BackBufferFormat, D3DFMT_X8R8G8B8);
    EXPECT_EQ(p.BackBufferCount, 1u);
    EXPECT_EQ(p.SwapEffect, D3DSWAPEFFECT_COPY);
    EXPECT_EQ(p.Windowed, 1);
    // No depth buffer is requested, which is why clearing depth has to be handled quietly in the
    // clear test below.
    EXPECT_EQ(p.EnableAutoDepthStencil, 0);
    EXPECT_EQ(p.FullScreen_PresentationInterval, D3DPRESENT_INTERVAL_DEFAULT);
    D3DVIEWPORT8 viewport{};
    fake::LiveD3D8Device()->GetViewport(&viewport);
    EXPECT_EQ(viewport.Width, 800u);
    EXPECT_EQ(viewport.Height, 600u);
    EXPECT_FLOAT_EQ(viewport.MinZ, 1.0f);
    EXPECT_FLOAT_EQ(viewport.MaxZ, 1000.0f);
    EXPECT_EQ(DeviceState(D3DRS_LASTPIXEL), 1u);
    // The device's own default culls; the back end must have switched it off.
    EXPECT_EQ(DeviceState(D3DRS_CULLMODE), uint32_t(D3DCULL_NONE));
    // Asking for 3D straight after Init succeeds, so Init has already left the projection in a
    // state that needs no earlier switch.
    EXPECT_EQ(m_Render.SetProjectionMode(ZK_PROJECTION_3D), 0);

    const std::string log = zktest::TakeLogText();
    for (const char* text : {"GPU info", "Direct3D 8", "Driver: fake_d3d8.dll", "Fake D3D8 Adapter",
                             "Product: 4 Version: 6.7 Build: 8", "Unavailable"})
        EXPECT_THAT(log, HasSubstr(text));
    // The display mode line belongs to full screen; a windowed start must not claim that it
    // changed the mode.
    EXPECT_THAT(log, ::testing::Not(HasSubstr("SetDisplayMode")));
}

// The error texts name results by their documented codes.
TEST(D3D8ResultNames, EachDocumentedCodeHasItsNameAndOthersNone) {
    // The codes are kept unsigned because those with the top bit set do not fit a signed 32-bit
    // value, and are cast where they are used. The last two rows are codes without a name, one a
    // failure and one a success.
    const struct {
        uint32_t code;
        const char* name;
    } kCases[] = {{0u, "D3D_OK"},
                  {0x8007000Eu, "E_OUTOFMEMORY"},
                  {0x8876017Cu, "D3DERR_OUTOFVIDEOMEMORY"},
                  {0x8876086Au, "D3DERR_NOTAVAILABLE"},
                  {0x8876086Cu, "D3DERR_INVALIDCALL"},
                  {0x88760B59u, "D3DXERR_INVALIDDATA"},
                  {0x88760F01u, ""},
                  {1u, ""}};
    // EXPECT_STREQ tells a null pointer from an empty string, so an unknown code has to yield ""
    // and not null. That lets callers put the result into a message without a check.
    for (const auto& c : kCases) EXPECT_STREQ(ZKD3D8RenderSystem::ResultName(HRESULT(c.code)), c.name) << c.code;
    EXPECT_STREQ(ZKD3D8RenderSystem::FormatName(D3DFMT_D24S8), "D3DFMT_D24S8");
    EXPECT_STREQ(ZKD3D8RenderSystem::FormatName(D3DFMT_UNKNOWN), "");
}

TEST_F(D3D8Test, FullScreenFlipsImmediatelyAndLogsTheDeviceMode) {
    GetStartupParams()->m_FullScreen = 1;
    // The desktop differs from the request in size and format. The device must follow the request,
    // so 800x600 in X8R8G8B8 is expected although the desktop runs at 1024x768 in R5G6B5.
    fake::SetD3D8DesktopMode(D3DDISPLAYMODE{1024, 768, 60, D3DFMT_R5G6B5});
    ASSERT_TRUE(m_Render.Init());
    const D3DPRESENT_PARAMETERS& p = *fake::LastD3D8PresentParams();
    EXPECT_EQ(p.BackBufferFormat, D3DFMT_X8R8G8B8);
    EXPECT_EQ(p.SwapEffect, D3DSWAPEFFECT_FLIP);
    EXPECT_EQ(p.Windowed, 0);
    EXPECT_EQ(p.FullScreen_PresentationInterval, D3DPRESENT_INTERVAL_IMMEDIATE);
    EXPECT_THAT(zktest::TakeLogText(), HasSubstr("SetDisplayMode(800x600xD3DFMT_X8R8G8B8 60Hz) - Ok"));
}

TEST_F(D3D8Test, CapabilitiesAnswerFromTheDeviceCaps) {
    // The last four numbers are the limits read back below: texture width 4096, height 2048, 8
    // units and anisotropy 16. Width and height differ so that a swap of the two would show.
    D3DCAPS8 caps{D3DDEVTYPE_HAL, D3DPRASTERCAPS_ANISOTROPY, D3DPTEXTURECAPS_CUBEMAP, D3DTEXOPCAPS_DOTPRODUCT3,
                  4096, 2048, 8, 16};
    fake::SetD3D8Caps(caps);
    GetStartupParams()->m_StencilBits = 4;
    ASSERT_TRUE(m_Render.Init());
    for (int capability : {ZK_ANISOTROPY, ZK_VBO, ZK_CUBE_MAPS, ZK_TEXTURE_DOT3, ZK_AUTO_MIPMAP, ZK_TEXTURE_COMPRESSION})
        EXPECT_TRUE(m_Render.IsSupported(capability)) << capability;
    EXPECT_EQ(m_Render.GetValue(ZK_MAX_TEXTURE_WIDTH), 4096);
    EXPECT_EQ(m_Render.GetValue(ZK_MAX_TEXTURE_HEIGHT), 2048);
    EXPECT_EQ(m_Render.GetValue(ZK_MAX_TEXTURE_UNITS), 8);
    EXPECT_EQ(m_Render.GetValue(ZK_ANISOTROPY), 16);
    // The stencil depth is answered from the startup settings, not from the caps, which hold no
    // such number here.
    EXPECT_EQ(m_Render.GetValue(ZK_STENCIL_BITS), 4);
    // A capability code it does not know gives 0 rather than an error.
    EXPECT_EQ(m_Render.GetValue(99), 0);
    // Caps are read during Init, so new ones take effect after a Release and another Init. The old
    // device is let go before the fake is reset.
    m_Render.Release();
    fake::ResetD3D8();
    ASSERT_TRUE(m_Render.Init());
    // With the fake's caps back at their defaults, the three capabilities that depend on a caps
    // flag must turn off. The others from the first list are not checked again.
    for (int capability : {ZK_ANISOTROPY, ZK_CUBE_MAPS, ZK_TEXTURE_DOT3})
        EXPECT_FALSE(m_Render.IsSupported(capability)) << capability;
}

TEST_F(D3D8Test, InitFailuresNameTheStepThatFailed) {
    // An unreadable desktop mode is fatal for a windowed device, but full screen logs the same
    // message and goes on, hence the two rows for that call. SetViewport and the matrix stack fail
    // after the device exists, so those rows also prove that Init gives the device back.
    const struct {
        const char* call;
        HRESULT result;
        int fullScreen;
        bool initialised;
        const char* message;
    } cases[] = {
        {"Direct3DCreate8", D3DERR_NOTAVAILABLE, 0, false, "Direct3DCreate8 Failed"},
        {"GetDeviceCaps", D3DERR_NOTAVAILABLE, 0, false, "GetDeviceCaps Failed"},
        {"GetAdapterDisplayMode", D3DERR_NOTAVAILABLE, 0, false, "Can't determine desktop video mode"},
        {"GetAdapterDisplayMode", D3DERR_NOTAVAILABLE, 1, true, "Can't determine desktop video mode"},
        {"CreateDevice", D3DERR_NOTAVAILABLE, 0, false, "Can't create Direct3D Device"},
        {"SetViewport", D3DERR_INVALIDCALL, 0, false, "SetViewport Failed. Error code: D3DERR_INVALIDCALL"},
        {"D3DXCreateMatrixStack", E_OUTOFMEMORY, 0, false, "D3DXCreateMatrixStack Failed. Error code: E_OUTOFMEMORY"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.call) + (c.fullScreen ? " full screen" : ""));
        // Resetting for each row keeps a failure armed earlier, or a device state, from leaking
        // into the next one.
        fake::ResetD3D8();
        GetStartupParams()->m_FullScreen = c.fullScreen;
        fake::FailNextD3D8Call(c.call, c.result);
        EXPECT_EQ(m_Render.Init(), c.initialised);
        EXPECT_THAT(zktest::TakeLogText(), HasSubstr(c.message));
        // A device may be alive exactly when Init reported success.
        EXPECT_EQ(fake::LiveD3D8Device() != nullptr, c.initialised);
        // Release follows a failed Init too, so it has to deal with a system that was set up only
        // part of the way.
        m_Render.Release();
    }
    // A desktop format the device does not know counts as unreadable.
    fake::ResetD3D8();
    GetStartupParams()->m_FullScreen = 0;
    fake::SetD3D8DesktopMode(D3DDISPLAYMODE{1024, 768, 60, D3DFMT_UNKNOWN});
    EXPECT_FALSE(m_Render.Init());
    EXPECT_THAT(zktest::TakeLogText(), HasSubstr("Can't determine desktop video mode"));
}

// A lost device is a normal state, for example after the user switches away, so the result goes
// back to the caller and no error is logged. The single recorded call shows that neither a reset
// nor BeginScene was tried.
TEST_F(D3D8Test, ALostDeviceSkipsTheFrame) {
    Start();
    fake::SetD3D8CooperativeLevel(D3DERR_DEVICELOST);
    EXPECT_EQ(m_Render.BeginFrame(), D3DERR_DEVICELOST);
    EXPECT_THAT(fake::D3D8Calls(), ElementsAre("TestCooperativeLevel"));
    EXPECT_THAT(zktest::TakeLogText(), ::testing::Not(HasSubstr("Error")));
}

// The reset takes every state back to the device default; what the back end
// had set comes back, so culling stays off and lighting stays off.
TEST_F(D3D8Test, ADeviceReadyForResetIsResetAndGetsItsStatesBack) {
    Start();
    // These three calls move states away from their values after Init, so the checks below can
    // tell a restored state from a default one.
    m_Render.DisableLighting();
    m_Render.EnableAlphaTest();
    m_Render.EnableTexturing();
    fake::SetD3D8CooperativeLevel(D3DERR_DEVICENOTRESET);
    fake::ClearD3D8Calls();
    EXPECT_EQ(m_Render.BeginFrame(), 0);
    const std::vector<std::string> calls = fake::D3D8Calls();
    // Six is the two calls at the front plus the four at the back. The calls between them bring
    // the states back; their number and order are left open, and their effect is read from the
    // device instead.
    ASSERT_GE(calls.size(), 6u);
    EXPECT_EQ(calls[0], "TestCooperativeLevel");
    EXPECT_EQ(calls[1], "Reset");
    EXPECT_THAT(std::vector<std::string>(calls.end() - 4, calls.end()),
                ElementsAre("BeginScene", State("ALPHABLENDENABLE", 1), State("SRCBLEND", D3DBLEND_SRCALPHA),
                            State("DESTBLEND", D3DBLEND_INVSRCALPHA)));
    EXPECT_EQ(DeviceState(D3DRS_CULLMODE), uint32_t(D3DCULL_NONE));
    EXPECT_EQ(DeviceState(D3DRS_LIGHTING), 0u);
    EXPECT_EQ(DeviceState(D3DRS_LASTPIXEL), 1u);
    EXPECT_EQ(DeviceState(D3DRS_ALPHATESTENABLE), 1u);
    // Texturing was on before the reset, so the stage must modulate again. This covers stage
    // states, which are kept apart from render states.
    EXPECT_EQ(DeviceStage(D3DTSS_ALPHAOP), uint32_t(D3DTOP_MODULATE));
    D3DVIEWPORT8 viewport{};
    fake::LiveD3D8Device()->GetViewport(&viewport);
    EXPECT_EQ(viewport.MaxZ, 1000.0f);

    // A failed reset ends the frame there.
    m_Render.EndFrame();
    fake::SetD3D8CooperativeLevel(D3DERR_DEVICENOTRESET);
    fake::FailNextD3D8Call("Reset", D3DERR_INVALIDCALL);
    fake::ClearD3D8Calls();
    // The reset's own error is returned, and the call list stops after "Reset": no states are set
    // and no scene begins on a device that was not recovered.
    EXPECT_EQ(m_Render.BeginFrame(), D3DERR_INVALIDCALL);
    EXPECT_THAT(fake::D3D8Calls(), ElementsAre("TestCooperativeLevel", "Reset"));
}

// Blending is switched on with the source alpha pair at the start of a frame, after BeginScene, so
// drawing in a frame can count on it. Present comes after EndScene.
TEST_F(D3D8Test, FramesBeginAndEndAroundTheScene) {
    Start();
    EXPECT_EQ(m_Render.BeginFrame(), 0);
    m_Render.EndFrame();
    EXPECT_THAT(fake::D3D8Calls(), ElementsAre("TestCooperativeLevel", "BeginScene", State("ALPHABLENDENABLE", 1),
                                               State("SRCBLEND", D3DBLEND_SRCALPHA),
                                               State("DESTBLEND", D3DBLEND_INVSRCALPHA), "EndScene", "Present"));
}

// The first number is the Direct3D clear flag: 1 for the target, 2 for depth, 4 for stencil. The
// colour bytes are packed as alpha, red, green, blue, so 0x60, 0x80, 0x90, 0xFF becomes
// 0xff608090.
TEST_F(D3D8Test, ClearsUseTheConvertedColourAndDepthFailsQuietly) {
    Start();
    m_Render.SetClearColor(ZKColor(0x60, 0x80, 0x90, 0xFF));
    m_Render.ClearColorBuffer();
    m_Render.ClearDepthBuffer();
    m_Render.ClearStencilBuffer();
    EXPECT_THAT(fake::D3D8Calls(), ElementsAre("Clear(1, 0xff608090)", "Clear(2, 0xff608090)", "Clear(4, 0xff608090)"));
    EXPECT_THAT(zktest::TakeLogText(), ::testing::Not(HasSubstr("Error")));
    // Proves that the fake does refuse a depth clear without a depth buffer, so the missing
    // "Error" above means that the back end kept silent, not that the call succeeded.
    EXPECT_EQ(fake::LiveD3D8Device()->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3DERR_INVALIDCALL);
}

// A vertex is listed with two numbers when plain and four when textured. The number of primitives
// is stored apart from the vertices, because the link between them depends on the primitive type.
struct Expected {
    D3DPRIMITIVETYPE type;
    uint32_t primitives;
    uint32_t fvf;
    std::vector<std::vector<float>> vertices;   // x, y (, u, v)
};

// Compares one recorded draw with the table, giving the same colour to all vertices. The ASSERT on
// the vertex count comes before the loop because the loop indexes both lists by the wanted size.
void ExpectDraw(const fake::FakeDraw& draw, const Expected& want, D3DCOLOR colour) {
    EXPECT_EQ(draw.type, want.type);
    EXPECT_EQ(draw.primitiveCount, want.primitives);
    EXPECT_EQ(draw.fvf, want.fvf);
    // Three floats of position and four bytes of colour make 16 bytes; two more floats for the
    // texture coordinates make 24. A stride that disagrees with the format would make the device
    // read vertices from the wrong places.
    EXPECT_EQ(draw.stride, want.fvf & D3DFVF_TEX1 ? 24u : 16u);
    ASSERT_EQ(draw.vertices.size(), want.vertices.size());
    for (size_t i = 0; i < want.vertices.size(); ++i) {
        SCOPED_TRACE("vertex " + std::to_string(i));
        const fake::FakeVertex& v = draw.vertices[i];
        EXPECT_EQ(v.x, want.vertices[i][0]);
        EXPECT_EQ(v.y, want.vertices[i][1]);
        EXPECT_EQ(v.color, colour);
        if (want.vertices[i].size() == 4) {
            EXPECT_EQ(v.u, want.vertices[i][2]);
            EXPECT_EQ(v.v, want.vertices[i][3]);
        }
    }
}

// The vertex format has to describe the bytes in memory exactly, so plain and textured draws use
// different ones.
const uint32_t PLAIN = D3DFVF_XYZ | D3DFVF_DIFFUSE, TEXTURED = PLAIN | D3DFVF_TEX1;

TEST_F(D3D8Test, EachDrawIsOnePrimitiveFromMemory) {
    Start();
    // Width and height differ, so the draw at the texture's own size shows which is used where:
    // from 5, 6 it must reach 13, 10.
    auto image = MakeImage(8, 4, ZK_FORMAT_RGB, 0xFF000000);
    const ZKTextureParams params(40, 40, 45, 45, 0);
    std::unique_ptr<ZKRenderTexture> texture(m_Render.CreateTexture(image.get(), &params));
    ASSERT_TRUE(texture);
    // Left, top, right and bottom of the part to draw, in texture coordinates. All four values
    // differ and are exact in binary, so the comparisons need no tolerance.
    const ZKTextureRect rect = {0.25f, 0.5f, 0.75f, 1.0f};
    const ZKPoint triangle[] = {{0, 0}, {10, 0}, {5, 8}};
    // A fan of n vertices makes n - 2 triangles and a strip makes n - 1 lines. Some shapes repeat
    // their first point: the outline rect has 6 vertices and 5 lines, the first of no length, and
    // the filled triangle has 4 vertices and 2 triangles, the first of no area. Outlines end on
    // their first point to close the shape.
    const struct {
        const char* what;
        std::function<void(ZKIRenderSystem*)> draw;
        Expected want;
    } cases[] = {
        {"point", [](ZKIRenderSystem* r) { r->DrawPoint(3, 4, 0.0f); }, {D3DPT_POINTLIST, 1, PLAIN, {{3, 4}}}},
        {"line", [](ZKIRenderSystem* r) { r->DrawLine(1, 2, 3, 4, 0.0f); },
         {D3DPT_LINELIST, 1, PLAIN, {{1, 2}, {3, 4}}}},
        {"filled quad", [](ZKIRenderSystem* r) { r->DrawQuad(0, 0, 4, 0, 4, 4, 0, 4, 1, 0.0f); },
         {D3DPT_TRIANGLEFAN, 2, PLAIN, {{0, 0}, {4, 0}, {4, 4}, {0, 4}}}},
        {"outline quad", [](ZKIRenderSystem* r) { r->DrawQuad(0, 0, 4, 0, 4, 4, 0, 4, 0, 0.0f); },
         {D3DPT_LINESTRIP, 4, PLAIN, {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}}},
        {"filled rect", [](ZKIRenderSystem* r) { r->DrawRect(10, 10, 20, 20, 1, 0.0f); },
         {D3DPT_TRIANGLEFAN, 2, PLAIN, {{10, 10}, {10, 20}, {20, 20}, {20, 10}}}},
        {"outline rect", [](ZKIRenderSystem* r) { r->DrawRect(10, 10, 20, 20, 0, 0.0f); },
         {D3DPT_LINESTRIP, 5, PLAIN, {{10, 10}, {10, 10}, {10, 20}, {20, 20}, {20, 10}, {10, 10}}}},
        {"round rect", [](ZKIRenderSystem* r) { r->DrawRoundRect(10, 10, 5, 6, 1, 0.0f); },
         {D3DPT_TRIANGLEFAN, 2, PLAIN, {{10, 10}, {10, 16}, {15, 16}, {15, 10}}}},
        {"textured rect",
         [&](ZKIRenderSystem* r) { r->DrawTexturedRect(texture.get(), 1, 2, 3, 4, &rect, 0.0f); },
         {D3DPT_TRIANGLEFAN, 2, TEXTURED,
          {{1, 2, 0.25f, 0.5f}, {1, 4, 0.25f, 1.0f}, {3, 4, 0.75f, 1.0f}, {3, 2, 0.75f, 0.5f}}}},
        {"textured quad",
         [&](ZKIRenderSystem* r) { r->DrawTexturedQuad(texture.get(), 0, 0, 4, 0, 4, 4, 0, 4, &rect, 0.0f); },
         {D3DPT_TRIANGLEFAN, 2, TEXTURED,
          {{0, 0, 0.25f, 0.5f}, {4, 0, 0.75f, 0.5f}, {4, 4, 0.75f, 1.0f}, {0, 4, 0.25f, 1.0f}}}},
        {"texture at its own size", [&](ZKIRenderSystem* r) { r->DrawTexture(texture.get(), 5, 6, 0.0f); },
         {D3DPT_TRIANGLEFAN, 2, TEXTURED, {{5, 6, 0, 0}, {5, 10, 0, 1}, {13, 10, 1, 1}, {13, 6, 1, 0}}}},
        {"outline triangle", [&](ZKIRenderSystem* r) { r->DrawPolygon(triangle, 3, 0, 0.0f); },
         {D3DPT_LINESTRIP, 3, PLAIN, {{0, 0}, {10, 0}, {5, 8}, {0, 0}}}},
        {"filled triangle", [&](ZKIRenderSystem* r) { r->DrawPolygon(triangle, 3, 1, 0.0f); },
         {D3DPT_TRIANGLEFAN, 2, PLAIN, {{0, 0}, {0, 0}, {10, 0}, {5, 8}}}},
    };
    // Set once before the loop: no draw may change it. Alpha 128 and red 255 pack to 0x80FF0000,
    // the colour wanted from each vertex.
    m_Render.SetColor(ZKColor(255, 0, 0, 128));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fake::ClearD3D8Calls();
        c.draw(&m_Render);
        const std::vector<fake::FakeDraw> draws = fake::D3D8Draws();
        // Looking up draws[0] needs at least one entry, and a shape split over two draws should
        // fail here.
        ASSERT_EQ(draws.size(), 1u);
        ExpectDraw(draws[0], c.want, 0x80FF0000u);
        const std::vector<std::string> calls = fake::D3D8Calls();
        // In Direct3D 8 the vertex format is set through SetVertexShader. It must be the last call
        // but one, directly before the draw, or the device would read the vertices in whatever
        // format was set earlier.
        EXPECT_EQ(calls[calls.size() - 2], "SetVertexShader(" + std::to_string(c.want.fvf) + ")");
    }
}

TEST_F(D3D8Test, CirclesStartAtTheTopOnWholePixels) {
    Start();
    m_Render.DrawCircle(100, 100, 10, 0, 0.0f);
    m_Render.DrawCircle(100, 100, 10, 1, 0.0f);
    const std::vector<fake::FakeDraw> draws = fake::D3D8Draws();
    ASSERT_EQ(draws.size(), 2u);
    const fake::FakeDraw& outline = draws[0];
    EXPECT_EQ(outline.type, D3DPT_LINESTRIP);
    // Eighteen steps of 20 degrees make the full turn. Vertex 1 stands at 0 degrees and vertex 19
    // at 360, and the start point is given twice, so 20 vertices make 19 lines.
    EXPECT_EQ(outline.primitiveCount, 19u);
    ASSERT_EQ(outline.vertices.size(), 20u);
    for (int i : {0, 1, 19}) {
        EXPECT_EQ(outline.vertices[i].x, 100.0f) << i;
        EXPECT_EQ(outline.vertices[i].y, 110.0f) << i;
    }
    // 20 degrees clockwise from the top: sin 20 x 10 = 3.42, truncated.
    EXPECT_EQ(outline.vertices[2].x, 103.0f);
    // The height at 20 degrees is cos 20 x 10 = 9.40, cut to 9 and added to 100. Y grows towards
    // the top here, which is why the top of the circle is at 110.
    EXPECT_EQ(outline.vertices[2].y, 109.0f);
    const fake::FakeDraw& filled = draws[1];
    EXPECT_EQ(filled.type, D3DPT_TRIANGLEFAN);
    EXPECT_EQ(filled.primitiveCount, 19u);
    // The filled circle puts its centre in front as the hub of the fan, so it has one vertex more
    // than the outline but the same number of primitives: 21 - 2 = 19.
    ASSERT_EQ(filled.vertices.size(), 21u);
    EXPECT_EQ(filled.vertices[0].x, 100.0f);
    EXPECT_EQ(filled.vertices[0].y, 100.0f);
    EXPECT_EQ(filled.vertices[1].y, 110.0f);
}

// Shapes placed where no int reaches (a thumb at a slider's wild value) keep
// their points on their own side of the screen instead of wrapping round.
TEST_F(D3D8Test, ShapesBeyondTheIntRangeStopAtItsEnds) {
    Start();
    // The first circle lies far outside the int range as a float, where a plain conversion to int
    // has no defined result. The second sits on the very ends of the range, where adding the
    // radius would overflow.
    m_Render.DrawCircle(3e38f, -3e38f, 7.0f, 1, 0.0f);
    m_Render.DrawCircle(INT_MAX, INT_MIN, 7, 0, 0.0f);
    // Adding the width 100 to INT_MAX - 10 would pass the top of the range, and the height of -100
    // would pass the bottom.
    m_Render.DrawRoundRect(INT_MAX - 10, INT_MIN + 10, 100, -100, 0, 0.0f);
    const std::vector<fake::FakeDraw> draws = fake::D3D8Draws();
    ASSERT_EQ(draws.size(), 3u);
    for (size_t i = 0; i < 2; ++i) {
        // Starts at 1 because vertex 0 of the filled circle is its centre, not a point on the rim.
        for (size_t k = 1; k < draws[i].vertices.size(); ++k) {
            // INT_MAX has no exact float and rounds up to 2147483648, while INT_MIN is exact. The
            // radius of 7 leaves no trace, because neighbouring floats just below this size lie
            // 128 apart.
            EXPECT_EQ(draws[i].vertices[k].x, 2147483648.0f) << i << " " << k;
            EXPECT_EQ(draws[i].vertices[k].y, -2147483648.0f) << i << " " << k;
        }
    }
    for (const fake::FakeVertex& v : draws[2].vertices) {
        // A coordinate that wrapped round would change sign and land on the far side: a negative
        // x, or a positive y.
        EXPECT_GE(v.x, float(INT_MAX - 10));
        EXPECT_LE(v.y, float(INT_MIN + 10));
    }
}

// The two colours are vertex data and must not pass through the drawing colour, or the next plain
// shape would come out in a gradient's colour.
TEST_F(D3D8Test, GradientsCarryTheirOwnColoursAndLeaveTheDrawingColour) {
    Start();
    m_Render.SetColor(ZKColor(1, 2, 3, 4));
    const ZKColor left(255, 0, 0), right(0, 0, 255);
    m_Render.DrawGradientRect(0, 0, 10, 20, left, right, 1, 0.0f);
    m_Render.DrawGradientRect(0, 0, 10, 20, left, right, 0, 0.0f);
    const std::vector<fake::FakeDraw> draws = fake::D3D8Draws();
    ASSERT_EQ(draws.size(), 2u);
    const D3DCOLOR c1 = 0xFFFF0000u, c2 = 0xFF0000FFu;
    // The corners run top to bottom along the left edge of the numbers, then back along the right:
    // (0,0), (0,20), (10,20), (10,0). A horizontal gradient therefore colours them in pairs 0, 1
    // and 2, 3, a vertical one in pairs 0, 3 and 1, 2.
    const D3DCOLOR horizontal[] = {c1, c1, c2, c2}, vertical[] = {c1, c2, c2, c1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(draws[0].vertices[i].color, horizontal[i]) << i;
        EXPECT_EQ(draws[1].vertices[i].color, vertical[i]) << i;
    }
    EXPECT_EQ(draws[0].vertices[1].y, 20.0f);
    // Red 1, green 2, blue 3 and alpha 4 pack to 0x04010203, with alpha in the top byte.
    EXPECT_EQ(m_Render.GetD3DColor(), 0x04010203u);
}

// Makes each texel tell its own position: red is 16 times the column, green 16 times the row, with
// fixed blue and alpha. The image keeps red in the lowest byte. Columns and rows up to 15 fit
// their byte; beyond that a value would run into the next channel.
void FillRows(ZKImage& image) {
    for (int y = 0; y < image.GetLevel(0).height; ++y)
        for (int x = 0; x < image.GetLevel(0).width; ++x)
            image.SetPixel(x, y, uint32_t(x * 16) | (uint32_t(y * 16) << 8) | (0x30u << 16) | (0x70u << 24));
}

// B, G, R (and A) at row k times the pitch; the fake's pitch is wider than a row.
TEST_F(D3D8Test, TexturesAreFilledThroughThePitchPerFormat) {
    Start();
    const struct {
        int format;
        D3DFORMAT d3dFormat;
        unsigned char fourth;   // 0xCD: never written
    } cases[] = {{ZK_FORMAT_RGB, D3DFMT_X8R8G8B8, 0xCD}, {ZK_FORMAT_RGBA, D3DFMT_A8R8G8B8, 0x70}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        fake::ClearD3D8Calls();
        auto image = MakeImage(8, 4, c.format, 0);
        FillRows(*image);
        const ZKTextureParams params(41, 41, 44, 44, 0);
        std::unique_ptr<ZKRenderTexture> texture(m_Render.CreateTexture(image.get(), &params));
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->GetWidth(), 8);
        EXPECT_EQ(texture->GetFormat(), c.format);
        // The third number is the level count, a single one here as the parameters ask for no
        // mipmaps.
        EXPECT_EQ(fake::D3D8Calls()[0], "CreateTexture(8, 4, 1, 0, " + std::to_string(c.d3dFormat) + ", " +
                                            std::to_string(D3DPOOL_MANAGED) + ")");
        std::vector<unsigned char> bytes;
        int pitch = 0;
        auto* pD3D = static_cast<ZKD3D8RenderTexture*>(texture.get())->GetD3DTexture();
        ASSERT_TRUE(fake::ReadD3D8TextureLevel(pD3D, 0, &bytes, &pitch));
        // Eight texels of four bytes fill 32 bytes, so a larger pitch leaves a gap after each row.
        // Code that stepped by the row's width would pass only if the two were equal, and this
        // line rules that out.
        ASSERT_GT(pitch, 32);
        for (int k = 0; k < 4; ++k) {
            for (int column = 0; column < 8; ++column) {
                // The row steps by the pitch, the column by four bytes. For row 2, column 3 the
                // bytes at 2 x pitch + 12 must be 0x30 for blue, 32 for green and 48 for red, the
                // reverse of the image's own order.
                const unsigned char* p = &bytes[size_t(k) * pitch + 4 * column];
                EXPECT_EQ(p[0], 0x30);
                EXPECT_EQ(p[1], k * 16);
                EXPECT_EQ(p[2], column * 16);
                EXPECT_EQ(p[3], c.fourth);
            }
        }
    }
}

TEST_F(D3D8Test, MipmapsAreLeftToTheDeviceAndImageLevelsAreCopied) {
    Start();
    auto image = MakeImage(8, 8, ZK_FORMAT_RGBA, 0xFFFFFFFF);
    const ZKTextureParams mipmapped(43, 41, 44, 44, 1);
    std::unique_ptr<ZKRenderTexture> chain(m_Render.CreateTexture(image.get(), &mipmapped));
    ASSERT_TRUE(chain);
    // A level count of 0 asks Direct3D for the complete chain, and just level 0 is locked and
    // filled by the back end. The device then reports four levels for 8x8: 8, 4, 2 and 1.
    EXPECT_THAT(fake::D3D8Calls(), ElementsAre("CreateTexture(8, 8, 0, 0, 2, 1)", "LockRect(0)", "UnlockRect(0)"));
    EXPECT_EQ(static_cast<ZKD3D8RenderTexture*>(chain.get())->GetD3DTexture()->GetLevelCount(), 4u);
    // Asking for mipmaps must not build levels inside the caller's image.
    EXPECT_EQ(image->GetLevelCount(), 1);

    ASSERT_TRUE(image->BuildMipLevels());
    fake::ClearD3D8Calls();
    std::unique_ptr<ZKRenderTexture> levels(m_Render.CreateTexture(image.get(), &mipmapped));
    ASSERT_TRUE(levels);
    const std::vector<std::string> calls = fake::D3D8Calls();
    // Once the image brings its own four levels, that number is requested instead of 0, and each
    // is copied; the lock of level 3 shows that the copying reaches the last.
    EXPECT_EQ(calls[0], "CreateTexture(8, 8, 4, 0, 2, 1)");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "LockRect(3)"), 1);
}

// The texture memory in use counts what each live texture holds, four bytes
// a texel of the levels the image fills (the device builds no chain of its
// own), and drops it when the texture goes.
TEST_F(D3D8Test, TextureBytesInUseFollowTheLevelsOfLiveTextures) {
    Start();
    // The count is shared by all textures in the program, so the test measures from whatever is in
    // use at its start.
    const size_t before = ZKRenderTexture::BytesInUse();
    auto rgb = MakeImage(8, 4, ZK_FORMAT_RGB, 0);
    auto rgba = MakeImage(8, 8, ZK_FORMAT_RGBA, 0xFFFFFFFF);
    auto levels = MakeImage(8, 8, ZK_FORMAT_RGBA, 0xFFFFFFFF);
    ASSERT_TRUE(levels->BuildMipLevels());
    // The level's pixels are freed by hand before its entry is dropped, since removing the entry
    // leaves nothing that would free them. The image then has a short chain, and the count must
    // follow its levels and not a full chain.
    std::free(levels->GetLevels().back().pixels);  // keeps 8, 4 and 2 texels a side
    levels->GetLevels().pop_back();
    const ZKTextureParams single(41, 41, 44, 44, 0);
    const struct {
        ZKImage* pImage;
        const ZKTextureParams* pParams;
        size_t bytes;
    } cases[] = {
        {rgb.get(), &single, 8 * 4 * 4},
        {rgb.get(), nullptr, 32 * 4},
        {rgba.get(), nullptr, 64 * 4},
        {levels.get(), nullptr, (64 + 16 + 4) * 4},
    };
    // Keeps the textures alive through the loop, so the count has to add up over several of them:
    // 128, 256, 512, then 848 above the start.
    std::vector<std::unique_ptr<ZKRenderTexture>> live;
    size_t total = before;
    for (const auto& c : cases) {
        live.emplace_back(m_Render.CreateTexture(c.pImage, c.pParams));
        ASSERT_TRUE(live.back());
        total += c.bytes;
        EXPECT_EQ(ZKRenderTexture::BytesInUse(), total);
    }
    ASSERT_TRUE(live[2]->Create(rgb.get(), &single));  // made again, smaller
    // Creating into a live texture first gives back its old 256 bytes and then adds 128, taking
    // the total from 848 to 720.
    EXPECT_EQ(ZKRenderTexture::BytesInUse(), total - 64 * 4 + 8 * 4 * 4);
    // A texture the device refuses must not be counted. The comparison after the clear would show
    // any bytes it left behind.
    fake::FailNextD3D8Call("CreateTexture", D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_FALSE(m_Render.CreateTexture(rgba.get(), nullptr));
    live.clear();
    EXPECT_EQ(ZKRenderTexture::BytesInUse(), before);
}

TEST_F(D3D8Test, TextureFailuresGiveNoTexture) {
    Start();
    auto image = MakeImage(4, 4, ZK_FORMAT_RGB, 0);
    auto odd = MakeImage(100, 100, ZK_FORMAT_RGB, 0);
    // LockRect fails when the device texture already exists, so the live count of 0 proves that it
    // is let go on that path. The last row arms no real call: the 100x100 image itself is refused,
    // while sides such as 4, 8 and 256 are accepted elsewhere in these tests.
    const struct {
        const char* call;
        HRESULT result;
        ZKImage* pImage;
        const char* message;
    } cases[] = {
        {"CreateTexture", D3DERR_OUTOFVIDEOMEMORY, image.get(),
         "ZKD3D8RenderTexture::Create() CreateTexure Failed. Error code: D3DERR_OUTOFVIDEOMEMORY"},
        {"LockRect", D3DERR_INVALIDCALL, image.get(),
         "ZKD3D8RenderTexture::Create() LockRect Failed. Error code: D3DERR_INVALIDCALL"},
        {"none", D3D_OK, odd.get(), "Texture has invalid dimensions."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        fake::FailNextD3D8Call(c.call, c.result);
        EXPECT_EQ(m_Render.CreateTexture(c.pImage, nullptr), nullptr);
        EXPECT_THAT(zktest::TakeLogText(), HasSubstr(c.message));
        EXPECT_EQ(fake::LiveD3D8TextureCount(), 0);
    }
}

TEST_F(D3D8Test, BindingSetsTheStageSamplingFromTheParameters) {
    Start();
    auto image = MakeImage(4, 4, ZK_FORMAT_RGB, 0);
    // The first two parameters choose the filters, the third is the addressing for u and the
    // fourth for v; rows two and three use different codes for u and v so that a swap would show.
    // Code 42 is the mixed one: linear when enlarging, point when shrinking and between levels.
    const struct {
        ZKTextureParams params;
        uint32_t mag, mip, min, u, v;
    } cases[] = {
        {{40, 40, 45, 45, 0}, D3DTEXF_POINT, D3DTEXF_NONE, D3DTEXF_POINT, D3DTADDRESS_CLAMP, D3DTADDRESS_CLAMP},
        {{41, 41, 44, 45, 0}, D3DTEXF_LINEAR, D3DTEXF_NONE, D3DTEXF_LINEAR, D3DTADDRESS_WRAP, D3DTADDRESS_CLAMP},
        {{42, 42, 45, 44, 0}, D3DTEXF_LINEAR, D3DTEXF_POINT, D3DTEXF_POINT, D3DTADDRESS_CLAMP, D3DTADDRESS_WRAP},
        {{43, 43, 44, 44, 0}, D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTADDRESS_WRAP, D3DTADDRESS_WRAP},
    };
    for (const auto& c : cases) {
        std::unique_ptr<ZKRenderTexture> texture(m_Render.CreateTexture(image.get(), &c.params));
        ASSERT_TRUE(texture);
        // Sampling belongs to the stage in Direct3D 8, not to the texture, so it has to be set
        // again whenever another texture is bound.
        m_Render.SetTexture(texture.get());
        EXPECT_EQ(DeviceStage(D3DTSS_MAGFILTER), c.mag);
        EXPECT_EQ(DeviceStage(D3DTSS_MIPFILTER), c.mip);
        EXPECT_EQ(DeviceStage(D3DTSS_MINFILTER), c.min);
        EXPECT_EQ(DeviceStage(D3DTSS_ADDRESSU), c.u);
        EXPECT_EQ(DeviceStage(D3DTSS_ADDRESSV), c.v);
    }
}

// A draw that maps texels 1:1 samples with the point filter; the texture's
// own filters come back for the next draw that does not, also when another
// texture was bound in between. A picture of opaque texels in an opaque
// colour is drawn with blending off; blending is on again after it.
TEST_F(D3D8Test, OneToOneDrawsSampleByPointAndOpaqueOnesDrawUnblended) {
    Start();
    // BeginFrame turns blending on, which gives the state that each draw below must leave behind.
    ASSERT_EQ(m_Render.BeginFrame(), 0);
    m_Render.SetProjectionMode(ZK_PROJECTION_2D);
    m_Render.EnableTexturing();
    auto opaqueImage = MakeImage(8, 8, ZK_FORMAT_RGB, 0);
    auto translucentImage = MakeImage(8, 8, ZK_FORMAT_RGBA, 0x80FFFFFF);
    const ZKTextureParams linear(41, 41, 44, 44, 0);
    std::unique_ptr<ZKRenderTexture> opaque(m_Render.CreateTexture(opaqueImage.get(), &linear));
    std::unique_ptr<ZKRenderTexture> translucent(m_Render.CreateTexture(translucentImage.get(), &linear));
    ASSERT_TRUE(opaque && translucent);
    // The rectangle starts at 10, so an end of 18 puts 8 texels on 8 pixels, while 26 stretches
    // them over 16. The quarter covers 0.5 to 1, 4 texels, on 4 pixels. The last row also has 8
    // texels on 8 pixels, but 0.1 x 8 = 0.8 starts inside a texel, so it keeps the linear filter.
    const struct {
        const char* what;
        ZKRenderTexture* pTexture;
        int x2, y2;
        ZKTextureRect rect;
        uint8_t alpha;
        uint32_t mag;
        bool bBlended;
    } cases[] = {
        {"opaque at 1:1", opaque.get(), 18, 18, {0, 0, 1, 1}, 255, D3DTEXF_POINT, false},
        {"opaque, scaled", opaque.get(), 26, 26, {0, 0, 1, 1}, 255, D3DTEXF_LINEAR, false},
        {"a quarter at 1:1, translucent colour", opaque.get(), 14, 14, {0.5f, 0.5f, 1, 1}, 128, D3DTEXF_POINT, true},
        {"translucent texels at 1:1", translucent.get(), 18, 18, {0, 0, 1, 1}, 255, D3DTEXF_POINT, true},
        {"off the texel edges", opaque.get(), 18, 18, {0.1f, 0, 1.1f, 1}, 255, D3DTEXF_LINEAR, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each row, so the count below sees the blend switches of this draw alone.
        fake::ClearD3D8Calls();
        m_Render.SetColor(ZKColor(255, 255, 255, c.alpha));
        m_Render.DrawTexturedRect(c.pTexture, 10, 10, c.x2, c.y2, &c.rect, 0.0f);
        EXPECT_EQ(DeviceStage(D3DTSS_MAGFILTER), c.mag);
        EXPECT_EQ(DeviceStage(D3DTSS_MINFILTER), c.mag);
        const auto calls = fake::D3D8Calls();
        // Blending goes off once for an opaque picture in an opaque colour, scaled or not.
        // Translucent texels or a translucent colour are each enough to keep it on.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), State("ALPHABLENDENABLE", 0)), c.bBlended ? 0 : 1);
        EXPECT_EQ(DeviceState(D3DRS_ALPHABLENDENABLE), 1u);
    }
    m_Render.SetProjectionMode(ZK_PROJECTION_END_2D);
    m_Render.EndFrame();
}

TEST_F(D3D8Test, TheCurrentTextureIsSetOnceAndForgottenWhenReleased) {
    Start();
    auto image = MakeImage(4, 4, ZK_FORMAT_RGB, 0);
    std::unique_ptr<ZKRenderTexture> texture(m_Render.CreateTexture(image.get(), nullptr));
    fake::ClearD3D8Calls();
    m_Render.SetTexture(texture.get());
    // Binding the same texture again must not reach the device, which the count of 1 below shows.
    m_Render.SetTexture(texture.get());
    auto calls = fake::D3D8Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "SetTexture(0, texture)"), 1);
    EXPECT_EQ(m_Render.GetCurrentTexture(), texture.get());
    // Making another texture leaves the current one on the stage.
    std::unique_ptr<ZKRenderTexture> other(m_Render.CreateTexture(image.get(), nullptr));
    EXPECT_EQ(m_Render.GetCurrentTexture(), texture.get());
    IDirect3DTexture8* pOnStage = nullptr;
    // GetTexture hands out a new reference, which the Release below gives back; kept, it would
    // hold the device texture alive beyond the test.
    fake::LiveD3D8Device()->GetTexture(0, &pOnStage);
    EXPECT_EQ(pOnStage, static_cast<ZKD3D8RenderTexture*>(texture.get())->GetD3DTexture());
    if (pOnStage) pOnStage->Release();
    m_Render.DisableTexturing();
    // Switching texturing off forgets the current texture, so the later SetTexture with the same
    // one binds it afresh instead of being skipped as a repeat.
    EXPECT_EQ(m_Render.GetCurrentTexture(), nullptr);
    EXPECT_EQ(DeviceStage(D3DTSS_COLOROP), uint32_t(D3DTOP_DISABLE));
    m_Render.SetTexture(texture.get());
    // Released while still current: the render system must drop its pointer, or it would go on
    // comparing new textures with one that has no device texture.
    texture->Release();
    EXPECT_EQ(m_Render.GetCurrentTexture(), nullptr);
}

// The device keeps a texture set on a stage; textures released after the
// render system only let go of their device texture.
TEST_F(D3D8Test, TexturesOutliveTheDevice) {
    Start();
    auto image = MakeImage(4, 4, ZK_FORMAT_RGBA, 0);
    // Held as a plain pointer because the test has to choose the moment of deletion, after the
    // render system's Release, and then look at the live count.
    ZKRenderTexture* pTexture = m_Render.CreateTexture(image.get(), nullptr);
    ASSERT_TRUE(pTexture);
    m_Render.SetTexture(pTexture);
    m_Render.Release();
    EXPECT_EQ(fake::LiveD3D8Device(), nullptr);
    // The count is 1 because the texture object still holds its own reference; the device's hold
    // from the stage has ended with the device.
    EXPECT_EQ(fake::LiveD3D8TextureCount(), 1);
    delete pTexture;
    EXPECT_EQ(fake::LiveD3D8TextureCount(), 0);
}

TEST_F(D3D8Test, TwoDModeSetsTheOrthoProjectionAndRestoresTheState) {
    Start();
    // Depth test and lighting are switched on first, so that both the switching off in 2D and the
    // return afterwards can be seen.
    m_Render.EnableDepthTest();
    m_Render.EnableLighting();
    ASSERT_EQ(m_Render.SetProjectionMode(ZK_PROJECTION_2D), 0);
    IDirect3DDevice8* pDevice = fake::LiveD3D8Device();
    D3DMATRIX projection, view;
    pDevice->GetTransform(D3DTS_PROJECTION, &projection);
    pDevice->GetTransform(D3DTS_VIEW, &view);
    // The scale 2 / 800 with the offset -1 takes x from 0 to -1 and from 800 to 1; y does the same
    // over 600. One drawing unit is thus one pixel.
    EXPECT_FLOAT_EQ(projection.m[0][0], 2.0f / 800.0f);
    EXPECT_FLOAT_EQ(projection.m[1][1], 2.0f / 600.0f);
    EXPECT_FLOAT_EQ(projection.m[2][2], -1.0f);
    EXPECT_FLOAT_EQ(projection.m[3][0], -1.0f);
    EXPECT_FLOAT_EQ(projection.m[3][1], -1.0f);
    // The view moves drawing by half a pixel on both axes, since Direct3D 8 places pixel centres
    // on whole coordinates and texels would otherwise fall between pixels. Leaving 2D must take
    // this shift out again, as checked further down.
    EXPECT_FLOAT_EQ(view.m[3][0], -0.5f);
    EXPECT_FLOAT_EQ(view.m[3][1], 0.5f);
    for (D3DRENDERSTATETYPE state : {D3DRS_ZENABLE, D3DRS_ZWRITEENABLE, D3DRS_LIGHTING}) EXPECT_EQ(DeviceState(state), 0u);
    EXPECT_EQ(m_Render.GetProjectionMode(), ZK_PROJECTION_2D);
    EXPECT_EQ(m_Render.SetProjectionMode(ZK_PROJECTION_END_2D), 0);
    EXPECT_EQ(DeviceState(D3DRS_ZENABLE), 1u);
    EXPECT_EQ(DeviceState(D3DRS_ZWRITEENABLE), 1u);
    EXPECT_EQ(DeviceState(D3DRS_LIGHTING), 1u);
    pDevice->GetTransform(D3DTS_VIEW, &view);
    EXPECT_FLOAT_EQ(view.m[3][0], 0.0f);
    EXPECT_EQ(m_Render.GetProjectionMode(), ZK_PROJECTION_3D);
    // A mode it does not know is answered with the code minus 67, here 70 - 67 = 3, and not with
    // 0.
    EXPECT_EQ(m_Render.SetProjectionMode(70), 3);
}

// The switch between the 3D and the screen projection, as the device shows
// it: a 2D entry saves the 3D state once, and only leaving 2D gives it back.
TEST_F(D3D8Test, ProjectionModesGiveBackThe3DStateOnlyWhenLeaving2D) {
    // Entering 2D twice must not save again: the second save would record depth testing as off and
    // lose the 3D state. For unknown codes the result is the code minus 67, so 0 gives -67 and 68
    // gives 1, and the mode in force stays as it was.
    const struct {
        const char* what;
        std::vector<int> modes;
        int lastResult, mode;
        bool ortho;
    } kCases[] = {
        {"3D right after Init", {ZK_PROJECTION_3D}, 0, ZK_PROJECTION_3D, false},
        {"leaving 2D when not in it", {ZK_PROJECTION_END_2D}, 0, ZK_PROJECTION_3D, false},
        {"in 2D", {ZK_PROJECTION_2D}, 0, ZK_PROJECTION_2D, true},
        {"2D entered twice, left once", {ZK_PROJECTION_2D, ZK_PROJECTION_2D, ZK_PROJECTION_END_2D}, 0,
         ZK_PROJECTION_3D, false},
        {"3D from 2D", {ZK_PROJECTION_2D, ZK_PROJECTION_3D}, 0, ZK_PROJECTION_3D, false},
        {"code 0", {0}, -67, ZK_PROJECTION_3D, false},
        {"code 64", {64}, -3, ZK_PROJECTION_3D, false},
        {"code 68 in 2D", {ZK_PROJECTION_2D, 68}, 1, ZK_PROJECTION_2D, true},
        {"code 100", {100}, 33, ZK_PROJECTION_3D, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        // Runs Init again for each row, so a row that ends in 2D does not decide where the next
        // one starts.
        Start();
        m_Render.EnableDepthTest();
        D3DMATRIX perspective, projection;
        // Taken before any switch, as the 3D projection that has to come back.
        fake::LiveD3D8Device()->GetTransform(D3DTS_PROJECTION, &perspective);
        int result = -1;
        for (int mode : c.modes) result = m_Render.SetProjectionMode(mode);
        EXPECT_EQ(result, c.lastResult);
        EXPECT_EQ(m_Render.GetProjectionMode(), c.mode);
        // Depth testing stands for the saved state: on before the switches, off in 2D, and on
        // again once 2D is left.
        EXPECT_EQ(DeviceState(D3DRS_ZENABLE), c.ortho ? 0u : 1u);
        fake::LiveD3D8Device()->GetTransform(D3DTS_PROJECTION, &projection);
        EXPECT_FLOAT_EQ(projection.m[0][0], c.ortho ? 2.0f / 800.0f : perspective.m[0][0]);
    }
}

TEST_F(D3D8Test, CompareAndBlendCodesMapOntoTheDeviceStates) {
    Start();
    // A row reads back a single state, so a call that sets both source and destination appears
    // twice. Code 99 shows the fallbacks for unknown codes: depth compares with NEVER, alpha with
    // ALWAYS, and the source blend becomes ONE.
    const struct {
        std::function<void(ZKIRenderSystem*)> set;
        D3DRENDERSTATETYPE state;
        uint32_t value;
    } cases[] = {
        {[](ZKIRenderSystem* r) { r->SetDepthFunc(ZK_CMP_LEQUAL); }, D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
        {[](ZKIRenderSystem* r) { r->SetDepthFunc(ZK_CMP_ALWAYS); }, D3DRS_ZFUNC, D3DCMP_ALWAYS},
        {[](ZKIRenderSystem* r) { r->SetDepthFunc(99); }, D3DRS_ZFUNC, D3DCMP_NEVER},
        {[](ZKIRenderSystem* r) { r->SetAlphaFunc(ZK_CMP_NOTEQUAL, 0.5f); }, D3DRS_ALPHAFUNC, D3DCMP_NOTEQUAL},
        {[](ZKIRenderSystem* r) { r->SetAlphaFunc(ZK_CMP_NEVER, 0.0f); }, D3DRS_ALPHAFUNC, D3DCMP_NEVER},
        {[](ZKIRenderSystem* r) { r->SetAlphaFunc(99, 0.0f); }, D3DRS_ALPHAFUNC, D3DCMP_ALWAYS},
        {[](ZKIRenderSystem* r) { r->SetBlendFunc(ZK_BLEND_DST_COLOR, ZK_BLEND_ONE_MINUS_DST_ALPHA); }, D3DRS_SRCBLEND,
         D3DBLEND_DESTCOLOR},
        {[](ZKIRenderSystem* r) { r->SetBlendFunc(ZK_BLEND_DST_COLOR, ZK_BLEND_ONE_MINUS_DST_ALPHA); }, D3DRS_DESTBLEND,
         D3DBLEND_INVDESTALPHA},
        {[](ZKIRenderSystem* r) { r->SetBlendFunc(99, ZK_BLEND_SRC_ALPHA_SATURATE); }, D3DRS_SRCBLEND, D3DBLEND_ONE},
        {[](ZKIRenderSystem* r) { r->SetBlendFunc(99, ZK_BLEND_SRC_ALPHA_SATURATE); }, D3DRS_DESTBLEND,
         D3DBLEND_SRCALPHASAT},
        {[](ZKIRenderSystem* r) { r->EnableLineSmooth(); }, D3DRS_EDGEANTIALIAS, 1},
        {[](ZKIRenderSystem* r) { r->EnableAlphaTest(); }, D3DRS_ALPHATESTENABLE, 1},
        {[](ZKIRenderSystem* r) { r->DisableDepthWrite(); }, D3DRS_ZWRITEENABLE, 0},
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        // The rows run on one device without a reset, so a row's value can be overwritten by a
        // later one; each is checked right after its own call.
        cases[i].set(&m_Render);
        EXPECT_EQ(DeviceState(cases[i].state), cases[i].value) << i;
    }
    // The first alpha row set a reference of 0.5 and the later ones 0, so a 0 here shows that the
    // reference is replaced along with the function.
    EXPECT_EQ(DeviceState(D3DRS_ALPHAREF), 0u);
}

TEST_F(D3D8Test, TextIsOneTexturedRectanglePerCharacterWithClippingOff) {
    Start();
    auto picture = MakeImage(256, 256, ZK_FORMAT_RGBA, 0);
    // Paints 'A' from column 3 of its cell, 7 wide, and 'B' over the full 16, so the test can tell
    // measured glyph widths from the cell width.
    PaintGlyph(*picture, 'A', 3, 7, 0xFFFFFFFF);
    PaintGlyph(*picture, 'B', 0, 16, 0xFFFFFFFF);
    std::unique_ptr<ZKGUIFont> font(m_Render.CreateFont("FONT_TEST", picture.get()));
    ASSERT_TRUE(font);
    const auto& quad = static_cast<ZKD3D8GUIFont16x16*>(font.get())->GetQuad('A');
    // The quad starts at 0 although the glyph starts at column 3: the empty columns are cut from
    // the shape and skipped in the texture coordinates instead.
    EXPECT_THAT(std::vector<int>(quad.x, quad.x + 4), ElementsAre(0, 7, 7, 0));
    EXPECT_THAT(std::vector<int>(quad.y, quad.y + 4), ElementsAre(0, 0, 16, 16));
    // 'A' is code 65 = 4 x 16 + 1, so it sits in column 1 of row 4 in a grid of 16 by 16 cells. A
    // cell is 1/16 = 0.0625 wide, and 3/256 skips the empty columns.
    EXPECT_FLOAT_EQ(quad.u[0], 1 * 0.0625f + 3.0f / 256.0f);
    // Rows are counted down from v = 1, so the upper edge of row 4 is at 1 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(quad.v[2], 1.0f - 4 * 0.0625f);
    m_Render.SetTexture(font->GetTexture());
    // Size 32 over a cell of 16 gives the scale of 2 used in the positions below.
    font->SetSize(32);
    fake::ClearD3D8Calls();
    // DrawText takes a format like printf, so the text is passed as an argument and a percent sign
    // in it would not be read as a directive.
    font->DrawText(10.0f, 20.0f, "%s", "AB");
    const auto calls = fake::D3D8Calls();
    // Clipping must come back on as the last call, or whatever is drawn after the text would go
    // unclipped.
    EXPECT_EQ(calls.front(), State("CLIPPING", 0));
    EXPECT_EQ(calls.back(), State("CLIPPING", 1));
    const auto draws = fake::D3D8Draws();
    ASSERT_EQ(draws.size(), 2u);
    // Scale 2: 'A' from 10 to 24; the pen moves by (7 + 2) x 2 to 28.
    EXPECT_EQ(draws[0].vertices[0].x, 10.0f);
    EXPECT_EQ(draws[0].vertices[2].x, 24.0f);
    // The height is the whole cell, not the painted part: 20 + 16 x 2 = 52. 'B' fills its cell, so
    // it runs from 28 to 28 + 32 = 60.
    EXPECT_EQ(draws[0].vertices[2].y, 52.0f);
    EXPECT_EQ(draws[1].vertices[0].x, 28.0f);
    EXPECT_EQ(draws[1].vertices[2].x, 60.0f);
    EXPECT_EQ(draws[0].pTexture, static_cast<ZKD3D8RenderTexture*>(font->GetTexture())->GetD3DTexture());

    auto wide = MakeImage(256, 128, ZK_FORMAT_RGBA, 0);
    // A font picture of 256 by 128 is refused and gives no font, although the square one with the
    // same width is accepted.
    EXPECT_EQ(m_Render.CreateFont("FONT_WIDE", wide.get()), nullptr);
}

}  // namespace
}  // namespace rendertest
