/*
 * Visits one label per call while a chart's labels are walked, and changes it, stores it or notes
 * a match. Labels without the implementation a functor needs are passed over, so mixed kinds can
 * share one walk. Positions and the first match build up over the walk, so each walk needs a new
 * object.
 */
#include "plot/plots/LabelFunctors.h"

#include "plot/chart/DummyChart3D.h"

#include <memory>

#include "plot/chart/ConfigDataLabels.h"
#include "utilities/config/ConfigurationSection.h"

void SetLabelDefaultFontFunctor::operator()(BaseChartLabel& label) {
  BaseChartLabel::BaseChartLabelImp* imp = label.GetImp();
  if (!imp) return;
  imp->GetFont().SetLogFont(m_font);
  imp->GetInterior().SetForegroundColor(m_colour);
}

void SaveUniqueLabelsFunctor::operator()(BaseChartLabel& label) {
  if (!m_named) return;
  const CString unique = label.GetUniqueName();
  auto* label2D = dynamic_cast<Chart2DLabel*>(&label);
  if (unique.IsEmpty() || !label2D || !label2D->Get2DImp()) return;
  std::unique_ptr<ConfigurationSection> entry;
  int k = 1;
  // Entries are numbered without gaps from 1; with 1 to 3 taken and no match, k ends at 4 and
  // numbers the new entry.
  for (; m_named->HasSection("Label", k); ++k) {
    std::unique_ptr<ConfigurationSection> candidate(m_named->CopyAndChangeSubSection("Label", k));
    CString stored;
    if (candidate && candidate->ReadKey("Name", stored) && stored == unique) {
      entry = std::move(candidate);
      break;
    }
  }
  if (!entry) {
    entry.reset(m_named->CreateSubSection("Label", k));
    if (!entry) return;
    entry->WriteKey("Name", unique.GetString());
  }
  Chart2DLabel stored(new ConfigDataChartLabelImp(*entry, "Label"));
  stored.Get2DImp()->CopyFrom(*label2D);
}

void FindUserAddedLabelsFunctor::operator()(BaseChartLabel& label) {
  // Labels A1, B1, A2 with prefix A give 1 and 3, as m_next also counts misses.
  if (label.GetName().Find(m_prefix) == 0) m_positions.push_back(m_next);
  ++m_next;
}

bool PixelChartLabelFinder::operator()(const BaseChartLabel& label) {
  RECT rect{};
  const_cast<BaseChartLabel&>(label).GetRect(&rect);
  return m_x >= rect.left && m_x < rect.right && m_y >= rect.top && m_y < rect.bottom;
}

FindChart3DLabelFunctor::FindChart3DLabelFunctor() : m_label(new DummyChart3DLabel) {}

void FindChart3DLabelFunctor::operator()(Chart3DLabel& label) {
  if (m_found || !label.Get3DImp() || label.Get3DImp()->GetAttachType() != 1) return;
  m_label.Get3DImp()->CopyFrom(label);
  m_found = true;
}
