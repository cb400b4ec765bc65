/*
 * Asks for one percentage and turns the caller's ScalingSettings into a percent-of-mean scaling of
 * it. The layout is registered as data before the base class looks it up by id, OnInitDialog fills
 * the field from the record, and OnOK checks the text before writing anything back. A refused
 * value goes through Refuse, which returns to the open dialog.
 */
#include "app/templates/SelectScalingDialog.h"

#include "app/templates/ModelSettings.h"
#include "platform/toolkit/TaskDialog.h"
#include "platform/window/BasicControls.h"
#include "platform/window/DialogTemplate.h"
#include "utilities/strings/OvString.h"
#include "utilities/system/OvSystemInfo.h"

namespace {

// Runs at load and again from the constructor, so the lookup by id makes later calls do nothing.
void RegisterSelectScalingTemplate() {
  if (ui::DialogTemplates::Find(SelectScalingDialog::kTemplateId) != nullptr) return;
  using ui::WidgetKind;
  ui::DialogTemplate t;
  t.id = SelectScalingDialog::kTemplateId;
  t.caption = "Percent of Mean";
  t.rect = CRect(0, 0, 230, 80);
  t.controls = {
      {WidgetKind::Static, IDC_STATIC,
       "Enter the percentage of the center to use as standard deviation when calculating the weight.",
       CRect(7, 7, 223, 27)},
      {WidgetKind::Static, SelectScalingDialog::kLabelId, "Percentage:", CRect(7, 36, 60, 46)},
      {WidgetKind::Edit, SelectScalingDialog::kPercentId, "", CRect(62, 34, 140, 46),
       WS_CHILD | WS_VISIBLE | WS_TABSTOP},
      {WidgetKind::Static, IDC_STATIC, "%", CRect(144, 36, 160, 46)},
      {WidgetKind::Button, IDOK, "OK", CRect(116, 60, 166, 74),
       WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
      {WidgetKind::Button, IDCANCEL, "Cancel", CRect(173, 60, 223, 74), WS_CHILD | WS_VISIBLE | WS_TABSTOP},
  };
  ui::DialogTemplates::Register(t);
}
// Named at load, so that the program can list its templates without making the dialog.
OZ_DIALOG_TEMPLATES_AT_LOAD(&RegisterSelectScalingTemplate);

}  // namespace

// The comma operator registers the template before its id reaches OvDialog, whichever of load or
// constructor comes first. The record is held by reference and must outlive the dialog.
SelectScalingDialog::SelectScalingDialog(ScalingSettings& settings, CWnd* parent)
    : OvDialog((RegisterSelectScalingTemplate(), kTemplateId), parent, 0), m_settings(settings) {}

BOOL SelectScalingDialog::OnInitDialog() {
  OvDialog::OnInitDialog();
  if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(static_cast<int>(kPercentId)))) {
    CString text;
    // Three significant digits: 5 shows as 5, 33.333 as 33.3.
    text.Format("%.3g", static_cast<double>(m_settings.percent));
    edit->SetWindowText(text);
    edit->SetSel(0, -1);
    GotoDlgCtrl(edit);
  }
  // The focus is set here.
  return FALSE;
}

void SelectScalingDialog::Refuse(const char* message) {
  CXTPTaskDialog warning(this);
  warning.SetWindowTitle(OvSystemInfo::GetApplicationName());
  warning.SetMainIcon(TD_WARNING_ICON);
  warning.SetMainInstruction("Illegal value");
  warning.SetContent(message);
  warning.SetCommonButtons(TDCBF_OK_BUTTON);
  warning.DoModal();
  // Selected once the warning has gone, so that typing replaces the value.
  if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(static_cast<int>(kPercentId)))) {
    GotoDlgCtrl(edit);
    edit->SetSel(0, -1);
  }
}

void SelectScalingDialog::OnOK() {
  CString text;
  if (CWnd* edit = GetDlgItem(static_cast<int>(kPercentId))) edit->GetWindowText(text);
  text.Trim();
  float percent = 0.0f;
  if (!OvString::ToFloat(text, percent)) {
    Refuse("Please enter a number in the 'Percentage' field.");
    return;
  }
  // NaN is refused with the range.
  if (!(percent > 0.0f && percent <= 100.0f)) {
    Refuse("Valid percentage values are greater than 0 and less or equal to 100.");
    return;
  }
  // Reached when both checks have passed, so a refused value leaves the record untouched. The
  // percentage goes into the record and into its default scaling, and the two must agree.
  m_settings.percent = percent;
  m_settings.kind = ScalingSettings::PercentOfMean;
  m_settings.defaultScaling = ScaleStruct(5, 2, percent, 0, 0, -99.0f);
  EndDialog(IDOK);
}
