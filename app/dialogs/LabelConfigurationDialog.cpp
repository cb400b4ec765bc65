/*
 * Edits the label settings of observations and variables on private copies and hands them back on
 * OK. The constructor copies both settings and keeps references to the originals, so the caller's
 * objects must outlive the dialog. DoDataExchange moves values between the copies and the edit
 * fields and checks their ranges. OnOK writes the copies to the originals once every check has
 * passed; Cancel never reaches that step.
 */
#include "app/dialogs/LabelConfigurationDialog.h"

#include "platform/window/CDialog.h"
#include "platform/window/DialogTemplate.h"

namespace {

// Runs both at load and from each constructor call, so a template that is already registered ends
// it at once.
void RegisterLabelConfigurationTemplate() {
  if (ui::DialogTemplates::Find(LabelConfigurationDialog::kTemplateId) != nullptr) return;
  using ui::WidgetKind;
  ui::DialogTemplate t;
  t.id = LabelConfigurationDialog::kTemplateId;
  t.caption = "Label Configuration";
  t.rect = CRect(0, 0, 220, 130);
  const DWORD edit = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  t.controls = {
      {WidgetKind::Button, IDC_STATIC, "Observation Labels", CRect(7, 7, 213, 52), WS_CHILD | WS_VISIBLE | BS_GROUPBOX},
      {WidgetKind::Static, IDC_STATIC, "Start character:", CRect(14, 20, 100, 30)},
      {WidgetKind::Edit, LabelConfigurationDialog::kObservationStartId, "", CRect(110, 18, 200, 30), edit},
      {WidgetKind::Static, IDC_STATIC, "Maximum length:", CRect(14, 35, 100, 45)},
      {WidgetKind::Edit, LabelConfigurationDialog::kObservationLengthId, "", CRect(110, 33, 200, 45), edit},
      {WidgetKind::Button, IDC_STATIC, "Variable Labels", CRect(7, 57, 213, 102), WS_CHILD | WS_VISIBLE | BS_GROUPBOX},
      {WidgetKind::Static, IDC_STATIC, "Start character:", CRect(14, 70, 100, 80)},
      {WidgetKind::Edit, LabelConfigurationDialog::kVariableStartId, "", CRect(110, 68, 200, 80), edit},
      {WidgetKind::Static, IDC_STATIC, "Maximum length:", CRect(14, 85, 100, 95)},
      {WidgetKind::Edit, LabelConfigurationDialog::kVariableLengthId, "", CRect(110, 83, 200, 95), edit},
      {WidgetKind::Button, IDOK, "OK", CRect(106, 110, 156, 124), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
      {WidgetKind::Button, IDCANCEL, "Cancel", CRect(163, 110, 213, 124), WS_CHILD | WS_VISIBLE | WS_TABSTOP},
  };
  ui::DialogTemplates::Register(t);
}
// Named at load, so that the program can list its templates without making the dialog.
OZ_DIALOG_TEMPLATES_AT_LOAD(&RegisterLabelConfigurationTemplate);

}  // namespace

// The comma expression registers the template before its id reaches the base constructor, whatever
// the order of the load-time registrations.
LabelConfigurationDialog::LabelConfigurationDialog(LabelSettings& observationSettings, LabelSettings& variableSettings,
                                                   CWnd* parent)
    : OvDialog((RegisterLabelConfigurationTemplate(), kTemplateId), parent, 0),
      m_observationTarget(observationSettings),
      m_variableTarget(variableSettings),
      m_observation(observationSettings),
      m_variable(variableSettings) {}

// The two disable flags are read here once, so a caller must set them before the dialog is shown.
BOOL LabelConfigurationDialog::OnInitDialog() {
  OvDialog::OnInitDialog();
  for (UINT id : {kVariableStartId, kVariableLengthId})
    if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->EnableWindow(!m_disableVariables);
  for (UINT id : {kObservationStartId, kObservationLengthId})
    if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->EnableWindow(!m_disableObservations);
  return TRUE;
}

// Serves both directions, filling the fields and reading them back. Each range check directly
// follows the exchange of its own field, because a failed check sends the focus back to the
// control exchanged last. Disabled fields are exchanged and checked too, so their starting values
// must also lie in range.
void LabelConfigurationDialog::DoDataExchange(CDataExchange* dx) {
  OvDialog::DoDataExchange(dx);
  DDX_Text(dx, static_cast<int>(kObservationStartId), m_observation.startCharacter);
  DDV_MinMaxInt(dx, m_observation.startCharacter, 1, 9999);
  DDX_Text(dx, static_cast<int>(kObservationLengthId), m_observation.maximumLength);
  DDV_MinMaxInt(dx, m_observation.maximumLength, -1, 10000);
  DDX_Text(dx, static_cast<int>(kVariableStartId), m_variable.startCharacter);
  DDV_MinMaxInt(dx, m_variable.startCharacter, 1, 9999);
  DDX_Text(dx, static_cast<int>(kVariableLengthId), m_variable.maximumLength);
  DDV_MinMaxInt(dx, m_variable.maximumLength, -1, 10000);
}

void LabelConfigurationDialog::OnOK() {
  // A field that fails its check keeps the dialog open; the copies may be partly updated by then,
  // the caller's settings not yet.
  if (!UpdateData(TRUE)) return;
  m_observationTarget.startCharacter = m_observation.startCharacter;
  m_observationTarget.maximumLength = m_observation.maximumLength;
  m_variableTarget.startCharacter = m_variable.startCharacter;
  m_variableTarget.maximumLength = m_variable.maximumLength;
  EndDialog(IDOK);
}
