// The layout of the dialog that edits a time axis's annotation format
// (template 12700): the format field with its label, the automatic-format
// check box, OK and Cancel. Registered when the library loads.
#include "platform/window/DialogTemplate.h"
#include "plot/tools/TimeFormatDialog.h"

namespace {

using ui::WidgetKind;

struct TimeFormatTemplateRegistrar {
  TimeFormatTemplateRegistrar() {
    constexpr DWORD tab = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    ui::DialogTemplate t;
    t.id = TimeFormatDialog::IDD;
    t.caption = "Time Format";
    t.rect = CRect(0, 0, 200, 62);
    t.style |= WS_THICKFRAME;
    t.controls = {{WidgetKind::Static, 12772, "Time &Format:", CRect(7, 9, 52, 17), WS_CHILD | WS_VISIBLE},
                  {WidgetKind::Edit, 12137, "", CRect(55, 7, 193, 19), tab | WS_BORDER | ES_AUTOHSCROLL},
                  {WidgetKind::Button, 12008, "&Auto Format", CRect(55, 24, 150, 34), tab | BS_AUTOCHECKBOX},
                  {WidgetKind::Button, IDOK, "OK", CRect(89, 41, 139, 55), tab | BS_DEFPUSHBUTTON},
                  {WidgetKind::Button, IDCANCEL, "Cancel", CRect(143, 41, 193, 55), tab}};
    ui::DialogTemplates::Register(t);
  }
};
const TimeFormatTemplateRegistrar kTimeFormatTemplate;
// Named at load as well, so that the program can list its templates.
void RegisterTimeFormatTemplate() { TimeFormatTemplateRegistrar(); }
OZ_DIALOG_TEMPLATES_AT_LOAD(&RegisterTimeFormatTemplate);

}  // namespace
