#pragma once
// The percentage of a percent-of-mean scaling (dialog 120, "Percent of
// Mean"). A bad value keeps the dialog open and is told in a warning; on OK
// the record becomes a percent-of-mean scaling of that percentage, its
// default scaling included. Cancel leaves the record as it was.
#include "winframework/dialogs/OvDialog.h"

struct ScalingSettings;

class SelectScalingDialog : public OvDialog {
public:
  static constexpr UINT kTemplateId = 120;
  static constexpr UINT kPercentId = 1034;
  static constexpr UINT kLabelId = 1033;  // "Percentage:"

  explicit SelectScalingDialog(ScalingSettings& settings, CWnd* parent = nullptr);

protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

private:
  void Refuse(const char* message);
  ScalingSettings& m_settings;
};
