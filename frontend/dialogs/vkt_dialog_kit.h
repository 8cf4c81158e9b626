#pragma once
// What every dialog of the game shares: the ids of its windows, its modal
// shade, its size on the layout, its centring, its background picture freed on
// close, and the buttons that leave for another screen through the fade.
//
// A dialog exists at most once: opening it again while it is open does
// nothing, and closing it while it is closed does nothing either.
#include <initializer_list>
#include <string>

#include "engine/gui/zk_gui_window.h"
#include "game/world/vkt_fade.h"
#include "game/world/vkt_run_state.h"

class VKTGameWorld;

// One dialog: its windows are "DLG_" + name (the dialog) and "DLG_" + name +
// "_DUMMY" (its shade, captioned name + "_DUMMY", for a modal one).
struct VKTDialogKind {
    const char* name;
    const char* caption;
    bool modal;
    // The dialog class's background in the dialog texture map; null for none.
    const char* textureId;
    // A dialog that holds play stops the clocks, the board and its input for
    // exactly as long as its window stands; Escape then does what escape says.
    bool holdsPlay = false;
    VKTEscapeRule escape = ESCAPE_RULE_IGNORED;
};

std::string VKTDialogId(const VKTDialogKind& kind);
std::string VKTDialogShadeId(const VKTDialogKind& kind);
ZKGUIWindow* VKTDialogFind(const VKTDialogKind& kind);

// Registers the dialog window, with its shade first when it is modal, at the
// size in pixels, and takes its hold on play. On a refused id nothing stays
// registered and the window is destroyed.
bool VKTDialogAttach(VKTGameWorld& world, const VKTDialogKind& kind, ZKGUIWindow* pDialog, ZKPoint size);

// Makes and registers a textured dialog at its design size on the layout;
// null when the dialog is open already.
template <class T>
T* VKTDialogOpen(VKTGameWorld& world, const VKTDialogKind& kind);

// Releases the background, destroys the dialog with its controls and its
// shade. False when the dialog was not open: the caller then skips whatever
// follows a close.
bool VKTDialogClose(VKTGameWorld& world, const VKTDialogKind& kind);

void VKTEnableWindows(std::initializer_list<const char*> ids, bool enable);

// For a button that leaves for another screen: disables the buttons so no
// second click reaches the dialog, and starts the fade with the action at full
// black. While a fade runs it does nothing and answers false, so the buttons
// stay usable and the click is simply not taken.
bool VKTDialogArmFade(VKTGameWorld& world, std::initializer_list<const char*> buttonIds, VKTFadeCallback action);

// --- inline ---

ZKPoint VKTDialogLayoutSize(const VKTGameWorld& world, ZKPoint designSize);

template <class T>
T* VKTDialogOpen(VKTGameWorld& world, const VKTDialogKind& kind) {
    if (VKTDialogFind(kind)) return nullptr;
    T* pDialog = new T;
    const ZKPoint size = VKTDialogLayoutSize(world, pDialog->GetDefaultSize());
    return VKTDialogAttach(world, kind, pDialog, size) ? pDialog : nullptr;
}
