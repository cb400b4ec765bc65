#pragma once
// Dialog templates: the caption, size and controls of a dialog, looked up by
// template id the way resources are. Tables of them are generated from the
// control lists of the dialogs; rectangles are in dialog units and become
// pixels through the dialog font's base units. Each control may carry
// anchors that say how it follows a resized dialog.
#include <vector>

#include "platform/classlib/CString.h"
#include "platform/window/CWnd.h"

namespace ui {

struct ControlTemplate {
  WidgetKind kind = WidgetKind::Static;
  UINT id = IDC_STATIC;
  CString text;
  CRect rect;  // dialog units
  DWORD style = WS_CHILD | WS_VISIBLE;
  UINT anchor = AnchorTopLeft;
};

struct DialogTemplate {
  UINT id = 0;
  CString caption;
  CRect rect;  // dialog units; only the size counts
  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  std::vector<ControlTemplate> controls;
};

// The process's template table.
class DialogTemplates {
public:
  // Adds or replaces the template of its id; the source file that made the
  // call is kept with it (see DialogTemplateRegistrar::Registrations).
  static void Register(const DialogTemplate& dialogTemplate, const char* file = __builtin_FILE());
  static const DialogTemplate* Find(UINT id);
  static void Remove(UINT id);
};

// Most libraries register a dialog's template when the first such dialog
// is made. Each also names its registering function here, at load, with
// the source file that names it, so that the program can say which
// templates it has without making every dialog: Registered() runs them all
// and lists the ids of the process's table (with whatever else was put
// there); Registrations() says which ids each registering function gives.
class DialogTemplateRegistrar {
public:
  DialogTemplateRegistrar(const char* file, void (*registers)());
  DialogTemplateRegistrar(const DialogTemplateRegistrar&) = delete;
  DialogTemplateRegistrar& operator=(const DialogTemplateRegistrar&) = delete;
  static std::vector<UINT> Registered();
  struct Registration {
    const char* file = nullptr;  // as the compiler named it
    std::vector<UINT> ids;
  };
  // Each registering function run on a table of its own, in the order
  // Registered() runs them, so that an id counts for every function that
  // gives it, whichever gave it first; the process's table then holds what
  // Registered() would leave in it. A function that registers only once in a
  // process gives nothing when it ran before (a dialog was made): the ids
  // the table held already follow, each under the file that registered it.
  static std::vector<Registration> Registrations();
};

// Names a library's registering function at load, once per use in a file
// (a unity batch of files holds one name per use):
//   OZ_DIALOG_TEMPLATES_AT_LOAD(&RegisterMyDialogTemplate);
#define OZ_DIALOG_TEMPLATES_AT_LOAD_NAME2(n) kDialogTemplatesAtLoad##n
#define OZ_DIALOG_TEMPLATES_AT_LOAD_NAME(n) OZ_DIALOG_TEMPLATES_AT_LOAD_NAME2(n)
#define OZ_DIALOG_TEMPLATES_AT_LOAD(...) \
  const ::ui::DialogTemplateRegistrar OZ_DIALOG_TEMPLATES_AT_LOAD_NAME(__COUNTER__)(__FILE__, __VA_ARGS__)

// Dialog units to pixels for the dialog font (8 point, base units 6 x 13).
CRect DialogUnitsToPixels(const CRect& units);

}  // namespace ui
