// Chart labels of a 2D plot: user labels at coordinates or pixels, the data
// labels of single points ("l<series>,<row>") with the point table that
// remembers their positions, and removal with renumbering.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/win/Resources.h"
#include "plot/chart/ChartModel.h"
#include "plot/chart/xrt2d/XrtChart.h"
#include "plot/chart/xrt2d/XrtChartGroup.h"
#include "plot/info/LabelInfo.h"
#include "plot/plots/ChartDrawingHold.h"
#include "plot/plots/LabelFunctors.h"
#include "plot/plots/Plot2DImp.h"
#include "plot/views/NamedColors.h"
#include "utilities/Exception.h"
#include "utilities/strings/LanguageString.h"

namespace {

constexpr unsigned kUserDefinedText = 12636;
constexpr unsigned kLimitLabelText = 12635;
const OvStringResource kLabelTexts[] = {
    {kLimitLabelText, "Limit"},
    {kUserDefinedText, "User Defined"},
};
// The constructor of this static object receives the table and its entry count while the program
// loads, so no setup call is needed.
const OvStringResourceRegistrar kRegisterLabelTexts(kLabelTexts, sizeof kLabelTexts / sizeof kLabelTexts[0]);

constexpr int kAnchorEast = 3;
constexpr int kWhite = 143;

// Thrown when the point table names a label position that the chart cannot supply, which means the
// two have fallen out of step.
const char* CorruptLabelMap() { return "Internal Error: Corrupt Label map"; }

// Takes the look of the default label that data labels share.
void TakeDataLabelLook(ChartLabels& labels, Chart2DLabel& label) {
  // Both handles may lack an implementation, and there may be no default at all; in these cases
  // the label keeps the look it was created with.
  if (!labels.HasDefaultLabel() || !label.Get2DImp()) return;
  Chart2DLabel::Chart2DLabelImp* from = labels.GetDefaultLabel().Get2DImp();
  if (!from) return;
  Chart2DLabel::Chart2DLabelImp& to = *label.Get2DImp();
  to.GetBorder().CopyFrom(from->GetBorder());
  to.SetOffset(from->GetOffset());
  to.SetAnchor(from->GetAnchor());
  to.SetAdjust(from->GetAdjust());
  to.SetConnected(from->IsConnected());
  to.GetInterior().CopyFrom(from->GetInterior());
}

}  // namespace

int Plot2DImp::LabelIdOf(int series, int row) const {
  auto it = m_labelIds.find({series, row});
  // 0 can stand for "no label" because label positions count from 1.
  return it == m_labelIds.end() ? 0 : it->second;
}

// A free name is used as it stands and leaves the counter alone. One counter serves all numbered
// names: if "Peak" is taken, the first call gives "Peak 1", and a following call without a name
// gives "User Defined 2".
CString Plot2DImp::NextUserLabelName(const char* name) {
  ChartLabels& labels = m_xrt->GetChartLabels();
  if (name && *name && !labels.HasLabel(name)) return name;
  CString out;
  out.Format("%s %d", name && *name ? name : LanguageString::Get(kUserDefinedText), ++m_userLabels);
  return out;
}

void Plot2DImp::AddUserLabel(bool pixel, double x, double y, const char* text, const char* name, int rotation) {
  const bool named = name && *name;
  // A pixel label gets a generated name even when the caller names it; the caller's name is then
  // kept only as the unique name, which also selects the stored look.
  const CString labelName = pixel ? NextUserLabelName(nullptr) : NextUserLabelName(name);
  bool drawing;
  HoldDrawing(drawing);
  // The hold is undone by hand, so every way out has to restore the earlier drawing state; an
  // exception is passed on after that.
  try {
    ChartLabels& labels = m_xrt->GetChartLabels();
    Chart2DLabel label = labels.AddLabel(labelName, true);
    Chart2DLabel::Chart2DLabelImp& imp = *label.Get2DImp();
    imp.SetUniqueName(named ? name : "");
    imp.SetText(text);
    imp.SetRotation(rotation);
    if (named) {
      LoadNamedLabelStyle(m_settings.get(), label, name);
    } else {
      imp.SetOffset(0);
      imp.SetAnchor(kAnchorEast);
      imp.GetInterior().SetBackgroundColor(OvPlot::GetRGB(static_cast<OvPlot::Color>(kWhite)));
      if (labels.HasDefaultLabel() && labels.GetDefaultLabel().Get2DImp())
        imp.GetFont().CopyFrom(labels.GetDefaultLabel().Get2DImp()->GetFont());
    }
    // Pixel coordinates reach this point as doubles. They began as whole numbers, so the casts
    // give them back unchanged.
    if (pixel) imp.AttachPixel(static_cast<int>(x), static_cast<int>(y));
    else imp.AttachCoord(x, y);
  } catch (...) {
    RestoreDrawing(drawing);
    throw;
  }
  RestoreDrawing(drawing);
}

void Plot2DImp::AddLabel(double x, double y, const char* text, const char* name, int rotation) {
  AddUserLabel(false, x, y, text, name, rotation);
}

void Plot2DImp::AddLabel(const CPoint& pixel, const char* text, const char* name, int rotation) {
  AddUserLabel(true, pixel.x, pixel.y, text, name, rotation);
}

void Plot2DImp::RemoveLabels(const CString& prefix) {
  ChartLabels& labels = m_xrt->GetChartLabels();
  std::vector<int> positions;
  Chart2DLabel label;
  // Positions are only collected in this loop, because removing a label here would shift the ones
  // still to be visited. The name has to begin with the prefix: "User Defined 3" matches "User
  // Defined", while "My User Defined" does not.
  for (int i = 1; i <= labels.GetNumLabels(); ++i)
    if (labels.GetLabel(i, &label) && label.GetName().Find(prefix) == 0) positions.push_back(i);
  RemoveLabelsByPosition(positions);
}

// Works by name alone, so a user label that was given a different name of its own stays in the
// chart.
void Plot2DImp::RemoveAddedLabels() { RemoveLabels(LanguageString::Get(kUserDefinedText)); }

Chart2DLabel Plot2DImp::DataLabel(int series, int row) {
  ChartLabels& labels = m_xrt->GetChartLabels();
  Chart2DLabel label;
  const int id = LabelIdOf(series, row);
  if (id != 0) {
    // The table entry must lead to a label. Carrying on without one would change an empty handle
    // instead of the point's label.
    if (!labels.GetLabel(id, &label)) throw Exception(CString(CorruptLabelMap()));
    label.SetVisible(true);
    return label;
  }
  CString name;
  name.Format("l%d,%d", series, row);
  label = labels.AddLabel(name, false);
  TakeDataLabelLook(labels, label);
  // The chart counts data sets, not series. With two sets per series, series 3 is attached to set
  // (3 - 1) * 2 + 1 = 5.
  label.Get2DImp()->AttachDataIndex(FirstSet(series), row, 1);
  // The label just added is the last one, so the label count is its position. Nothing may add or
  // remove labels between AddLabel and this line.
  m_labelIds[{series, row}] = labels.GetNumLabels();
  return label;
}

void Plot2DImp::SetYLabel(int series, int row, const char* text, int anchor) {
  ChartLabels& labels = m_xrt->GetChartLabels();
  Chart2DLabel label = DataLabel(series, row);
  label.SetText(text);
  if (anchor != 0) label.Get2DImp()->SetAnchor(anchor);
  // With symbol colours in use, the text colour is taken from the series again on each call, for
  // an existing label as well as a new one.
  if (labels.GetUseSymbolColor())
    label.Get2DImp()->GetInterior().SetForegroundColor(Group1().GetChartStyle(series).GetSymbolColor());
}

CString Plot2DImp::GetYLabel(int series, int row) {
  const int id = LabelIdOf(series, row);
  // A point without a label gives an empty string; only a table entry that leads nowhere throws.
  if (id == 0) return CString();
  Chart2DLabel label;
  if (!m_xrt->GetChartLabels().GetLabel(id, &label)) throw Exception(CString(CorruptLabelMap()));
  return label.GetText();
}

void Plot2DImp::RemoveYLabel(const std::vector<std::pair<int, int>>& points) {
  std::vector<int> positions;
  for (const auto& point : points) {
    auto it = m_labelIds.find(point);
    if (it == m_labelIds.end()) continue;
    positions.push_back(it->second);
    // Erasing the entry at once means a point listed twice is found only the first time. Points
    // without a label are passed over. The entries that remain are renumbered by the removal
    // below.
    m_labelIds.erase(it);
  }
  RemoveLabelsByPosition(positions);
}

void Plot2DImp::RemoveYLabels() {
  // Data labels are the point-attached labels named "l<series>,<row>".
  ChartLabels& labels = m_xrt->GetChartLabels();
  std::vector<int> positions;
  bool anyAttached = false;
  Chart2DLabel label;
  for (int i = 1; i <= labels.GetNumLabels(); ++i) {
    // Attach type 2 is a label tied to a data point. User labels can be tied that way too, so the
    // name is tested as well.
    if (!labels.GetLabel(i, &label) || label.GetAttachType() != 2) continue;
    anyAttached = true;
    int s = 0, r = 0;
    const CString name = label.GetName();
    // Both numbers must be read: "l2,7" qualifies, while a name such as "Limit 2" fails at its
    // first letter.
    if (std::sscanf(name, "l%d,%d", &s, &r) == 2) positions.push_back(i);
  }
  // Emptied before the removal, so no entries are left for it to renumber.
  if (anyAttached) m_labelIds.clear();
  RemoveLabelsByPosition(positions);
}

// Every removal that affects the point table should come through here, since the table stores
// plain positions that shift when an earlier label goes. The list is taken by value because it is
// sorted and stripped of duplicates; the binary searches and the shift count below depend on both.
void Plot2DImp::RemoveLabelsByPosition(std::vector<int> positions) {
  std::sort(positions.begin(), positions.end());
  positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
  if (positions.empty()) return;
  for (auto it = m_labelIds.begin(); it != m_labelIds.end();) {
    // A point whose own label goes loses its entry; the others move down.
    if (std::binary_search(positions.begin(), positions.end(), it->second)) {
      // erase returns the next entry, which is why the loop header does not advance the iterator
      // itself.
      it = m_labelIds.erase(it);
      continue;
    }
    // Each entry drops by the number of removed positions below it. When 2 and 4 go, an entry of 5
    // becomes 3, one of 3 becomes 2, and one of 1 stays.
    it->second -= static_cast<int>(std::lower_bound(positions.begin(), positions.end(), it->second) - positions.begin());
    ++it;
  }
  ChartLabels& labels = m_xrt->GetChartLabels();
  // Highest position first, so the lower ones still to be removed remain valid. Taking 2 before 4
  // would turn label 4 into label 3, and the wrong label would go next.
  for (auto it = positions.rbegin(); it != positions.rend(); ++it) labels.RemoveLabel(*it);
}

void Plot2DImp::SetLabel(const LabelInfo& info) {
  ChartLabels& labels = m_xrt->GetChartLabels();
  switch (info.GetAttachType()) {
  case LabelInfo::AttachPixel:
  case LabelInfo::AttachCoord: {
    ChartDrawingHold hold(*m_xrt);
    Chart2DLabel label;
    // An existing label of that name is moved and retexted but otherwise keeps its look.
    if (labels.FindLabel(info.GetName(), &label) == 0) label = labels.AddLabel(info.GetName(), true);
    if (info.GetAttachType() == LabelInfo::AttachPixel) label.Get2DImp()->AttachPixel(info.GetPixel().x, info.GetPixel().y);
    else label.Get2DImp()->AttachCoord(info.GetXCoord(), info.GetYCoord());
    label.SetText(info.GetText());
    break;
  }
  // Uses DataLabel directly, not SetYLabel, so neither the anchor nor the symbol colour is applied
  // to an existing label.
  case LabelInfo::AttachYLabel: DataLabel(info.GetSeries(), info.GetPoint()).SetText(info.GetText()); break;
  case LabelInfo::AttachXLabel: SetXLabel(info.GetPoint(), info.GetText()); break;
  case LabelInfo::AttachIndex: {
    ChartDrawingHold hold(*m_xrt);
    // Without a name each call takes a fresh generated one, so a caller who wants to change this
    // label later has to pass its name.
    const CString name = info.GetName().IsEmpty() ? NextUserLabelName(nullptr) : info.GetName();
    Chart2DLabel label;
    if (labels.FindLabel(name, &label) == 0) {
      label = labels.AddLabel(name, false);
      // The look is chosen only for a new label: the shared data label look without a unique name,
      // else the one stored under that name.
      if (info.GetUniqueName().IsEmpty()) {
        TakeDataLabelLook(labels, label);
      } else {
        LoadNamedLabelStyle(m_settings.get(), label, info.GetUniqueName());
        label.SetUniqueName(info.GetUniqueName());
      }
    }
    label.Get2DImp()->AttachDataIndex(FirstSet(info.GetSeries()), info.GetPoint(), 1);
    label.SetText(info.GetText());
    break;
  }
  }
}

// The attach type decides how the label is found: an axis text by its row, a data label through
// the point table, and the others by name.
bool Plot2DImp::RemoveLabel(const LabelInfo& info) {
  switch (info.GetAttachType()) {
  case LabelInfo::AttachXLabel:
    // Only that row's text goes: the texts of the later rows stay on their rows.
    if (info.GetPoint() >= 1 && info.GetPoint() <= Group1().GetPointLabels().GetNumLabels())
      Group1().GetPointLabels().SetLabel(info.GetPoint(), "");
    return true;
  case LabelInfo::AttachYLabel: RemoveYLabel({{info.GetSeries(), info.GetPoint()}}); return false;
  default: {
    // By position, so that the point table follows the removal.
    const int at = m_xrt->GetChartLabels().FindLabel(info.GetName(), nullptr);
    // Position 0 means there is no label of that name, and the chart is left as it was.
    if (at == 0) return false;
    RemoveLabelsByPosition({at});
    return true;
  }
  }
}

bool Plot2DImp::LabelAtPixel(const CPoint& pixel, LabelInfo& info) {
  PixelChartLabelFinder finder(pixel);
  Chart2DLabel label;
  // With no label under the pixel, info is returned unchanged.
  if (!m_xrt->GetChartLabels().FindLabel(finder, &label)) return false;
  info.SetName(label.GetName());
  info.SetUniqueName(label.GetUniqueName());
  info.SetText(label.GetText());
  RECT rect{};
  label.GetRect(&rect);
  info.SetRect(CRect(rect));
  label.GetFont().GetLogFont(&info.GetLogFont());
  info.SetColors(label.GetInterior().GetBackgroundColor(), label.GetInterior().GetForegroundColor());
  info.SetIsConnected(label.IsConnected());
  switch (label.GetAttachType()) {
  case 0: {
    int x = 0, y = 0;
    label.GetAttachPixel(&x, &y);
    info.AttachToPixel(CPoint(x, y));
    break;
  }
  case 1: {
    float x = 0, y = 0;
    label.GetAttachCoord(&x, &y);
    info.AttachToCoord(x, y, -99);
    break;
  }
  case 2: {
    int set = 0, point = 0;
    label.GetAttachDataIndex(&set, &point);
    // Turns a set number back into its series, the reverse of FirstSet. With two sets per series,
    // sets 5 and 6 both give 3: (5 + 1) / 2 and, rounded down, (6 + 1) / 2.
    const int series = (set + m_setsPerSeries - 1) / m_setsPerSeries;
    // Data labels and index labels share attach type 2, so the tables tell them apart: a point
    // known to either one is reported as a data label, any other as an index attachment.
    if (m_labelIds.count({series, point}) || m_points.Contains(series, point)) info.AttachToYLabel(series, point);
    else info.AttachToIndex(series, point);
    break;
  }
  default: break;
  }
  return true;
}
