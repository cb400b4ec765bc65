// The layout of the dialog that picks a plot settings configuration
// (template 12699): the note, the name field, the list of configurations
// with its delete button, OK and Cancel. Registered when the library loads,
// so that the plot views' commands that save the settings under another
// name and switch to other settings open it.
#include "platform/window/DialogTemplate.h"
#include "plot/window/PlotSettingsSelectorDialog.h"

namespace {

using ui::WidgetKind;

CRect Box(int x, int y, int w, int h) { return CRect(x, y, x + w, y + h); }

struct PlotSettingsSelectorTemplateRegistrar {
  PlotSettingsSelectorTemplateRegistrar() {
    constexpr DWORD child = WS_CHILD | WS_VISIBLE;
    constexpr DWORD tab = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    ui::DialogTemplate t;
    t.id = PlotSettingsSelectorDialog::IDD;
    t.caption = "Plot Settings Configuration";
    t.rect = CRect(0, 0, 232, 145);
    t.style |= WS_THICKFRAME;
    t.controls = {
        {WidgetKind::Static, 12767,
         "Enter the name of the new plot setting configuration in the 'Currently selected' field or select one "
         "from 'Available configurations'",
         Box(6, 6, 222, 24), child},
        {WidgetKind::Static, IDC_STATIC, "Currently selected:", Box(6, 38, 62, 8), child},
        {WidgetKind::Edit, 12768, "", Box(72, 36, 78, 12), tab | WS_BORDER | ES_AUTOHSCROLL},
        {WidgetKind::Static, IDC_STATIC, "Available configurations:", Box(6, 54, 80, 8), child},
        {WidgetKind::ListBox, 12770, "", Box(6, 66, 144, 54), tab | WS_BORDER | WS_VSCROLL},
        {WidgetKind::Button, 12765, "Delete Configuration", Box(156, 66, 72, 14), tab},
        {WidgetKind::Button, IDOK, "OK", Box(120, 126, 50, 14), tab | BS_DEFPUSHBUTTON},
        {WidgetKind::Button, IDCANCEL, "Cancel", Box(174, 126, 50, 14), tab},
    };
    ui::DialogTemplates::Register(t);
  }
};
const PlotSettingsSelectorTemplateRegistrar kPlotSettingsSelectorTemplate;
// Named at load as well, so that the program can list its templates.
void RegisterPlotSettingsSelectorTemplate() { PlotSettingsSelectorTemplateRegistrar(); }
OZ_DIALOG_TEMPLATES_AT_LOAD(&RegisterPlotSettingsSelectorTemplate);

}  // namespace
