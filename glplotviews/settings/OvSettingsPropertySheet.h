#pragma once
// The tabbed page area of the plot settings dialog. It shows the pages of
// one handler at a time and keeps them by reference count: the pages
// belong to accessor functions or handlers, so a page both the old and the
// new selection use keeps its window and tab across a switch.
#include <map>
#include <utility>
#include <vector>

#include <boost/signals2/connection.hpp>
#include <boost/signals2/signal.hpp>

#include "glplotviews/settings/OvSettingsHandler.h"
#include "winframework/dialogs/OvPropertySheet.h"

class OvSettingsPropertySheet : public OvPropertySheet {
public:
  explicit OvSettingsPropertySheet(CWnd* parent = nullptr);
  ~OvSettingsPropertySheet() override;

  static OvSettingsPropertySheet* Instance();

  // Called by handlers from AddPages.
  void AddRefCountedPage(OvSettingsPropertyPage* page);
  void ChangePropertiesHandler(OvPlot::OvSettingsHandler* handler, const SubHandlerList& subHandlers);
  OvPlot::OvSettingsHandler* GetActiveHandler() const { return m_activeHandler; }
  void UpdatePropertiesHandler();
  // The sheet's window keeps its rectangle under "WindowPos\Settings".
  BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE, DWORD exStyle = 0) override;

  boost::signals2::signal<void(OvSettingsPropertySheet*)> SheetChanged;
  boost::signals2::signal<void(OvSettingsPropertySheet*)> SheetUnchanged;

  // How many pages the sheet keeps a change connection for.
  size_t ConnectedPageCount() const { return m_connections.size(); }

private:
  void OnChanged() { SheetChanged(this); }
  void OnUnchanged() { SheetUnchanged(this); }
  bool IsSheetPage(OvSettingsPropertyPage* page) const;

  std::vector<OvSettingsPropertyPage*> m_pending;
  std::map<OvSettingsPropertyPage*, std::pair<boost::signals2::connection, boost::signals2::connection>> m_connections;
  OvPlot::OvSettingsHandler* m_activeHandler = nullptr;
};
