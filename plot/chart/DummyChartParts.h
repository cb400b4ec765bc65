/*
 * Supplies in-memory borders, interiors, fonts, lines, styles, formats, labels, titles and legends
 * behind the chart interfaces. Setters write straight to members and getters read them back, with
 * no notification or redraw in between. Title and legend embed the smaller parts and hand out
 * references to them, so editing a font through GetFont changes its owner at once. Text setters
 * accept a null pointer and store the empty text.
 */
#pragma once
// Null chart objects: every value of the interface kept in memory, nothing
// drawn, no window, nothing stored. They serve as working copies of a chart
// (the property dialogs), as templates and buffers, and to hold values a
// chart control does not keep. Parts are embedded members.
#include <vector>

#include "plot/chart/ChartModel.h"

// Starts as type 0 with a width of 1; both numbers are stored unchecked, so any limits on them are
// up to the code that uses them.
class DummyBorder : public Border {
public:
  void CopyFrom(const Border& other) override;
  int GetBorderType() const override { return m_type; }
  int GetBorderWidth() const override { return m_width; }
  void SetBorderType(int type) override { m_type = type; }
  void SetBorderWidth(int width) override { m_width = width; }

private:
  int m_type = 0;
  int m_width = 1;
};

// Only the two colours are held. Code that walks over the parts of a chart must not ask this one
// for its image without being ready for the RuntimeError.
class DummyInterior : public Interior {
public:
  void CopyFrom(const Interior& other) override;
  COLORREF GetBackgroundColor() const override { return m_background; }
  COLORREF GetForegroundColor() const override { return m_foreground; }
  // Refused: a null interior has no picture.
  Image& GetImage() override;
  void SetBackgroundColor(COLORREF color) override { m_background = color; }
  void SetForegroundColor(COLORREF color) override { m_foreground = color; }

private:
  // All bits are set, a value that the RGB macro cannot produce because it leaves the top byte
  // zero. An interior whose colours were never set can thus be told from a black one, whose colour
  // is 0.
  COLORREF m_background = static_cast<COLORREF>(-1);
  COLORREF m_foreground = static_cast<COLORREF>(-1);
};

// Weight and bold are separate values: SetBold(true) leaves GetWeight as it was, and SetWeight
// does not touch the bold flag. A copy has to carry both.
class DummyFont : public Font {
public:
  void CopyFrom(const Font& other) override;
  short GetCharSet() const override { return m_charSet; }
  int GetSize() const override { return m_size; }
  CString GetName() const override { return m_name; }
  // Writes into the caller's buffer, which must be large enough for a face name; the other
  // overload returns a CString and needs no buffer.
  void GetName(char* buffer) const override { CopyFaceName(m_name, buffer); }
  short GetWeight() const override { return m_weight; }
  bool IsBold() const override { return m_bold; }
  bool IsUnderline() const override { return m_underline; }
  bool IsItalic() const override { return m_italic; }
  bool IsStrikeThrough() const override { return m_strike; }
  void SetBold(bool bold) override { m_bold = bold; }
  void SetCharSet(short charSet) override { m_charSet = charSet; }
  void SetSize(int points) override { m_size = points; }
  void SetItalic(bool italic) override { m_italic = italic; }
  void SetName(const char* name) override { m_name = name ? name : ""; }
  void SetStrikeThrough(bool strike) override { m_strike = strike; }
  void SetUnderline(bool underline) override { m_underline = underline; }
  void SetWeight(short weight) override { m_weight = weight; }

private:
  short m_charSet = 0;
  int m_size = 0;
  CString m_name;
  short m_weight = 0;
  bool m_bold = false;
  bool m_underline = false;
  bool m_italic = false;
  bool m_strike = false;
};

// A hidden line keeps its pattern, colour and width, so switching it back on restores its earlier
// look.
class DummyLine : public Line {
public:
  void CopyFrom(const Line& other) override;
  int GetPattern() const override { return m_pattern; }
  void SetPattern(int pattern) override { m_pattern = pattern; }
  COLORREF GetColor() const override { return m_color; }
  void SetColor(COLORREF color) override { m_color = color; }
  int GetWidth() const override { return m_width; }
  void SetWidth(int width) override { m_width = width; }
  bool IsVisible() const override { return m_visible; }
  void SetVisible(bool visible) override { m_visible = visible; }

private:
  int m_pattern = 0;
  COLORREF m_color = 0;
  int m_width = 1;
  bool m_visible = true;
};

class DummyChartStyle : public ChartStyle {
public:
  // Always fill and symbol values; the line too when symbolPart is set.
  void CopyFrom(const ChartStyle& other, bool symbolPart) override;
  COLORREF GetFillColor() const override { return m_fillColor; }
  int GetFillStyle() const override { return m_fillStyle; }
  // True even when no colour was ever set; the value is then the starting 0, which is black as a
  // COLORREF. HasSymbolColor behaves the same way.
  bool HasFillColor() const override { return true; }
  void SetFillColor(COLORREF color) override { m_fillColor = color; }
  void SetFillStyle(int style) override { m_fillStyle = style; }
  using ChartStyle::GetLine;
  // The override would hide the base's const GetLine, which CopyFrom relies on when it reads a
  // const source; the using-declaration above keeps it visible.
  Line& GetLine() override { return m_line; }
  int GetSymbolShape() const override { return m_shape; }
  void SetSymbolShape(int shape) override { m_shape = shape; }
  int GetSymbolSize() const override { return m_size; }
  void SetSymbolSize(int size) override { m_size = size; }
  COLORREF GetSymbolColor() const override { return m_symbolColor; }
  bool HasSymbolColor() const override { return true; }
  void SetSymbolColor(COLORREF color) override { m_symbolColor = color; }
  bool IsSymbolVisible() const override { return m_symbolVisible; }
  void SetSymbolVisible(bool visible) override { m_symbolVisible = visible; }

private:
  DummyLine m_line;
  COLORREF m_fillColor = 0;
  int m_fillStyle = 0;  // no starting value of its own; zero
  int m_shape = 2;
  int m_size = 5;
  COLORREF m_symbolColor = 0;
  bool m_symbolVisible = true;
};

// The body of a ValueFormat handle. It describes how numbers are to be written but formats nothing
// itself, and it starts with type 0 and 2 decimals.
class DummyValueFormat : public ValueFormat::ValueFormatImp {
public:
  DummyValueFormat* Clone() const override;
  int GetFormatType() const override { return m_type; }
  void SetFormatType(int type) override { m_type = type; }
  int GetDecimals() const override { return m_decimals; }
  void SetDecimals(int decimals) override { m_decimals = decimals; }
  int GetRaisedExponent() const override { return m_raised; }
  // The interface passes an int but the member is a signed char, so only -128 to 127 come back
  // unchanged from GetRaisedExponent.
  void SetRaisedExponent(int raised) override { m_raised = static_cast<signed char>(raised); }

private:
  int m_type = 0;
  int m_decimals = 2;
  signed char m_raised = 0;
};

// Keeps the settings of a time axis without the conversion between values and times. Base, unit
// and step can be set and cloned, yet they have no effect on the two conversion methods.
class DummyTimeScale : public TimeScale::TimeScaleImp {
public:
  DummyTimeScale* Clone() const override;
  std::int64_t GetTimeBase() const override { return m_base; }
  CString GetTimeFormat() const override { return m_format; }
  bool IsAutoFormat() const override { return m_auto; }
  int GetTimeUnit() const override { return m_unit; }
  int GetTimeStep() const override { return m_step; }
  void SetTimeBase(std::int64_t base) override { m_base = base; }
  void SetTimeFormat(const char* format) override { m_format = format ? format : ""; }
  void SetAutoFormat(bool automatic) override { m_auto = automatic; }
  void SetTimeUnit(int unit) override { m_unit = unit; }
  void SetTimeStep(int step) override { m_step = step; }
  // Gives 0 for every value, as TimeToValue does for every time, so a round trip through the two
  // does not return its input.
  std::int64_t ValueToTime(double) const override { return 0; }
  double TimeToValue(std::int64_t) const override { return 0.0; }

private:
  // The base, auto flag, unit and step have no starting value of their own.
  std::int64_t m_base = 0;
  CString m_format;
  bool m_auto = false;
  int m_unit = 0;
  int m_step = 0;
};

// A growing list of texts numbered from 1. Numbers outside the list are harmless: reading gives an
// empty text, setting and removing do nothing.
class DummyLabels : public Labels {
public:
  int GetNumLabels() const override { return static_cast<int>(m_texts.size()); }
  void RemoveLabel(int n) override;
  void ClearLabels() override { m_texts.clear(); }
  // Text n (1-based); the empty text outside the list.
  CString GetLabel(int n) const override;
  void SetLabel(int n, const char* text) override;
  // A null text still adds an entry, an empty one, so the count rises by one on each call and the
  // numbering of the following texts holds.
  void AddLabel(const char* text) override { m_texts.emplace_back(text ? text : ""); }

private:
  std::vector<CString> m_texts;
};

class DummyTitle : public Title {
public:
  // RECT has no starting values of its own, so the constructor clears it; until then GetRect would
  // copy out undefined numbers.
  DummyTitle() { m_rect = RECT{0, 0, 0, 0}; }
  RECT* GetRect(RECT* out) override;
  bool IsVisible() override { return m_visible; }
  void SetVisible(bool visible) override { m_visible = visible; }
  void CopyFrom(const Title& other) override;
  int GetTextAdjust() const override { return m_adjust; }
  using Title::GetBorder;
  Border& GetBorder() override { return m_border; }
  Font& GetFont() override { return m_font; }
  using Title::GetInterior;
  Interior& GetInterior() override { return m_interior; }
  CString GetText() const override { return m_text; }
  void SetText(const char* text) override { m_text = text ? text : ""; }
  void SetTextAdjust(int adjust) override { m_adjust = adjust; }

private:
  DummyFont m_font;
  DummyInterior m_interior;
  DummyBorder m_border;
  CString m_text;
  int m_adjust = 0;
  RECT m_rect;
  bool m_visible = true;
};

// Implements the 3D legend interface, so one class serves 2D and 3D charts; the 3D extras are the
// level texts, the labels and the distribution flag. Level texts and labels are separate lists:
// clearing or setting one does not affect the other.
class DummyLegend : public Chart3DLegend {
public:
  DummyLegend() { m_rect = RECT{0, 0, 0, 0}; }
  RECT* GetRect(RECT* out) override;
  bool IsVisible() override { return m_visible; }
  void SetVisible(bool visible) override { m_visible = visible; }
  void CopyFrom(const Legend& other) override;
  int GetAnchor() const override { return m_anchor; }
  void SetAnchor(int anchor) override { m_anchor = anchor; }
  using Legend::GetBorder;
  Border& GetBorder() override { return m_border; }
  Font& GetFont() override { return m_font; }
  using Legend::GetInterior;
  Interior& GetInterior() override { return m_interior; }
  Labels& GetLabels() override { return m_labels; }
  int GetOrientation() const override { return m_orientation; }
  // A legend keeps no title: whatever is passed to SetTitle is dropped and this stays empty.
  CString GetTitle() const override { return CString(); }
  void SetTitle(const char*) override {}
  void SetOrientation(int orientation) override { m_orientation = orientation; }
  // Moves the rectangle, keeping its width and height.
  void SetLocation(const POINT& topLeft) override;
  // Only this edge moves and the bottom stays, so the height changes: top 10 and bottom 30 with
  // SetTop(20) leave a height of 10. SetLeft does the same to the width. SetLocation is the call
  // that keeps the size.
  void SetTop(int y) override { m_rect.top = y; }
  void SetLeft(int x) override { m_rect.left = x; }
  bool HasLevelTexts() const override { return m_hasTexts; }
  // Stops showing the own texts; they are kept.
  void ClearLevelTexts() override { m_hasTexts = false; }
  void SetLevelTexts(const std::vector<CString>& texts) override;
  // Appends the own texts to out.
  void GetLevelTexts(std::vector<CString>& out) const override;
  void SetDistribRangeAll(bool all) override { m_distribAll = all; }
  bool IsDistribRangeAll() const override { return m_distribAll; }

private:
  DummyFont m_font;
  DummyBorder m_border;
  DummyInterior m_interior;
  DummyLabels m_labels;
  bool m_visible = true;
  int m_anchor = 5;
  RECT m_rect;
  int m_orientation = 0;
  std::vector<CString> m_texts;
  // Starts true while m_texts is still empty, so a true HasLevelTexts does not promise that there
  // is at least one text.
  bool m_hasTexts = true;
  bool m_distribAll = false;
};
