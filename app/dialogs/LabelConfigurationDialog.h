#pragma once
// The label settings dialog (dialog 117, "Label Configuration"): the start
// character (1 to 9999) and maximum length (-1 for no limit, up to 10000)
// of observation and variable labels. The settings change only on OK.
#include "app/document/OzmiraDoc.h"
#include "winframework/dialogs/OvDialog.h"

class LabelConfigurationDialog : public OvDialog {
public:
  static constexpr UINT kTemplateId = 117;
  static constexpr UINT kObservationStartId = 1030;
  static constexpr UINT kObservationLengthId = 1029;
  static constexpr UINT kVariableStartId = 1038;
  static constexpr UINT kVariableLengthId = 1037;

  LabelConfigurationDialog(LabelSettings& observationSettings, LabelSettings& variableSettings,
                           CWnd* parent = nullptr);

  // Disable the variable group, the observation group (both false by default).
  bool m_disableVariables = false;
  bool m_disableObservations = false;

protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;

private:
  LabelSettings& m_observationTarget;
  LabelSettings& m_variableTarget;
  LabelSettings m_observation;
  LabelSettings m_variable;
};
