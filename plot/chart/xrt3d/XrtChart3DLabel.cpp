/*
 * Presents the text areas of the 3D control as chart labels and keeps the list of them for one
 * chart. A label and its clones share one record that owns the text area, and the control's text
 * area goes when the last of them does. Position, font, colours and border are read from and
 * written to the control directly, with the model's numbers converted on the way, while names and
 * the full text live in the record. The list creates text areas, gives new labels the default
 * label's settings if one was set, and finds or removes labels by name or position.
 */
#include "plot/chart/xrt3d/XrtChart3DLabel.h"

#include <algorithm>
#include <string>

#include "plot/chart/TextLists.h"
#include "plot/chart/xrt3d/Xrt3dValues.h"
#include "platform/charts/ch3d/Xrt3d.h"
#include "plot/plots/PlotExceptions.h"

// Owner of one text area. It is shared through a shared_ptr and cannot be copied, since a second
// copy would destroy the same handle twice. Because the names and the text are kept here, a change
// made through one label shows in its clones.
struct Xrt3DTextRecord {
  Xrt3DTextRecord(int chart, int text) : chart(chart), text(text) {}
  ~Xrt3DTextRecord() {
    // Only positive handles stand for a text area, the same test AddLabel makes after creating
    // one.
    if (text > 0) Xrt3dTextDestroy(text);
  }
  Xrt3DTextRecord(const Xrt3DTextRecord&) = delete;
  Xrt3DTextRecord& operator=(const Xrt3DTextRecord&) = delete;
  int chart;
  int text;
  CString name;
  CString uniqueName;
  CString lines;
};

namespace xrt3dlabel {
// Text area properties of the control.
enum : int {
  kLabelConnected = 266,
  kLabelShown = 267,
  // These three are read and written as double, the other numeric properties here as int. The type
  // passed must match the property, which is why Int and Double are separate.
  kLabelAttachX = 1795,
  kLabelAttachY = 1796,
  kLabelAttachZ = 1797,
  kLabelStrokeSize = 1040,
  kLabelAttachPoint = 2819,
  kLabelAttachSet = 2820,
  kLabelAttachColumn = 2827,
  kLabelAttachRow = 2828,
  kLabelPixelX = 3080,
  kLabelPixelY = 3081,
  kLabelOffsetX = 3082,
  kLabelOffsetY = 3083,
  kLabelLines = 3843,
  kLabelAdjust = 16386,
  kLabelAttachMethod = 0x4400,
  kLabelFont3DType = 19458,
  kLabelTextMode = 0x4f00,
};

// Adjust: control 1, 2, 3 are left, right, centre (model 0, 1, 2).
int LabelAdjustToModel(int control) { return control == 1 ? 0 : control == 2 ? 1 : control == 3 ? 2 : 0; }
int LabelAdjustToControl(int model) { return model == 0 ? 1 : model == 1 ? 2 : model == 2 ? 3 : 1; }
// Attachment: control 1 pixel, 2 data coordinates, 0 data point (model 0, 1, 2).
int LabelAttachToModel(int control) { return control == 1 ? 0 : control == 2 ? 1 : control == 0 ? 2 : 0; }
int LabelAttachToControl(int model) { return model == 0 ? 1 : model == 1 ? 2 : model == 2 ? 0 : 1; }
// Text mode: control 1, 2, 4 are the model's 0, 1, 2.
int LabelModeToModel(int control) { return control == 1 ? 0 : control == 2 ? 1 : control == 4 ? 2 : 0; }
int LabelModeToControl(int model) { return model == 0 ? 1 : model == 1 ? 2 : model == 2 ? 4 : 1; }
// 3D font types: the same numbers except 5/6, 8/9 and 12/13 exchanged.
int LabelSwapFont3DType(int value) {
  switch (value) {
    case 5: return 6;
    case 6: return 5;
    case 8: return 9;
    case 9: return 8;
    case 12: return 13;
    case 13: return 12;
    default: return value >= 0 && value <= 13 ? value : 0;
  }
}
}  // namespace xrt3dlabel

using namespace xrt3dlabel;

// ---- Xrt3DLabelImage -------------------------------------------------------

// The control counts layouts from 1; the chart model from 0.
void Xrt3DLabelImage::SetFile(const char* path) { Xrt3dTextSetValues(m_text, 5381, path ? path : "", 0); }
int Xrt3DLabelImage::GetLayout() {
  int control = 0;
  Xrt3dTextGetValues(m_text, 20485, &control, 0);
  // Control layout 3 is model layout 2; a value outside 1 to 7 reads as 0, the same layout that
  // SetLayout falls back to.
  return control >= 1 && control <= 7 ? control - 1 : 0;
}
void Xrt3DLabelImage::SetLayout(int layout) {
  Xrt3dTextSetValues(m_text, 20485, layout >= 0 && layout <= 6 ? layout + 1 : 1, 0);
}

// ---- Xrt3DLabelInterior ----------------------------------------------------

Image& Xrt3DLabelInterior::GetImage() {
  if (!m_image) m_image = std::make_unique<Xrt3DLabelImage>(m_text);
  return *m_image;
}

COLORREF Xrt3DLabelInterior::GetBackgroundColor() const {
  int value = 0;
  Xrt3dTextGetValues(m_text, 527, &value, 0);
  return static_cast<COLORREF>(value);
}
COLORREF Xrt3DLabelInterior::GetForegroundColor() const {
  int value = 0;
  Xrt3dTextGetValues(m_text, 528, &value, 0);
  return static_cast<COLORREF>(value);
}
void Xrt3DLabelInterior::SetBackgroundColor(COLORREF color) { Xrt3dTextSetValues(m_text, 527, color, 0); }
void Xrt3DLabelInterior::SetForegroundColor(COLORREF color) { Xrt3dTextSetValues(m_text, 528, color, 0); }
// Copies the two colours only; the picture and its layout stay as they are.
void Xrt3DLabelInterior::CopyFrom(const Interior& other) {
  if (&other == this) return;
  SetBackgroundColor(other.GetBackgroundColor());
  SetForegroundColor(other.GetForegroundColor());
}

// ---- Xrt3DLabelBorder ------------------------------------------------------

void Xrt3DLabelBorder::CopyFrom(const Border& other) {
  if (&other == this) return;
  SetBorderType(other.GetBorderType());
  SetBorderWidth(other.GetBorderWidth());
}
int Xrt3DLabelBorder::GetBorderType() const {
  int value = 0;
  Xrt3dTextGetValues(m_text, 17925, &value, 0);
  // The type needs converting between control and model numbers, while the width passes unchanged.
  return xrt3d::BorderTypeOfControl(value);
}
int Xrt3DLabelBorder::GetBorderWidth() const {
  int value = 0;
  Xrt3dTextGetValues(m_text, 1039, &value, 0);
  return value;
}
void Xrt3DLabelBorder::SetBorderType(int type) {
  Xrt3dTextSetValues(m_text, 17925, xrt3d::ControlOfBorderType(type), 0);
}
void Xrt3DLabelBorder::SetBorderWidth(int width) { Xrt3dTextSetValues(m_text, 1039, width, 0); }

// ---- XrtChart3DLabel --------------------------------------------------------

XrtChart3DLabel::XrtChart3DLabel(int chart, int text) : m_record(std::make_shared<Xrt3DTextRecord>(chart, text)) {}
XrtChart3DLabel::XrtChart3DLabel(std::shared_ptr<Xrt3DTextRecord> record) : m_record(std::move(record)) {}
XrtChart3DLabel::~XrtChart3DLabel() = default;

int XrtChart3DLabel::TextHandle() const { return m_record->text; }
long XrtChart3DLabel::UseCount() const { return m_record.use_count(); }

Border& XrtChart3DLabel::GetBorder() {
  // Made on first request and bound to the text handle, as are the font and the interior. A clone
  // makes its own part objects, but they act on the same text area.
  if (!m_border) m_border = std::make_unique<Xrt3DLabelBorder>(m_record->text);
  return *m_border;
}

Font& XrtChart3DLabel::GetFont() {
  if (!m_font) m_font = std::make_unique<Xrt3DLabelFont>(m_record->text);
  return *m_font;
}

Interior& XrtChart3DLabel::GetInterior() {
  if (!m_interior) m_interior = std::make_unique<Xrt3DLabelInterior>(m_record->text);
  return *m_interior;
}

int XrtChart3DLabel::Int(int id) const {
  // Stays 0 if the control writes nothing, so flags then read as off and sizes as 0.
  int value = 0;
  Xrt3dTextGetValues(m_record->text, id, &value, 0);
  return value;
}
double XrtChart3DLabel::Double(int id) const {
  double value = 0;
  Xrt3dTextGetValues(m_record->text, id, &value, 0);
  return value;
}
void XrtChart3DLabel::SetInt(int id, int value) { Xrt3dTextSetValues(m_record->text, id, value, 0); }
void XrtChart3DLabel::SetDouble(int id, double value) { Xrt3dTextSetValues(m_record->text, id, value, 0); }

RECT* XrtChart3DLabel::GetRect(RECT* out) {
  // If the control reports no rectangle, the caller gets an empty one rather than old contents. A
  // null out is returned without asking the control.
  if (out && !Xrt3dTextGetRect(m_record->text, out)) *out = RECT{0, 0, 0, 0};
  return out;
}
bool XrtChart3DLabel::IsVisible() { return Int(kLabelShown) == 1; }
void XrtChart3DLabel::SetVisible(bool visible) { SetInt(kLabelShown, visible ? 1 : 0); }
// Not an independent copy: the new label acts on the same text area, so moving or hiding one moves
// or hides the other.
XrtChart3DLabel* XrtChart3DLabel::Clone() const { return new XrtChart3DLabel(m_record); }

void XrtChart3DLabel::AttachPixel(int x, int y) {
  // The method and its position go in one call, so the control is not left with a new method and
  // an old position between two calls.
  Xrt3dTextSetValues(m_record->text, kLabelAttachMethod, 1, kLabelPixelX, x, kLabelPixelY, y, 0);
}
// Sets, points, rows and columns count from 1 in the chart model and from 0
// in the control: the label would otherwise sit on the next node, and on
// none at all for the last row or column.
void XrtChart3DLabel::AttachDataIndex(int set, int point, int) {
  // Point 4 of set 1 is sent as point 3 and set 0. The third index is not used.
  Xrt3dTextSetValues(m_record->text, kLabelAttachMethod, 0, kLabelAttachPoint, point - 1, kLabelAttachSet, set - 1, 0);
}
void XrtChart3DLabel::AttachCoord3D(double x, double y, double z) {
  Xrt3dTextSetValues(m_record->text, kLabelAttachMethod, 2, kLabelAttachX, x, kLabelAttachY, y, kLabelAttachZ, z, 0);
}
void XrtChart3DLabel::AttachGridPoint(int row, int column) {
  // Uses method 0 just as AttachDataIndex does, so GetAttachType gives 2 for both and cannot tell
  // them apart.
  Xrt3dTextSetValues(m_record->text, kLabelAttachMethod, 0, kLabelAttachRow, row - 1, kLabelAttachColumn, column - 1, 0);
}
// The position getters do not look at the attachment method; ask GetAttachType which of them
// applies. Null pointers are skipped.
void XrtChart3DLabel::GetAttachDataIndex(int* set, int* point) const {
  if (set) *set = Int(kLabelAttachSet) + 1;
  if (point) *point = Int(kLabelAttachPoint) + 1;
}
void XrtChart3DLabel::GetAttachPixel(int* x, int* y) const {
  if (x) *x = Int(kLabelPixelX);
  if (y) *y = Int(kLabelPixelY);
}
void XrtChart3DLabel::GetAttachGridPoint(int* row, int* column) const {
  if (row) *row = Int(kLabelAttachRow) + 1;
  if (column) *column = Int(kLabelAttachColumn) + 1;
}
void XrtChart3DLabel::GetAttachCoord3D(double* x, double* y, double* z) const {
  if (x) *x = Double(kLabelAttachX);
  if (y) *y = Double(kLabelAttachY);
  if (z) *z = Double(kLabelAttachZ);
}
void XrtChart3DLabel::GetLabelAttachment() { throw Exception(CString("Obsolete method: GetLabelAttachment")); }

int XrtChart3DLabel::GetAdjust() const { return LabelAdjustToModel(Int(kLabelAdjust)); }
void XrtChart3DLabel::SetAdjust(int adjust) { SetInt(kLabelAdjust, LabelAdjustToControl(adjust)); }
int XrtChart3DLabel::GetAttachType() const { return LabelAttachToModel(Int(kLabelAttachMethod)); }
// Switches the method alone and sends no position; the Attach methods set both.
void XrtChart3DLabel::SetAttachType(int type) { SetInt(kLabelAttachMethod, LabelAttachToControl(type)); }
int XrtChart3DLabel::GetTextOrientation() const { return LabelModeToModel(Int(kLabelTextMode)); }
void XrtChart3DLabel::SetTextOrientation(int orientation) { SetInt(kLabelTextMode, LabelModeToControl(orientation)); }
int XrtChart3DLabel::GetFont3DSize() const { return Int(kLabelStrokeSize); }
void XrtChart3DLabel::SetFont3DSize(int size) { SetInt(kLabelStrokeSize, size); }
int XrtChart3DLabel::GetFont3DType() const { return LabelSwapFont3DType(Int(kLabelFont3DType)); }
void XrtChart3DLabel::SetFont3DType(int type) { SetInt(kLabelFont3DType, LabelSwapFont3DType(type)); }
bool XrtChart3DLabel::IsConnected() const { return Int(kLabelConnected) == 1; }
void XrtChart3DLabel::SetConnected(bool connected) { SetInt(kLabelConnected, connected ? 1 : 0); }

POINT* XrtChart3DLabel::GetOffset(POINT* out) const {
  if (out) *out = POINT{Int(kLabelOffsetX), Int(kLabelOffsetY)};
  return out;
}
void XrtChart3DLabel::SetOffset(const POINT& offset) {
  Xrt3dTextSetValues(m_record->text, kLabelOffsetX, static_cast<int>(offset.x), kLabelOffsetY, static_cast<int>(offset.y), 0);
}

CString XrtChart3DLabel::GetName() const { return m_record->name; }
CString XrtChart3DLabel::GetUniqueName() const { return m_record->uniqueName; }
CString XrtChart3DLabel::GetText() const { return m_record->lines; }
void XrtChart3DLabel::SetName(const char* name) { m_record->name = name ? name : ""; }
void XrtChart3DLabel::SetUniqueName(const char* name) { m_record->uniqueName = name ? name : ""; }

void XrtChart3DLabel::SetText(const char* text) {
  // The record keeps the whole text, so GetText also returns lines beyond those the control
  // receives.
  m_record->lines = text ? text : "";
  char** lines = SplitLines(m_record->lines);
  // The control holds at most 100 lines; the rest would overrun its list.
  int count = 0;
  while (lines[count]) ++count;
  char* cut = nullptr;
  if (count > 100) {
    cut = lines[100];
    lines[100] = nullptr;
  }
  Xrt3dTextSetValues(m_record->text, kLabelLines, lines, 0);
  // Put back after sending and before freeing, so that FreeLines gets the list as SplitLines made
  // it and can reach the lines behind the cut.
  if (cut) lines[100] = cut;
  FreeLines(lines);
}

void XrtChart3DLabel::CopyFrom(const Chart3DLabel& other) {
  const Chart3DLabelImp* source = other.Get3DImp();
  // The source may be another kind of label, such as the default one, so everything below goes
  // through the common interface. Text, names and attachment are not copied, so a label keeps its
  // identity and place when it takes over the default settings.
  if (!source || source == this) return;
  POINT offset{0, 0};
  source->GetOffset(&offset);
  SetOffset(offset);
  SetAdjust(source->GetAdjust());
  GetBorder().CopyFrom(source->GetBorder());
  GetFont().CopyFrom(source->GetFont());
  GetInterior().CopyFrom(source->GetInterior());
  SetConnected(source->IsConnected());
  SetFont3DSize(source->GetFont3DSize());
  SetFont3DType(source->GetFont3DType());
}

// ---- XrtChart3DLabels -------------------------------------------------------

XrtChart3DLabels::XrtChart3DLabels(int chart) : m_chart(chart), m_default(new DummyChart3DLabel) {}
XrtChart3DLabels::~XrtChart3DLabels() = default;

Chart3DLabel XrtChart3DLabels::AddLabel(const char* name) {
  const int text = Xrt3dTextCreate(m_chart);
  if (text <= 0) throw RuntimeError("XrtChart3DLabels: cannot create a text area");
  Chart3DLabel first(new XrtChart3DLabel(m_chart, text));
  m_labels.push_back(first);
  Chart3DLabel& added = m_labels.back();
  // Applied before the label is returned, so settings the caller makes afterwards win over the
  // defaults. Names are not checked for duplicates.
  if (m_hasDefault) ApplyDefaultLabel(added);
  added.Get3DImp()->SetName(name ? name : "");
  return added;
}

bool XrtChart3DLabels::FindLabel(Chart3DLabelFinder& finder, Chart3DLabel* out) {
  for (const Chart3DLabel& label : m_labels)
    if (finder(label)) {
      if (out) *out = label;
      return true;
    }
  return false;
}

int XrtChart3DLabels::Find(const char* name, Chart3DLabel* out) const {
  // A null name searches for an empty one. The comparison is exact, including case, and with
  // duplicates the first label wins. The result counts from 1, so index 2 gives 3, which leaves 0
  // free for not found.
  const std::string wanted = name ? name : "";
  for (size_t i = 0; i < m_labels.size(); ++i) {
    const Chart3DLabel::Chart3DLabelImp* imp = m_labels[i].Get3DImp();
    if (imp && std::string(static_cast<const char*>(imp->GetName())) == wanted) {
      if (out) *out = m_labels[i];
      return static_cast<int>(i) + 1;
    }
  }
  return 0;
}

void XrtChart3DLabels::ForEach(Chart3DLabelFunctor& functor) {
  // The functor gets the list's own entries and must not add or remove labels, as that would
  // invalidate the running loop.
  for (Chart3DLabel& label : m_labels) functor(label);
}

void XrtChart3DLabels::RemoveIf(Chart3DLabelFilter& filter) {
  std::vector<Chart3DLabel> kept;
  // A label stays when the filter returns true and goes when it returns false; the order of the
  // rest is kept. The dropped entries are released when the old list, now in kept, goes out of
  // scope.
  for (const Chart3DLabel& label : m_labels)
    if (filter(label)) kept.push_back(label);
  m_labels.swap(kept);
}

void XrtChart3DLabels::RemoveLabel(int position) {
  if (position < 1 || position > GetNumLabels()) return;
  m_labels.erase(m_labels.begin() + (position - 1));
}

bool XrtChart3DLabels::RemoveLabel(const char* name) {
  const int position = Find(name, nullptr);
  if (position == 0) return false;
  // Takes out the first label of that name only; further ones need further calls.
  RemoveLabel(position);
  return true;
}

void XrtChart3DLabels::SetDefaultLabel(const Chart3DLabel& label) {
  // The settings are copied into the list's own default label. Passing that label itself skips the
  // copy but still switches the defaults on. Labels already in the list do not change; only
  // AddLabel applies the defaults.
  if (&label != &m_default && m_default.Get3DImp()) m_default.Get3DImp()->CopyFrom(label);
  m_hasDefault = true;
}

void XrtChart3DLabels::ApplyDefaultLabel(Chart3DLabel& label) const {
  if (label.Get3DImp() && &label != &m_default) label.Get3DImp()->CopyFrom(m_default);
}

void XrtChart3DLabels::SetEnabled(bool enabled) {
  for (Chart3DLabel& label : m_labels) label.SetEnabled(enabled);
  m_enabled = enabled;
}

void XrtChart3DLabels::CopyFrom(const Chart3DLabels& other) {
  if (&other == this) return;
  // Takes over the default label only; the labels of both lists stay where they are, since each
  // belongs to a text area of its own chart.
  if (other.HasDefaultLabel()) SetDefaultLabel(const_cast<Chart3DLabels&>(other).GetDefaultLabel());
}
