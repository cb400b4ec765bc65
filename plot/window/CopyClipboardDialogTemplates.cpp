// The layouts of the dialogs that ask for a plot picture's format and size
// before it is copied, saved or printed: with the format (12167), size
// only (12168, for saving and printing) and with the choice of subplots
// (12166). Registered when the library loads: without them the plot
// windows' Copy, Save as and Print would open nothing.
#include <vector>

#include "platform/window/DialogTemplate.h"
#include "plot/window/CopyClipboardDialog.h"

namespace {

using ui::ControlTemplate;
using ui::WidgetKind;

constexpr DWORD kCopyChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kCopyTab = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

CRect CopyBox(int x, int y, int w, int h) { return CRect(x, y, x + w, y + h); }

ui::DialogTemplate CopyTemplate(UINT id, bool withFormat, bool withSubplots) {
  ui::DialogTemplate t;
  t.id = id;
  t.caption = "Copy to Clipboard";
  int y = 7;
  if (withSubplots) {
    t.controls.push_back({WidgetKind::Button, 12143, "&Copy all subplots", CopyBox(7, y, 186, 10),
                          kCopyTab | BS_AUTORADIOBUTTON | WS_GROUP});
    t.controls.push_back({WidgetKind::Button, 12144, "Copy only the &active subplot", CopyBox(7, y + 13, 186, 10),
                          kCopyTab | BS_AUTORADIOBUTTON});
    t.controls.push_back({WidgetKind::Static, IDC_STATIC, "A picture of many subplots takes much memory.",
                          CopyBox(7, y + 27, 186, 8), kCopyChild});
    y += 42;
  }
  if (withFormat) {
    t.controls.push_back({WidgetKind::Static, IDC_STATIC, "&Format:", CopyBox(7, y + 2, 56, 8), kCopyChild});
    t.controls.push_back({WidgetKind::ComboBox, 12090, "", CopyBox(66, y, 127, 80), kCopyTab | CBS_DROPDOWNLIST});
    y += 18;
  }
  t.controls.push_back({WidgetKind::Static, IDC_STATIC, "&Size:", CopyBox(7, y + 2, 56, 8), kCopyChild});
  t.controls.push_back({WidgetKind::ComboBox, 12094, "", CopyBox(66, y, 127, 80), kCopyTab | CBS_DROPDOWNLIST});
  y += 18;
  t.controls.push_back({WidgetKind::Static, IDC_STATIC, "&X-Pixel Size:", CopyBox(7, y + 2, 56, 8), kCopyChild});
  t.controls.push_back({WidgetKind::Edit, 12118, "", CopyBox(66, y, 50, 12), kCopyTab | ES_NUMBER | ES_AUTOHSCROLL});
  y += 16;
  t.controls.push_back({WidgetKind::Static, IDC_STATIC, "&Y-Pixel Size:", CopyBox(7, y + 2, 56, 8), kCopyChild});
  t.controls.push_back({WidgetKind::Edit, 12119, "", CopyBox(66, y, 50, 12), kCopyTab | ES_NUMBER | ES_AUTOHSCROLL});
  y += 17;
  t.controls.push_back(
      {WidgetKind::Button, 12037, "&Keep Aspect Ratio", CopyBox(7, y, 120, 10), kCopyTab | BS_AUTOCHECKBOX});
  y += 15;
  t.controls.push_back({WidgetKind::Button, 12074, "&Don't show this message again during this session",
                        CopyBox(7, y, 186, 10), kCopyTab | BS_AUTOCHECKBOX});
  y += 17;
  t.controls.push_back({WidgetKind::Button, IDOK, "OK", CopyBox(89, y, 50, 14), kCopyTab | BS_DEFPUSHBUTTON});
  t.controls.push_back({WidgetKind::Button, IDCANCEL, "Cancel", CopyBox(143, y, 50, 14), kCopyTab});
  t.rect = CRect(0, 0, 200, y + 21);
  return t;
}

struct CopyDialogTemplatesRegistrar {
  CopyDialogTemplatesRegistrar() {
    ui::DialogTemplates::Register(CopyTemplate(CopyClipboardDialog::IDD, true, false));
    ui::DialogTemplates::Register(CopyTemplate(CopyClipboardDialog::IDD_SIZE_ONLY, false, false));
    ui::DialogTemplates::Register(CopyTemplate(CopyMultiPlotDialog::IDD_MULTI, true, true));
  }
};
const CopyDialogTemplatesRegistrar kCopyDialogTemplates;
// Named at load as well, so that the program can list its templates.
void RegisterCopyDialogTemplates() { CopyDialogTemplatesRegistrar(); }
OZ_DIALOG_TEMPLATES_AT_LOAD(&RegisterCopyDialogTemplates);

}  // namespace
