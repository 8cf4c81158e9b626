/*
 * Turns table rows of ids, captions and positions into controls on a dialog, created in the order
 * given. A text that could not be created is left uncoloured and does not stop the rows after it.
 */
#include "frontend/dialogs/vkt_dialog_controls.h"

#include "engine/gui/zk_gui_static.h"
#include "frontend/widgets/vkt_controls.h"

ZKGUIStatic* VKTDialogWhiteText(VKTGameWorld& world, ZKGUIWindow* pDialog, const VKTTextLine& line, int textSize) {
    ZKGUIStatic* pText = Control_CreateStatic(world, pDialog, line.id, line.caption, line.x, line.y, textSize);
    if (pText) pText->SetColor(ZKColor(255, 255, 255, 255));
    return pText;
}

void VKTDialogWhiteTexts(VKTGameWorld& world, ZKGUIWindow* pDialog, std::initializer_list<VKTTextLine> lines,
                         int textSize) {
    for (const VKTTextLine& line : lines) VKTDialogWhiteText(world, pDialog, line, textSize);
}

void VKTDialogSmallButtons(VKTGameWorld& world, ZKGUIWindow* pDialog, std::initializer_list<VKTButtonSpec> buttons) {
    for (const VKTButtonSpec& button : buttons) {
        // The new button is not handed back; VKTFindControl can look it up by id.
        Control_CreateButtonSmall(world, pDialog, button.id, button.caption, button.x, button.y, button.onClick);
    }
}
