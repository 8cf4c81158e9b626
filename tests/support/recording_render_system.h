#pragma once
// A render system that draws nothing and writes down every call, for the
// drawing tests of every room. Calls are kept as text, one entry a call:
//   "DrawRect(10,10,20,20,1,0)", "SetColor(#FF0000FF)", "Bind(T1)",
//   "DrawTexturedRect(T1,0,0,64,64,0)", "DrawText(FONT_BASE_1,16,10,20,"Play")".
// Textures are named T1, T2, ... in the order they are made ("null" for none);
// colours are #RRGGBBAA; floats print with %g; the float twins of the drawing
// operations carry an "f" ("DrawRectf(...)"). Textured draws bind a texture
// that is not current ("Bind(Tn)") before their own entry; making a texture
// binds nothing, as on the back ends: the current texture stays the one last
// passed to SetTexture.
//
// It keeps the state every caller may rely on: the projection mode with the
// depth-test, depth-write and lighting states saved across 2D mode, the
// current texture (forgotten when released), colours and the switches.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/render/zk_gui_font.h"
#include "engine/render/zk_render_system.h"

class ZKRecordingRenderSystem;

class ZKRecordingRenderTexture : public ZKRenderTexture {
public:
    ZKRecordingRenderTexture(ZKRecordingRenderSystem* pOwner, int serial) : m_pOwner(pOwner), m_Serial(serial) {}
    ~ZKRecordingRenderTexture() override;
    void Release() override;
    bool Create(ZKImage* pImage, const ZKTextureParams* pParams) override;
    void Bind() override;

    std::string Label() const { return "T" + std::to_string(m_Serial); }
    const ZKTextureParams& GetParams() const { return m_Params; }
    int GetLevelCount() const { return m_Levels; }
    void Detach() { m_pOwner = nullptr; }

private:
    ZKRecordingRenderSystem* m_pOwner;
    int m_Serial;
    ZKTextureParams m_Params;
    int m_Levels = 0;
};

// The real 16 by 16 measurement, drawing as one recorded entry per text.
class ZKRecordingGUIFont : public ZKGUIFont16x16 {
public:
    explicit ZKRecordingGUIFont(ZKRecordingRenderSystem* pOwner);
    ~ZKRecordingGUIFont() override;
    void Detach() { m_pOwner = nullptr; }

protected:
    bool BuildGlyphs(int) override { return true; }
    void DrawGlyphs(float x, float y, const unsigned char* pText, int length) override;

private:
    ZKRecordingRenderSystem* m_pOwner;
};

class ZKRecordingRenderSystem : public ZKIRenderSystem {
public:
    ZKRecordingRenderSystem();
    ~ZKRecordingRenderSystem() override;
    ZKRecordingRenderSystem(const ZKRecordingRenderSystem&) = delete;
    ZKRecordingRenderSystem& operator=(const ZKRecordingRenderSystem&) = delete;

    void Release() override;
    bool Init() override;
    int BeginFrame() override;
    void EndFrame() override;
    bool IsSupported(int capability) override;
    int GetValue(int id) override;
    void ClearColorBuffer() override;
    void ClearDepthBuffer() override;
    void ClearStencilBuffer() override;
    void SetClearColor(ZKColor color) override;
    int SetProjectionMode(int mode) override;
    void OnWndResize() override;
    void SetPerspective(float fov, float aspect, float zNear, float zFar) override;
    void PushMatrix() override;
    void Translate(float x, float y, float z) override;
    void PopMatrix() override;
    void EnableDepthTest() override;
    void DisableDepthTest() override;
    void EnableDepthWrite() override;
    void DisableDepthWrite() override;
    void SetDepthFunc(int compare) override;
    void EnableTexturing() override;
    void DisableTexturing() override;
    void EnableLighting() override;
    void DisableLighting() override;
    void EnableAlphaTest() override;
    void DisableAlphaTest() override;
    void SetAlphaFunc(int compare, float reference) override;
    void EnableBlending() override;
    void DisableBlending() override;
    void SetBlendFunc(int source, int destination) override;
    void EnableLineSmooth() override;
    void DisableLineSmooth() override;
    ZKRenderTexture* CreateTexture(ZKImage* pImage, const ZKTextureParams* pParams) override;
    void SetTexture(ZKRenderTexture* pTexture) override;
    ZKGUIFont* CreateFont(const std::string& name, ZKImage* pImage) override;
    void SetColor(const ZKColor* pColor) override;
    void SetColor(ZKColor color) override;
    void DrawPoint(int x, int y, float z) override;
    void DrawPoint(float x, float y, float z) override;
    void DrawLine(int x1, int y1, int x2, int y2, float z) override;
    void DrawLine(float x1, float y1, float x2, float y2, float z) override;
    void DrawQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int filled, float z) override;
    void DrawTexturedQuad(ZKRenderTexture* pTexture, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4,
                          const ZKTextureRect* pRect, float z) override;
    void DrawTexturedQuad(ZKRenderTexture* pTexture, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4,
                          float z) override;
    void DrawGradientRect(int x1, int y1, int x2, int y2, ZKColor c1, ZKColor c2, int horizontal, float z) override;
    void DrawRect(int x1, int y1, int x2, int y2, int filled, float z) override;
    void DrawRect(float x1, float y1, float x2, float y2, int filled, float z) override;
    void DrawTexturedRect(ZKRenderTexture* pTexture, int x1, int y1, int x2, int y2, const ZKTextureRect* pRect,
                          float z) override;
    void DrawTexturedRect(ZKRenderTexture* pTexture, int x1, int y1, int x2, int y2, float z) override;
    void DrawTexturedRect(ZKRenderTexture* pTexture, float x1, float y1, float x2, float y2, float z) override;
    void DrawTexture(ZKRenderTexture* pTexture, int x, int y, float z) override;
    void DrawTexture(ZKRenderTexture* pTexture, float x, float y, float z) override;
    void DrawCircle(int cx, int cy, int radius, int filled, float z) override;
    void DrawCircle(float cx, float cy, float radius, int filled, float z) override;
    void DrawPolygon(const ZKPoint* pPoints, int count, int filled, float z) override;
    void DrawRoundRect(int x, int y, int width, int height, int filled, float z) override;

    // The record.
    const std::vector<std::string>& Calls() const { return m_Calls; }
    std::vector<std::string> TakeCalls();
    // Entries that begin with prefix, in order.
    std::vector<std::string> CallsStartingWith(const std::string& prefix) const;
    int CountCalls(const std::string& prefix) const;
    void ClearCalls() { m_Calls.clear(); }
    void Note(const std::string& entry) { m_Calls.push_back(entry); }

    // The state.
    ZKColor GetColor() const { return m_Color; }
    ZKColor GetClearColor() const { return m_ClearColor; }
    // "DepthTest", "DepthWrite", "Texturing", "Lighting", "AlphaTest", "Blending", "LineSmooth".
    bool IsEnabled(const std::string& name) const;
    int GetDepthFunc() const { return m_DepthFunc; }
    int GetAlphaFunc() const { return m_AlphaFunc; }
    float GetAlphaReference() const { return m_AlphaReference; }
    int GetBlendSource() const { return m_BlendSource; }
    int GetBlendDestination() const { return m_BlendDestination; }
    int LiveTextureCount() const { return int(m_Textures.size()); }
    static std::string Label(const ZKRenderTexture* pTexture);

    // Scripted answers.
    bool m_InitResult = true;
    int m_BeginFrameResult = 0;
    std::map<int, int> m_Values;
    std::set<int> m_Supported;

    // Used by its textures and fonts.
    void Forget(ZKRecordingRenderTexture* pTexture);
    void Forget(ZKRecordingGUIFont* pFont) { m_Fonts.erase(pFont); }

protected:
    bool EnterScreenProjection() override;
    void LeaveScreenProjection() override;

private:
    void Record(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void SetSwitch(const char* name, bool on);
    void RecordTextured(const char* name, ZKRenderTexture* pTexture, const std::string& args);

    std::vector<std::string> m_Calls;
    ZKColor m_Color = ZKColor(255, 255, 255, 255);
    ZKColor m_ClearColor = ZKColor(0, 0, 0, 255);
    std::map<std::string, bool> m_Switches;
    std::map<std::string, bool> m_Saved3D;
    int m_DepthFunc = ZK_CMP_LESS;
    int m_AlphaFunc = ZK_CMP_ALWAYS;
    float m_AlphaReference = 0.0f;
    int m_BlendSource = ZK_BLEND_ONE;
    int m_BlendDestination = ZK_BLEND_ZERO;
    int m_NextSerial = 1;
    std::set<ZKRecordingRenderTexture*> m_Textures;
    std::set<ZKRecordingGUIFont*> m_Fonts;
};
