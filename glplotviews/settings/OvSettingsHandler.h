#pragma once
// A settings handler stands for the editing of one part of one plot: it
// keeps working copies of the live plot objects, names the pages that edit
// them, writes them back on Apply and discards them on Cancel. The pages
// never touch the plot. Changes are counted once per handler on the plot's
// BasePropertyPageHelper, so that applying several handlers in a row
// updates the plot once, when the last of them is applied.
#include <string>
#include <utility>
#include <vector>

#include <boost/signals2/signal.hpp>

class BasePropertyPageHelper;
class OvSettingsPropertySheet;
class OvSettingsPropertyPage;
class OvSettingsDialog;

// (node text, position among the parent's children or -1 for the handler's
// own top-level node).
using SubHandlerList = std::vector<std::pair<std::string, int>>;

namespace OvPlot {

class OvSettingsHandler {
public:
  explicit OvSettingsHandler(BasePropertyPageHelper* helper) : m_helper(helper) {}
  virtual ~OvSettingsHandler() = default;
  OvSettingsHandler(const OvSettingsHandler&) = delete;
  OvSettingsHandler& operator=(const OvSettingsHandler&) = delete;

  virtual unsigned NumSettingsHandlers() const { return 0; }
  virtual std::string GetHandlerString(unsigned) const { return std::string(); }
  virtual void GetSubHandlers(SubHandlerList&) const {}
  virtual bool HasSubHandlers() const { return false; }
  virtual void AddPages(OvSettingsPropertySheet* sheet, const SubHandlerList& subHandlers) = 0;
  virtual void UpdatePages() = 0;
  virtual OvSettingsPropertyPage* ChoosePage(OvSettingsPropertyPage* previous) = 0;
  // Derived handlers copy their working copies into the plot first.
  virtual bool ApplyChanges();
  // Derived handlers copy the plot back into their working copies first.
  virtual void ClearChanges() { Unchanged(); }
  virtual void Changed();
  virtual void Unchanged();

  bool IsChanged() const { return m_changed; }
  BasePropertyPageHelper* GetHelper() const { return m_helper; }

  // Emitted with the handler when the set of its sub-nodes changed.
  boost::signals2::signal<void(const OvSettingsHandler*)> SubHandlersChanged;

protected:
  void SetHelper(BasePropertyPageHelper* helper) { m_helper = helper; }
  static void AddSubHandler(SubHandlerList& list, const std::pair<std::string, int>& item);

private:
  bool m_changed = false;
  BasePropertyPageHelper* m_helper;
};

// The handler shown when nothing editable is selected: the single
// no-properties page.
class DummyPropertiesHandler : public OvSettingsHandler {
public:
  DummyPropertiesHandler() : OvSettingsHandler(nullptr) {}
  static DummyPropertiesHandler* Instance();
  void AddPages(OvSettingsPropertySheet* sheet, const SubHandlerList& subHandlers) override;
  void UpdatePages() override {}
  OvSettingsPropertyPage* ChoosePage(OvSettingsPropertyPage* previous) override;
};

}  // namespace OvPlot

// Implemented by the plot views and the root handlers of a plot.
class OvPropertyHandlerAdder {
public:
  virtual ~OvPropertyHandlerAdder() = default;
  virtual void AddProperties(OvSettingsDialog* dialog) = 0;
  // The node text to select when the dialog opens without a choice; "" none.
  virtual std::string GetPreferredActiveHandler() = 0;
};
