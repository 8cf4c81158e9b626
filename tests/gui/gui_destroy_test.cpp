// A window destroyed from inside its own event handler, for every control:
// the dialog goes at once, and nothing touches its memory afterwards (this
// runs under AddressSanitizer in the sanitizer build).
#include "engine/core/zk_globals.h"
#include "engine/gui/zk_gui_button.h"
#include "engine/gui/zk_gui_listbox.h"
#include "engine/gui/zk_gui_static.h"
#include "tests/gui/gui_fixture.h"

namespace guitest {
namespace {

int DestroyDialog(ZKGUIWindow*, int, int) {
    EXPECT_TRUE(GetGUIManager()->DestroyWindow("DLG"));
    return 0;
}

enum Action { kClick, kType, kEnter, kCloseBox };

struct DestroyCase {
    ZKGUIWindowType type;
    const char* how;
    Action action;
};

class GUIDestroyTest : public GUITest {
protected:
    // The control at (10, 10) of a dialog at (100, 100), its handler set to
    // destroy the dialog; a second window keeps keys routed.
    ZKGUIWindow* MakeDialog(const DestroyCase& c) {
        Create(ZK_GUI_WINDOW, "OTHER", 600, 400, 100, 100);
        ZKGUIWindow* pDialog = Create(ZK_GUI_WINDOW, "DLG", 100, 100, 300, 200);
        ZKGUIWindow* pControl = Create(c.type, "DLG_CONTROL", 10, 10, 100, 20, pDialog, "caption");
        Create(ZK_GUI_BUTTON, "DLG_SIBLING", 150, 10, 80, 20, pDialog);
        const std::string how = c.how;
        if (how == "click") static_cast<ZKGUIButton*>(pControl)->SetOnClick(DestroyDialog);
        if (how == "change") static_cast<ZKGUICheckBox*>(pControl)->SetOnChange(DestroyDialog);
        if (how == "edit") static_cast<ZKGUIEdit*>(pControl)->SetOnChange(DestroyDialog);
        if (how == "slider") static_cast<ZKGUISlider*>(pControl)->SetOnChange(DestroyDialog);
        if (how == "bar") static_cast<ZKGUIScrollBar*>(pControl)->SetOnChange(DestroyDialog);
        if (how == "select" || how == "listbar") {
            auto* pList = static_cast<ZKGUIListBox*>(pControl);
            pList->SetSize(100, 80);   // five rows
            for (const char* item : {"a", "b", "c", "d", "e", "f"}) pList->AddItem(item);
            if (how == "select") pList->SetOnSelect(DestroyDialog);
            if (how == "listbar") pList->GetScrollBar()->SetOnChange(DestroyDialog);
            pList->Draw();
        }
        if (how == "down") pControl->m_Callbacks[ZK_GUI_CB_LBUTTONDOWN] = DestroyDialog;
        if (how == "up") pControl->m_Callbacks[ZK_GUI_CB_LBUTTONUP] = DestroyDialog;
        if (how == "enter") pControl->m_Callbacks[ZK_GUI_CB_MOUSEENTER] = DestroyDialog;
        if (how == "close") pDialog->m_Callbacks[ZK_GUI_CB_CLOSE] = DestroyDialog;
        pControl->Draw();   // fits a hyperlink to its caption
        return pControl;
    }
};

TEST_F(GUIDestroyTest, EveryControlMayDestroyItsDialogFromItsHandler) {
    const DestroyCase cases[] = {
        {ZK_GUI_BUTTON, "click", kClick},        {ZK_GUI_CHECKBOX, "change", kClick},
        {ZK_GUI_EDIT, "edit", kType},            {ZK_GUI_LISTBOX, "select", kClick},
        {ZK_GUI_LISTBOX, "listbar", kClick},     {ZK_GUI_SCROLLBAR, "bar", kClick},
        {ZK_GUI_SLIDER, "slider", kClick},       {ZK_GUI_STATIC, "down", kClick},
        {ZK_GUI_HYPERLINK, "up", kClick},        {ZK_GUI_PROGRESSBAR, "up", kClick},
        {ZK_GUI_EDIT, "down", kClick},           {ZK_GUI_WINDOW, "enter", kEnter},
        {ZK_GUI_BUTTON, "enter", kEnter},        {ZK_GUI_WINDOW, "close", kCloseBox},
    };
    for (const DestroyCase& c : cases) {
        SCOPED_TRACE(std::string(c.how) + " on type " + std::to_string(int(c.type)));
        m_Manager.Release();
        m_Manager.SetDefaultFontName("FONT_BASE_1");
        ZKGUIListBox::s_bScrollBarHover = false;
        MakeDialog(c);
        switch (c.action) {
            case kClick:
                // The list box's bottom arrow and the bar's right arrow lie at the right end.
                Click(c.how == std::string("listbar") || c.how == std::string("bar") ? 205 : 112, 116);
                break;
            case kType:
                MoveTo(112, 116);
                Type(30);
                break;
            case kEnter: MoveTo(112, 116); break;
            case kCloseBox:
                MoveTo(390, 290);
                Press();
                Release();
                break;
        }
        EXPECT_EQ(m_Manager.FindWindow("DLG"), nullptr);
        EXPECT_EQ(m_Manager.FindWindow("DLG_CONTROL"), nullptr);
        EXPECT_EQ(m_Manager.FindWindow("DLG_SIBLING"), nullptr);
        // The mouse goes on over the place where the dialog was.
        Move(5, 0);
        Press();
        Release();
        Type(30);
        m_Manager.Draw();
    }
}

}  // namespace
}  // namespace guitest
