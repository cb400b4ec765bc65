/*
 * Reads and writes the 3D control's contour settings by property number. A change to one style
 * field fetches the whole record, alters the field and sets the record again, so a style and its
 * line can share an index without overwriting each other's fields. The style list hands out views
 * that hold only a chart and an index, and renumbers them whenever the control's list gains or
 * loses an entry. Level edits likewise read the table into a vector, change it and write it back
 * whole, which also puts the chart on its own table (18176 = 1).
 */
#include "plot/chart/xrt3d/Xrt3DContour.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "plot/chart/ChartMessages.h"
#include "plot/chart/xrt3d/Xrt3dValues.h"
#include "plot/views/CompareDoubles.h"
#include "platform/charts/ch3d/Xrt3d.h"

namespace {

using xrt3d::PatternOfStyle;
using xrt3d::StyleOfPattern;

// An index with no style of its own reads as the same record that AddStyle inserts, with pattern
// 2, which is line style 0. A setter on such an index therefore writes these defaults for the
// fields it does not change.
Xrt3dContourStyle ReadContourStyle(int chart, int index) {
  const Xrt3dContourStyle* own = Xrt3dGetNthContourStyle(chart, index, 0);
  return own ? *own : Xrt3dContourStyle{static_cast<COLORREF>(-1), static_cast<COLORREF>(-1), 1, 2};
}

// A copy of the control's style list as plain records (the list is the
// control's; setting a new one replaces it).
std::vector<Xrt3dContourStyle> ReadContourStyleList(int chart) {
  std::vector<Xrt3dContourStyle> styles;
  Xrt3dContourStyle** list = nullptr;
  // The list comes back as an array of pointers ended by null. If the control sets nothing, list
  // stays null and the result is empty.
  Xrt3dGetValues(chart, 768, &list, 0);
  for (int i = 0; list && list[i]; ++i) styles.push_back(*list[i]);
  return styles;
}

// The array points into styles, so that vector must not grow or go away before the set call
// returns. The closing null is what marks the end, as in the list read back.
void WriteContourStyleList(int chart, std::vector<Xrt3dContourStyle>& styles) {
  std::vector<Xrt3dContourStyle*> list;
  for (Xrt3dContourStyle& s : styles) list.push_back(&s);
  list.push_back(nullptr);
  Xrt3dSetValues(chart, 768, list.data(), 0);
}

}  // namespace

// ---- contour lines -----------------------------------------------------------

Xrt3DContourLine::Xrt3DContourLine(int chart, int index) : m_chart(chart), m_index(index) {
  // A line that starts hidden has no earlier style to return to, so showing it later uses style 0.
  const int pattern = ReadContourStyle(chart, index).pattern;
  m_visible = pattern != 1;
  m_pattern = m_visible ? StyleOfPattern(pattern) : 0;
}

// Visibility is not copied. On a hidden line the pattern is only remembered, while colour and
// width reach the control at once.
void Xrt3DContourLine::CopyFrom(const Line& other) {
  SetPattern(other.GetPattern());
  SetColor(other.GetColor());
  SetWidth(other.GetWidth());
}

// While the cached flag says hidden, the remembered style is returned without asking the control.
// If the control turns out to hold pattern 1, the flag is corrected here, which is why it is
// mutable. Otherwise the pattern is translated: control pattern 5 gives style 3.
int Xrt3DContourLine::GetPattern() const {
  if (!m_visible) return m_pattern;
  const int pattern = ReadContourStyle(m_chart, m_index).pattern;
  if (pattern == 1) {
    m_visible = false;
    return m_pattern;
  }
  return pattern >= 2 && pattern <= 7 ? StyleOfPattern(pattern) : 0;
}

void Xrt3DContourLine::SetPattern(int pattern) {
  m_pattern = pattern;
  if (!m_visible) return;  // a hidden line keeps pattern 1 until shown
  Xrt3dContourStyle style = ReadContourStyle(m_chart, m_index);
  // Style 3 becomes control pattern 5; a style outside 0..5 becomes pattern 2, while m_pattern
  // keeps the number as given.
  style.pattern = PatternOfStyle(pattern);
  Xrt3dSetNthContourStyle(m_chart, m_index, &style, 0);
}

COLORREF Xrt3DContourLine::GetColor() const { return ReadContourStyle(m_chart, m_index).line_color; }
void Xrt3DContourLine::SetColor(COLORREF color) {
  Xrt3dContourStyle style = ReadContourStyle(m_chart, m_index);
  style.line_color = color;
  Xrt3dSetNthContourStyle(m_chart, m_index, &style, 0);
}
int Xrt3DContourLine::GetWidth() const { return ReadContourStyle(m_chart, m_index).width; }
void Xrt3DContourLine::SetWidth(int width) {
  Xrt3dContourStyle style = ReadContourStyle(m_chart, m_index);
  style.width = width;
  Xrt3dSetNthContourStyle(m_chart, m_index, &style, 0);
}

// Asks the control rather than the cache, and brings the cache in line when they differ.
bool Xrt3DContourLine::IsVisible() const {
  const bool visible = ReadContourStyle(m_chart, m_index).pattern != 1;
  if (visible != m_visible) {
    // This must come before GetPattern, which would return the old remembered style while the flag
    // is still false.
    m_visible = visible;
    if (visible) m_pattern = GetPattern();
  }
  return visible;
}

void Xrt3DContourLine::SetVisible(bool visible) {
  if (visible == m_visible) return;
  // The flag has to change before SetPattern runs, because SetPattern sends nothing for a hidden
  // line.
  m_visible = visible;
  if (visible) {
    SetPattern(m_pattern);
    return;
  }
  Xrt3dContourStyle style = ReadContourStyle(m_chart, m_index);
  // Hiding overwrites the pattern in the control, so m_pattern is then the one place that still
  // knows the style.
  style.pattern = 1;
  Xrt3dSetNthContourStyle(m_chart, m_index, &style, 0);
}

// ---- contour styles ------------------------------------------------------------

COLORREF Xrt3DContourStyle::GetColor() const { return ReadContourStyle(m_chart, m_index).fill_color; }
void Xrt3DContourStyle::SetColor(COLORREF color) {
  Xrt3dContourStyle style = ReadContourStyle(m_chart, m_index);
  style.fill_color = color;
  Xrt3dSetNthContourStyle(m_chart, m_index, &style, 0);
}
Line& Xrt3DContourStyle::GetLine() {
  if (!m_line) m_line = std::make_unique<Xrt3DContourLine>(m_chart, m_index);
  return *m_line;
}
// The line view holds its own copy of the index and must move along, or it would go on editing the
// neighbour's record.
void Xrt3DContourStyle::SetIndex(int index) {
  m_index = index;
  if (m_line) m_line->SetIndex(index);
}

// Returns the view of the new style. A position outside 1..m_count + 1 means the end: with three
// styles, -1 becomes 4.
ContourStyle& XrtChart3DContourStyles::AddStyle(int position) {
  if (position < 1 || position > m_count + 1) position = m_count + 1;
  std::vector<Xrt3dContourStyle> old = ReadContourStyleList(m_chart);
  std::vector<Xrt3dContourStyle> styles;
  // With three styles and position 2, before is 1 and after is 3, so the result is old 1, new, old
  // 2, old 3. Both are capped by the list size, as the control may report fewer entries than
  // m_count.
  const int before = std::min<int>(position - 1, static_cast<int>(old.size()));
  styles.insert(styles.end(), old.begin(), old.begin() + before);
  styles.push_back(Xrt3dContourStyle{static_cast<COLORREF>(-1), static_cast<COLORREF>(-1), 1, 2});
  // Just the first m_count entries are carried over. With m_count 0, whatever styles the control
  // reports are left out and the new list holds the added style alone.
  const int after = std::min<int>(m_count, static_cast<int>(old.size()));
  if (after > before) styles.insert(styles.end(), old.begin() + before, old.begin() + after);
  // The views behind the new style move up by one.
  if (static_cast<int>(m_views.size()) < position - 1) m_views.resize(static_cast<size_t>(position - 1));
  m_views.insert(m_views.begin() + (position - 1), nullptr);
  // The new slot is position - 1, so position is already the zero-based slot of the first view
  // that moved.
  for (size_t i = static_cast<size_t>(position); i < m_views.size(); ++i)
    if (m_views[i]) m_views[i]->SetIndex(static_cast<int>(i));
  WriteContourStyleList(m_chart, styles);
  ++m_count;
  m_views[static_cast<size_t>(position - 1)] = std::make_unique<Xrt3DContourStyle>(m_chart, position - 1);
  return *m_views[static_cast<size_t>(position - 1)];
}

// Destroys the view of style n, so a reference obtained for it earlier must not be used
// afterwards. A number outside 1..m_count is ignored.
void XrtChart3DContourStyles::RemoveStyle(int n) {
  if (n < 1 || n > m_count) return;
  std::vector<Xrt3dContourStyle> styles = ReadContourStyleList(m_chart);
  if (n <= static_cast<int>(styles.size())) styles.erase(styles.begin() + (n - 1));
  // Views are made on demand, so their vector can be shorter than the style list and needs its own
  // bound.
  if (n <= static_cast<int>(m_views.size())) {
    m_views.erase(m_views.begin() + (n - 1));
    for (size_t i = static_cast<size_t>(n - 1); i < m_views.size(); ++i)
      if (m_views[i]) m_views[i]->SetIndex(static_cast<int>(i));
  }
  WriteContourStyleList(m_chart, styles);
  --m_count;
}

// Passes a null list pointer, not an empty list. All views are destroyed, so references handed out
// before become invalid.
void XrtChart3DContourStyles::RemoveAllStyles() {
  m_views.clear();
  m_count = 0;
  Xrt3dSetValues(m_chart, 768, static_cast<Xrt3dContourStyle**>(nullptr), 0);
}

// Has no upper limit: asking for style 5 when two exist grows the view vector to five slots, but
// adds nothing to m_count or the control's list. Growing moves only the owning pointers, so
// references to other views stay valid.
ContourStyle& XrtChart3DContourStyles::GetStyle(int n) {
  if (n < 1) n = 1;
  if (static_cast<int>(m_views.size()) < n) m_views.resize(static_cast<size_t>(std::max(n, m_count)));
  auto& view = m_views[static_cast<size_t>(n - 1)];
  if (!view) view = std::make_unique<Xrt3DContourStyle>(m_chart, n - 1);
  return *view;
}

int XrtChart3DContourStyles::GetLevelIndex(double value) { return Xrt3dDistnIndex(m_chart, value) + 1; }

bool XrtChart3DContourStyles::LoadFromFile(const char* path) {
  char message[300] = {0};
  Xrt3dDistnTable* table = Xrt3dDistnTableFromFile(path, message);
  if (!table) return false;
  // The switch to the table, the level count and the table go in one call. The table is freed
  // right after it, and the text in message is not passed on.
  Xrt3dSetValues(m_chart, 18176, 1, 2816, table->nlevels, 1280, table, 0);
  Xrt3dFreeDistnTable(table);
  return true;
}

// ---- contour ---------------------------------------------------------------------

ContourStyles& Xrt3DContour::GetContourStyles() {
  if (!m_styles) m_styles = std::make_unique<XrtChart3DContourStyles>(m_chart);
  return *m_styles;
}

// The model's types 1 and 2 are the control's 0 and 1. When writing, anything other than 1 counts
// as 2.
int Xrt3DContour::GetZoneType() const { return xrt3d::GetInt(m_chart, 19968) != 0 ? 2 : 1; }
void Xrt3DContour::SetZoneType(int type) { xrt3d::SetInt(m_chart, 19968, type != 1 ? 1 : 0); }
bool Xrt3DContour::IsContoured() const { return xrt3d::GetBool(m_chart, 258); }
bool Xrt3DContour::IsZoned() const { return xrt3d::GetBool(m_chart, 262); }
void Xrt3DContour::SetContoured(bool on) { xrt3d::SetBool(m_chart, 258, on); }
void Xrt3DContour::SetZoned(bool on) { xrt3d::SetBool(m_chart, 262, on); }
int Xrt3DContour::GetNumLevels() const { return xrt3d::GetInt(m_chart, 2816); }
bool Xrt3DContour::IsDefaultLevels() const { return xrt3d::GetInt(m_chart, 18176) == 0; }

// Returns a copy of the levels and frees the control's table, so callers can edit the result
// freely. No table, or one without a level array, gives an empty vector.
std::vector<double> Xrt3DContour::ReadTable() const {
  std::vector<double> levels;
  Xrt3dDistnTable* table = Xrt3dGetDistnTable(m_chart);
  if (!table) return levels;
  for (int i = 0; i < table->nlevels && table->levels; ++i) levels.push_back(table->levels[i]);
  Xrt3dFreeDistnTable(table);
  return levels;
}

void Xrt3DContour::SetTable(const std::vector<double>& levels) {
  std::vector<double> copy = levels;
  Xrt3dDistnTable table{static_cast<int32_t>(copy.size()), copy.empty() ? nullptr : copy.data()};
  // The count travels twice, inside the table and as 2816, and both come from the same vector so
  // that they agree.
  Xrt3dSetValues(m_chart, 18176, 1, 2816, table.nlevels, 1280, &table, 0);
}

// Fetches the whole table on each call, so a loop over the levels pays for one fetch per level.
double Xrt3DContour::GetLevel(int n) const {
  const std::vector<double> levels = ReadTable();
  return n >= 1 && n <= static_cast<int>(levels.size()) ? levels[static_cast<size_t>(n - 1)] : -99.0;
}

// Leaves the chart on its own table with no levels in it, whereas SetDefaultLevels returns to
// evenly spread ones.
void Xrt3DContour::ClearLevels() {
  Xrt3dDistnTable empty{0, nullptr};
  Xrt3dSetValues(m_chart, 18176, 1, 2816, 0, 1280, &empty, 0);
}

// Returns the new level's position from 1, or 0 if it counts as present. The search needs
// ascending levels, and inserting at the found place keeps them so: adding 3 to {1, 2, 4} returns
// 3.
int Xrt3DContour::AddLevel(double value) {
  std::vector<double> levels = ReadTable();
  auto at = std::lower_bound(levels.begin(), levels.end(), value);
  // Levels closer than single precision are one level: a sum of steps that
  // lands a rounding error away from a stored level adds no empty band.
  if (at != levels.end() && CompareDoubles(value, *at, chartlayer::kLevelTolerance) == 0) return 0;
  // Taken before the insert, which invalidates the iterator.
  const int position = static_cast<int>(at - levels.begin()) + 1;
  levels.insert(at, value);
  SetTable(levels);
  return position;
}

bool Xrt3DContour::RemoveLevel(int n) {
  std::vector<double> levels = ReadTable();
  // Returning before SetTable also leaves a chart with default levels on its defaults.
  if (n < 1 || n > static_cast<int>(levels.size())) return false;
  levels.erase(levels.begin() + (n - 1));
  SetTable(levels);
  return true;
}

void Xrt3DContour::SetNumLevels(int n) {
  if (IsDefaultLevels()) {
    xrt3d::SetInt(m_chart, 2816, n);
    return;
  }
  // A chart with its own table gives it up here and goes back to n evenly spread levels.
  Xrt3dSetValues(m_chart, 18176, 0, 1280, static_cast<Xrt3dDistnTable*>(nullptr), 2816, n, 0);
}

void Xrt3DContour::SetDefaultLevels() {
  // Keeps the number of levels: seven levels of its own become seven evenly spread ones.
  const int n = GetNumLevels();
  Xrt3dSetValues(m_chart, 18176, 0, 1280, static_cast<Xrt3dDistnTable*>(nullptr), 2816, n, 0);
}

void Xrt3DContour::CopyFrom(const Contour& other) {
  const int n = other.GetNumLevels();
  // An equal count is skipped because SetNumLevels would discard this chart's own table. Level
  // values and styles are not copied.
  if (n > 0 && n != GetNumLevels()) SetNumLevels(n);
  SetContoured(other.IsContoured());
  SetZoned(other.IsZoned());
  SetZoneType(other.GetZoneType());
}

// ---- elevation -----------------------------------------------------------------------

void Xrt3DElevation::CopyFrom(const Elevation& other) {
  SetColor1(other.GetColor1());
  SetColor2(other.GetColor2());
  SetColor3(other.GetColor3());
  SetColor4(other.GetColor4());
  SetMeshed(other.IsMeshed());
  SetOption2(other.IsOption2());
  SetOption3(other.IsOption3());
  SetOption4(other.IsOption4());
}
COLORREF Xrt3DElevation::GetColor1() const { return static_cast<COLORREF>(xrt3d::GetInt(m_chart, 523)); }
COLORREF Xrt3DElevation::GetColor2() const { return static_cast<COLORREF>(xrt3d::GetInt(m_chart, 524)); }
COLORREF Xrt3DElevation::GetColor3() const { return static_cast<COLORREF>(xrt3d::GetInt(m_chart, 525)); }
COLORREF Xrt3DElevation::GetColor4() const { return static_cast<COLORREF>(xrt3d::GetInt(m_chart, 526)); }
void Xrt3DElevation::SetColor1(COLORREF color) { Xrt3dSetValues(m_chart, 523, color, 0); }
void Xrt3DElevation::SetColor2(COLORREF color) { Xrt3dSetValues(m_chart, 524, color, 0); }
void Xrt3DElevation::SetColor3(COLORREF color) { Xrt3dSetValues(m_chart, 525, color, 0); }
void Xrt3DElevation::SetColor4(COLORREF color) { Xrt3dSetValues(m_chart, 526, color, 0); }
bool Xrt3DElevation::IsMeshed() const { return xrt3d::GetBool(m_chart, 260); }
bool Xrt3DElevation::IsOption2() const { return xrt3d::GetBool(m_chart, 261); }
// The switch numbers do not follow the option order: mesh is 260, option 2 is 261, option 3 is 259
// and option 4 is 278.
bool Xrt3DElevation::IsOption3() const { return xrt3d::GetBool(m_chart, 259); }
bool Xrt3DElevation::IsOption4() const { return xrt3d::GetBool(m_chart, 278); }
void Xrt3DElevation::SetMeshed(bool on) { xrt3d::SetBool(m_chart, 260, on); }
void Xrt3DElevation::SetOption2(bool on) { xrt3d::SetBool(m_chart, 261, on); }
void Xrt3DElevation::SetOption3(bool on) { xrt3d::SetBool(m_chart, 259, on); }
void Xrt3DElevation::SetOption4(bool on) { xrt3d::SetBool(m_chart, 278, on); }
