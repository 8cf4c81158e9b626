#pragma once

typedef void* ZKHandle;

// The engine settings record, filled by the game's configuration callback
// before any engine object exists. Fields from m_Caption on form the window
// settings block.
struct ZKStartupParams {
    ZKHandle m_hInstance = nullptr;
    const char* m_ClassName = "ZKEngineWndClass";
    const char* m_Caption = "ZK Engine";
    int m_Width = 800;
    int m_Height = 600;
    int m_FullScreen = 1;
    int m_RenderClass = 6;     // ZK_CLASS_RENDER_D3D8
    int m_ColorBits = 32;
    int m_DepthBits = 24;
    int m_StencilBits = 8;
    float m_FOV = 60.0f;
    float m_Near = 1.0f;
    float m_Far = 1000.0f;
    int m_ExclusiveMouse = 0;
};
