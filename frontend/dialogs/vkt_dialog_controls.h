#pragma once
// Controls that several dialogs place the same way: lines of white text and
// rows of small buttons given as tables, and typed look-ups of controls by id.
#include <initializer_list>
#include <string>

#include "engine/gui/zk_gui_manager.h"
#include "engine/core/zk_globals.h"

class VKTGameWorld;
class ZKGUIStatic;

struct VKTTextLine {
    const char* id;
    const char* caption;
    int x;
    int y;
};

struct VKTButtonSpec {
    const char* id;
    const char* caption;
    int x;
    int y;
    ZKGUICallback onClick;
};

ZKGUIStatic* VKTDialogWhiteText(VKTGameWorld& world, ZKGUIWindow* pDialog, const VKTTextLine& line, int textSize);
void VKTDialogWhiteTexts(VKTGameWorld& world, ZKGUIWindow* pDialog, std::initializer_list<VKTTextLine> lines,
                         int textSize);
void VKTDialogSmallButtons(VKTGameWorld& world, ZKGUIWindow* pDialog, std::initializer_list<VKTButtonSpec> buttons);

// The control registered under id when it is of class T; null otherwise.
template <class T>
T* VKTFindControl(const char* id) {
    return dynamic_cast<T*>(GetGUIManager()->FindWindow(id));
}
