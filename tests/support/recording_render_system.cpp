/*
 * Stands in for a graphics back end: drawing operations become lines of text in m_Calls, and the
 * state they set is kept in plain members that tests can read. Switches go through SetSwitch and
 * textured draws through RecordTextured, which lets the base class bind the texture first.
 * Textures and fonts point back to the render system, which keeps them in sets without owning
 * them. Whichever side goes first cuts the link, the object through Forget or the render system
 * through Detach, so neither is left with a dangling pointer.
 */
#include "tests/support/recording_render_system.h"

#include <cstdarg>
#include <cstdio>

#include "engine/core/zk_globals.h"
#include "engine/core/zk_log.h"
#include "engine/image/zk_image.h"

namespace {

// Alpha comes last and each channel takes two digits: (0, 128, 255, 64) gives "#0080FF40".
std::string ColorText(ZKColor color) {
    char text[16];
    std::snprintf(text, sizeof(text), "#%02X%02X%02X%02X", color.r, color.g, color.b, color.a);
    return text;
}

// Declared apart from the definition because GCC does not take the attribute there; it has the
// compiler check the arguments against the format.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
    // Longer results are cut to 511 characters, not written past the end.
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    return text;
}

// A null rectangle is written out as "[null]", which keeps it distinct from the overloads that
// take no rectangle at all.
std::string RectText(const ZKTextureRect* pRect) {
    return pRect ? Format("[%g,%g,%g,%g]", pRect->u1, pRect->v1, pRect->u2, pRect->v2) : std::string("[null]");
}

}  // namespace

// Textures.

ZKRecordingRenderTexture::~ZKRecordingRenderTexture() { ZKRecordingRenderTexture::Release(); }

// The entry is written while the owner is still known, and only if Create succeeded, since
// m_Levels is 0 until then. Clearing m_pOwner makes a second call silent, so the destructor adds
// nothing after an explicit Release.
void ZKRecordingRenderTexture::Release() {
    if (m_pOwner && m_Levels) m_pOwner->Note("Release(" + Label() + ")");
    if (m_pOwner) m_pOwner->Forget(this);
    m_pOwner = nullptr;
    m_Levels = 0;
    ZKRenderTexture::Release();
}

bool ZKRecordingRenderTexture::Create(ZKImage* pImage, const ZKTextureParams* pParams) {
    if (!CheckImage(pImage, "ZKRecordingRenderTexture")) return false;
    TakeSize(pImage);
    // Without parameters the defaults are stored, so GetParams has real values to give in either
    // case.
    m_Params = pParams ? *pParams : ZKTextureParams();
    m_Levels = pImage->GetLevelCount();
    return true;
}

// The entry is made here and not by the callers, so a test sees "Bind(Tn)" only when a bind was
// really asked for. A texture that is released or detached ignores the call.
void ZKRecordingRenderTexture::Bind() {
    if (!m_pOwner) return;
    m_pOwner->Note("Bind(" + Label() + ")");
    m_pOwner->NoteBound(this);
}

// Fonts.

ZKRecordingGUIFont::ZKRecordingGUIFont(ZKRecordingRenderSystem* pOwner)
    : ZKGUIFont16x16("ZKRecordingGUIFont"), m_pOwner(pOwner) {}

ZKRecordingGUIFont::~ZKRecordingGUIFont() {
    // Without this the render system's destructor would call Detach on a font that is already
    // gone.
    if (m_pOwner) m_pOwner->Forget(this);
}

void ZKRecordingGUIFont::DrawGlyphs(float x, float y, const unsigned char* pText, int length) {
    if (!m_pOwner) return;
    // Built from pointer and length, so pText needs no terminating zero. The text is joined on
    // outside Format, so a long one is not cut at 511 characters and a "%" in it stays as it is.
    const std::string text(reinterpret_cast<const char*>(pText), size_t(length));
    m_pOwner->Note("DrawText(" + m_Name + "," + std::to_string(m_Size) + "," + Format("%g,%g", x, y) + ",\"" + text +
                   "\")");
}

// The render system.

ZKRecordingRenderSystem::ZKRecordingRenderSystem() {
    // Each name is entered from the start, all off; depth writing alone is then turned on, as
    // OpenGL has it by default.
    for (const char* name : {"DepthTest", "DepthWrite", "Texturing", "Lighting", "AlphaTest", "Blending", "LineSmooth"})
        m_Switches[name] = false;
    m_Switches["DepthWrite"] = true;
}

ZKRecordingRenderSystem::~ZKRecordingRenderSystem() {
    StopListeningForResize();
    // The objects are not deleted, only told that their owner is gone. Detach leaves the sets
    // alone; calling Release here would erase from m_Textures while the loop walks it.
    for (ZKRecordingRenderTexture* pTexture : m_Textures) pTexture->Detach();
    for (ZKRecordingGUIFont* pFont : m_Fonts) pFont->Detach();
}

// Formats by itself because variable arguments cannot be passed on to Format; here too an entry
// ends after 511 characters.
void ZKRecordingRenderSystem::Record(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    m_Calls.push_back(text);
}

std::vector<std::string> ZKRecordingRenderSystem::TakeCalls() {
    std::vector<std::string> calls;
    // The swap hands over the entries without copying them and leaves the record empty for the
    // next part of a test.
    calls.swap(m_Calls);
    return calls;
}

// Plain text comparison, so "DrawRect" also finds "DrawRectf(...)", while "DrawRect(" finds just
// the integer form. An empty prefix matches everything.
std::vector<std::string> ZKRecordingRenderSystem::CallsStartingWith(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& call : m_Calls) {
        if (call.compare(0, prefix.size(), prefix) == 0) found.push_back(call);
    }
    return found;
}

int ZKRecordingRenderSystem::CountCalls(const std::string& prefix) const { return int(CallsStartingWith(prefix).size()); }

bool ZKRecordingRenderSystem::IsEnabled(const std::string& name) const {
    // Looked up with find, so an unknown name answers false and is not added to the map.
    const auto found = m_Switches.find(name);
    return found != m_Switches.end() && found->second;
}

std::string ZKRecordingRenderSystem::Label(const ZKRenderTexture* pTexture) {
    // The cast gives null both for a null pointer and for a texture of another class; the last
    // line tells the two apart as "null" and "T?".
    const auto* pRecorded = dynamic_cast<const ZKRecordingRenderTexture*>(pTexture);
    if (pRecorded) return pRecorded->Label();
    return pTexture ? "T?" : "null";
}

void ZKRecordingRenderSystem::Forget(ZKRecordingRenderTexture* pTexture) {
    m_Textures.erase(pTexture);
    // The base class has to drop it as the current texture too, or a later texture at the same
    // address could pass for one already bound.
    ForgetTexture(pTexture);
}

// Recorded even when the switch already has that value, so redundant calls show up in the record.
void ZKRecordingRenderSystem::SetSwitch(const char* name, bool on) {
    m_Switches[name] = on;
    Record("%s%s", on ? "Enable" : "Disable", name);
}

// Textures and fonts stay registered and usable; what ends is the listening for resizes, along
// with the base class's render state.
void ZKRecordingRenderSystem::Release() {
    Record("Release");
    StopListeningForResize();
    ResetRenderState();
}

bool ZKRecordingRenderSystem::Init() {
    Record("Init");
    ResetRenderState();
    ListenForResize();
    // The scripted answer comes after the full set-up, so even an Init told to fail listens for
    // resizes until Release or the destructor.
    return m_InitResult;
}

int ZKRecordingRenderSystem::BeginFrame() {
    Record("BeginFrame");
    // Blending is written straight into the state, so a new frame has alpha blending on without an
    // "EnableBlending" or "SetBlendFunc" entry.
    m_Switches["Blending"] = true;
    m_BlendSource = ZK_BLEND_SRC_ALPHA;
    m_BlendDestination = ZK_BLEND_ONE_MINUS_SRC_ALPHA;
    return m_BeginFrameResult;
}

void ZKRecordingRenderSystem::EndFrame() { Record("EndFrame"); }

bool ZKRecordingRenderSystem::IsSupported(int capability) { return m_Supported.count(capability) != 0; }

int ZKRecordingRenderSystem::GetValue(int id) {
    // An id that the test has not scripted answers 0.
    const auto found = m_Values.find(id);
    return found != m_Values.end() ? found->second : 0;
}

void ZKRecordingRenderSystem::ClearColorBuffer() { Record("ClearColorBuffer"); }
void ZKRecordingRenderSystem::ClearDepthBuffer() { Record("ClearDepthBuffer"); }
void ZKRecordingRenderSystem::ClearStencilBuffer() { Record("ClearStencilBuffer"); }

void ZKRecordingRenderSystem::SetClearColor(ZKColor color) {
    m_ClearColor = color;
    Record("SetClearColor(%s)", ColorText(color).c_str());
}

int ZKRecordingRenderSystem::SetProjectionMode(int mode) {
    // Recorded before the base class acts on it, so the request appears whatever comes of it.
    Record("SetProjectionMode(%d)", mode);
    return ZKIRenderSystem::SetProjectionMode(mode);
}

// Saves three switches and turns them off without entries. DepthWrite on in 3D is saved as true
// and reads false in 2D. Entering twice without leaving would save the 2D values over the 3D ones.
bool ZKRecordingRenderSystem::EnterScreenProjection() {
    for (const char* name : {"DepthTest", "DepthWrite", "Lighting"}) {
        m_Saved3D[name] = m_Switches[name];
        m_Switches[name] = false;
    }
    return true;
}

void ZKRecordingRenderSystem::LeaveScreenProjection() {
    // Puts the saved values back over whatever was switched during 2D mode. Before the first entry
    // the map is empty and nothing changes.
    for (const auto& saved : m_Saved3D) m_Switches[saved.first] = saved.second;
}

void ZKRecordingRenderSystem::OnWndResize() { Record("OnWndResize"); }

void ZKRecordingRenderSystem::SetPerspective(float fov, float aspect, float zNear, float zFar) {
    Record("SetPerspective(%g,%g,%g,%g)", fov, aspect, zNear, zFar);
}

void ZKRecordingRenderSystem::PushMatrix() { Record("PushMatrix"); }
void ZKRecordingRenderSystem::Translate(float x, float y, float z) { Record("Translate(%g,%g,%g)", x, y, z); }
void ZKRecordingRenderSystem::PopMatrix() { Record("PopMatrix"); }
void ZKRecordingRenderSystem::EnableDepthTest() { SetSwitch("DepthTest", true); }
void ZKRecordingRenderSystem::DisableDepthTest() { SetSwitch("DepthTest", false); }
void ZKRecordingRenderSystem::EnableDepthWrite() { SetSwitch("DepthWrite", true); }
void ZKRecordingRenderSystem::DisableDepthWrite() { SetSwitch("DepthWrite", false); }

void ZKRecordingRenderSystem::SetDepthFunc(int compare) {
    m_DepthFunc = compare;
    Record("SetDepthFunc(%d)", compare);
}

void ZKRecordingRenderSystem::EnableTexturing() { SetSwitch("Texturing", true); }
void ZKRecordingRenderSystem::DisableTexturing() { SetSwitch("Texturing", false); }
void ZKRecordingRenderSystem::EnableLighting() { SetSwitch("Lighting", true); }
void ZKRecordingRenderSystem::DisableLighting() { SetSwitch("Lighting", false); }
void ZKRecordingRenderSystem::EnableAlphaTest() { SetSwitch("AlphaTest", true); }
void ZKRecordingRenderSystem::DisableAlphaTest() { SetSwitch("AlphaTest", false); }

void ZKRecordingRenderSystem::SetAlphaFunc(int compare, float reference) {
    m_AlphaFunc = compare;
    m_AlphaReference = reference;
    Record("SetAlphaFunc(%d,%g)", compare, reference);
}

void ZKRecordingRenderSystem::EnableBlending() { SetSwitch("Blending", true); }
void ZKRecordingRenderSystem::DisableBlending() { SetSwitch("Blending", false); }

void ZKRecordingRenderSystem::SetBlendFunc(int source, int destination) {
    m_BlendSource = source;
    m_BlendDestination = destination;
    Record("SetBlendFunc(%d,%d)", source, destination);
}

void ZKRecordingRenderSystem::EnableLineSmooth() { SetSwitch("LineSmooth", true); }
void ZKRecordingRenderSystem::DisableLineSmooth() { SetSwitch("LineSmooth", false); }

ZKRenderTexture* ZKRecordingRenderSystem::CreateTexture(ZKImage* pImage, const ZKTextureParams* pParams) {
    // Takes the next serial without using it up: if the first creation fails, the next one that
    // works is still T1.
    auto* pTexture = new ZKRecordingRenderTexture(this, m_NextSerial);
    if (!pTexture->Create(pImage, pParams)) {
        Record("CreateTexture->null");
        // Create left m_Levels at 0, so this adds no "Release" entry, and Forget finds nothing to
        // erase from the set.
        pTexture->Release();
        delete pTexture;
        return nullptr;
    }
    ++m_NextSerial;
    m_Textures.insert(pTexture);
    // Read from the texture and not from pParams, which may be null; the entry then shows the
    // defaults in use.
    const ZKTextureParams& params = pTexture->GetParams();
    // After the size come the format, the minifying and magnifying filters, wrapping in U and V,
    // and the mipmap flag.
    Record("CreateTexture(%dx%d,%d,%d,%d,%d,%d,%d)->%s", pTexture->GetWidth(), pTexture->GetHeight(),
           pTexture->GetFormat(), params.m_MinFilter, params.m_MagFilter, params.m_WrapU, params.m_WrapV,
           params.m_BuildMipmaps, pTexture->Label().c_str());
    return pTexture;
}

void ZKRecordingRenderSystem::SetTexture(ZKRenderTexture* pTexture) {
    // The entry comes before the base class can bind, so "SetTexture(T1)" stands ahead of any
    // "Bind(T1)"; for textured draws the bind stands first.
    Record("SetTexture(%s)", Label(pTexture).c_str());
    ZKIRenderSystem::SetTexture(pTexture);
}

ZKGUIFont* ZKRecordingRenderSystem::CreateFont(const std::string& name, ZKImage* pImage) {
    // The cast holds because the object handed in is a ZKRecordingGUIFont. On failure the result
    // is null and, unlike with textures, nothing is recorded here.
    auto* pFont = static_cast<ZKRecordingGUIFont*>(ZKGUIFont16x16::CreateOrDiscard(
        new ZKRecordingGUIFont(this), name, pImage, "ZKRecordingRenderSystem", "ZKRecordingGUIFont"));
    if (!pFont) return nullptr;
    m_Fonts.insert(pFont);
    Record("CreateFont(%s)", name.c_str());
    return pFont;
}

void ZKRecordingRenderSystem::SetColor(const ZKColor* pColor) {
    // A null colour keeps the current one and leaves no entry.
    if (pColor) SetColor(*pColor);
}

void ZKRecordingRenderSystem::SetColor(ZKColor color) {
    m_Color = color;
    Record("SetColor(%s)", ColorText(color).c_str());
}

void ZKRecordingRenderSystem::DrawPoint(int x, int y, float z) { Record("DrawPoint(%d,%d,%g)", x, y, z); }
// Since %g prints 10.0 as "10", the "f" in the name is what tells this overload from the integer
// one.
void ZKRecordingRenderSystem::DrawPoint(float x, float y, float z) { Record("DrawPointf(%g,%g,%g)", x, y, z); }

void ZKRecordingRenderSystem::DrawLine(int x1, int y1, int x2, int y2, float z) {
    Record("DrawLine(%d,%d,%d,%d,%g)", x1, y1, x2, y2, z);
}

void ZKRecordingRenderSystem::DrawLine(float x1, float y1, float x2, float y2, float z) {
    Record("DrawLinef(%g,%g,%g,%g,%g)", x1, y1, x2, y2, z);
}

void ZKRecordingRenderSystem::DrawQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int filled,
                                       float z) {
    Record("DrawQuad(%d,%d,%d,%d,%d,%d,%d,%d,%d,%g)", x1, y1, x2, y2, x3, y3, x4, y4, filled, z);
}

// Calls the base class's SetTexture directly, so no "SetTexture" entry appears, only a "Bind" if
// the texture was not current. Two draws with T1 in a row give "Bind(T1)" and then two draw
// entries.
void ZKRecordingRenderSystem::RecordTextured(const char* name, ZKRenderTexture* pTexture, const std::string& args) {
    ZKIRenderSystem::SetTexture(pTexture);
    Record("%s(%s,%s)", name, Label(pTexture).c_str(), args.c_str());
}

void ZKRecordingRenderSystem::DrawTexturedQuad(ZKRenderTexture* pTexture, int x1, int y1, int x2, int y2, int x3,
                                               int y3, int x4, int y4, const ZKTextureRect* pRect, float z) {
    RecordTextured("DrawTexturedQuad", pTexture,
                   Format("%d,%d,%d,%d,%d,%d,%d,%d,%s,%g", x1, y1, x2, y2, x3, y3, x4, y4, RectText(pRect).c_str(), z));
}

void ZKRecordingRenderSystem::DrawTexturedQuad(ZKRenderTexture* pTexture, int x1, int y1, int x2, int y2, int x3,
                                               int y3, int x4, int y4, float z) {
    RecordTextured("DrawTexturedQuad", pTexture, Format("%d,%d,%d,%d,%d,%d,%d,%d,%g", x1, y1, x2, y2, x3, y3, x4, y4, z));
}

void ZKRecordingRenderSystem::DrawGradientRect(int x1, int y1, int x2, int y2, ZKColor c1, ZKColor c2, int horizontal,
                                               float z) {
    // Both colours go into the entry and m_Color is left alone, so GetColor still gives the colour
    // last set.
    Record("DrawGradientRect(%d,%d,%d,%d,%s,%s,%d,%g)", x1, y1, x2, y2, ColorText(c1).c_str(), ColorText(c2).c_str(),
           horizontal, z);
}

void ZKRecordingRenderSystem::DrawRect(int x1, int y1, int x2, int y2, int filled, float z) {
    Record("DrawRect(%d,%d,%d,%d,%d,%g)", x1, y1, x2, y2, filled, z);
}

void ZKRecordingRenderSystem::DrawRect(float x1, float y1, float x2, float y2, int filled, float z) {
    Record("DrawRectf(%g,%g,%g,%g,%d,%g)", x1, y1, x2, y2, filled, z);
}

void ZKRecordingRenderSystem::DrawTexturedRect(ZKRenderTexture* pTexture, int x1, int y1, int x2, int y2,
                                               const ZKTextureRect* pRect, float z) {
    RecordTextured("DrawTexturedRect", pTexture, Format("%d,%d,%d,%d,%s,%g", x1, y1, x2, y2, RectText(pRect).c_str(), z));
}

void ZKRecordingRenderSystem::DrawTexturedRect(ZKRenderTexture* pTexture, int x1, int y1, int x2, int y2, float z) {
    RecordTextured("DrawTexturedRect", pTexture, Format("%d,%d,%d,%d,%g", x1, y1, x2, y2, z));
}

void ZKRecordingRenderSystem::DrawTexturedRect(ZKRenderTexture* pTexture, float x1, float y1, float x2, float y2,
                                               float z) {
    RecordTextured("DrawTexturedRectf", pTexture, Format("%g,%g,%g,%g,%g", x1, y1, x2, y2, z));
}

void ZKRecordingRenderSystem::DrawTexture(ZKRenderTexture* pTexture, int x, int y, float z) {
    RecordTextured("DrawTexture", pTexture, Format("%d,%d,%g", x, y, z));
}

void ZKRecordingRenderSystem::DrawTexture(ZKRenderTexture* pTexture, float x, float y, float z) {
    RecordTextured("DrawTexturef", pTexture, Format("%g,%g,%g", x, y, z));
}

void ZKRecordingRenderSystem::DrawCircle(int cx, int cy, int radius, int filled, float z) {
    Record("DrawCircle(%d,%d,%d,%d,%g)", cx, cy, radius, filled, z);
}

void ZKRecordingRenderSystem::DrawCircle(float cx, float cy, float radius, int filled, float z) {
    Record("DrawCirclef(%g,%g,%g,%d,%g)", cx, cy, radius, filled, z);
}

void ZKRecordingRenderSystem::DrawPolygon(const ZKPoint* pPoints, int count, int filled, float z) {
    std::string points;
    // A comma goes before each point but the first: (0,0) and (10,0), filled, at depth 0 give
    // "DrawPolygon([(0,0),(10,0)],2,1,0)". With null points the list is empty but the count is
    // still shown.
    for (int i = 0; pPoints && i < count; ++i) points += Format("%s(%d,%d)", i ? "," : "", pPoints[i].x, pPoints[i].y);
    Record("DrawPolygon([%s],%d,%d,%g)", points.c_str(), count, filled, z);
}

void ZKRecordingRenderSystem::DrawRoundRect(int x, int y, int width, int height, int filled, float z) {
    // The third and fourth numbers are a width and a height here, not a second corner as in
    // DrawRect.
    Record("DrawRoundRect(%d,%d,%d,%d,%d,%g)", x, y, width, height, filled, z);
}
