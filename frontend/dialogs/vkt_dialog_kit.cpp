/*
 * Opens and closes dialogs described by a VKTDialogKind, whose name yields the ids of the window
 * and of its shade. Attach and Close find both again through those ids, so the name must not
 * change while the dialog is open.
 */
#include "frontend/dialogs/vkt_dialog_kit.h"

#include "engine/core/zk_globals.h"
#include "engine/gui/zk_gui_manager.h"
#include "frontend/widgets/vkt_controls.h"
#include "frontend/widgets/vkt_dialogs.h"
#include "game/world/vkt_game_world.h"

std::string VKTDialogId(const VKTDialogKind& kind) { return std::string("DLG_") + kind.name; }

// The name GAMEMAP gives DLG_GAMEMAP for the window and DLG_GAMEMAP_DUMMY for its shade.
std::string VKTDialogShadeId(const VKTDialogKind& kind) { return VKTDialogId(kind) + "_DUMMY"; }

ZKGUIWindow* VKTDialogFind(const VKTDialogKind& kind) { return GetGUIManager()->FindWindow(VKTDialogId(kind)); }

ZKPoint VKTDialogLayoutSize(const VKTGameWorld& world, ZKPoint designSize) {
    return ZKPoint{world.Layout().ScaleX(designSize.x), world.Layout().ScaleY(designSize.y)};
}

bool VKTDialogAttach(VKTGameWorld& world, const VKTDialogKind& kind, ZKGUIWindow* pDialog, ZKPoint size) {
    if (kind.modal &&
        !Control_CreateDialogDummy(world, VKTDialogShadeId(kind), std::string(kind.name) + "_DUMMY")) {
        // The dialog was handed over by the caller and is not attached yet, so it is deleted here.
        delete pDialog;
        return false;
    }
    if (VKTAttachWindow(pDialog, VKTDialogId(kind), kind.caption, {0, 0}, size, nullptr)) {
        if (kind.holdsPlay) world.Run().HoldWhileOpen(VKTDialogId(kind), kind.escape);
        return true;
    }
    // VKTDialogClose returns early when the dialog is not found, so a shade left here would not be
    // removed by it.
    if (kind.modal) GetGUIManager()->DestroyWindow(VKTDialogShadeId(kind));
    return false;
}

bool VKTDialogClose(VKTGameWorld& world, const VKTDialogKind& kind) {
    if (!VKTDialogFind(kind)) return false;
    if (kind.textureId) world.Textures().Unload(VKT_TEXTURES_DIALOG, kind.textureId);
    GetGUIManager()->DestroyWindow(VKTDialogId(kind));
    if (kind.modal) GetGUIManager()->DestroyWindow(VKTDialogShadeId(kind));
    return true;
}

void VKTEnableWindows(std::initializer_list<const char*> ids, bool enable) {
    for (const char* id : ids) {
        if (ZKGUIWindow* pWindow = GetGUIManager()->FindWindow(id)) pWindow->Enable(enable);
    }
}

bool VKTDialogArmFade(VKTGameWorld& world, std::initializer_list<const char*> buttonIds, VKTFadeCallback action) {
    // Tested before the buttons are touched: a refused call leaves them enabled.
    if (world.Fade().IsFading()) return false;
    VKTEnableWindows(buttonIds, false);
    world.Fade().Start(action);
    return true;
}
