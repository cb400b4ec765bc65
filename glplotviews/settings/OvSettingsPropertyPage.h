#pragma once
// The base of every plot settings page: its change state is its handler's,
// and its edits are reported to the handler and, through PageChanged, to
// the sheet that enables the dialog's Apply button.
#include <boost/signals2/signal.hpp>

#include "winframework/dialogs/OvPropertySheet.h"

namespace OvPlot {
class OvSettingsHandler;
}

class OvSettingsPropertyPage : public OvPropertyPage {
public:
  OvSettingsPropertyPage(UINT templateId, UINT captionId = 0, BasePropertyPageHelper* helper = nullptr,
                         unsigned int helpTopicId = 0xFFFFFFFFu);
  // Leaves the sheet that still shows it: the process-wide pages and the
  // process-wide dialog are destroyed at exit in either order.
  ~OvSettingsPropertyPage() override;

  void Changed() override;
  void Unchanged() override;
  bool IsChanged() const override;
  BOOL OnApply() override;
  // Shows this handler's data from now on; handler must not be null.
  virtual void SetSettingsHandler(OvPlot::OvSettingsHandler* handler);
  OvPlot::OvSettingsHandler* GetSettingsHandler() const { return m_handler; }

  boost::signals2::signal<void()> PageChanged;
  boost::signals2::signal<void()> PageUnchanged;

private:
  OvPlot::OvSettingsHandler* m_handler = nullptr;
};
