/*
 * Tracks whether a settings handler has unapplied edits and reports that to the plot's helper,
 * which may be null. Changed and Unchanged keep the helper's count in step with m_changed, and
 * ApplyChanges uses that count to decide who redraws.
 */
#include "glplotviews/settings/OvSettingsHandler.h"

#include <algorithm>

#include "glplotviews/settings/NoPropertiesPage.h"
#include "glplotviews/settings/OvSettingsPropertySheet.h"
#include "winframework/dialogs/PropertyPageHelper.h"

namespace OvPlot {

void OvSettingsHandler::Changed() {
  // Only the first edit is counted, so ten edits in a row add one update and Unchanged takes one
  // away.
  if (!m_changed && m_helper) m_helper->AddUpdate();
  m_changed = true;
}

void OvSettingsHandler::Unchanged() {
  if (m_changed && m_helper) m_helper->RemoveUpdate();
  m_changed = false;
}

bool OvSettingsHandler::ApplyChanges() {
  bool result = true;
  // Only the last handler with pending changes on this helper updates the
  // plot, so a multi-handler Apply redraws once.
  if (m_changed && m_helper && m_helper->Connected() == 1) {
    result = m_helper->Update();
    // Leaving before Unchanged keeps the handler marked and counted, so a later Apply tries the
    // update again.
    if (!result) return false;
  }
  Unchanged();
  return result;
}

void OvSettingsHandler::AddSubHandler(SubHandlerList& list, const std::pair<std::string, int>& item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

DummyPropertiesHandler* DummyPropertiesHandler::Instance() {
  static DummyPropertiesHandler handler;
  return &handler;
}

void DummyPropertiesHandler::AddPages(OvSettingsPropertySheet* sheet, const SubHandlerList&) {
  NoPropertiesPage* page = GetNoPropertiesPage();
  page->SetSettingsHandler(this);
  sheet->AddRefCountedPage(page);
}

OvSettingsPropertyPage* DummyPropertiesHandler::ChoosePage(OvSettingsPropertyPage*) { return GetNoPropertiesPage(); }

}  // namespace OvPlot
