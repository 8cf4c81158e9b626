// The title screen: black, then the logo fading in, the one blocking load of
// the shared resources under "LOADING, PLEASE WAIT.", and the wait for a key
// or a click under "PRESS ANY KEY TO CONTINUE" that hands over to the menu.
#include <memory>

#include "engine/core/zk_constants.h"
#include "engine/core/zk_globals.h"
#include "engine/core/zk_log.h"
#include "engine/core/zk_math.h"
#include "engine/core/zk_startup_params.h"
#include "engine/files/zk_files_manager.h"
#include "engine/gui/zk_gui_font_manager.h"
#include "engine/gui/zk_gui_manager.h"
#include "engine/image/zk_image.h"
#include "engine/image/zk_image_codec.h"
#include "engine/platform/zk_input.h"
#include "engine/render/zk_gui_font.h"
#include "engine/render/zk_render_system.h"
#include "game/particles/vkt_particle_manager.h"
#include "game/world/vkt_game_world.h"
#include "game/world/vkt_owned.h"

namespace {

typedef std::unique_ptr<ZKImage> ImagePtr;

const float kPressFrom = 0.5f;       // presses before this are not read
const float kBlackUntil = 2.0f;      // then the logo fades in
const float kLogoFullAt = 4.0f;      // and the load is asked for
const float kHurriedClock = 16.0f;   // a press before loading: load at once
const int kSmallTextureLimit = 1024;

// The picture of the name, or null after one error line naming it.
ImagePtr LoadPicture(const char* name) {
    ZKImageCodecManager* pCodecs = GetImageCodecManager();
    ImagePtr pImage(pCodecs ? pCodecs->LoadImage(name) : nullptr);
    if (!pImage) GetLog()->Error("VKTGameWorld::Title_Load() - Can't load picture %s", name);
    return pImage;
}

// The first key or button press in the queue, oldest first.
bool PressQueued(ZKIInput* pInput) {
    ZKInputEvent event;
    for (int i = 0; pInput->PeekEvent(&event, i); ++i) {
        if (event.m_Type == ZK_EVENT_MOUSE_DOWN || event.m_Type == ZK_EVENT_KEY_DOWN) return true;
    }
    return false;
}

ZKGUIFont* TitleFont() {
    ZKGUIFontManager* pFonts = GetGUIFontManager();
    return pFonts ? pFonts->GetFont("FONT_BASE_1") : nullptr;
}

}  // namespace

void VKTGameWorld::Title_Load() {
    if (ZKFilesManager* pFiles = GetFilesManager()) pFiles->SetSearchPath("Data", 1);
    m_TitleTime = 0.0f;
    ZKIRenderSystem* pRender = GetRenderSystem();
    if (ImagePtr pLogo = LoadPicture("logo_game.jpg")) {
        if (pRender && (pRender->GetValue(ZK_MAX_TEXTURE_WIDTH) < kSmallTextureLimit ||
                        pRender->GetValue(ZK_MAX_TEXTURE_HEIGHT) < kSmallTextureLimit)) {
            pLogo->Resize(512, 512);
        }
        const ZKTextureParams params;
        VKTReleaseTexture(&m_pLogoTex);
        if (pRender) m_pLogoTex = pRender->CreateTexture(pLogo.get(), &params);
    }
    ZKGUIFontManager* pFonts = GetGUIFontManager();
    if (ImagePtr pFont = LoadPicture("font_base_1.tga")) {
        if (pFonts && pFonts->AddFont("FONT_BASE_1", pFont.get()) && pFonts->SelectFont("FONT_BASE_1")) {
            pFonts->GetSelectedFont()->SetSize(16);
        }
    }
    if (ZKGUIManager* pGUI = GetGUIManager()) {
        pGUI->SetDefaultFontName("FONT_BASE_1");
        pGUI->ShowCursor(true);
    }
}

void VKTGameWorld::Title_Update() {
    m_Timer.Update();
    m_TitleTime += m_Timer.GetDeltaSeconds();
    if (g_pParticleManager) g_pParticleManager->Update();
    ZKIInput* pInput = GetInput();
    if (pInput) pInput->Update();
    if (pInput && m_TitleTime >= kPressFrom && PressQueued(pInput)) {
        if (m_bResourcesLoaded) {
            LeaveTitle();
            return;
        }
        m_TitleTime = kHurriedClock;
    }
    if (ZKGUIManager* pGUI = GetGUIManager()) {
        pGUI->SetCursorPos(0, 0);
        pGUI->ProcessInput(true);
    }
    if (m_TitleTime > kBlackUntil && m_bLoadRequested) {
        if (!Resources_Load()) {
            GetLog()->Message("VKTGameWorld::Title_Update() - A close came during the load; it stops there.");
            return;
        }
        m_bLoadRequested = 0;
        m_bResourcesLoaded = 1;
        GetLog()->Message("VKTGameWorld::Title_Update() - The resources are loaded; a key or a click goes on.");
    }
    if (m_TitleTime <= kBlackUntil) {
        m_bLoadRequested = 0;
        m_bResourcesLoaded = 0;
    } else if (m_TitleTime >= kLogoFullAt && !m_bResourcesLoaded) {
        m_bLoadRequested = 1;
    }
}

// The press that leaves is used up with everything queued with it, so it does
// not land on the menu button that lies under the centred cursor.
void VKTGameWorld::LeaveTitle() {
    GetLog()->Message("VKTGameWorld::Title_Update() - The title screen is left for the main menu.");
    m_State = STATE_MAINMENU;
    VKTReleaseTexture(&m_pLogoTex);
    const ZKStartupParams* pParams = GetStartupParams();
    if (ZKGUIManager* pGUI = GetGUIManager()) pGUI->SetCursorPos(pParams->m_Width / 2, pParams->m_Height / 2);
    ZKInputEvent event;
    if (ZKIInput* pInput = GetInput()) {
        while (pInput->PopEvent(&event)) {
        }
    }
}

// The title screen is drawn on black and shows neither the GUI nor the fade.
void VKTGameWorld::Title_Render() {
    ZKIRenderSystem* pRender = GetRenderSystem();
    if (!pRender) return;
    pRender->SetClearColor(ZKColor(0, 0, 0, 255));
    pRender->ClearColorBuffer();
    pRender->ClearDepthBuffer();
    pRender->BeginFrame();
    pRender->SetProjectionMode(ZK_PROJECTION_2D);
    pRender->EnableTexturing();
    if (m_TitleTime > kBlackUntil) {
        const int alpha = m_TitleTime < kLogoFullAt ? 255 - int((kLogoFullAt - m_TitleTime) * 0.5f * 255.0f) : 255;
        pRender->SetColor(ZKColor(255, 255, 255, alpha));
        const ZKStartupParams* pParams = GetStartupParams();
        if (m_pLogoTex) pRender->DrawTexturedRect(m_pLogoTex, 0, 0, pParams->m_Width, pParams->m_Height, 0.0f);
        RenderTitleLine();
    }
    if (g_pParticleManager) g_pParticleManager->RenderAll();
    ZKEnd2DFrame(pRender);
}

// The loading line, then the invitation to go on, outlined in black.
void VKTGameWorld::RenderTitleLine() {
    ZKGUIFont* pFont = TitleFont();
    if (!pFont || !(m_bLoadRequested || m_bResourcesLoaded)) return;
    ZKIRenderSystem* pRender = GetRenderSystem();
    const ZKStartupParams* pParams = GetStartupParams();
    const int width = pParams->m_Width;
    const char* text = m_bResourcesLoaded ? "PRESS ANY KEY TO CONTINUE" : "LOADING, PLEASE WAIT.";
    const float x = float(width * (m_bResourcesLoaded ? 205 : 260) / 1024);
    const float y = float(pParams->m_Height * 10 / 768);
    const int previousSize = pFont->GetSize();
    pFont->SetSize(width * 48 / 1024);
    pRender->SetTexture(pFont->GetTexture());
    pRender->SetColor(ZKColor(0, 0, 0, 255));
    const float outline[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    for (const auto& offset : outline) pFont->DrawText(x + offset[0], y + offset[1], "%s", text);
    pRender->SetColor(ZKColor(255, 255, 0, 255));
    pFont->DrawText(x, y, "%s", text);
    pFont->SetSize(previousSize);
}

// Names that cannot be loaded are passed over; with fewer than two names there
// is nothing to change to.
void VKTGameWorld::Background_Change() {
    const int count = int(m_Backgrounds.size());
    if (m_bBackgroundChanging || count < 2) return;
    ZKIRenderSystem* pRender = GetRenderSystem();
    ZKImageCodecManager* pCodecs = GetImageCodecManager();
    if (!pRender || !pCodecs) return;
    const int current = m_BackgroundIndex;
    for (int tried = 1; tried < count && !m_pNextBackgroundTex; ++tried) {
        m_BackgroundIndex = (m_BackgroundIndex + 1) % count;
        const std::string& name = m_Backgrounds[size_t(m_BackgroundIndex)];
        const ImagePtr pImage(pCodecs->LoadImage(name));
        const ZKTextureParams params;
        if (pImage) m_pNextBackgroundTex = pRender->CreateTexture(pImage.get(), &params);
        if (!m_pNextBackgroundTex) GetLog()->Error("VKTGameWorld::Background_Change() - Can't load %s", name.c_str());
    }
    if (!m_pNextBackgroundTex) {
        m_BackgroundIndex = current;
        return;
    }
    m_bBackgroundChanging = 1;
    m_BackgroundTransition = int(g_pMath->RandScaled(3.0f));
    if (m_BackgroundTransition < 0 || m_BackgroundTransition > 2) {
        GetLog()->Warning("Change background type is out of range. Setting to default DISSOLVE type.");
        m_BackgroundTransition = 0;
    }
    m_BackgroundTime = 0.0f;
    // The load must not count as frame time.
    m_Timer.Update();
    m_Timer.Update();
}
