/*
 * Connects the axis settings pages to a live axis through a working copy. The pages edit the copy;
 * ApplyChanges writes it to the live axis and ClearChanges restores it from there, while range
 * changes of the live axis are passed on to the copy as they happen. Pages hold raw pointers into
 * the copy, so whenever it is replaced they must be pointed at the new one. The 2D handler adds
 * per-axis settings and a grid lines page, and shares one copy with its base.
 */
#include "glplotviews/axes/AxisSettingsHandlers.h"

#include <algorithm>
#include <typeinfo>

#include "glplot/axes/Axis.h"
#include "glplot/axes/AxisScale.h"
#include "glplot/axes/GLAxis2D.h"
#include "glplot/axes/PlotTitles.h"
#include "glplotviews/axes/AxisSettingsPages.h"
#include "glplotviews/fonts/OvFreetypeFontHandler.h"
#include "glplotviews/pages/GridLinesPage.h"
#include "glplotviews/settings/OvSettingsPropertySheet.h"

namespace OvPlot {

// The texts serve as labels and as the keys AddPages matches. The first three are indexed by
// dimension; index 3 is the general node.
const char* const AxisParentHandler::kNodeTexts[4] = {"Axis X", "Axis Y", "Axis Z", "Axis General"};

// The order matters: the working copy is cloned from the stored live axis, and the scale pages
// take addresses inside that copy.
AxisParentHandler::AxisParentHandler(boost::shared_ptr<Axis> liveAxis, boost::shared_ptr<PlotTitles> titles,
                                     BasePropertyPageHelper* helper)
    : OvSettingsHandler(helper), m_fontPage(std::make_unique<OvFreetypeFontPage>()) {
  SetAxis(liveAxis, titles, helper);
  AxisParentHandler::ResetWorkingAxis();
  CreateScalePages();
}

// Creates only the font page. Working copy and scale pages follow once an axis is set, as
// Axis2DParentHandler::SetAxis does.
AxisParentHandler::AxisParentHandler(BasePropertyPageHelper* helper)
    : OvSettingsHandler(helper), m_fontPage(std::make_unique<OvFreetypeFontPage>()) {}

// The slots capture this, and the shared live axis can outlive the handler, so the stored
// connections are cut here.
AxisParentHandler::~AxisParentHandler() {
  for (auto& c : m_rangeConnections) c.disconnect();
  m_rangeConnections.clear();
  m_fonts.clear();
  m_fontPage.reset();
  m_scalePages.clear();
}

std::string AxisParentHandler::GetHandlerString(unsigned index) const {
  return index < 4 ? kNodeTexts[index] : std::string();
}

void AxisParentHandler::GetSubHandlers(SubHandlerList& list) const {
  // Capped at three because a fourth dimension would pick up the "Axis General" text. Without a
  // live axis the general node alone is listed.
  const unsigned dimensions = m_live ? std::min(3u, m_live->SizeDimensions()) : 0;
  for (unsigned i = 0; i < dimensions; ++i) AddSubHandler(list, {kNodeTexts[i], int(i)});
  AddSubHandler(list, {kNodeTexts[3], 3});
}

// Stores the axis and titles but leaves the working copy as it was; ResetWorkingAxis and
// CreateScalePages have to follow, in that order.
void AxisParentHandler::SetAxis(boost::shared_ptr<Axis> liveAxis, boost::shared_ptr<PlotTitles> titles,
                                BasePropertyPageHelper* helper) {
  if (liveAxis) m_rangeConnections.resize(liveAxis->SizeDimensions());
  SetHelper(helper);
  m_live = liveAxis;
  m_titles = titles;
}

void AxisParentHandler::CreateWorkingAxis() {
  if (m_live) m_working.reset(m_live->Clone());
}

// Replaces the working copy, which discards edits not yet applied and leaves the pages' pointers
// stale until SetScale and SetAxis are called on them again. It also renews the range connections
// and reloads the font.
void AxisParentHandler::ResetWorkingAxis() {
  CreateWorkingAxis();
  if (!m_live || !m_working) return;
  for (unsigned i = 0; i < m_live->SizeDimensions() && i < m_working->SizeDimensions(); ++i) {
    m_working->GetAxis(int(i)) = m_live->GetAxis(int(i));
    if (i >= m_rangeConnections.size()) m_rangeConnections.resize(i + 1);
    // Assigning a new connection does not cut the old one; without this the earlier slot would go
    // on firing too.
    m_rangeConnections[i].disconnect();
    m_rangeConnections[i] = m_live->GetAxis(int(i)).ScaleChanged.connect([this, i] { OnLiveRangeChanged(i); });
  }
  m_fonts.clear();
  m_fonts.push_back(m_live->GetFontInfo());
}

// Takes over the live minimum and maximum without copying the rest of the scale, so other pending
// edits on the page survive.
void AxisParentHandler::OnLiveRangeChanged(unsigned i) {
  if (!m_live || !m_working || i >= m_working->SizeDimensions()) return;
  const AxisScale& live = m_live->GetAxis(int(i));
  m_working->GetAxis(int(i)).SetRange(live.GetMin(), live.GetMax(), true);
}

// The first call creates the pages; later calls only point the existing ones at the current
// working copy, so page pointers already handed out stay valid.
void AxisParentHandler::CreateScalePages() {
  if (!m_working) return;
  const unsigned dimensions = std::min(3u, m_working->SizeDimensions());
  if (m_scalePages.empty()) {
    for (unsigned j = 0; j < dimensions; ++j)
      m_scalePages.push_back(std::make_shared<AxisScalePage>(&m_working->GetAxis(int(j)), int(j), m_titles.get(),
                                                             GetHelper(), IDD_AXIS_SCALE_PAGE));
    return;
  }
  for (unsigned i = 0; i < m_scalePages.size() && i < dimensions; ++i)
    m_scalePages[i]->SetScale(&m_working->GetAxis(int(i)), int(i), m_titles.get(), this);
}

// Adds pages in the order of the entries and points each at the working copy. The sheet receives
// raw pointers; this handler's smart pointers own the scale and font pages.
void AxisParentHandler::AddPages(OvSettingsPropertySheet* sheet, const SubHandlerList& subHandlers) {
  if (!sheet) return;
  bool general = false;
  for (const auto& entry : subHandlers) {
    if (!m_scalePages.empty() && m_live && m_working) {
      for (unsigned i = 0; i < m_live->SizeDimensions() && i < m_scalePages.size(); ++i) {
        if (entry.first != kNodeTexts[i]) continue;
        sheet->AddRefCountedPage(m_scalePages[i].get());
        m_scalePages[i]->SetScale(&m_working->GetAxis(int(i)), int(i), m_titles.get(), this);
        break;
      }
    }
    if (entry.first == kNodeTexts[3] && !general) {
      // Once, even when the whole node and its "Axis General" come together.
      general = true;
      GetAxisGeneralPage()->SetAxis(m_live.get(), m_working.get(), this);
      sheet->AddRefCountedPage(GetAxisGeneralPage());
      // The page gets the address of m_fonts, the same vector whose first entry ApplyChanges gives
      // to the live axis.
      m_fontPage->SetFonts(&m_fonts, {}, true, this);
      sheet->AddRefCountedPage(m_fontPage.get());
    }
  }
}

// ResetWorkingAxis has just replaced the objects the pages refer to, so each page is pointed at
// the new ones here.
void AxisParentHandler::UpdatePages() {
  ResetWorkingAxis();
  if (!m_working) return;
  for (unsigned i = 0; i < m_scalePages.size() && i < m_working->SizeDimensions(); ++i)
    m_scalePages[i]->SetScale(&m_working->GetAxis(int(i)), int(i), m_titles.get(), this);
  GetAxisGeneralPage()->SetAxis(m_live.get(), m_working.get(), this);
  m_fontPage->SetFonts(&m_fonts, {}, true, this);
}

// Keeps the user on the matching page: one of this handler's scale pages stays as it is, a font
// page of any handler leads to this handler's own, and everything else leads to the general page.
OvSettingsPropertyPage* AxisParentHandler::ChoosePage(OvSettingsPropertyPage* previous) {
  for (const auto& page : m_scalePages)
    if (page.get() == previous) return previous;
  // The null test comes first because typeid on a dereferenced null pointer throws.
  if (previous != nullptr && typeid(*previous) == typeid(*m_fontPage)) return m_fontPage.get();
  return GetAxisGeneralPage();
}

bool AxisParentHandler::ApplyChanges() {
  if (m_live && m_working) {
    for (unsigned i = 0; i < m_live->SizeDimensions() && i < m_working->SizeDimensions(); ++i)
      m_live->GetAxis(int(i)) = m_working->GetAxis(int(i));
    // Runs after the scales are copied, so that a range found by AutoScaleAdjust is not
    // overwritten by the one from the working copy.
    CopyGeneralSettings(*m_working, *m_live);
    if (!m_fonts.empty()) m_live->SetFontInfo(m_fonts.front());
  }
  return OvSettingsHandler::ApplyChanges();
}

// Copies into the existing working axis instead of cloning a new one, so the pages' pointers
// remain valid. The scales go last here: the live ranges then replace whatever AutoScaleAdjust did
// to the copy.
void AxisParentHandler::ClearChanges() {
  if (m_live && m_working) {
    CopyGeneralSettings(*m_live, *m_working);
    for (unsigned i = 0; i < m_live->SizeDimensions() && i < m_working->SizeDimensions(); ++i)
      m_working->GetAxis(int(i)) = m_live->GetAxis(int(i));
    m_fonts.clear();
    m_fonts.push_back(m_live->GetFontInfo());
  }
  OvSettingsHandler::ClearChanges();
}

void AxisParentHandler::CopyGeneralSettings(const Axis& source, Axis& target) {
  // Decided before anything is copied.
  const bool rescale = (source.IsAutoScale() && !target.IsAutoScale()) ||
                       (target.IsAutoScale() && source.GetScaleAutoAdjust() != target.GetScaleAutoAdjust());
  target.SetAutoScale(source.IsAutoScale());
  target.SetScaleAutoAdjust(source.GetScaleAutoAdjust());
  if (rescale) target.AutoScaleAdjust();
  target.SetLineWidth(source.GetLineWidth());
  target.SetTickSize(source.GetTickSize());
  target.SetTickRotation(source.GetTickRotation());
  target.SetTicksVisible(source.IsTicksVisible());
  target.SetMinorTickSize(source.GetMinorTickSize());
  target.SetMinorTicksVisible(source.IsMinorTicksVisible());
  target.SetColor(source.GetColor());
  target.SetAnnotationDistance(source.GetAnnotationDistance());
  target.SetAnnotationColor(source.GetAnnotationColor());
  target.SetAxisArrowsColor(source.GetAxisArrowsColor());
  target.ShowAxisArrows(source.IsAxisArrowsVisible());
}

// ---- 2D -----------------------------------------------------------------------------

Axis2DParentHandler::Axis2DParentHandler(BasePropertyPageHelper* helper) : AxisParentHandler(helper) {}

// The pages hold raw pointers to the 2D working copy, so they are released before it.
Axis2DParentHandler::~Axis2DParentHandler() {
  m_scalePages2D.clear();
  m_working2D.reset();
  m_live2D.reset();
}

// Skips "Axis Z": 0 and 1 give the X and Y texts, 2 gives "Axis General", and higher indices give
// an empty string.
std::string Axis2DParentHandler::GetHandlerString(unsigned index) const {
  if (index < 2) return kNodeTexts[index];
  return index == 2 ? kNodeTexts[3] : std::string();
}

void Axis2DParentHandler::SetAxis(boost::shared_ptr<GLAxis2D> liveAxes, boost::shared_ptr<PlotTitles> titles,
                                  BasePropertyPageHelper* helper) {
  // Must be set before ResetWorkingAxis, since CreateWorkingAxis copies from m_live2D.
  m_live2D = liveAxes;
  AxisParentHandler::SetAxis(liveAxes, titles, helper);
  ResetWorkingAxis();
  CreateScalePages();
}

void Axis2DParentHandler::CreateWorkingAxis() {
  if (!m_live2D) return;
  m_working2D.reset(new GLAxis2D(*m_live2D));
  // Base and 2D code share this one object, so general settings and per-axis settings are edited
  // in the same copy.
  m_working = m_working2D;
}

// Fills m_scalePages2D and leaves the base's m_scalePages empty, so the base methods contribute
// just the general and font pages.
void Axis2DParentHandler::CreateScalePages() {
  if (!m_working2D) return;
  const unsigned dimensions = std::min(2u, m_working2D->SizeDimensions());
  if (m_scalePages2D.empty()) {
    for (unsigned j = 0; j < dimensions; ++j)
      m_scalePages2D.push_back(std::make_shared<Axis2DScalePage>(m_working2D.get(), int(j), m_titles.get(), GetHelper()));
    return;
  }
  for (unsigned i = 0; i < m_scalePages2D.size() && i < dimensions; ++i)
    m_scalePages2D[i]->SetScale(m_working2D.get(), int(i), m_titles.get(), this);
}

// Adds a scale page for each matching entry, then a single grid lines page for all dimensions
// found. Entries for X and Y collect {0, 1} and yield two scale pages and one grid page; "Axis
// General" alone collects nothing and gets no grid page.
void Axis2DParentHandler::AddPages(OvSettingsPropertySheet* sheet, const SubHandlerList& subHandlers) {
  if (!sheet) return;
  std::vector<int> dimensions;
  for (const auto& entry : subHandlers) {
    for (unsigned i = 0; i < m_scalePages2D.size(); ++i) {
      if (entry.first != kNodeTexts[i]) continue;
      dimensions.push_back(int(i));
      sheet->AddRefCountedPage(m_scalePages2D[i].get());
      m_scalePages2D[i]->SetScale(m_working2D.get(), int(i), m_titles.get(), this);
      break;
    }
  }
  if (!dimensions.empty()) {
    GetGridLinesPage()->SetAxes(m_working2D.get(), dimensions, this);
    sheet->AddRefCountedPage(GetGridLinesPage());
  }
  AxisParentHandler::AddPages(sheet, subHandlers);
}

void Axis2DParentHandler::UpdatePages() {
  // Goes first because it replaces the working copy that the calls below pass on.
  AxisParentHandler::UpdatePages();
  for (unsigned i = 0; i < m_scalePages2D.size(); ++i)
    m_scalePages2D[i]->SetScale(m_working2D.get(), int(i), m_titles.get(), this);
  GetGridLinesPage()->SetAxes(m_working2D.get(), {}, this);
}

// The 2D scale pages are unknown to the base, which would answer with the general page for them.
OvSettingsPropertyPage* Axis2DParentHandler::ChoosePage(OvSettingsPropertyPage* previous) {
  for (const auto& page : m_scalePages2D)
    if (page.get() == previous) return previous;
  return AxisParentHandler::ChoosePage(previous);
}

// Writes the 2D settings before the base call, so that both groups are on the live axis when
// OvSettingsHandler::ApplyChanges runs at its end.
bool Axis2DParentHandler::ApplyChanges() {
  if (m_live2D && m_working2D)
    for (unsigned i = 0; i < m_live2D->SizeDimensions() && i < m_working2D->SizeDimensions(); ++i)
      m_live2D->GetAxisSettings(int(i)) = m_working2D->GetAxisSettings(int(i));
  return AxisParentHandler::ApplyChanges();
}

// The reverse of ApplyChanges: live 2D settings overwrite the edited ones, then the base restores
// the scales, general settings and font.
void Axis2DParentHandler::ClearChanges() {
  if (m_live2D && m_working2D)
    for (unsigned i = 0; i < m_live2D->SizeDimensions() && i < m_working2D->SizeDimensions(); ++i)
      m_working2D->GetAxisSettings(int(i)) = m_live2D->GetAxisSettings(int(i));
  AxisParentHandler::ClearChanges();
}

}  // namespace OvPlot
