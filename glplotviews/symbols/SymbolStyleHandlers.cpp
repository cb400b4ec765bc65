/*
 * Offers a plot's symbol styles, or its regions, as selectable entries and edits them through
 * working copies. m_live holds the set's own style objects and m_working their copies, matched by
 * index, so adding to or removing from one list must be done to the other. ReloadStyles builds
 * both and subscribes to the set's signals; the slots keep them in step and announce the new entry
 * list through SubHandlersChanged. AddPages remembers the selection, which UpdatePages and the
 * region handler's ChoosePage use afterwards.
 */
#include "glplotviews/symbols/SymbolStyleHandlers.h"

#include <boost/signals2/signal.hpp>

#include "glplot/styles/Plot3DStyles.h"
#include "glplot/styles/SymbolStyle.h"
#include "glplotviews/settings/NoPropertiesPage.h"
#include "glplotviews/settings/OvSettingsPropertySheet.h"

namespace OvPlot {

SymbolStyleParentHandler::SymbolStyleParentHandler() : OvSettingsHandler(nullptr) {}

SymbolStyleParentHandler::~SymbolStyleParentHandler() { Disconnect(); }

// The slots capture this, so they must be gone before the handler is, and before ReloadStyles
// connects again, or a signal of the same set would be handled twice.
void SymbolStyleParentHandler::Disconnect() {
  m_added.disconnect();
  m_removed.disconnect();
  m_titled.disconnect();
}

void SymbolStyleParentHandler::SetStyles(const boost::shared_ptr<Plot3DStyles>& styles,
                                         BasePropertyPageHelper* helper) {
  SetHelper(helper);
  m_styles = styles;
  ReloadStyles();
}

void SymbolStyleParentHandler::ReloadStyles() {
  Disconnect();
  m_live.clear();
  if (m_styles) {
    m_added = m_styles->SymbolAddedSignal.connect([this](Plot3DStyles::StylePtr s) { OnStyleAdded(s); });
    m_removed = m_styles->SymbolRemovedSignal.connect([this](Plot3DStyles::StylePtr s) { OnStyleRemoved(s); });
    // The set announces a new title through its style-changed signal.
    m_titled = m_styles->SymbolChangedSignal.connect([this](Plot3DStyles::StylePtr s) { OnStyleTitleChanged(s); });
    for (auto it = m_styles->begin(); it != m_styles->end(); ++it) m_live.push_back(*it);
  }
  MakeWorkingCopies(m_live, m_working);
}

// An untitled style is named by position, counted from 1: index 2 in a handler with the prefix
// Region gives Region 3.
std::string SymbolStyleParentHandler::GetHandlerString(unsigned index) const {
  if (index >= m_live.size()) return std::string();
  const std::string title = m_live[index]->GetTitle();
  return title.empty() ? m_prefix + " " + std::to_string(index + 1) : title;
}

void SymbolStyleParentHandler::GetSubHandlers(SubHandlerList& list) const {
  list.clear();
  for (unsigned k = 0; k < m_live.size(); ++k) AddSubHandler(list, {GetHandlerString(k), int(k)});
}

// Both name and index must match, except that index -1 accepts the first style of that name. If
// Ore moves from position 2 to 1, the entry (Ore, 2) finds nothing while (Ore, -1) still does.
// Unmatched entries are skipped, and results are appended, so callers pass empty lists.
void SymbolStyleParentHandler::GetSelectedStyles(const SubHandlerList& selection, SymbolStyleList& live,
                                                 SymbolStyleList& working) const {
  for (const auto& [name, index] : selection)
    for (unsigned k = 0; k < m_live.size(); ++k)
      if ((index == -1 || index == int(k)) && GetHandlerString(k) == name) {
        live.push_back(m_live[k]);
        working.push_back(m_working[k]);
        break;
      }
}

void SymbolStyleParentHandler::AddPages(OvSettingsPropertySheet* sheet, const SubHandlerList& subHandlers) {
  m_selection = subHandlers;
  SymbolStyleList live, working;
  GetSelectedStyles(m_selection, live, working);
  SymbolStylePage* page = GetSymbolStylePage();
  page->SetStyles(live, working, this);
  sheet->AddRefCountedPage(page);
}

void SymbolStyleParentHandler::UpdatePages() {
  ReloadStyles();
  SymbolStyleList live, working;
  GetSelectedStyles(m_selection, live, working);
  GetSymbolStylePage()->SetStyles(live, working, this);
}

OvSettingsPropertyPage* SymbolStyleParentHandler::ChoosePage(OvSettingsPropertyPage*) { return GetSymbolStylePage(); }

bool SymbolStyleParentHandler::ApplyChanges() {
  if (IsChanged()) ApplyWorkingCopies(m_working, m_live);
  return OvSettingsHandler::ApplyChanges();
}

void SymbolStyleParentHandler::ClearChanges() {
  MakeWorkingCopies(m_live, m_working);
  OvSettingsHandler::ClearChanges();
}

boost::shared_ptr<SymbolStyle> SymbolStyleParentHandler::GetSymbolStyle(unsigned index) const {
  return index < m_live.size() ? m_live[index] : boost::shared_ptr<SymbolStyle>();
}

// Both lists grow before the announcement, since a listener may ask for the sub-handlers at once.
// The copy is set to scale 1; the live style keeps its own.
void SymbolStyleParentHandler::OnStyleAdded(const boost::shared_ptr<SymbolStyle>& style) {
  if (!style) return;
  m_live.push_back(style);
  boost::shared_ptr<SymbolStyle> copy(style->Copy());
  copy->SetScale(1.0f);
  m_working.push_back(copy);
  SubHandlersChanged(this);
}

// Styles are compared by pointer, not title; one that is not listed changes nothing and is not
// announced.
void SymbolStyleParentHandler::OnStyleRemoved(const boost::shared_ptr<SymbolStyle>& style) {
  for (std::size_t k = 0; k < m_live.size(); ++k)
    if (m_live[k] == style) {
      m_live.erase(m_live.begin() + k);
      m_working.erase(m_working.begin() + k);
      SubHandlersChanged(this);
      return;
    }
}

void SymbolStyleParentHandler::OnStyleTitleChanged(const boost::shared_ptr<SymbolStyle>& style) {
  for (std::size_t k = 0; k < m_live.size(); ++k)
    if (m_live[k] == style) {
      // Only the title is taken over, so other edits waiting in the working copy survive.
      m_working[k]->SetTitle(style->GetTitle());
      SubHandlersChanged(this);
      return;
    }
}

RegionStyleParentHandler::RegionStyleParentHandler() { m_prefix = "Region"; }

void RegionStyleParentHandler::AddPages(OvSettingsPropertySheet* sheet, const SubHandlerList& subHandlers) {
  m_selection = subHandlers;
  if (m_selection.empty()) {
    sheet->AddRefCountedPage(GetNoPropertiesPage());
    return;
  }
  SymbolStyleList live, working;
  GetSelectedStyles(m_selection, live, working);
  SymbolStylePage* page = GetRegionStylePage();
  page->SetStyles(live, working, this);
  sheet->AddRefCountedPage(page);
}

void RegionStyleParentHandler::UpdatePages() {
  ReloadStyles();
  SymbolStyleList live, working;
  GetSelectedStyles(m_selection, live, working);
  GetRegionStylePage()->SetStyles(live, working, this);
}

// Relies on the selection AddPages stored, so it must be called after it, as the sheet does.
OvSettingsPropertyPage* RegionStyleParentHandler::ChoosePage(OvSettingsPropertyPage*) {
  if (m_selection.empty()) return GetNoPropertiesPage();
  return GetRegionStylePage();
}

}  // namespace OvPlot
