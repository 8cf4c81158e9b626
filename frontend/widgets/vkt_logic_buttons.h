#pragma once
// The LOGIC level menu's buttons: one per level of the shown page, with a
// miniature of the level, and the page selector of three numbered balls.
#include "frontend/widgets/vkt_buttons.h"
#include "engine/gui/zk_gui_listbox.h"

class VKTParticleSystem;

// A level of the page: its miniature, a frame while it is played (type 1)
// and a tick once it is solved (marked).
class VKTButtonLogicLevel : public VKTSkinnedButton {
public:
    VKTButtonLogicLevel();
    ~VKTButtonLogicLevel() override;
    void Release() override;
    void Draw() override;
    static ZKPoint GetDefaultSize() { return {37, 37}; }

    // The miniature of a layout of 100 kinds (-1 empty), top row first; null
    // gives the bare background.
    void SetPreview(const int* pLayout);
    // No miniature at all, not even the background: the level cannot be read.
    void ReleasePreview();
    ZKRenderTexture* GetPreview() const { return m_pPreview; }

private:
    ZKRenderTexture* m_pPreview;
};

// The page selector: the previous, current and next page numbers; a click on
// a side ball slides one page in 0.5 s, and a newly unlocked page shows an
// effect until the player has looked at it.
class VKTButtonLogicTri : public ZKGUIButton {
public:
    VKTButtonLogicTri();
    ~VKTButtonLogicTri() override;
    void Release() override;
    int OnLButtonUp(int x, int y) override;
    void Draw() override;
    static ZKPoint GetDefaultSize() { return {201, 95}; }

    void SetPageCount(int count) { m_PageCount = count; }
    int SetUnlockedPages(int pages) { return m_UnlockedPages = pages; }
    int GetUnlockedPages() const { return m_UnlockedPages; }
    // Pages counted from 0.
    void SetPage(int page) { m_Page = page + 1; }
    int GetPage() const { return m_Page - 1; }
    // Starts a forward step when the next page exists and is unlocked;
    // answers the page counted from 1, before the step.
    int NextPage();
    void SetOnPageChange(ZKGUICallback handler) { m_OnPageChange = handler; }
    // Called as a step begins, with the page it ends on already known.
    void SetOnStepStart(ZKGUICallback handler) { m_OnStepStart = handler; }
    bool IsStepping() const { return m_bStepForward || m_bStepBack; }
    // The page, counted from 0, a step under way ends on; the page shown
    // when none is.
    int StepTarget() const { return GetPage() + (m_bStepForward ? 1 : 0) - (m_bStepBack ? 1 : 0); }
    VKTParticleSystem* GetEffect() const { return m_pEffect; }

private:
    void ResetTri();
    void StartStep(bool bForward);
    void Animate();
    void UpdateEffect();
    // The left, centre and right ball areas on the screen.
    void GetAreas(ZKGUIRect areas[3]);
    bool CursorIn(const ZKGUIRect& area) const;
    void DrawBalls(ZKRenderTexture* pSkin, const ZKGUIRect areas[3]);
    void DrawNumbers(ZKGUIFont* pFont, const ZKGUIRect areas[3]);

    VKTParticleSystem* m_pEffect;
    ZKGUICallback m_OnPageChange;
    ZKGUICallback m_OnStepStart;
    int m_PageCount;
    int m_UnlockedPages;
    int m_Page;
    int m_bStepForward, m_bStepBack;
    float m_StepTime;
    int m_bEffectMissing;
};
