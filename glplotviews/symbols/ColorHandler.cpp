/*
 * Keeps editable copies of a mapper's highlight style and marking colours and writes them back on
 * apply. Refill reads the mapper into m_working and m_colors, the two shared settings pages are
 * given those to edit, ApplyChanges copies them to the mapper and ClearChanges copies the mapper's
 * values over them. m_live holds the mapper's own style object, not a copy.
 */
#include "glplotviews/symbols/ColorHandler.h"

#include <utility>

#include "glplot/styles/DataToStyleMapper.h"
#include "glplot/styles/SymbolStyle.h"
#include "glplotviews/settings/OvSettingsPropertySheet.h"
#include "glplotviews/symbols/MarkingColorPage.h"

namespace OvPlot {

ColorHandler::ColorHandler(const boost::shared_ptr<DataToStyleMapper>& mapper, BasePropertyPageHelper* helper)
    : OvSettingsHandler(helper), m_mapper(mapper) {
  Refill();
}

ColorHandler::~ColorHandler() = default;

// Everything is emptied first, so edits not yet applied are gone afterwards. A mapper without a
// highlight style leaves m_live and m_working empty, which is why the later front() calls are
// guarded.
void ColorHandler::Refill() {
  m_live.clear();
  m_working.clear();
  m_colors.clear();
  if (!m_mapper) return;
  if (const auto& highlight = m_mapper->GetHighlightStyle()) {
    m_live.push_back(highlight);
    m_working.push_back(boost::shared_ptr<SymbolStyle>(highlight->Copy()));
  }
  for (unsigned i = 0; i < m_mapper->NumberOfMarkingColors(); ++i) m_colors.push_back(m_mapper->GetMarkedColor(int(i)));
}

void ColorHandler::SetMapper(boost::shared_ptr<DataToStyleMapper> mapper) { m_mapper = std::move(mapper); }

void ColorHandler::AddPages(OvSettingsPropertySheet* sheet, const SubHandlerList&) {
  SymbolStylePage* highlight = GetHighlightStylePage();
  highlight->SetStyles(m_live, m_working, this);
  sheet->AddRefCountedPage(highlight);
  MarkingColorPage* marking = GetMarkingColorPage();
  marking->SetMarkingColors(&m_colors, this);
  sheet->AddRefCountedPage(marking);
}

void ColorHandler::UpdatePages() {
  Refill();
  GetHighlightStylePage()->SetStyles(m_live, m_working, this);
  GetMarkingColorPage()->SetMarkingColors(&m_colors, this);
}

// Stays on the marking colours if they were in front; any other page, or none, leads to the
// highlight style.
OvSettingsPropertyPage* ColorHandler::ChoosePage(OvSettingsPropertyPage* previous) {
  if (previous == GetMarkingColorPage()) return previous;
  return GetHighlightStylePage();
}

bool ColorHandler::ApplyChanges() {
  if (m_mapper) {
    // Assigns into the existing style object, so everyone sharing the pointer sees the new values.
    if (!m_live.empty() && !m_working.empty()) *m_live.front() = *m_working.front();
    for (std::size_t i = 0; i < m_colors.size(); ++i) m_mapper->SetMarkedColor(int(i), m_colors[i]);
  }
  return OvSettingsHandler::ApplyChanges();
}

void ColorHandler::ClearChanges() {
  if (!m_live.empty() && !m_working.empty()) *m_working.front() = *m_live.front();
  // One entry per colour counted when the pages were built: a mapper that
  // has grown since keeps its extra colours untouched.
  if (m_mapper)
    for (std::size_t i = 0; i < m_colors.size() && i < m_mapper->NumberOfMarkingColors(); ++i)
      m_colors[i] = m_mapper->GetMarkedColor(int(i));
  OvSettingsHandler::ClearChanges();
}

}  // namespace OvPlot
