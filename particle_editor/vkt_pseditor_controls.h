#pragma once
// What the editor's window builders and handlers share: windows made from a
// table of rows, controls found by id and captions printed into.
#include <cstddef>
#include <string>
#include "engine/gui/zk_gui_window.h"

class ZKGUIListBox;

// A row of a window's control table. The id is the window's id followed by
// the suffix; a width and height of -1 keep the control's own size. The
// handler goes to the control's one change, click or select slot.
struct VKTPSRow {
    int type;   // a ZKGUIWindowType, or the colour bar's row
    const char* suffix;
    const char* caption;
    int x, y, w, h;
    ZKGUICallback handler;
    int bDisabled;   // display only: disabled as soon as it is made
};

// The type of the colour-preview bar's row (a widget of the game, attached).
const int kVKTPSColorBarRow = -1;

// The 23 minus signs the windows separate their groups with.
inline constexpr const char* kVKTPSSeparator = "-----------------------";

// A top-level editor window without close box, or null.
ZKGUIWindow* VKTPSCreateWindow(const std::string& id, const std::string& caption, int x, int y, int w, int h);
// Makes the rows as children of the window, in order.
void VKTPSCreateRows(ZKGUIWindow* pWindow, const VKTPSRow* pRows, size_t count);

template <class T>
T* VKTPSFind(const std::string& id);

// The emitter list of the main window, or null.
ZKGUIListBox* VKTPSEmitterList();
// The list has a row selected: the emitter windows have an emitter to show.
bool VKTPSHasSelection();
// Shows the window when an emitter is selected, else hides it; true when shown.
bool VKTPSShowForSelection(const char* pWindowId);

// Caption changes by id; nothing happens when no such control exists. Values
// are printed with the format, texts never are.
void VKTPSSetCaption(const std::string& id, const std::string& caption);
void VKTPSSetCaptionInt(const std::string& id, int value);
void VKTPSSetCaptionReal(const std::string& id, const char* pFormat, float value);
std::string VKTPSGetCaption(const std::string& id);
// A caption read as a number the way the edits read it: leading blanks, then a
// number, the rest ignored; text that is no number reads as 0. False when the
// number does not fit an int, or for a real that is not finite (nan, inf, or
// beyond a float), so no such value reaches an emitter.
bool VKTPSReadInt(const std::string& text, int* pValue);
bool VKTPSReadReal(const std::string& text, float* pValue);
// Maximum and value of a slider by id.
void VKTPSSetSlider(const std::string& id, float max, float value);
void VKTPSDisable(const std::string& id);
