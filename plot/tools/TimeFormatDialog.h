#pragma once
// Editing the annotation format of a time axis: the automatic format or a
// strftime format. The dialog works on a copy of the axis's time scale and
// hands it to the axis on OK; a format the C library would not take keeps
// the dialog open.
#include <memory>

#include "winframework/dialogs/OvDialog.h"

class Axis;
class TimeScale;

class TimeFormatDialog : public OvDialog {
public:
  enum { IDD = 12700 };
  TimeFormatDialog(Axis* axis, CWnd* parent);
  ~TimeFormatDialog() override;

  const TimeScale& GetWorkingScale() const { return *m_scale; }

protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

private:
  Axis* m_axis;
  std::unique_ptr<TimeScale> m_scale;
};
