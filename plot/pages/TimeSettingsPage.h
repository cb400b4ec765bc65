#pragma once
// The time scale of an axis with time labels: the date and time at axis
// value 0, the unit and step of one axis step, and the label format or
// automatic formatting. Shown alone in a modal sheet; OK hands the edited
// time scale to the axis.
#include <memory>

#include "plot/pages/PlotSettingsPropertyPage.h"

class Axis;
class TimeScale;

class TimeSettingsPage : public PlotSettingsPropertyPage {
public:
  explicit TimeSettingsPage(Axis* axis);
  ~TimeSettingsPage() override;

  BOOL OnInitDialog() override;
  BOOL OnApply() override;
  const TimeScale& GetWorkingScale() const { return *m_scale; }

  // The time (seconds since 1970) as local date and time in the user's
  // pictures, and back; false for a text that is no date and time.
  static CString FormatTimeBase(long long seconds);
  static bool ParseTimeBase(const CString& text, long long& seconds);

protected:
  void OnEdited() { Changed(); }
  void OnAutoFormat();
  DECLARE_MESSAGE_MAP()

private:
  Axis* m_axis;
  std::unique_ptr<TimeScale> m_scale;
};
