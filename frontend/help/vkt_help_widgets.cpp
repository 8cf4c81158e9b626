/*
 * Plays the demonstrations on the help pages and draws their small widgets. A timer widget's Draw
 * adds the frame's time to its clocks and runs the page's loops; each loop picks its stage from
 * its clock and sets the cursor, field emulator or ice cube, found by id. At the end a loop puts
 * its widgets back and returns its clock to zero. The clocks advance only in Draw while the timer
 * is visible, so a hidden page stands still. The logic preview runs no script and draws the game
 * field's target layout.
 */
#include "frontend/help/vkt_help_widgets.h"

#include "engine/core/zk_globals.h"
#include "engine/core/zk_startup_params.h"
#include "engine/gui/zk_gui_manager.h"
#include "engine/render/zk_gui_font.h"
#include "frontend/help/vkt_field_emulator.h"
#include "frontend/widgets/vkt_skin.h"
#include "game/board/vkt_game_field.h"
#include "game/world/vkt_game_world.h"

using vktui::ScreenX;
using vktui::ScreenY;

namespace {

const vktui::VKTTextPasses kCursorPasses = {{1, -1, -1, 1, 0}, {1, 1, -1, -1, 0}};

void DrawWhole(ZKRenderTexture* pTexture, int x1, int y1, int x2, int y2) {
    pTexture->Bind();
    GetRenderSystem()->DrawTexturedRect(pTexture, x1, y1, x2, y2, 0.0f);
}

template <class T>
T* FindWidget(const std::string& id) {
    // Null both when the id is unknown and when the window is of another type.
    return dynamic_cast<T*>(GetGUIManager()->FindWindow(id));
}

// One page's demo widgets, looked up by id; a loop whose widgets are missing
// does nothing.
struct VKTDemoPage {
    // Ids are the page's prefix, the widget's name and a number, as in DLG_HELP_QUEST_FIELDEMUL1.
    explicit VKTDemoPage(const std::string& prefix) : prefix(prefix) {}
    VKTFieldEmulator* Field(int n) const { return FindWidget<VKTFieldEmulator>(prefix + "FIELDEMUL" + std::to_string(n)); }
    VKTHelpCursor* Cursor(int n) const { return FindWidget<VKTHelpCursor>(prefix + "CURSOR" + std::to_string(n)); }
    std::string prefix;
};

// 72 layout units a second to the left, about one cell in the drag's second.
void DragRow(VKTFieldEmulator* pField, int cells, float dt) {
    // A share of the screen's width, so the drag covers the same part of the row at any
    // resolution: at 1024 pixels it is 72 a second. Row 2 is the dragged row on the pages that use
    // this.
    const float dx = -0.0703125f * GetStartupParams()->m_Width * dt;
    for (int c = 0; c < cells; ++c) pField->MoveCell(c, 2, dx, 0.0f);
}

void Place(VKTHelpCursor* pCursor, float x, float y) { pCursor->SetPosition(int(x), int(y)); }

// Stages are tested from the latest to the earliest: approach up to 1 second, button down to 1.5,
// drag to 2.5, button up to 3.5, then the pop until 5, when everything is reset.
void RunDragLoop(const VKTDemoPage& page, float& t, float dt) {
    VKTFieldEmulator* pField = page.Field(1);
    VKTHelpCursor* pCursor = page.Cursor(1);
    if (!pField || !pCursor) return;
    if (t > 5.0f) {
        for (const auto& cell : {std::make_pair(0, 1), std::make_pair(1, 2), std::make_pair(2, 2)})
            pField->StopPop(cell.first, cell.second);
        // The drag is a sum of frame steps and ends slightly differently each time; setting exact
        // grid places keeps the error from building up over the loops.
        for (int c = 0; c < 3; ++c) pField->ResetCellPosition(c, 2);
        t = 0.0f;
    } else if (t >= 3.5f) {
        pCursor->SetText("");
        // The three crystals the drag has brought together.
        pField->StartPop(0, 1);
        // Cells keep their own column numbers after the drag: this one now stands in column 0 and
        // the next in column 1.
        pField->StartPop(1, 2);
        pField->StartPop(2, 2);
    } else if (t > 2.5f) {
        pCursor->SetText("LEFT BUTTON UP");
    } else if (t > 1.5f) {
        DragRow(pField, 3, dt);
        pCursor->SetText("");
        // The cursor goes from 170 to 100 in the drag's second, nearly the row's own speed, so it
        // seems to hold the crystal.
        Place(pCursor, 170.0f - 70.0f * (t - 1.5f), 640.0f);
    } else if (t >= 1.0f) {
        pCursor->SetText("LEFT BUTTON DOWN");
        Place(pCursor, 170.0f, 640.0f);
    } else {
        pCursor->SetText("");
        // Reaches (170, 640) at 1 second, just where the next stage holds it.
        Place(pCursor, 240.0f - 70.0f * t, 565.0f + 75.0f * t);
    }
}

// The arrow clicks at (890, 590), turns into the bonus icon, travels to (665, 640) in two seconds
// and clicks again; then cell (1, 1) pops. m_bArrow 0 is what makes the cursor draw the icon.
void RunBonusLoop(const VKTDemoPage& page, float& t) {
    VKTFieldEmulator* pField = page.Field(2);
    VKTHelpCursor* pCursor = page.Cursor(2);
    if (!pField || !pCursor) return;
    if (t > 5.5f) {
        pField->StopPop(1, 1);
        t = 0.0f;
        pCursor->SetText("");
        pCursor->m_bArrow = 1;
    } else if (t > 4.0f) {
        pCursor->SetText("");
        pCursor->m_bArrow = 1;
        Place(pCursor, 665.0f, 640.0f);
        pField->StartPop(1, 1);
    } else if (t > 3.5f) {
        pCursor->SetText("LEFT CLICK");
        pCursor->m_bArrow = 0;
        Place(pCursor, 665.0f, 640.0f);
    } else if (t > 1.5f) {
        pCursor->SetText("");
        Place(pCursor, 890.0f - 112.5f * (t - 1.5f), 590.0f + 25.0f * (t - 1.5f));
        pCursor->m_bArrow = 0;
    } else if (t >= 1.0f) {
        pCursor->SetText("LEFT CLICK");
        pCursor->m_bArrow = 0;
        Place(pCursor, 890.0f, 590.0f);
    } else {
        pCursor->SetText("");
        pCursor->m_bArrow = 1;
        Place(pCursor, 800.0f + 90.0f * t, 545.0f + 45.0f * t);
    }
}

// Only this loop puts ice back, on its own two cells.
void RunIceLoop(const VKTDemoPage& page, float& t) {
    VKTFieldEmulator* pField = page.Field(3);
    if (!pField) return;
    if (t > 2.5f) {
        pField->StopPop(0, 0);
        pField->StopPop(0, 1);
        pField->StopPop(1, 1);
        // The pop marked these cells as having no ice. Without setting it again, later rounds
        // would show neither ice backgrounds nor flying pieces.
        pField->SetCell(0, 1, 0, 0);
        pField->SetCell(1, 1, 0, 0);
        t = 0.0f;
    } else if (t > 0.5f) {
        pField->StartPop(0, 0);
        pField->StartPop(0, 1);
        pField->StartPop(1, 1);
    }
}

void RunIceCubeLoop(const VKTDemoPage& page, float& t) {
    VKTHelpIceCube* pCube = FindWidget<VKTHelpIceCube>(page.prefix + "ICECUBE");
    if (!pCube) return;
    if (t > 4.4f) {
        t = 0.0f;
    } else {
        // The first three stages last 0.8 seconds each and the fourth stays for 2: at 1.0 the cube
        // is in stage 2, at 3.0 in stage 4.
        pCube->m_Stage = t > 2.4f ? 4 : t > 1.6f ? 3 : t > 0.8f ? 2 : 1;
    }
}

void AddToClocks(float* pClocks, int count, float dt) {
    for (int i = 0; i < count; ++i) pClocks[i] += dt;
}

}  // namespace

// --- Cursor, ice cube, preview ---

void VKTHelpCursor::Draw() {
    if (!IsVisible()) return;
    // The position is kept in layout units, as the scripts give it, and is scaled to the screen
    // only here.
    const int X = ScreenX(m_X), Y = ScreenY(m_Y);
    vktui::SetWhite();
    if (m_bArrow) {
        if (ZKRenderTexture* pArrow = vktui::FindTexture(VKT_TEXTURES_GAME, "VKT_CURSOR_TEX")) {
            // The arrow hangs right and down from the position, which is its upper left corner,
            // while the bonus icon below is centred on it.
            vktui::DrawCell(pArrow, X, Y - ScreenY(24), X + ScreenX(24), Y, ZKTextureRect{0.0f, 0.75f, 0.25f, 1.0f});
        }
    } else if (ZKRenderTexture* pIcon = vktui::FindTexture(VKT_TEXTURES_GAME, "VKT_BONUS_01")) {
        DrawWhole(pIcon, X - ScreenX(32), Y - ScreenY(32), X + ScreenX(32), Y + ScreenY(32));
    }
    ZKGUIFont* pFont = vktui::BaseFont();
    // An empty text, which the scripts set between captions, draws nothing; neither does a single
    // character.
    if (m_Text.size() >= 2 && pFont) {
        const int oldSize = zkgui::BeginText(pFont, ScreenX(32));
        const float tx = float(X + ScreenX(-30)), ty = float(Y + ScreenY(30));
        vktui::DrawOutlinedText(pFont, tx, ty, m_Text, kCursorPasses, ZKColor(255, 196, 255, 255));
        // The base font's size is put back for whatever draws with it next.
        pFont->SetSize(oldSize);
    }
    vktui::SetWhite();
}

void VKTHelpIceCube::Draw() {
    if (!IsVisible()) return;
    const ZKPoint at = GetDrawPosition();
    const int X = ScreenX(at.x), Y = ScreenY(at.y);
    // Any other stage draws no cube, so no texture name is built for a stage outside 1 to 5.
    if (m_Stage >= 1 && m_Stage <= 5) {
        const std::string id = "VKT_ICECUBE" + std::to_string(m_Stage) + "_TEX";
        if (ZKRenderTexture* pCube = vktui::FindTexture(VKT_TEXTURES_DIALOG, id)) {
            DrawWhole(pCube, X, Y, X + ScreenX(256), Y + ScreenY(256));
        }
    }
    vktui::SetWhite();
}

VKTLogicPreview::VKTLogicPreview() {
    m_Width = GetDefaultSize().x;
    m_Height = GetDefaultSize().y;
}

// Row 0 of the goal layout is the top row of the preview.
void VKTLogicPreview::Draw() {
    const VKTGameField* pField = vktui::World().m_pField;
    ZKRenderTexture* pIcons = vktui::FindTexture(VKT_TEXTURES_GAME, "VKT_LOGICITEMSPREVIEW_TEX");
    if (pField && pIcons) {
        const ZKPoint o = GetDrawPosition();
        pIcons->Bind();
        for (int c = 0; c < 10; ++c) {
            for (int i = 0; i < 10; ++i) {
                // i counts from the bottom of the preview, so i = 9 reads layout row 0 and i = 0
                // reads row 9. Values outside 0 to 7 leave their place blank.
                const int kind = pField->m_TargetLayout[(9 - i) * 10 + c];
                if (kind < 0 || kind > 7) continue;
                // A step of 17 for an icon of 16 leaves a gap of one layout unit.
                const int x = o.x + c * ScreenX(17), y = o.y + i * ScreenY(17);
                vktui::DrawCell(pIcons, x, y, x + ScreenX(16), y + ScreenY(16),
                                ZKTextureRect{kind / 8.0f, 0.75f, (kind + 1) / 8.0f, 1.0f});
            }
        }
    }
    vktui::SetWhite();
}

// --- Scripts ---

void VKTHelpAniTimerQuest::RunScript() {
    const float dt = vktui::FrameSeconds();
    // Each loop has its own clock because their lengths differ: 5, 5.5, 2.5 and 4.4 seconds.
    AddToClocks(m_Time, 4, dt);
    const VKTDemoPage page("DLG_HELP_QUEST_");
    RunDragLoop(page, m_Time[0], dt);
    RunBonusLoop(page, m_Time[1]);
    RunIceLoop(page, m_Time[2]);
    RunIceCubeLoop(page, m_Time[3]);
}

void VKTHelpAniTimerQuest::Draw() {
    if (IsVisible()) RunScript();
}

// Runs the same first three loops as the QUEST page on this page's own widgets; there is no ice
// cube here.
void VKTHelpAniTimerRelax::RunScript() {
    const float dt = vktui::FrameSeconds();
    AddToClocks(m_Time, 3, dt);
    const VKTDemoPage page("DLG_HELP_RELAX_");
    RunDragLoop(page, m_Time[0], dt);
    RunBonusLoop(page, m_Time[1]);
    RunIceLoop(page, m_Time[2]);
}

void VKTHelpAniTimerRelax::Draw() {
    if (IsVisible()) RunScript();
}

void VKTHelpAniTimerLogic::RunScript() {
    const float dt = vktui::FrameSeconds();
    m_Time += dt;
    const VKTDemoPage page("DLG_HELP_LOGIC_");
    VKTFieldEmulator* pField = page.Field(1);
    VKTHelpCursor* pCursor = page.Cursor(1);
    if (!pField || !pCursor) return;
    float& t = m_Time;
    // Not joined to the tests below by an else: after the restart t is 0, so the same call already
    // places the cursor at its starting point.
    if (t > 5.0f) {
        for (int c = 0; c < 4; ++c) pField->ResetCellPosition(c, 2);
        t = 0.0f;
    }
    if (t > 2.5f) {
        pCursor->SetText(t < 3.5f ? "LEFT BUTTON UP" : "");
    } else if (t > 1.5f) {
        pCursor->SetText("");
        Place(pCursor, 240.0f - 70.0f * (t - 1.5f), 560.0f);
        // Four crystals are dragged here, against three in the other demos, and nothing pops
        // afterwards.
        DragRow(pField, 4, dt);
    } else {
        pCursor->SetText(t < 1.0f ? "" : "LEFT BUTTON DOWN");
        if (t <= 1.0f) {
            Place(pCursor, 310.0f - 70.0f * t, 490.0f + 70.0f * t);
        } else {
            Place(pCursor, 240.0f, 560.0f);
        }
    }
}

// The solved tick shows from the end of the drag until the loop restarts.
void VKTHelpAniTimerLogic::Draw() {
    if (!IsVisible()) return;
    // Reads the clock before RunScript advances it, so the tick appears and disappears one frame
    // after the script changes stage.
    if (m_Time > 2.5f) {
        if (ZKRenderTexture* pTick = vktui::FindTexture(VKT_TEXTURES_GAME, "VKTBTN_LOGICSMALL_TEX")) {
            const int x = ScreenX(409), y = ScreenY(394);
            vktui::DrawCell(pTick, x, y, x + ScreenX(40), y + ScreenY(35),
                            ZKTextureRect{0.6875f, 0.4375f, 1.0f, 0.984375f});
            vktui::SetWhite();
        }
    }
    RunScript();
}
