/*
 * Drives one of the 2D control's two chart groups, turning the model's one-based set, point and
 * style numbers into the control's zero-based ones. Data edits go into a data object made on first
 * use, which is sent after each change or, while updates are off, once when they are turned back
 * on. Sending also brings the number of series styles into line with the number of sets. Point
 * styles live in a map keyed by (set, point), where a temporary style remembers the look it covers
 * until it is restored.
 */
#include "plot/chart/xrt2d/XrtChartGroup.h"

#include <cmath>
#include <cstring>

#include "plot/chart/TextLists.h"
#include "plot/plots/PlotExceptions.h"
#include "plot/chart/xrt2d/XrtProperties.h"
#include "plot/chart/xrt2d/XrtStyles.h"

namespace {
// Also what GetX and GetY return before there is a data object, so such a read compares equal to
// GetHoleValue.
constexpr double kDataHole = -99.0;
// The model's number, as GetChartType returns it, not the control's own value for the type.
constexpr int kChartTypeBubble = 7;
}  // namespace

// ---- data ----------------------------------------------------------------------

Xrt2DData::Xrt2DData(int chart, int group, XrtChartGroup* owner) : m_chart(chart), m_group(group), m_owner(owner) {}

Xrt2DData::~Xrt2DData() {
  if (m_data) XrtDataDestroy(m_data);
}

// Makes the data object on first use, as array data without sets. The hole must be set at once:
// from here on GetHoleValue asks the object instead of returning the constant, and the answer has
// to stay the same.
XrtDataObject* Xrt2DData::Object() {
  if (!m_data) {
    m_data = XrtDataCreate(1, 0, 0);
    XrtDataSetHole(m_data, kDataHole);
  }
  return m_data;
}

double Xrt2DData::GetHoleValue() const { return m_data ? XrtDataGetHole(m_data) : kDataHole; }
// No object counts as array data because Object() would create one of type 1.
bool Xrt2DData::IsArrayData() const { return !m_data || XrtDataGetType(m_data) == 1; }
int Xrt2DData::GetNumPoints(int set) const { return m_data ? XrtDataGetNPoints(m_data, set - 1) : 0; }
int Xrt2DData::GetNumSets() const { return m_data ? XrtDataGetNSets(m_data) : 0; }
double Xrt2DData::GetX(int set, int point) const {
  return m_data ? XrtDataGetXElement(m_data, set - 1, point - 1) : kDataHole;
}
double Xrt2DData::GetY(int set, int point) const {
  return m_data ? XrtDataGetYElement(m_data, set - 1, point - 1) : kDataHole;
}

// dest needs room for GetNumPoints(set) floats. It is left untouched when there is no data object
// or the control returns no vector.
void Xrt2DData::GetXData(int set, float* dest) const {
  if (!m_data || !dest) return;
  const int n = XrtDataGetNPoints(m_data, set - 1);
  if (const float* values = XrtDataGetXData(m_data, set - 1)) std::memcpy(dest, values, sizeof(float) * n);
  XrtDataRelease(m_data);
}

void Xrt2DData::GetYData(int set, float* dest) const {
  if (!m_data || !dest) return;
  const int n = XrtDataGetNPoints(m_data, set - 1);
  if (const float* values = XrtDataGetYData(m_data, set - 1)) std::memcpy(dest, values, sizeof(float) * n);
  XrtDataRelease(m_data);
}

bool Xrt2DData::IsSetDisplayed(int set) const { return m_data && XrtDataGetDisplay(m_data, set - 1) == 1; }

// Going to array data throws the old object away with all its values and starts an empty one whose
// hole is -99.0 again. Any other type is set on the existing object.
void Xrt2DData::SetDataType(int type) {
  // Without an object IsArrayData is already true, so the m_data test lets a first call with type
  // 1 through to create the object and report the change.
  if ((type == 1) == IsArrayData() && m_data) return;
  if (type == 1) {
    if (m_data) XrtDataDestroy(m_data);
    m_data = nullptr;
    Object();
  } else {
    XrtDataSetType(Object(), 2);
  }
  Changed();
}

void Xrt2DData::SetHoleValue(double value) {
  XrtDataSetHole(Object(), value);
  Changed();
}

// The first call creates as many sets as the set number asks for: SetNumPoints(3, 10) on an empty
// group makes three sets of 10 points.
void Xrt2DData::SetNumPoints(int set, int n) {
  if (!m_data) {
    m_data = XrtDataCreate(1, set, n);
    XrtDataSetHole(m_data, kDataHole);
  }
  XrtDataSetNPoints(m_data, set - 1, n);
  Changed();
}

void Xrt2DData::SetNumSets(int n) {
  if (!m_data) {
    m_data = XrtDataCreate(1, n, 0);
    XrtDataSetHole(m_data, kDataHole);
  }
  XrtDataSetNSets(m_data, n);
  // The styles follow at once, even while updates are off and Send has to wait. A bubble series
  // takes two sets, so 6 sets give 3 styles there and 6 for the other types.
  const bool bubble = m_owner->GetChartType() == kChartTypeBubble;
  m_owner->SetStyleCount(bubble ? n / 2 : n);
  Changed();
}

void Xrt2DData::SetSetDisplayed(int set, bool displayed) {
  // 1 shows the set and 2 hides it; IsSetDisplayed tests for the 1.
  XrtDataSetDisplay(Object(), set - 1, displayed ? 1 : 2);
  Changed();
}

void Xrt2DData::SetX(int set, int point, double value) {
  XrtDataSetXElement(Object(), set - 1, point - 1, value);
  Changed();
}

void Xrt2DData::SetY(int set, int point, double value) {
  XrtDataSetYElement(Object(), set - 1, point - 1, value);
  Changed();
}

// A negative n means as many values as the set has points now, which is 0 before there is a data
// object. The array must hold at least that many floats.
void Xrt2DData::SetXData(int set, const float* values, int n) {
  if (!values) return;
  if (n < 0) n = GetNumPoints(set);
  XrtDataSetXData(Object(), set - 1, values, n, 0);
  Changed();
}

void Xrt2DData::SetYData(int set, const float* values, int n) {
  if (!values) return;
  if (n < 0) n = GetNumPoints(set);
  XrtDataSetYData(Object(), set - 1, values, n, 0);
  Changed();
}

// m_unsent starts out true, so turning updates off and on again before any edit still sends once,
// and Send then creates the empty object.
void Xrt2DData::SetAutoUpdate(bool update) {
  m_update = update;
  if (update && m_unsent) Send();
}

// The setters end here. With updates off, any number of edits leave just the one flag behind and
// cost a single send later.
void Xrt2DData::Changed() {
  if (m_update) Send();
  else m_unsent = true;
}

// Object() in the call below creates the data if need be, so m_data can be used without a test
// after it. The style count is compared again here because the chart type may have changed since
// SetNumSets, and SetNumPoints can create sets without touching the styles.
void Xrt2DData::Send() {
  m_unsent = false;
  XrtSetValues(m_chart, m_group == 2 ? 769 : 768, Object(), 0);
  int sets = XrtDataGetNSets(m_data);
  if (m_owner->GetChartType() == kChartTypeBubble) sets /= 2;
  if (sets != m_owner->GetNumChartStyles()) m_owner->SetStyleCount(sets);
}

// ---- point labels -----------------------------------------------------------------

void XrtLabels::Write() {
  // The texts are kept in m_texts all the same; SetUpdate(true) writes the whole list later.
  if (!m_update) return;
  char** list = MakeTextList(m_texts);
  // The control takes the texts after the placeholder.
  XrtSetValues(m_chart, m_property, list ? list + 1 : nullptr, 0);
  // Freed from its real start, not from the shifted pointer the control was given.
  FreeTextList(list);
}

void XrtLabels::RemoveLabel(int n) {
  if (n < 1 || n > GetNumLabels()) return;
  m_texts.erase(m_texts.begin() + (n - 1));
  Write();
}

void XrtLabels::ClearLabels() {
  m_texts.clear();
  Write();
}

CString XrtLabels::GetLabel(int n) const { return n >= 1 && n <= GetNumLabels() ? m_texts[n - 1] : CString(); }

void XrtLabels::SetLabel(int n, const char* text) {
  if (n < 1) return;
  // A number past the end fills the gap with empty texts: with 2 labels, SetLabel(5, ...) leaves
  // labels 3 and 4 empty.
  if (n > GetNumLabels()) m_texts.resize(static_cast<size_t>(n));
  m_texts[n - 1] = text ? text : "";
  Write();
}

void XrtLabels::AddLabel(const char* text) {
  m_texts.emplace_back(text ? text : "");
  Write();
}

void XrtLabels::SetUpdate(bool on) {
  m_update = on;
  // Written whether or not a text has changed, as no flag records edits here.
  if (on) Write();
}

// ---- series labels ------------------------------------------------------------------

void XrtSeriesLabels::RemoveLabel(int n) {
  if (n < 1) return;
  if (m_group == 2) XrtDeleteSetLabel2(m_chart, n - 1);
  else XrtDeleteSetLabel(m_chart, n - 1);
}

void XrtSeriesLabels::ClearLabels() { XrtSetValues(m_chart, m_group == 2 ? 3329 : 3328, nullptr, 0); }

CString XrtSeriesLabels::GetLabel(int n) const {
  const char* text = n >= 1 ? XrtGetNthSetLabel(m_chart, n - 1) : nullptr;
  return text ? text : "";
}

// The second texts are held only in m_second, under zero-based keys; a series without one gives an
// empty string.
CString XrtSeriesLabels::GetLabel(int n, bool second) const {
  if (!second) return GetLabel(n);
  auto it = m_second.find(n - 1);
  return it == m_second.end() ? CString() : it->second;
}

void XrtSeriesLabels::SetLabel(int n, const char* text) { SetLabel(n, text, nullptr); }

// A null text is written as an empty name, while a null second leaves a second text stored earlier
// as it is.
void XrtSeriesLabels::SetLabel(int n, const char* text, const char* second) {
  if (n < 1) return;
  // Keeps AddLabel behind the highest name set: after SetLabel(4, ...) on an empty list the next
  // added name goes in at index 4, as label 5.
  if (m_count < n) m_count = n;
  XrtSetNthSetLabel(m_chart, n - 1, text ? text : "");
  if (second) m_second[n - 1] = second;
}

void XrtSeriesLabels::AddLabel(const char* text) {
  XrtInsertSetLabel(m_chart, m_count, text ? text : "");
  ++m_count;
}

// ---- chart group -------------------------------------------------------------------

XrtChartGroup::XrtChartGroup(int chart, int group) : m_chart(chart), m_group(group) {}

XrtChartGroup::~XrtChartGroup() = default;

// Makes the style on first use from the control's record, or from a zeroed one when the control
// has none. Asking for a number above the count grows the list, and the next Send trims it to the
// data again. The styles are held by pointer, so a reference survives the list growing but not
// SetStyleCount dropping that style.
ChartStyle& XrtChartGroup::GetChartStyle(int n) {
  if (n < 1) n = 1;
  if (static_cast<int>(m_styles.size()) < n) m_styles.resize(static_cast<size_t>(n));
  auto& style = m_styles[n - 1];
  if (!style) {
    const XrtDataStyle* record = m_group == 2 ? XrtGetNthDataStyle2(m_chart, n - 1) : XrtGetNthDataStyle(m_chart, n - 1);
    XrtDataStyle copy{};
    if (record) copy = *record;
    style = std::make_unique<XrtChartStyle>(m_chart, copy, m_group, n - 1);
  }
  return *style;
}

void XrtChartGroup::SetNumChartStyles(int) { throw RuntimeError("XrtChartGroup::SetNumChartStyles"); }

void XrtChartGroup::SetStyleCount(int n) {
  if (n < 0) n = 0;
  // Taken off from the end so that the indexes of the remaining styles stay valid: from 5 to 3
  // removes index 4, then 3.
  while (static_cast<int>(m_styles.size()) > n) {
    const int index = static_cast<int>(m_styles.size()) - 1;
    m_styles.pop_back();
    XrtRemoveNthDataStyle(m_chart, index, m_group);
  }
  if (static_cast<int>(m_styles.size()) < n) m_styles.resize(static_cast<size_t>(n));
}

void XrtChartGroup::CopyFrom(const ChartGroup& other, bool keepStyles) {
  if (keepStyles) return;
  // GetChartStyle may create the style it returns and so is not const, even where the source is
  // only read.
  ChartGroup& src = const_cast<ChartGroup&>(other);
  const bool bars = GetChartType() == 2;
  // Styles beyond the shorter list are left alone: with 5 here and 3 in the source, 4 and 5 keep
  // their look.
  const int count = std::min(GetNumChartStyles(), src.GetNumChartStyles());
  for (int n = 1; n <= count; ++n) GetChartStyle(n).CopyFrom(src.GetChartStyle(n), !bars);
}

void XrtChartGroup::UnmapValue(double x, double y, int* px, int* py) {
  XrtMapResult r{};
  XrtUnmap(m_chart, m_group, x, y, &r);
  if (px) *px = r.pix_x;
  if (py) *py = r.pix_y;
}

int XrtChartGroup::GetChartType() const {
  return xrt::ToModel(xrt::kChartTypes, xrt::GetInt(m_chart, m_group == 2 ? 20737 : 20736), 1);
}

void XrtChartGroup::SetChartType(int type) {
  if (type == GetChartType()) return;
  xrt::SetInt(m_chart, m_group == 2 ? 20737 : 20736, xrt::ToControl(xrt::kChartTypes, type, 1));
}

void XrtChartGroup::SetGroupOption(int value) { xrt::SetInt(m_chart, 17920, value); }

XrtSeriesLabels& XrtChartGroup::SeriesLabels() {
  if (!m_seriesLabels) m_seriesLabels = std::make_unique<XrtSeriesLabels>(m_chart, m_group);
  return *m_seriesLabels;
}

Labels& XrtChartGroup::GetPointLabels() {
  // Labels made while updates are off must take that state over, or their first text would be
  // written at once. With updates on, SetUpdate writes the still empty list here.
  if (!m_pointLabels) {
    m_pointLabels = std::make_unique<XrtLabels>(m_chart, m_group == 2 ? 3331 : 3330);
    m_pointLabels->SetUpdate(m_update);
  }
  return *m_pointLabels;
}

Xrt2DData& XrtChartGroup::Data2D() {
  if (!m_data) {
    m_data = std::make_unique<Xrt2DData>(m_chart, m_group, this);
    // Without updates the data waits for SetUpdate(true) to be sent.
    if (!m_update) m_data->SetAutoUpdate(false);
  }
  return *m_data;
}

void XrtChartGroup::Unpick(int set, int point, int* px, int* py) {
  XrtPickResult r{};
  XrtUnpick(m_chart, m_group, set - 1, point - 1, &r);
  if (px) *px = r.pix_x;
  if (py) *py = r.pix_y;
}

// The return value is the control's own code, which MappedRegion turns into a region. x and y are
// written whatever the code is.
int XrtChartGroup::Map(int px, int py, double* x, double* y) {
  XrtMapResult r{};
  const int code = XrtMap(m_chart, m_group, px, py, &r);
  if (x) *x = r.x;
  if (y) *y = r.y;
  return code;
}

int XrtChartGroup::Pick(int px, int py, int focus, PickResult* out) {
  XrtPickResult r{};
  const int control = focus == 1 ? 2 : focus == 2 ? 3 : 1;
  const int code = XrtPick(m_chart, m_group, px, py, &r, control);
  if (out) {
    // A negative index means nothing was hit and must not be shifted: index 0 becomes set 1, but
    // -1 stays -1 instead of turning into 0. Callers test for > 0.
    out->set = r.set < 0 ? -1 : r.set + 1;
    out->point = r.point < 0 ? -1 : r.point + 1;
    out->distance = r.distance;
  }
  return code;
}

// Collects the shown points within maxDistance pixels, nearest first, by mapping each value to its
// pixel. Chart type 2 is answered by the control's own pick instead, with one point at most.
int XrtChartGroup::FindPointsNear(int px, int py, int maxDistance, std::vector<PickResult>* out) {
  if (!out) return 0;
  Xrt2DData& data = Data2D();
  const int sets = data.GetNumSets();
  if (sets == 0) return 0;
  if (GetChartType() == 2) {
    PickResult r;
    Pick(px, py, 2, &r);
    if (r.set > 0 && r.distance <= maxDistance) out->push_back(r);
    return static_cast<int>(out->size());
  }
  out->clear();
  const double hole = data.GetHoleValue();
  const bool bubbles = GetChartType() == kChartTypeBubble;
  for (int s = 1; s <= sets; ++s) {
    // A hidden set shows no points, and a bubble's size set is no point.
    if (!data.IsSetDisplayed(s) || (bubbles && s % 2 == 0)) continue;
    const int n = data.GetNumPoints(s);
    for (int p = 1; p <= n; ++p) {
      const double vx = data.GetX(s, p), vy = data.GetY(s, p);
      // NaN compares unequal to everything, the hole included, so it needs the isfinite test to be
      // left out.
      if (vx == hole || vy == hole || !std::isfinite(vx) || !std::isfinite(vy)) continue;
      // The control keeps its scales between calls, so one mapping per
      // point costs no scan of the data.
      int x = 0, y = 0;
      UnmapValue(vx, vy, &x, &y);
      const double dx = x - px, dy = y - py;
      // Rounded to whole pixels before the comparison: offsets of 10 and 2 are 10.2 apart, count
      // as 10 and still pass a maxDistance of 10.
      const int d = static_cast<int>(std::floor(std::sqrt(dx * dx + dy * dy) + 0.5));
      if (d > maxDistance) continue;
      // Inserted before the first entry that is not nearer, which keeps the list sorted and puts
      // the later of two equally distant points first.
      auto at = out->begin();
      while (at != out->end() && at->distance < d) ++at;
      out->insert(at, PickResult{s, p, d});
    }
  }
  return static_cast<int>(out->size());
}

namespace {
// The region of the chart's map code; 1 (the plot's) is told apart by
// the caller.
int MappedRegion(int code) {
  int region = 1;
  switch (code) {
  case -100: region = 1; break;
  case -99: region = 2; break;
  case -98: region = 3; break;
  case -97: region = 4; break;
  case -96: region = 0; break;
  // An unknown code counts as 1 too, so the callers' rectangle test decides about it.
  default: region = 1; break;
  }
  return region;
}
}  // namespace

// The control's code for region 1 takes in the margins as well, hence the rectangle test. Its
// edges belong to the plot area: with x 10, width 300, left margin 40 and right margin 20, px runs
// from 50 to 290.
bool XrtChartGroup::InPlotArea(int px, int py) {
  XrtMapResult r{};
  if (MappedRegion(XrtMap(m_chart, m_group, px, py, &r)) != 1) return false;
  const int x = xrt::GetInt(m_chart, 2816), y = xrt::GetInt(m_chart, 2817);
  const int w = xrt::GetInt(m_chart, 1536), h = xrt::GetInt(m_chart, 1537);
  const int left = xrt::GetInt(m_chart, 2825), right = xrt::GetInt(m_chart, 2826);
  const int top = xrt::GetInt(m_chart, 2827), bottom = xrt::GetInt(m_chart, 2824);
  return px >= x + left && px <= x + w - right && py >= y + top && py <= y + h - bottom;
}

int XrtChartGroup::GetRegion(int px, int py) {
  XrtMapResult r{};
  const int region = MappedRegion(XrtMap(m_chart, m_group, px, py, &r));
  if (region != 1) return region;
  const int x = xrt::GetInt(m_chart, 2816), y = xrt::GetInt(m_chart, 2817);
  const int w = xrt::GetInt(m_chart, 1536), h = xrt::GetInt(m_chart, 1537);
  const int left = xrt::GetInt(m_chart, 2825), right = xrt::GetInt(m_chart, 2826);
  const int top = xrt::GetInt(m_chart, 2827), bottom = xrt::GetInt(m_chart, 2824);
  // Must stay the same test as in InPlotArea, which promises to agree with the results 1 and 9
  // here.
  if (px >= x + left && px <= x + w - right && py >= y + top && py <= y + h - bottom) {
    PickResult pick;
    Pick(px, py, 2, &pick);
    // 9 means a data point less than 4 pixels away, 1 the bare plot area.
    return pick.set > 0 && pick.point > 0 && pick.distance < 4 ? 9 : 1;
  }
  // Beside the plot area the margins are 7 on the left and 8 on the right, with what is left over
  // being 6. With x 10 and a left margin of 40, px 11 to 49 gives 7, while px 10, on the outer
  // edge, gives 6.
  const bool between = py > y && py < y + h;
  if (px > x && px < x + left && between) return 7;
  if (px > x + w - right && px < x + w && between) return 8;
  return 6;
}

// m_update is set first because Data2D may only now create the data and reads it there. After this
// call HasData is true, and turning updates on for fresh data sends an empty object.
void XrtChartGroup::SetUpdate(bool on) {
  m_update = on;
  if (m_pointLabels) m_pointLabels->SetUpdate(on);
  Data2D().SetAutoUpdate(on);
}

// ---- point styles ------------------------------------------------------------------

namespace {

// Walks the group's own map in order of set, then point, not a copy of it. Erasing the entry it
// stands on makes it unusable, so point styles should not be removed or restored during a walk.
class XrtPointStyleIterator : public ChartGroup::ChartStyleIterator {
public:
  XrtPointStyleIterator(XrtChartGroup& group, std::map<std::pair<int, int>, XrtChartGroup::PointEntry>& points)
      : m_group(group), m_points(points), m_at(points.begin()) {}
  bool IsDone() const override { return m_at == m_points.end(); }
  void GetCurrent(PointStyleEntry* out) const override {
    if (!out || IsDone()) return;
    out->set = m_at->first.first;
    out->point = m_at->first.second;
    // The key exists, so this adds no entry. For a temporary style it gives the covered look, not
    // the marking on show.
    out->style = &m_group.GetPointStyle(out->set, out->point);
  }
  void Next() override {
    if (!IsDone()) ++m_at;
  }

private:
  XrtChartGroup& m_group;
  std::map<std::pair<int, int>, XrtChartGroup::PointEntry>& m_points;
  std::map<std::pair<int, int>, XrtChartGroup::PointEntry>::iterator m_at;
};

// Holds the look apart from the live style, which is about to be overwritten or shows something
// else.
std::shared_ptr<ChartStyle> SymbolCopyOf(const ChartStyle& style) {
  auto copy = std::make_shared<DummyChartStyle>();
  copy->CopyFrom(style, true);
  return copy;
}

}  // namespace

// The caller owns the iterator; the group keeps no pointer to it.
ChartGroup::ChartStyleIterator* XrtChartGroup::GetChartStyleIterator() {
  return new XrtPointStyleIterator(*this, m_points);
}

std::shared_ptr<XrtPointStyle> XrtChartGroup::NewPointStyle(int set, int point) {
  const int handle = XrtPointStyleCreate(m_chart);
  XrtPointStyleSetValues(handle, 17920, m_group, 2304, set - 1, 2305, point - 1, 0);
  return std::make_shared<XrtPointStyle>(m_chart, handle);
}

// Adds an entry with the series' look when the point has none, so HasPointStyle is the way to ask
// without creating one. Under a temporary style it returns the covered look, and changes to that
// show only after the restore.
ChartStyle& XrtChartGroup::GetPointStyle(int set, int point) {
  auto it = m_points.find({set, point});
  if (it == m_points.end()) {
    PointEntry entry;
    entry.live = NewPointStyle(set, point);
    entry.live->CopyFrom(GetChartStyle(set), true);
    it = m_points.emplace(std::make_pair(set, point), std::move(entry)).first;
    return *it->second.live;
  }
  PointEntry& entry = it->second;
  if (!entry.temporary) return *entry.live;
  if (!entry.saved) entry.saved = SymbolCopyOf(GetChartStyle(set));
  return *entry.saved;
}

bool XrtChartGroup::HasPointStyle(int set, int point) const {
  auto it = m_points.find({set, point});
  // A temporary style with nothing saved covers a point that had no style of its own, so it does
  // not count.
  return it != m_points.end() && (!it->second.temporary || it->second.saved);
}

void XrtChartGroup::RemovePointStyle(int set, int point) {
  auto it = m_points.find({set, point});
  if (it == m_points.end()) return;
  // Only the covered look goes; the marking stays on show until RestorePointStyle, which then
  // removes the entry altogether.
  if (it->second.temporary) it->second.saved.reset();
  else m_points.erase(it);
}

ChartStyle& XrtChartGroup::SetPointStyle(int set, int point, const ChartStyle& style, int part) {
  auto it = m_points.find({set, point});
  if (it != m_points.end()) {
    PointEntry& entry = it->second;
    // Saved only the first time and before the live style is overwritten. Saving again for a
    // second marking would keep the first marking as the point's own look.
    if (!entry.temporary) {
      entry.saved = SymbolCopyOf(*entry.live);
      entry.temporary = true;
    }
    entry.live->CopyFrom(style, part != 0);
    return *entry.live;
  }
  // Series s lies in data set 2s-1 of the two-set types and 4s-3 of the
  // four-set ones.
  int dataSet = set;
  // Series 3 goes to data set 5 for types 5 and 7, and to data set 9 for types 4 and 6. The map
  // key keeps the series number.
  const int type = GetChartType();
  if (type == 5 || type == 7) dataSet = 2 * set - 1;
  else if (type == 4 || type == 6) dataSet = 4 * set - 3;
  // The place and the look in one write, and the look kept as written
  // (a marking makes tens of thousands of these).
  const int handle = XrtPointStyleCreate(m_chart);
  // The new style's own record is the base handed to RecordFrom; it stays zeroed when the control
  // gives none.
  XrtDataStyle start{};
  const void* raw = nullptr;
  XrtPointStyleGetValues(handle, 1024, &raw, 0);
  if (raw) std::memcpy(&start, raw, sizeof start);
  const XrtDataStyle record = XrtPointStyle::RecordFrom(style, part != 0, start);
  XrtPointStyleSetValues(handle, 17920, m_group, 2304, dataSet - 1, 2305, point - 1, 1792, 0.0, 1024, &record, 0);
  PointEntry entry;
  entry.temporary = true;
  entry.live = std::make_shared<XrtPointStyle>(m_chart, handle, record);
  it = m_points.emplace(std::make_pair(set, point), std::move(entry)).first;
  return *it->second.live;
}

// A marking with a covered look gets that look back and becomes a permanent entry. One without is
// reported by true and left for the caller to erase, since the caller may be walking the map.
bool XrtChartGroup::Restore(PointEntry& entry) {
  if (!entry.temporary) return false;
  if (!entry.saved) return true;
  entry.live->CopyFrom(*entry.saved, GetChartType() != 2);
  entry.saved.reset();
  entry.temporary = false;
  return false;
}

void XrtChartGroup::RestorePointStyle(int set, int point) {
  auto it = m_points.find({set, point});
  if (it != m_points.end() && Restore(it->second)) m_points.erase(it);
}

void XrtChartGroup::WithRepaintOff(const std::function<void()>& pass) {
  // Turned back on only if it was on before, so a caller that has already switched repainting off
  // keeps it off.
  const bool repaint = xrt::GetBool(m_chart, 273);
  if (repaint) xrt::SetInt(m_chart, 273, 0);
  pass();
  if (repaint) xrt::SetInt(m_chart, 273, 1);
}

void XrtChartGroup::ApplyPointStyles() {
  WithRepaintOff([this] {
    // Erasing inside the loop would invalidate its iterator, so the keys are gathered first.
    std::vector<std::pair<int, int>> removed;
    for (auto& [key, entry] : m_points)
      if (Restore(entry)) removed.push_back(key);
    for (const auto& key : removed) m_points.erase(key);
  });
}

// Removes the permanent styles but leaves the markings on show, without the looks they covered;
// restoring those later removes their entries.
void XrtChartGroup::ClearPointStyles() {
  WithRepaintOff([this] {
    for (auto it = m_points.begin(); it != m_points.end();) {
      if (it->second.temporary) {
        it->second.saved.reset();
        ++it;
      } else {
        it = m_points.erase(it);
      }
    }
  });
}
