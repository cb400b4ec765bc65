/*
 * Keeps the text labels of a 2D chart, each backed by one text area of the control whose
 * properties are read and written by number. A label holds its text area through a shared record,
 * so a clone acts on the same area, and the area is destroyed with the last holder of that record.
 * The collection lists the labels in the order they were added, under one-based positions that
 * shift when one is removed. A default label, kept apart from the control, can lend its look to
 * new or existing labels.
 */
#include "plot/chart/xrt2d/XrtChartLabels.h"

#include <algorithm>

#include "platform/charts/ch2d/Xrt2d.h"
#include "plot/chart/DummyChart2D.h"
#include "plot/chart/TextLists.h"
#include "plot/chart/xrt2d/XrtProperties.h"
#include "utilities/Exception.h"
#include "utilities/log/Log.h"

namespace {

using xrt::EnumPair;
// The same value tables as the chart's titles and legend.
constexpr EnumPair kLabelBorderTypes[] = {{0, 0}, {1, 1}, {2, 2}, {3, 6}, {4, 5}, {5, 3}, {6, 4}, {7, 7}, {8, 8}, {9, 9}};
// The first number of a pair is the model's and the second the control's: adjustment 0 is the
// control's 1.
constexpr EnumPair kLabelAdjusts[] = {{0, 1}, {1, 2}, {2, 3}};
constexpr EnumPair kLabelAnchors[] = {{1, 16}, {2, 32}, {3, 1}, {4, 2}, {5, 18}, {6, 17}, {7, 34}, {8, 33}, {10, 0}};
// Writing also accepts 0 and 9, both as 256. The read table has no 256, so an anchor written as 9
// reads back as 0, the fallback in GetAnchor.
constexpr EnumPair kLabelAnchorsWrite[] = {{0, 256}, {1, 16}, {2, 32}, {3, 1},  {4, 2}, {5, 18},
                                           {6, 17},  {7, 34}, {8, 33}, {9, 256}, {10, 0}};
constexpr EnumPair kLabelRotations[] = {{0, 1}, {1, 2}, {2, 3}};

int AreaInt(int area, int id) {
  // Stays 0 if the control writes nothing. The 0 that ends the call closes the list of ids and
  // values.
  int value = 0;
  XrtTextAreaGetValues(area, id, &value, 0);
  return value;
}
void SetAreaInt(int area, int id, int value) { XrtTextAreaSetValues(area, id, value, 0); }

}  // namespace

// The one place that destroys a label's text area; a handle of 0 means there is none.
XrtLabelRecord::~XrtLabelRecord() {
  if (textArea) XrtTextAreaDestroy(textArea);
}

// ---- look objects ---------------------------------------------------------------------

void XrtLabelBorder::CopyFrom(const Border& other) {
  SetBorderType(other.GetBorderType());
  SetBorderWidth(other.GetBorderWidth());
}
int XrtLabelBorder::GetBorderType() const { return xrt::ToModel(kLabelBorderTypes, AreaInt(m_area, 17669), 0); }
int XrtLabelBorder::GetBorderWidth() const { return AreaInt(m_area, 1553); }
void XrtLabelBorder::SetBorderType(int type) { SetAreaInt(m_area, 17669, xrt::ToControl(kLabelBorderTypes, type, 0)); }
void XrtLabelBorder::SetBorderWidth(int width) { SetAreaInt(m_area, 1553, width); }

void XrtLabelInterior::CopyFrom(const Interior& other) {
  SetBackgroundColor(other.GetBackgroundColor());
  SetForegroundColor(other.GetForegroundColor());
}
COLORREF XrtLabelInterior::GetBackgroundColor() const { return static_cast<COLORREF>(AreaInt(m_area, 524)); }
COLORREF XrtLabelInterior::GetForegroundColor() const { return static_cast<COLORREF>(AreaInt(m_area, 525)); }
void XrtLabelInterior::SetBackgroundColor(COLORREF color) { SetAreaInt(m_area, 524, static_cast<int>(color)); }
void XrtLabelInterior::SetForegroundColor(COLORREF color) { SetAreaInt(m_area, 525, static_cast<int>(color)); }

// ---- one label ------------------------------------------------------------------------

XrtChart2DLabel::XrtChart2DLabel(int chart, int textArea, bool useSymbolColor)
    : m_chart(chart), m_record(std::make_shared<XrtLabelRecord>(textArea)), m_useSymbolColor(useSymbolColor) {}

XrtChart2DLabel::XrtChart2DLabel(int chart, std::shared_ptr<XrtLabelRecord> record, bool useSymbolColor)
    : m_chart(chart), m_record(std::move(record)), m_useSymbolColor(useSymbolColor) {}

int XrtChart2DLabel::GetInt(int id) const { return AreaInt(m_record->textArea, id); }
void XrtChart2DLabel::SetInt(int id, int value) { SetAreaInt(m_record->textArea, id, value); }

RECT* XrtChart2DLabel::GetRect(RECT* out) {
  if (!out) return out;
  const int x = GetInt(2828), y = GetInt(2829);
  out->left = x;
  out->top = y;
  // Right and bottom are position plus size, so they lie just outside the label: x 20 and width 50
  // give right 70.
  out->right = x + GetInt(1551);
  out->bottom = y + GetInt(1552);
  return out;
}

bool XrtChart2DLabel::IsVisible() { return GetInt(283) == 1; }
void XrtChart2DLabel::SetVisible(bool visible) { SetInt(283, visible ? 1 : 0); }

// The clone shares the record and so the text area: a change through either label shows in both.
// Only the font, border and interior objects are made anew, when first asked for.
XrtChart2DLabel* XrtChart2DLabel::Clone() const {
  return new XrtChart2DLabel(m_chart, m_record, m_useSymbolColor);
}

Font& XrtChart2DLabel::GetFont() {
  if (!m_font) m_font = std::make_unique<Xrt2DFont>(m_record->textArea, 2052, true);
  return *m_font;
}

// The attach method (0 pixel, 1 data coordinate, 2 data point) and the position that goes with it
// are written in one call.
void XrtChart2DLabel::AttachPixel(int x, int y) {
  XrtTextAreaSetValues(m_record->textArea, 21248, 0, 2830, x, 2831, y, 0);
}

void XrtChart2DLabel::AttachCoord(double x, double y) {
  // x and y have to be passed as doubles: a variable argument list does not convert an integer,
  // and the callee would read it wrongly.
  XrtTextAreaSetValues(m_record->textArea, 21248, 1, 1821, x, 1822, y, 0);
}

void XrtChart2DLabel::AttachDataIndex(int set, int point, int group) {
  XrtTextAreaSetValues(m_record->textArea, 21248, 2, 17922, group, 2315, set - 1, 2316, point - 1, 0);
}

int XrtChart2DLabel::GetAttachType() const {
  const int method = GetInt(21248);
  // A method outside 0 to 3 reads as 0, attached to a pixel.
  return method >= 0 && method <= 3 ? method : 0;
}

// Changes the method alone; the position stored for that method is whatever was set last.
void XrtChart2DLabel::SetAttachType(int type) { SetInt(21248, type >= 0 && type <= 3 ? type : 0); }

void XrtChart2DLabel::GetAttachDataIndex(int* set, int* point) const {
  int s = GetInt(2315) + 1;
  const int p = GetInt(2316) + 1;
  // A bubble series spends two sets (values, sizes) per point.
  const int group = GetInt(17922) == 2 ? 2 : 1;
  // The halving rounds up, so both sets of a pair name the same series: data sets 5 and 6 give
  // series 3. It depends on the chart type at the time of the call, not at the time of attaching.
  if (xrt::ToModel(xrt::kChartTypes, xrt::GetInt(m_chart, group == 2 ? 20737 : 20736), 1) == 7) s = (s + 1) / 2;
  if (set) *set = s;
  if (point) *point = p;
}

void XrtChart2DLabel::GetAttachPixel(int* x, int* y) const {
  if (x) *x = GetInt(2830);
  if (y) *y = GetInt(2831);
}

float* XrtChart2DLabel::GetAttachCoord(float* x, float* y) const {
  // Read as floats although AttachCoord passes doubles: a float in a variable argument list is
  // widened to double, but a pointer must match the exact type written through it.
  float fx = 0, fy = 0;
  XrtTextAreaGetValues(m_record->textArea, 1821, &fx, 1822, &fy, 0);
  if (x) *x = fx;
  if (y) *y = fy;
  return x;
}

void XrtChart2DLabel::GetLabelAttachment() { throw Exception(CString("XrtChart2DLabel: Obsolete class access")); }

// Made on first use from the text area's handle and owned by this label, so the reference must not
// be used after the label is gone. GetInterior and GetFont work the same way.
Border& XrtChart2DLabel::GetBorder() {
  if (!m_border) m_border = std::make_unique<XrtLabelBorder>(m_record->textArea);
  return *m_border;
}

Interior& XrtChart2DLabel::GetInterior() {
  if (!m_interior) m_interior = std::make_unique<XrtLabelInterior>(m_record->textArea);
  return *m_interior;
}

CString XrtChart2DLabel::GetText() const {
  char** lines = nullptr;
  XrtTextAreaGetValues(m_record->textArea, 3334, &lines, 0);
  return JoinLines(lines);
}

void XrtChart2DLabel::SetText(const char* text) {
  // The control shows at most 100 lines; say so when more are cut off.
  int count = text && *text ? 1 : 0;
  for (const char* c = text; c && *c; ++c)
    if (*c == '\n' || (*c == '\r' && c[1] != '\n')) ++count;
  if (count > 100) {
    CString message;
    message.Format("The label text has %d lines; only the first 100 are shown.", count);
    // Only a warning; the whole text is still handed to the control.
    Log::WriteMessage("XrtChart2DLabel", "SetText", message, Log::Warning, true);
  }
  char** lines = SplitLines(text);
  XrtTextAreaSetValues(m_record->textArea, 3334, lines, 0);
  FreeLines(lines);
}

bool XrtChart2DLabel::IsConnected() const { return GetInt(282) == 1; }
void XrtChart2DLabel::SetConnected(bool connected) { SetInt(282, connected ? 1 : 0); }
int XrtChart2DLabel::GetAdjust() const { return xrt::ToModel(kLabelAdjusts, GetInt(16386), 0); }
void XrtChart2DLabel::SetAdjust(int adjust) { SetInt(16386, xrt::ToControl(kLabelAdjusts, adjust, 1)); }
int XrtChart2DLabel::GetAnchor() const { return xrt::ToModel(kLabelAnchors, GetInt(16897), 0); }
void XrtChart2DLabel::SetAnchor(int anchor) { SetInt(16897, xrt::ToControl(kLabelAnchorsWrite, anchor, 256)); }
int XrtChart2DLabel::GetOffset() const { return GetInt(2317); }
void XrtChart2DLabel::SetOffset(int offset) { SetInt(2317, offset); }
int XrtChart2DLabel::GetRotation() const { return xrt::ToModel(kLabelRotations, GetInt(20230), 0); }
void XrtChart2DLabel::SetRotation(int rotation) { SetInt(20230, xrt::ToControl(kLabelRotations, rotation, 1)); }

SIZE* XrtChart2DLabel::GetSize(SIZE* out) const {
  if (out) {
    out->cx = GetInt(1551);
    out->cy = GetInt(1552);
  }
  return out;
}

void XrtChart2DLabel::SetSize(const SIZE& size) {
  XrtTextAreaSetValues(m_record->textArea, 1551, static_cast<int>(size.cx), 1552, static_cast<int>(size.cy), 0);
}

// Takes over the look and the connecting line only. Text, attachment, size and visibility stay as
// they are.
void XrtChart2DLabel::CopyFrom(const Chart2DLabel& other) {
  Chart2DLabelImp* source = other.Get2DImp();
  if (!source || source == this) return;
  SetAnchor(source->GetAnchor());
  SetOffset(source->GetOffset());
  SetRotation(source->GetRotation());
  SetAdjust(source->GetAdjust());
  GetBorder().CopyFrom(source->GetBorder());
  GetFont().CopyFrom(source->GetFont());
  GetInterior().CopyFrom(source->GetInterior());
  SetConnected(source->IsConnected());
}

// ---- the collection -------------------------------------------------------------------

XrtChartLabels::XrtChartLabels(int chart) : m_chart(chart) {}
XrtChartLabels::~XrtChartLabels() = default;

// Names are not checked for duplicates; a search by name finds the label added first.
Chart2DLabel XrtChartLabels::AddLabel(const char* name, bool applyDefault) {
  const int area = XrtTextAreaCreate(m_chart);
  auto listed = std::make_shared<Chart2DLabel>(new XrtChart2DLabel(m_chart, area, m_useSymbolColor));
  if (applyDefault && m_hasDefault) {
    // The new label keeps its own adjustment and font.
    Chart2DLabel::Chart2DLabelImp& from = *m_defaultWrapper.Get2DImp();
    Chart2DLabel::Chart2DLabelImp& to = *listed->Get2DImp();
    to.SetAnchor(from.GetAnchor());
    to.SetOffset(from.GetOffset());
    to.SetRotation(from.GetRotation());
    to.GetBorder().CopyFrom(from.GetBorder());
    to.GetInterior().CopyFrom(from.GetInterior());
    to.SetConnected(from.IsConnected());
  }
  listed->SetName(name);
  m_labels.push_back(listed);
  return *listed;
}

// The cast is needed because FindLabel is not const; with a null out it changes nothing.
bool XrtChartLabels::HasLabel(const char* name) const {
  return const_cast<XrtChartLabels*>(this)->FindLabel(name, nullptr) > 0;
}

// Also false for a listed label without an implementation. out is written only on success.
bool XrtChartLabels::GetLabel(int index, Chart2DLabel* out) {
  if (index < 1 || index > GetNumLabels()) return false;
  const Chart2DLabel& label = *m_labels[static_cast<size_t>(index - 1)];
  if (!label.Get2DImp()) return false;
  if (out) *out = label;
  return true;
}

// Returns the one-based position, or 0 when there is none. A null name looks for a label with an
// empty name.
int XrtChartLabels::FindLabel(const char* name, Chart2DLabel* out) {
  const CString wanted = name ? name : "";
  for (size_t i = 0; i < m_labels.size(); ++i)
    if (m_labels[i]->GetName() == wanted) {
      if (out) *out = *m_labels[i];
      return static_cast<int>(i) + 1;
    }
  return 0;
}

bool XrtChartLabels::FindLabel(ChartLabelFinder& finder, Chart2DLabel* out) {
  for (auto& label : m_labels)
    if (finder(*label)) {
      if (out) *out = *label;
      return true;
    }
  return false;
}

void XrtChartLabels::ForEach(ChartLabelFunctor& functor) {
  // A copy: the functor may add or remove labels.
  auto labels = m_labels;
  // Only the pointers were copied, so the functor works on the listed labels themselves. A label
  // it removes stays alive until the pass ends, and one it adds is not visited.
  for (auto& label : labels) functor(*label);
}

// Later labels move down by one, so a loop that removes several by index has to run from the end.
void XrtChartLabels::RemoveLabel(int index) {
  if (index < 1 || index > GetNumLabels()) return;
  m_labels.erase(m_labels.begin() + (index - 1));
}

// Removes the first label of that name; others with the same name stay.
bool XrtChartLabels::RemoveLabel(const char* name) {
  const int at = FindLabel(name, nullptr);
  if (at == 0) return false;
  RemoveLabel(at);
  return true;
}

void XrtChartLabels::RemoveIf(ChartLabelFinder& finder) {
  // The finder runs while the list is being compacted, so it must not add or remove labels itself.
  std::erase_if(m_labels, [&](const std::shared_ptr<Chart2DLabel>& label) { return finder(*label); });
}

void XrtChartLabels::RemoveDataPointLabels() {
  // 2 is the attachment to a data point; labels at pixels or coordinates stay.
  std::erase_if(m_labels, [](const std::shared_ptr<Chart2DLabel>& label) { return label->GetAttachType() == 2; });
}

void XrtChartLabels::RemoveLabelsOfSetsAbove(int set) {
  std::erase_if(m_labels, [set](const std::shared_ptr<Chart2DLabel>& label) {
    if (label->GetAttachType() != 2) return false;
    int s = 0, p = 0;
    // Gives the series number, already halved for bubble charts, so set counts series there: with
    // 3, labels on series 4 and above go.
    label->GetAttachDataIndex(&s, &p);
    return s > set;
  });
}

void XrtChartLabels::SetDefaultLabel(const Chart2DLabel& label) {
  // The new implementation is built from label, and giving the default itself would replace the
  // very object being copied.
  if (&label == &m_defaultWrapper) return;
  m_defaultWrapper.SetImp(new DummyChartLabelImp(label));
  m_hasDefault = true;
}

// Unlike AddLabel, this goes through CopyFrom, which for the control's labels also takes the
// adjustment and the font.
void XrtChartLabels::ApplyDefaultLabel(Chart2DLabel& label) const {
  if (!m_hasDefault || &label == &m_defaultWrapper || !label.Get2DImp()) return;
  label.Get2DImp()->CopyFrom(m_defaultWrapper);
}

// Takes the default label and the symbol colour setting, not the labels themselves. A source
// without a default leaves the one here in place.
void XrtChartLabels::CopyFrom(const ChartLabels& other) {
  if (&other == this) return;
  if (other.HasDefaultLabel()) {
    // The source may be another kind of collection and its default is not reachable directly, so
    // it is applied to a scratch label and taken from there.
    Chart2DLabel temporary(new DummyChartLabelImp);
    other.ApplyDefaultLabel(temporary);
    SetDefaultLabel(temporary);
  }
  m_useSymbolColor = other.GetUseSymbolColor();
}
