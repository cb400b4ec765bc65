/*
 * Declares the abstract classes by which a caller walks from a Chart down to its areas, axes,
 * groups, styles, data and labels, with a few plain records that carry settings in and out. Most
 * parts come back by reference and are changed in place; GetDimension on the chart tells whether
 * the 2D or the 3D branch applies. The value wrappers work differently: they hold a pointer,
 * m_imp, and pass their calls on to it, so an empty wrapper needs an implementation before its
 * inline forwarders may be used. Copying reads the source through these same interfaces, which
 * lets one kind of chart be copied into another. As many getters are not const, the const
 * overloads and the helpers ending in Of cast const away to give a copy its read access.
 */
#pragma once
// The chart object model: the tree of interfaces through which the plot layer
// reaches every chart, whatever draws it (a chart control, configuration
// values, or nothing at all). Operations are declared in the order of their
// virtual slots; implementations keep that order. Collections count from 1.
// A chart owns every part it hands out; the value wrappers (AlarmZone, the
// labels, TimeScale, ValueFormat, PointSeries) own one implementation each
// and copy by cloning it.
#include <cstdint>
#include <vector>

#include "platform/classlib/CString.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/WinDefs.h"
#include "plot/chart/ChartEnums.h"
#include "plot/plots/ScalingSubject.h"

// Declared ahead so that the parts can name each other by reference or pointer whatever their
// order below; Interior, for instance, returns an Image& well before Image is defined.
class Actions;
class AlarmZones;
class Axis;
class Bar3D;
class BaseChartLabel;
class Border;
class Chart2DArea;
class Chart2DLabel;
class Chart3DArea;
class Chart3DGroup;
class Chart3DLabel;
class Chart3DLabels;
class Chart3DLegend;
class ChartArea;
class ChartGroup;
class ChartLabels;
class ChartStyle;
class Contour;
class ContourStyle;
class ContourStyles;
class Data;
class Data3D;
class Elevation;
class Font;
class Image;
class Interior;
class Labels;
class Legend;
class Line;
class Marker;
class PlotCube;
class PointSeries;
class Title;
class TimeScale;
class ValueFormat;
class ValueLabels;

// ---- Value records ----------------------------------------------------------

struct BubbleSettings {
  int type = 0;
  double minimumSize = 5.0;
  double maximumSize = 20.0;
};

// -99 in a field means "not set".
struct View3D {
  // The marker is per field: a record built by default and given only rotationX = 30 still says
  // "not set" for the other three. -99 is held exactly in a double, so comparing a field with
  // -99.0 by == is reliable, and a real angle of -99 cannot be expressed.
  double perspective = -99.0;
  double rotationX = -99.0;
  double rotationY = -99.0;
  double rotationZ = -99.0;
};

// ChartGroup::Pick fills one of these and FindPointsNear a vector of them. The 3D group does not
// use the record; its Pick reports row, column and distance through separate pointers.
struct PickResult {
  int set = 0;
  int point = 0;
  int distance = 0;
};

// A list of texts with 1-based item access.
class StringList {
public:
  StringList() = default;
  explicit StringList(std::vector<CString> items) : m_items(std::move(items)) {}
  int GetCount() const { return static_cast<int>(m_items.size()); }
  // Item 1 is m_items[0]. For n = 0 the subtraction gives -1, which becomes a huge unsigned index,
  // so at() throws std::out_of_range just as it does for n above GetCount(). Keep at() here:
  // operator[] would turn both cases into undefined behaviour.
  const CString& GetItem(int n) const { return m_items.at(static_cast<std::size_t>(n - 1)); }
  // Growing the vector may move its strings, so a reference obtained from GetItem must not be kept
  // across an Add.
  void Add(const char* text) { m_items.emplace_back(text); }

private:
  std::vector<CString> m_items;
};

struct ValueLabel {
  double value = 0.0;
  CString text;
};

struct PointStyleEntry {
  int set = 0;
  int point = 0;
  // A plain pointer that the entry neither deletes nor copies. Copying an entry therefore gives
  // two entries naming the same style, and neither may outlive it.
  ChartStyle* style = nullptr;
};

// ---- Root -------------------------------------------------------------------

class ChartObject {
public:
  // Virtual because parts are handled through base classes; without it, deleting an implementation
  // through such a pointer would be undefined.
  virtual ~ChartObject();
  virtual RECT* GetRect(RECT* out) = 0;
  // Not const, although it only asks a question. That is why Axis, Chart and the label and alarm
  // zone implementations add an IsVisibleOf for sources that are held as const.
  virtual bool IsVisible() = 0;
  virtual void SetVisible(bool visible) = 0;
};

// ---- Simple parts -----------------------------------------------------------

class Border {
public:
  virtual ~Border();
  virtual void CopyFrom(const Border& other) = 0;
  virtual int GetBorderType() const = 0;
  virtual int GetBorderWidth() const = 0;
  virtual void SetBorderType(int type) = 0;
  virtual void SetBorderWidth(int width) = 0;
};

class Interior {
public:
  virtual ~Interior();
  // Keeps a virtual slot occupied. Removing it would shift each later function of the class by one
  // slot; the empty body means that implementations need not mention it. The other Reserved
  // functions in this header serve the same end.
  virtual void Reserved1() {}
  virtual void CopyFrom(const Interior& other) = 0;
  virtual COLORREF GetBackgroundColor() const = 0;
  virtual COLORREF GetForegroundColor() const = 0;
  virtual Image& GetImage() = 0;
  virtual void SetBackgroundColor(COLORREF color) = 0;
  virtual void SetForegroundColor(COLORREF color) = 0;
};

class Font {
public:
  // Room of the LOGFONT face-name field, terminator included.
  static constexpr int FaceNameSize = 32;

  virtual ~Font();
  virtual void CopyFrom(const Font& other) = 0;
  virtual short GetCharSet() const = 0;
  virtual int GetSize() const = 0;
  // Shared implementation over the getters, at the screen's pixels per inch.
  virtual void GetLogFont(LOGFONT* out) const;
  // Not pure, like GetLogFont, so an implementation may rely on the shared body. A LOGFONT
  // measures height in device or logical units while SetSize takes points, so the numbers differ:
  // 12 points at 96 pixels per inch are 12 * 96 / 72 = 16 pixels.
  virtual void SetLogFont(const LOGFONT& font);
  // Returns its own string and so has no length limit from FaceNameSize, unlike the buffer
  // overload that follows. Use this one where a name longer than 31 characters must survive.
  virtual CString GetName() const = 0;
  // Copies the face name into buffer (FaceNameSize bytes), cut to 31 characters.
  virtual void GetName(char* buffer) const = 0;
  virtual short GetWeight() const = 0;
  virtual bool IsBold() const = 0;
  virtual bool IsUnderline() const = 0;
  virtual bool IsItalic() const = 0;
  virtual bool IsStrikeThrough() const = 0;
  virtual void SetBold(bool bold) = 0;
  virtual void SetCharSet(short charSet) = 0;
  virtual void SetSize(int points) = 0;
  virtual void SetItalic(bool italic) = 0;
  virtual void SetName(const char* name) = 0;
  virtual void SetStrikeThrough(bool strike) = 0;
  virtual void SetUnderline(bool underline) = 0;
  virtual void SetWeight(short weight) = 0;

protected:
  // Copies name into a FaceNameSize buffer, cut to 31 characters and terminated.
  static void CopyFaceName(const char* name, char* buffer);
};

class Line {
public:
  virtual ~Line();
  virtual void CopyFrom(const Line& other) = 0;
  virtual int GetPattern() const = 0;
  virtual void SetPattern(int pattern) = 0;
  virtual COLORREF GetColor() const = 0;
  virtual void SetColor(COLORREF color) = 0;
  virtual int GetWidth() const = 0;
  virtual void SetWidth(int width) = 0;
  virtual bool IsVisible() const = 0;
  virtual void SetVisible(bool visible) = 0;
};

class Image {
public:
  virtual ~Image();
  virtual void Reserved1() {}
  virtual void SetFile(const char* path) = 0;
  virtual int GetLayout() = 0;
  virtual void SetLayout(int layout) = 0;
  virtual bool HasImage() = 0;
  virtual void Reserved6(int) {}
};

// A list of texts (legend texts, series names, point labels).
class Labels {
public:
  virtual ~Labels();
  virtual int GetNumLabels() const = 0;
  // Shared implementation: AddLabel for each text of other, in its order.
  virtual void AddLabels(const Labels& other);
  // Shared implementation: ClearLabels, then AddLabel for items 1..count.
  virtual void SetLabels(const StringList& list);
  virtual void RemoveLabel(int n) = 0;
  virtual void ClearLabels() = 0;
  // The text comes back by value, so it stays usable after the label is changed or removed.
  virtual CString GetLabel(int n) const = 0;
  virtual void SetLabel(int n, const char* text) = 0;
  virtual void AddLabel(const char* text) = 0;
};

// ---- Value wrappers: number format and time scale ---------------------------

class ValueFormat {
public:
  class ValueFormatImp {
  public:
    virtual ~ValueFormatImp();
    // Must return a separate heap object: the wrapper that receives it becomes its owner and
    // deletes it. Returning this, or an object shared with another wrapper, would lead to a double
    // delete.
    virtual ValueFormatImp* Clone() const = 0;
    virtual int GetFormatType() const = 0;
    virtual void SetFormatType(int type) = 0;
    virtual int GetDecimals() const = 0;
    virtual void SetDecimals(int decimals) = 0;
    virtual int GetRaisedExponent() const = 0;
    virtual void SetRaisedExponent(int raised) = 0;
  };

  // Leaves m_imp null. Such a wrapper can be assigned to, which gives it a clone, but its getters
  // and setters must not be called before that.
  ValueFormat() = default;
  // Takes over imp, which must come from new and belong to no other wrapper. The constructor is
  // explicit so that a bare pointer passed where a ValueFormat is expected does not silently
  // change owner.
  explicit ValueFormat(ValueFormatImp* imp) : m_imp(imp) {}
  ValueFormat(const ValueFormat& other);
  // With an implementation of its own the target takes the other's values;
  // otherwise it takes a clone.
  ValueFormat& operator=(const ValueFormat& other);
  ~ValueFormat();

  // Format type and decimals; the raised-exponent flag only from a scientific format.
  void CopyFrom(const ValueFormat& other);
  // The wrapper stays the owner: do not delete the result or keep it longer than the wrapper.
  // Testing it for null is the way to find out whether the forwarders below may be called.
  ValueFormatImp* GetImp() const { return m_imp; }

  // This and the forwarders that follow dereference m_imp without a test, so they require a
  // wrapper that has an implementation.
  int GetFormatType() const { return m_imp->GetFormatType(); }
  void SetFormatType(int type) { m_imp->SetFormatType(type); }
  int GetDecimals() const { return m_imp->GetDecimals(); }
  void SetDecimals(int decimals) { m_imp->SetDecimals(decimals); }
  int GetRaisedExponent() const { return m_imp->GetRaisedExponent(); }
  void SetRaisedExponent(int raised) { m_imp->SetRaisedExponent(raised); }

private:
  ValueFormatImp* m_imp = nullptr;
};

class TimeScale {
public:
  class TimeScaleImp {
  public:
    virtual ~TimeScaleImp();
    // Gives the copying wrapper an object of its own, under the same ownership rule as
    // ValueFormatImp::Clone.
    virtual TimeScaleImp* Clone() const = 0;
    virtual std::int64_t GetTimeBase() const = 0;
    virtual CString GetTimeFormat() const = 0;
    virtual bool IsAutoFormat() const = 0;
    virtual int GetTimeUnit() const = 0;
    virtual int GetTimeStep() const = 0;
    virtual void SetTimeBase(std::int64_t base) = 0;
    virtual void SetTimeFormat(const char* format) = 0;
    virtual void SetAutoFormat(bool automatic) = 0;
    virtual void SetTimeUnit(int unit) = 0;
    virtual void SetTimeStep(int step) = 0;
    virtual std::int64_t ValueToTime(double value) const = 0;
    virtual double TimeToValue(std::int64_t time) const = 0;
  };

  TimeScale() = default;
  // Takes over imp in the same way as ValueFormat; one implementation must not be handed to two
  // scales.
  explicit TimeScale(TimeScaleImp* imp) : m_imp(imp) {}
  TimeScale(const TimeScale& other);
  TimeScale& operator=(const TimeScale& other);
  virtual ~TimeScale();

  // Time base, format, auto-format flag, unit and step, in that order.
  void CopyFrom(const TimeScale& other);
  // The time (seconds since 1970) as local time in the scale's format; a
  // negative time is written with a leading "-". Empty when the time cannot
  // be converted or the text would not fit in 511 characters.
  CString FormatTime(std::int64_t time) const;
  TimeScaleImp* GetImp() const { return m_imp; }

  std::int64_t GetTimeBase() const { return m_imp->GetTimeBase(); }
  CString GetTimeFormat() const { return m_imp->GetTimeFormat(); }
  bool IsAutoFormat() const { return m_imp->IsAutoFormat(); }
  int GetTimeUnit() const { return m_imp->GetTimeUnit(); }
  int GetTimeStep() const { return m_imp->GetTimeStep(); }
  void SetTimeBase(std::int64_t base) { m_imp->SetTimeBase(base); }
  void SetTimeFormat(const char* format) { m_imp->SetTimeFormat(format); }
  void SetAutoFormat(bool automatic) { m_imp->SetAutoFormat(automatic); }
  void SetTimeUnit(int unit) { m_imp->SetTimeUnit(unit); }
  void SetTimeStep(int step) { m_imp->SetTimeStep(step); }
  // A second name for SetTimeStep. It passes the step alone and makes no call for the time unit,
  // so a change of unit needs SetTimeUnit as well.
  void SetTimeSetting(int step) { m_imp->SetTimeStep(step); }
  // The value goes through a float before it is widened to the double that the implementation
  // takes. Whole numbers are exact up to 2^24 = 16777216, and 16777217 arrives as 16777216. Call
  // GetImp()->ValueToTime where the full double matters.
  std::int64_t ValueToTime(float value) const { return m_imp->ValueToTime(value); }
  double TimeToValue(std::int64_t time) const { return m_imp->TimeToValue(time); }

private:
  TimeScaleImp* m_imp = nullptr;
};

// ---- Titles and legends -----------------------------------------------------

class Title : public ChartObject {
public:
  virtual void CopyFrom(const Title& other) = 0;
  virtual int GetTextAdjust() const = 0;
  // Serves const callers through the non-const getter, so an implementation writes one body per
  // part. That getter can thus run on a title its caller holds as const and should change nothing
  // a reader could notice. A class that overrides just the non-const form hides this overload for
  // calls made through its own type; calls through Title& still find both. The same holds for the
  // other const and non-const pairs below.
  virtual const Border& GetBorder() const { return const_cast<Title*>(this)->GetBorder(); }
  virtual Border& GetBorder() = 0;
  virtual Font& GetFont() = 0;
  virtual const Interior& GetInterior() const { return const_cast<Title*>(this)->GetInterior(); }
  virtual Interior& GetInterior() = 0;
  virtual CString GetText() const = 0;
  virtual void SetText(const char* text) = 0;
  virtual void SetTextAdjust(int adjust) = 0;

  // Non-virtual const access for the copies.
  Font& GetFontOf() const { return const_cast<Title*>(this)->GetFont(); }
};

class Legend : public ChartObject {
public:
  virtual void CopyFrom(const Legend& other) = 0;
  virtual int GetAnchor() const = 0;
  virtual void SetAnchor(int anchor) = 0;
  virtual const Border& GetBorder() const { return const_cast<Legend*>(this)->GetBorder(); }
  virtual Border& GetBorder() = 0;
  virtual Font& GetFont() = 0;
  virtual const Interior& GetInterior() const { return const_cast<Legend*>(this)->GetInterior(); }
  virtual Interior& GetInterior() = 0;
  virtual Labels& GetLabels() = 0;
  virtual int GetOrientation() const = 0;
  virtual CString GetTitle() const = 0;
  virtual void SetTitle(const char* title) = 0;
  virtual void SetOrientation(int orientation) = 0;
  virtual void SetLocation(const POINT& topLeft) = 0;
  virtual void SetTop(int y) = 0;
  virtual void SetLeft(int x) = 0;
};

class Chart3DLegend : public Legend {
public:
  virtual bool HasLevelTexts() const = 0;
  virtual void ClearLevelTexts() = 0;
  // Replaces the list as a whole, since there is no call for a single text. To change one, fetch
  // the list with GetLevelTexts, edit the vector and pass it back.
  virtual void SetLevelTexts(const std::vector<CString>& texts) = 0;
  virtual void GetLevelTexts(std::vector<CString>& out) const = 0;
  virtual void SetDistribRangeAll(bool all) = 0;
  virtual bool IsDistribRangeAll() const = 0;
};

// ---- Styles and groups ------------------------------------------------------

class ChartStyle {
public:
  virtual ~ChartStyle();
  // symbolPart true: the symbol-and-line settings; false: the fill settings.
  virtual void CopyFrom(const ChartStyle& other, bool symbolPart) = 0;
  virtual COLORREF GetFillColor() const = 0;
  virtual int GetFillStyle() const = 0;
  // A separate question because the getter cannot answer it: black is COLORREF 0, so a zero colour
  // is a real one and cannot stand for "none". HasSymbolColor plays the same part for the symbol.
  virtual bool HasFillColor() const = 0;
  virtual void SetFillColor(COLORREF color) = 0;
  virtual void SetFillStyle(int style) = 0;
  virtual const Line& GetLine() const { return const_cast<ChartStyle*>(this)->GetLine(); }
  virtual Line& GetLine() = 0;
  virtual int GetSymbolShape() const = 0;
  virtual void SetSymbolShape(int shape) = 0;
  virtual int GetSymbolSize() const = 0;
  virtual void SetSymbolSize(int size) = 0;
  virtual COLORREF GetSymbolColor() const = 0;
  virtual bool HasSymbolColor() const = 0;
  virtual void SetSymbolColor(COLORREF color) = 0;
  virtual bool IsSymbolVisible() const = 0;
  virtual void SetSymbolVisible(bool visible) = 0;
};

class ChartBaseGroup {
public:
  virtual ~ChartBaseGroup();
  virtual ChartStyle& GetChartStyle(int n) = 0;
  virtual int GetNumChartStyles() const = 0;
};

class ChartGroup : public ChartBaseGroup {
public:
  // A forward-only walk over the per-point styles. Test IsDone before each GetCurrent, then call
  // Next; testing first also covers a walk with no entries. GetCurrent fills the caller's entry,
  // whose style pointer refers to a style the entry does not own.
  class ChartStyleIterator {
  public:
    virtual ~ChartStyleIterator();
    virtual bool IsDone() const = 0;
    virtual void GetCurrent(PointStyleEntry* out) const = 0;
    virtual void Next() = 0;
  };

  virtual void CopyFrom(const ChartGroup& other, bool typeAndLabelsOnly) = 0;
  virtual void Unmap(int x, int y, int* set, int* point) = 0;
  virtual int GetChartType() const = 0;
  virtual Labels& GetSeriesLabels() = 0;
  virtual Labels& GetPointLabels() = 0;
  virtual Data& GetData() = 0;
  virtual void Unpick(int set, int point, int* x, int* y) = 0;
  virtual void SetChartType(int type) = 0;
  virtual void SetGroupOption(int option) = 0;
  virtual int Map(int x, int y, double* dataX, double* dataY) = 0;
  virtual int Pick(int x, int y, int focus, PickResult* out) = 0;
  virtual int FindPointsNear(int x, int y, int maxDistance, std::vector<PickResult>* out) = 0;
  virtual int GetRegion(int x, int y) = 0;
  // Shared implementations for groups without per-point styles.
  virtual ChartStyleIterator* GetChartStyleIterator() { return nullptr; }
  // Belongs with the null iterator above. A group that keeps per-point styles has to override
  // both, or the count and the walk will disagree; callers must test the iterator for null before
  // using it.
  virtual int GetNumPointStyles() const { return 0; }
  // Returns a reference and so cannot report that a point has no style. HasPointStyle answers that
  // question without asking for one.
  virtual ChartStyle& GetPointStyle(int set, int point) = 0;
  virtual bool HasPointStyle(int set, int point) const = 0;
  virtual void ClearPointStyles() = 0;
  virtual void RemovePointStyle(int set, int point) = 0;
  virtual ChartStyle& SetPointStyle(int set, int point, const ChartStyle& style, int part) = 0;
  virtual void RestorePointStyle(int set, int point) = 0;
  virtual void ApplyPointStyles() = 0;
  // Only the configuration-backed and null groups keep a resizable style
  // list; the chart-control groups refuse it.
  virtual void SetNumChartStyles(int n);

  // The base class declares GetChartStyle as non-const only, so a copy from a const group needs
  // this cast. The result is const again, which keeps the source from being changed through it.
  const ChartStyle& GetChartStyleOf(int n) const { return const_cast<ChartGroup*>(this)->GetChartStyle(n); }
};

class Chart3DGroup : public ChartBaseGroup {
public:
  virtual void CopyFrom(const Chart3DGroup& other) = 0;
  // The array bound in the parameter is not checked, as out is really a pointer. The caller must
  // provide room for two ints.
  virtual void Unmap(int x, int y, int z, int out[2]) = 0;
  virtual int GetChartType() const = 0;
  virtual Labels& GetPointLabels() = 0;
  virtual Data3D& GetGridData() = 0;
  virtual int GetRegion(const POINT& point) = 0;
  virtual Labels& GetSeriesLabels() = 0;
  virtual void SetChartType(int type) = 0;
  virtual int Map(const POINT& point, double* x, double* y, double* z) = 0;
  virtual int Pick(const POINT& point, int* row, int* column, int* distance) = 0;
  virtual bool Unpick(int row, int column, POINT* out) = 0;
  virtual Data3D& GetPointData() = 0;
  virtual Elevation& GetElevation() = 0;
  virtual Contour& GetContour() = 0;
  // Has a body in this class, as in ChartGroup, so a group without a resizable style list need not
  // supply one.
  virtual void SetNumChartStyles(int n);

  const ChartStyle& GetChartStyleOf(int n) const { return const_cast<Chart3DGroup*>(this)->GetChartStyle(n); }
  // Unlike GetChartStyleOf this hands out a modifiable part of a const group, because Contour has
  // getters that are not const. Use it for reading only; GetElevationOf needs the same care.
  Contour& GetContourOf() const { return const_cast<Chart3DGroup*>(this)->GetContour(); }
  Elevation& GetElevationOf() const { return const_cast<Chart3DGroup*>(this)->GetElevation(); }
};

// ---- Labels -----------------------------------------------------------------

class BaseChartLabel : public ChartObject {
public:
  // Only named here and defined after the wrapper. The wrapper stores a pointer, for which the
  // name is enough.
  class BaseChartLabelImp;

  BaseChartLabel() = default;
  // Takes over imp. It sets the base pointer alone, so a typed wrapper that uses it must set its
  // second pointer in its own constructor.
  explicit BaseChartLabel(BaseChartLabelImp* imp) : m_imp(imp) {}
  BaseChartLabel(const BaseChartLabel& other);
  BaseChartLabel& operator=(const BaseChartLabel& other);
  ~BaseChartLabel() override;

  RECT* GetRect(RECT* out) override;
  bool IsVisible() override;
  void SetVisible(bool visible) override;

  BaseChartLabelImp* GetImp() const { return m_imp; }
  CString GetName() const;
  CString GetText() const;
  CString GetUniqueName() const;
  void SetName(const char* name);
  void SetText(const char* text);
  int GetAttachType() const;
  void GetAttachDataIndex(int* set, int* point) const;
  // Forwarded to the implementation as they are (none without one).
  void AttachToPixel(int x, int y);
  void AttachToCoord(double x, double y);
  void AttachToPoint(int set, int point, int group);
  int GetAdjust() const;
  // Another name for GetAttachDataIndex, just as GetAttachMethod is for GetAttachType. Change the
  // originals and these follow.
  void GetAttachPoint(int* set, int* point) const { GetAttachDataIndex(set, point); }
  int GetAttachMethod() const { return GetAttachType(); }
  void GetAttachPixel(int* x, int* y) const;
  Border& GetBorder();
  const Border& GetBorder() const;
  Font& GetFont();
  const Font& GetFont() const;
  Interior& GetInterior();
  const Interior& GetInterior() const;
  bool IsConnected() const;
  void SetAdjust(int adjust);
  void SetConnected(bool connected);
  void SetUniqueName(const char* name);
  // Labels of the 2D chart have nothing to turn on or off.
  void SetEnabled(bool) {}

protected:
  // Replaces the implementation (deleting the old one); typed wrappers keep
  // their second pointer in step.
  virtual void Reset(BaseChartLabelImp* imp);
  // The owning pointer, null in a label built by default. Derived wrappers should exchange it
  // through Reset rather than assign to it, or the old implementation leaks and their typed
  // pointer goes stale.
  BaseChartLabelImp* m_imp = nullptr;
};

class BaseChartLabel::BaseChartLabelImp : public ChartObject {
public:
  // Returns a new object owned by the receiver. Copying a label copies its implementation this
  // way, so two wrappers do not end up deleting the same one.
  virtual BaseChartLabelImp* Clone() const = 0;
  virtual void AttachPixel(int x, int y) = 0;
  virtual void AttachCoord(double x, double y) = 0;
  virtual void AttachDataIndex(int set, int point, int group) = 0;
  virtual int GetAdjust() const = 0;
  virtual void GetAttachDataIndex(int* set, int* point) const = 0;
  virtual int GetAttachType() const = 0;
  virtual void GetAttachPixel(int* x, int* y) const = 0;
  // Obsolete: every implementation refuses it.
  virtual void GetLabelAttachment() = 0;
  virtual const Border& GetBorder() const { return const_cast<BaseChartLabelImp*>(this)->GetBorder(); }
  virtual Border& GetBorder() = 0;
  virtual const Font& GetFont() const { return const_cast<BaseChartLabelImp*>(this)->GetFont(); }
  virtual Font& GetFont() = 0;
  virtual const Interior& GetInterior() const { return const_cast<BaseChartLabelImp*>(this)->GetInterior(); }
  virtual Interior& GetInterior() = 0;
  virtual CString GetName() const = 0;
  virtual CString GetText() const = 0;
  virtual CString GetUniqueName() const = 0;
  virtual bool IsConnected() const = 0;
  // Not offered by the wrapper; code that needs it goes through GetImp(), after testing that for
  // null. The same is true of SetAttachType and SetRepaint.
  virtual bool IsValid() const = 0;
  virtual void SetAdjust(int adjust) = 0;
  virtual void SetAttachType(int type) = 0;
  virtual void SetName(const char* name) = 0;
  virtual void SetText(const char* text) = 0;
  virtual void SetConnected(bool connected) = 0;
  virtual void SetUniqueName(const char* name) = 0;
  virtual void SetRepaint(bool repaint) = 0;

  bool IsVisibleOf() const { return const_cast<BaseChartLabelImp*>(this)->IsVisible(); }
};

class Chart2DLabel : public BaseChartLabel {
public:
  class Chart2DLabelImp;

  Chart2DLabel() = default;
  explicit Chart2DLabel(Chart2DLabelImp* imp);
  Chart2DLabel(const Chart2DLabel& other);
  Chart2DLabel& operator=(const Chart2DLabel& other);
  ~Chart2DLabel() override;

  // The same object as GetImp() returns, already typed for the 2D operations. It remains the
  // property of the wrapper.
  Chart2DLabelImp* Get2DImp() const { return m_imp2D; }
  // Takes ownership of imp, deleting the current implementation.
  void SetImp(Chart2DLabelImp* imp);
  // Forwarded to the 2D implementation (none without one).
  void CopyFrom(const Chart2DLabel& other);
  int GetAnchor() const;
  int GetOffset() const;
  // Read back as float although AttachToCoord takes double. A coordinate attached as 0.1 can
  // return as about 0.1000000015, so compare with a tolerance and not with ==.
  void GetAttachCoord(float* x, float* y) const;
  void SetAnchor(int anchor);
  void SetOffset(int offset);
  // The wrapper offers no matching getter. The rotation, the size and the symbol colour switch are
  // read through Get2DImp().
  void SetRotation(int rotation);

protected:
  // The argument has the base type, so this override is where the 2D pointer is brought back in
  // step with m_imp. Calls made while the base constructor or destructor runs do not reach it,
  // since the object is not yet, or no longer, a Chart2DLabel then.
  void Reset(BaseChartLabelImp* imp) override;

private:
  // A second, typed view of the object that m_imp owns. It must never be deleted separately and
  // has to change whenever m_imp does.
  Chart2DLabelImp* m_imp2D = nullptr;
};

class Chart2DLabel::Chart2DLabelImp : public BaseChartLabel::BaseChartLabelImp {
public:
  // Narrows the return type, so a 2D label can be cloned straight into a Chart2DLabel without a
  // cast.
  Chart2DLabelImp* Clone() const override = 0;
  virtual void CopyFrom(const Chart2DLabel& other) = 0;
  virtual int GetAnchor() const = 0;
  virtual int GetOffset() const = 0;
  virtual int GetRotation() const = 0;
  virtual SIZE* GetSize(SIZE* out) const = 0;
  virtual float* GetAttachCoord(float* x, float* y) const = 0;
  virtual void SetAnchor(int anchor) = 0;
  virtual void SetOffset(int offset) = 0;
  virtual void SetRotation(int rotation) = 0;
  virtual void SetSize(const SIZE& size) = 0;
  virtual bool GetUseSymbolColor() const = 0;
};

class Chart3DLabel : public BaseChartLabel {
public:
  class Chart3DLabelImp;

  Chart3DLabel() = default;
  explicit Chart3DLabel(Chart3DLabelImp* imp);
  Chart3DLabel(const Chart3DLabel& other);
  Chart3DLabel& operator=(const Chart3DLabel& other);
  ~Chart3DLabel() override;

  // The way to the 3D operations: this wrapper adds no forwarders for grid points, offsets or text
  // orientation. It is null in a label built by default.
  Chart3DLabelImp* Get3DImp() const { return m_imp3D; }
  void SetImp(Chart3DLabelImp* imp);

protected:
  void Reset(BaseChartLabelImp* imp) override;

private:
  // Follows the same rule as m_imp2D: it points to the object owned by m_imp and is not deleted on
  // its own.
  Chart3DLabelImp* m_imp3D = nullptr;
};

class Chart3DLabel::Chart3DLabelImp : public BaseChartLabel::BaseChartLabelImp {
public:
  // Clone is not redeclared in this class, so it still returns a BaseChartLabelImp*. Code that
  // clones a 3D implementation must cast the result back before wrapping it.
  virtual void CopyFrom(const Chart3DLabel& other) = 0;
  virtual void GetAttachGridPoint(int* row, int* column) const = 0;
  virtual void GetAttachCoord3D(double* x, double* y, double* z) const = 0;
  virtual void AttachCoord3D(double x, double y, double z) = 0;
  virtual void AttachGridPoint(int row, int column) = 0;
  virtual POINT* GetOffset(POINT* out) const = 0;
  virtual void SetOffset(const POINT& offset) = 0;
  virtual int GetTextOrientation() const = 0;
  virtual void SetTextOrientation(int orientation) = 0;
  virtual int GetFont3DSize() const = 0;
  virtual void SetFont3DSize(int size) = 0;
  virtual int GetFont3DType() const = 0;
  virtual void SetFont3DType(int type) = 0;
};

// Called through ForEach with the base label type. Code that needs the anchor, offset or other 2D
// members has to cast to Chart2DLabel first.
class ChartLabelFunctor {
public:
  virtual ~ChartLabelFunctor();
  virtual void operator()(BaseChartLabel& label) = 0;
};

class ChartLabelFinder {
public:
  virtual ~ChartLabelFinder();
  virtual bool operator()(const BaseChartLabel& label) = 0;
};

class Chart3DLabelFunctor {
public:
  virtual void operator()(Chart3DLabel& label) = 0;
};
class Chart3DLabelFinder {
public:
  virtual bool operator()(const Chart3DLabel& label) = 0;
};
// Has the same call as Chart3DLabelFinder but is unrelated to it by type. RemoveIf accepts a
// filter and FindLabel a finder, so one object can serve both only by deriving from both.
class Chart3DLabelFilter {
public:
  virtual bool operator()(const Chart3DLabel& label) = 0;
};

class ChartLabels {
public:
  struct CompareStruct {
    virtual bool operator()(const BaseChartLabel& label) const = 0;
  };

  virtual ~ChartLabels();
  virtual void CopyFrom(const ChartLabels& other) = 0;
  // Returns a wrapper by value, which owns its own implementation, whereas AlarmZones::AddZone
  // returns a reference to the zone itself.
  virtual Chart2DLabel AddLabel(const char* name, bool flag) = 0;
  virtual int GetNumLabels() const = 0;
  virtual bool HasLabel(const char* name) const = 0;
  virtual Chart2DLabel& GetDefaultLabel() = 0;
  virtual bool GetLabel(int index, Chart2DLabel* out) = 0;
  // The overload by name returns an int and the one with a finder a bool. Keep the types apart
  // when switching a caller from one to the other.
  virtual int FindLabel(const char* name, Chart2DLabel* out) = 0;
  virtual bool FindLabel(ChartLabelFinder& finder, Chart2DLabel* out) = 0;
  virtual void ForEach(ChartLabelFunctor& functor) = 0;
  virtual bool HasDefaultLabel() const = 0;
  virtual bool GetRepaint() const = 0;
  virtual void RemoveLabel(int index) = 0;
  virtual bool RemoveLabel(const char* name) = 0;
  virtual void RemoveAll() = 0;
  // Takes a finder, so the test that FindLabel uses to look up a label can be reused to remove
  // labels. The 3D collection asks for a Chart3DLabelFilter here.
  virtual void RemoveIf(ChartLabelFinder& finder) = 0;
  virtual void RemoveDataPointLabels() = 0;
  virtual void RemoveLabelsOfSetsAbove(int set) = 0;
  virtual void SetDefaultLabel(const Chart2DLabel& label) = 0;
  virtual void ApplyDefaultLabel(Chart2DLabel& label) const = 0;
  virtual void SetRepaint(bool repaint) = 0;
  virtual bool GetUseSymbolColor() const = 0;
  virtual void SetUseSymbolColor(bool use) = 0;
};

class Chart3DLabels {
public:
  virtual ~Chart3DLabels();
  virtual void CopyFrom(const Chart3DLabels& other) = 0;
  virtual Chart3DLabel AddLabel() = 0;
  virtual int GetNumLabels() const = 0;
  virtual bool FindLabel(Chart3DLabelFinder& finder, Chart3DLabel* out) = 0;
  virtual bool FindLabel(const char* name, Chart3DLabel* out) = 0;
  virtual void ForEach(Chart3DLabelFunctor& functor) = 0;
  virtual void RemoveIf(Chart3DLabelFilter& filter) = 0;
  virtual void RemoveLabel(int index) = 0;
  virtual bool RemoveLabel(const char* name) = 0;
  virtual void RemoveAll() = 0;
  virtual bool GetRepaint() const = 0;
  virtual void SetRepaint(bool repaint) = 0;
  virtual bool HasDefaultLabel() const = 0;
  virtual void SetDefaultLabel(const Chart3DLabel& label) = 0;
  virtual void ApplyDefaultLabel(Chart3DLabel& label) const = 0;
  virtual Chart3DLabel& GetDefaultLabel() = 0;
};

// ---- Alarm zones ------------------------------------------------------------

class AlarmZone : public ChartObject {
public:
  class AlarmZoneImp;

  AlarmZone() = default;
  explicit AlarmZone(AlarmZoneImp* imp) : m_imp(imp) {}
  AlarmZone(const AlarmZone& other);
  AlarmZone& operator=(const AlarmZone& other);
  ~AlarmZone() override;

  RECT* GetRect(RECT* out) override;
  bool IsVisible() override;
  void SetVisible(bool visible) override;
  // Virtual and for modifiable zones; the const overload further down is an ordinary function.
  // Which one runs depends on whether the zone is const at the call.
  virtual Font& GetFont();
  virtual void SetText(const char* text);

  // Unless styleOnly: name and limits; always line and fill colours, fill
  // pattern, visibility and font.
  void CopyFrom(const AlarmZone& other, bool styleOnly);
  AlarmZoneImp* GetImp() const { return m_imp; }

  CString GetName() const;
  double GetXMin() const;
  double GetXMax() const;
  double GetYMin() const;
  double GetYMax() const;
  COLORREF GetLineColor() const;
  COLORREF GetFillColor() const;
  int GetFillStyle() const;
  const Font& GetFont() const;
  CString GetText() const;
  // An overload beside the virtual IsVisible() above, not an override of it. Const zones use this
  // one, so both must give the same answer.
  bool IsVisible() const;
  bool IsTextVisible() const;
  void SetTextVisible(bool visible);
  void SetName(const char* name);
  void SetXMin(double value);
  void SetXMax(double value);
  void SetYMin(double value);
  void SetYMax(double value);
  void SetLineColor(COLORREF color);
  void SetFillColor(COLORREF color);
  void SetFillStyle(int style);
  bool IsMovable() const;
  void SetMovable(bool movable);
  // The location as left x, width, top y and height: the zone covers x from
  // left to left + width and y from top - height to top.
  double GetLeft() const { return GetXMin(); }
  // Always computed from the two limits and never stored, so it follows any change to either of
  // them.
  double GetWidth() const { return GetXMax() - GetXMin(); }
  double GetTop() const { return GetYMax(); }
  double GetHeight() const { return GetYMax() - GetYMin(); }
  void SetLeft(double x);
  // Moves the right edge and leaves the left one alone. With x from 10 to 30, SetWidth(5) sets
  // XMax to 10 + 5 = 15. The left edge is read at the time of the call, and a negative width would
  // put XMax below XMin.
  void SetWidth(double width) { SetXMax(GetXMin() + width); }
  void SetTop(double y);
  // Measures downward from the top, so it is YMin that moves. With the top at 100, SetHeight(25)
  // sets YMin to 75 and leaves YMax at 100. Setting YMax instead would shift the top and break the
  // location scheme described above.
  void SetHeight(double height) { SetYMin(GetYMax() - height); }
  void Rename(const char* name) { SetName(name); }

private:
  AlarmZoneImp* m_imp = nullptr;
};

class AlarmZone::AlarmZoneImp : public ChartObject {
public:
  virtual AlarmZoneImp* Clone() const = 0;
  virtual CString GetName() const = 0;
  virtual double GetXMin() const = 0;
  virtual double GetXMax() const = 0;
  virtual double GetYMin() const = 0;
  virtual double GetYMax() const = 0;
  virtual COLORREF GetLineColor() const = 0;
  virtual COLORREF GetFillColor() const = 0;
  virtual int GetFillStyle() const = 0;
  virtual Font& GetFont() = 0;
  // Pure, unlike the const getters elsewhere that forward to the non-const form. Each
  // implementation must therefore write both.
  virtual const Font& GetFont() const = 0;
  virtual CString GetText() const = 0;
  virtual bool IsTextVisible() const = 0;
  virtual void SetTextVisible(bool visible) = 0;
  virtual void SetName(const char* name) = 0;
  virtual void SetXMin(double value) = 0;
  virtual void SetXMax(double value) = 0;
  virtual void SetYMin(double value) = 0;
  virtual void SetYMax(double value) = 0;
  virtual void SetLineColor(COLORREF color) = 0;
  virtual void SetFillColor(COLORREF color) = 0;
  virtual void SetFillStyle(int style) = 0;
  virtual void SetText(const char* text) = 0;
  // Whether the user may move the zone; stored and null zones always may.
  virtual bool IsMovable() const { return true; }
  // Ignores the request, to match the fixed true of IsMovable. An implementation that lets zones
  // be locked must override both, or a SetMovable(false) would still be read back as true.
  virtual void SetMovable(bool) {}

  bool IsVisibleOf() const { return const_cast<AlarmZoneImp*>(this)->IsVisible(); }
};

class AlarmZones {
public:
  virtual ~AlarmZones();
  virtual void CopyFrom(const AlarmZones& other) = 0;
  virtual AlarmZone& AddZone(const char* name, bool applyDefault) = 0;
  virtual void RemoveZone(int n) = 0;
  virtual bool RemoveZone(const char* name) = 0;
  virtual void RemoveAllZones() = 0;
  virtual int GetNumZones() const = 0;
  virtual const AlarmZone& GetZone(int n) const { return const_cast<AlarmZones*>(this)->GetZone(n); }
  virtual AlarmZone& GetZone(int n) = 0;
  virtual const AlarmZone* GetZone(const char* name) const { return const_cast<AlarmZones*>(this)->GetZone(name); }
  // Returns a pointer where the lookup by number returns a reference, since a name may match no
  // zone. Test the result before use.
  virtual AlarmZone* GetZone(const char* name) = 0;
  virtual const AlarmZone* GetDefaultZone() const { return const_cast<AlarmZones*>(this)->GetDefaultZone(); }
  virtual AlarmZone* GetDefaultZone() = 0;
  virtual bool HasDefaultZone() const = 0;
  virtual void SetDefaultZone(const AlarmZone& zone) = 0;
  virtual void ApplyDefaultZone(AlarmZone& zone) const = 0;
  virtual void SelectZone(const AlarmZone& zone) = 0;
  virtual void DeselectZone() = 0;
  virtual bool HasSelection() const = 0;
  virtual const AlarmZone* GetSelectedZone() const { return const_cast<AlarmZones*>(this)->GetSelectedZone(); }
  virtual AlarmZone* GetSelectedZone() = 0;
};

// ---- Axes and areas ---------------------------------------------------------

class ValueLabels {
public:
  virtual ~ValueLabels();
  virtual int GetNumLabels() const = 0;
  virtual void Reserved2(int) {}
  // Takes the record by value, so the caller's copy can be changed or dropped afterwards. Reading
  // goes through GetLabels, which delivers a whole vector.
  virtual void SetLabel(ValueLabel label) = 0;
  virtual void GetLabels(std::vector<ValueLabel>* out) const = 0;
  virtual void Reserved5(int) {}
};

// Has two base classes, so the ScalingSubject part may lie at another address than the Axis
// itself. Convert with static_cast or implicitly, never by way of void*, or virtual calls would
// use the wrong table.
class Axis : public ChartObject, public ScalingSubject {
public:
  virtual void CopyFrom(const Axis& other) = 0;
  virtual int GetAnnotationMethod() const = 0;
  virtual int GetAnnotationPlacement() const = 0;
  virtual double GetAnnotationRotation(int method) const = 0;
  virtual double GetAnnotationRotation() const = 0;
  virtual int GetDimension() const = 0;
  virtual double GetGridLineSpacing() const = 0;
  virtual const Line& GetGridLines() const { return const_cast<Axis*>(this)->GetGridLines(); }
  virtual Line& GetGridLines() = 0;
  virtual double GetDataMin() const = 0;
  virtual double GetDataMax() const = 0;
  virtual double GetMin() const = 0;
  virtual double GetMax() const = 0;
  virtual double GetMultiplier() const = 0;
  // Two results in one call: the placement is returned and the value written through originValue.
  // SetOriginPlacement takes the same pair, so the two can be passed on together.
  virtual int GetOriginPlacement(double* originValue) const = 0;
  virtual bool IsTickDefault() const = 0;
  // Returns tick spacing to the default; SetTickSpacing gives an explicit one. A copy has to look
  // at IsTickDefault as well as at the number, as GetTickSpacing alone does not tell which state
  // the axis is in. Precision and number spacing come with similar queries.
  virtual void SetUseTickDefault() = 0;
  virtual double GetTickSpacing() const = 0;
  virtual CString GetTitle() const = 0;
  virtual int GetTitleRotation() const = 0;
  virtual int GetAxisType() const = 0;
  // The returned wrapper owns its implementation. Keep it in a variable while working with it: a
  // pointer from GetValueFormat().GetImp() dangles as soon as the full expression ends.
  // GetTimeScale needs the same care.
  virtual ValueFormat GetValueFormat() const = 0;
  virtual ValueLabels& GetValueLabels() = 0;
  virtual bool IsShowGridLines() const = 0;
  virtual bool IsLogarithmic() const = 0;
  virtual bool IsReversed() const = 0;
  virtual bool IsTitleVisible() const = 0;
  virtual void SetAnnotationMethod(int method) = 0;
  virtual void SetAnnotationPlacement(int placement) = 0;
  virtual void SetAnnotationRotation(int method, double degrees) = 0;
  virtual void SetAnnotationRotation(double degrees) = 0;
  virtual void SetGridLineDefaultSpacing() = 0;
  virtual void SetGridLineSpacing(double spacing) = 0;
  virtual void SetDataMin(double value) = 0;
  virtual void SetDataMax(double value) = 0;
  virtual void SetIsLogarithmic(bool logarithmic) = 0;
  virtual void SetMin(double value) = 0;
  virtual void SetMax(double value) = 0;
  virtual void SetOriginPlacement(int placement, double value) = 0;
  virtual int GetPrecision() const = 0;
  virtual void SetPrecision(int precision) = 0;
  virtual void SetDefaultPrecision() = 0;
  virtual bool IsDefaultPrecision() const = 0;
  virtual void SetAnnotationFlag(bool flag) = 0;
  virtual bool GetAnnotationFlag() const = 0;
  virtual void SetDefaultNumberSpacing() = 0;
  virtual bool IsDefaultNumberSpacing() const = 0;
  virtual void SetReversed(bool reversed) = 0;
  virtual void SetTickSpacing(double spacing) = 0;
  virtual void SetTitleRotation(int rotation) = 0;
  virtual void SetMultiplier(double multiplier) = 0;
  virtual void SetNumberSpacing(double spacing) = 0;
  // Ask this before GetFont(kind), which returns a reference and has no way to say that the axis
  // has no such font.
  virtual bool HasFont(int kind) const = 0;
  virtual const Font& GetFont(int kind) const { return const_cast<Axis*>(this)->GetFont(kind); }
  virtual Font& GetFont(int kind) = 0;
  virtual int GetAnnotationFontSize() const = 0;
  virtual void SetAnnotationFontSize(int size) = 0;
  virtual int GetAnnotationFont3DType() const = 0;
  virtual void SetAnnotationFont3DType(int type) = 0;
  virtual int GetTitleFontSize() const = 0;
  virtual void SetTitleFontSize(int size) = 0;
  virtual int GetTitleFont3DType() const = 0;
  virtual void SetTitleFont3DType(int type) = 0;
  virtual double GetNumberSpacing() const = 0;
  virtual void SetTitle(const char* text) = 0;
  virtual void SetTitleVisible(bool visible) = 0;
  virtual void SetValueFormat(const ValueFormat& format) = 0;
  virtual void SetShowGridLines(bool show) = 0;
  virtual TimeScale GetTimeScale() const = 0;
  virtual void SetTimeScale(const TimeScale& scale) = 0;

  bool IsVisibleOf() const { return const_cast<Axis*>(this)->IsVisible(); }
};

class Marker : public ChartObject {
public:
  virtual bool IsShownOnTop() const = 0;
  virtual const Line& GetLine() const { return const_cast<Marker*>(this)->GetLine(); }
  virtual Line& GetLine() = 0;
  virtual int GetAttachType() const = 0;
  virtual bool GetAttachDataIndex(int* set, int* point) const = 0;
  virtual void AttachDataIndex(int set, int point) = 0;
  virtual void SetValue(double value) = 0;
};

class ChartArea : public ChartObject {
public:
  // 1 X, 2 Y, 3 Z (3D only), 5 Y2 (2D only).
  virtual Axis& GetAxis(int kind) = 0;
  virtual const Interior& GetInterior() const { return const_cast<ChartArea*>(this)->GetInterior(); }
  virtual Interior& GetInterior() = 0;
  virtual const Border& GetBorder() const { return const_cast<ChartArea*>(this)->GetBorder(); }
  virtual Border& GetBorder() = 0;
  virtual void SetLeft(int x) = 0;
  virtual void SetTop(int y) = 0;

  // The kinds are not contiguous. A loop over a 2D area goes through 1, 2 and 5, and over a 3D
  // area through 1, 2 and 3, so counting from 1 to the highest kind would ask for axes the area
  // does not have.
  Axis& GetAxisOf(int kind) const { return const_cast<ChartArea*>(this)->GetAxis(kind); }
};

class Chart2DArea : public ChartArea {
public:
  virtual void CopyFrom(const Chart2DArea& other) = 0;
  // Returns a pointer, so with create false the caller must be ready for null. Reading code such
  // as a copy should pass false, to avoid making a marker just by looking for one.
  virtual Marker* GetMarker(bool create) = 0;
  // The bound of 3 is not enforced, as the parameter is a plain pointer. The caller's array must
  // have three elements here and in SetAreaSwitches.
  virtual bool* GetAreaSwitches(bool out[3]) const = 0;
  virtual void SetAreaSwitches(const bool switches[3]) = 0;
  virtual void GetBubbleSettings(BubbleSettings* out) const = 0;
  // Takes the three fields together. To change only maximumSize, read the present settings first;
  // a fresh record would also set type 0 and minimumSize 5.0.
  virtual void SetBubbleSettings(const BubbleSettings& settings) = 0;
  // Both arguments are ints, so swapping them compiles without a warning. The order is overlap and
  // then cluster width, as in GetBarSettings.
  virtual void SetBarSettings(int overlap, int clusterWidth) = 0;
  virtual void GetBarSettings(int* overlap, int* clusterWidth) const = 0;
  virtual void SetShowOutlines(bool show) = 0;
  virtual bool GetShowOutlines() const = 0;
  // The flags run left, right, top, bottom, while the fields of a RECT run left, top, right,
  // bottom. Match them by name; pairing them by position would exchange the right and top margins.
  virtual void GetMargins(RECT* margins, bool* leftDefault, bool* rightDefault, bool* topDefault,
                          bool* bottomDefault) const = 0;
  virtual void SetMargins(const RECT& margins, bool leftDefault, bool rightDefault, bool topDefault,
                          bool bottomDefault) = 0;
  virtual bool IsBoxed() const = 0;
  virtual void SetBoxed(bool boxed) = 0;
  virtual RECT* GetPlotAreaRect(RECT* out) = 0;
  virtual const Interior& GetPlotAreaInterior() const { return const_cast<Chart2DArea*>(this)->GetPlotAreaInterior(); }
  virtual Interior& GetPlotAreaInterior() = 0;
  virtual const AlarmZones& GetAlarmZones() const { return const_cast<Chart2DArea*>(this)->GetAlarmZones(); }
  virtual AlarmZones& GetAlarmZones() = 0;
};

class PlotCube {
public:
  virtual ~PlotCube();
  virtual void CopyFrom(const PlotCube& other) = 0;
  // Each axis has two scales, and contour selects which one is read. A copy has to transfer both,
  // calling once with false and once with true.
  virtual double GetXScale(bool contour) const = 0;
  virtual double GetYScale(bool contour) const = 0;
  virtual double GetZScale(bool contour) const = 0;
  virtual const Interior& GetInterior() const { return const_cast<PlotCube*>(this)->GetInterior(); }
  virtual Interior& GetInterior() = 0;
  virtual bool IsCeilContoured() const = 0;
  virtual bool IsCeilZoned() const = 0;
  virtual bool IsFloorContoured() const = 0;
  virtual bool IsFloorZoned() const = 0;
  virtual void SetCeilContoured(bool on) = 0;
  virtual void SetCeilZoned(bool on) = 0;
  virtual void SetFloorContoured(bool on) = 0;
  virtual void SetFloorZoned(bool on) = 0;
  // The selector comes first. Swapped arguments still compile, because bool and double convert to
  // each other: SetXScale(1.5, true) would set the contour scale to 1.0.
  virtual void SetXScale(bool contour, double scale) = 0;
  virtual void SetYScale(bool contour, double scale) = 0;
  virtual void SetZScale(bool contour, double scale) = 0;
  virtual void Reserved18() {}
};

class Bar3D {
public:
  virtual ~Bar3D();
  virtual COLORREF GetBarColor(int row, int column) = 0;
  virtual bool IsOption1() = 0;
  virtual bool IsOption2() = 0;
  // Width 2 stands before width 1 on purpose to hold the slot order, and so do the setters below.
  // Do not sort them by number.
  virtual double GetBarWidth2() = 0;
  virtual double GetBarWidth1() = 0;
  virtual void SetBarColor(int row, int column, COLORREF color) = 0;
  virtual void SetOption1(bool on) = 0;
  virtual void SetOption2(bool on) = 0;
  virtual void SetBarWidth2(double width) = 0;
  virtual void SetBarWidth1(double width) = 0;
};

class Chart3DArea : public ChartArea {
public:
  virtual void CopyFrom(const Chart3DArea& other) = 0;
  virtual Bar3D& GetBar() = 0;
  virtual View3D* GetView(View3D* out) const = 0;
  virtual PlotCube& GetPlotCube() = 0;
  // Takes the whole view at once. To turn one angle, start from GetView and change that field,
  // because the fields of a fresh View3D hold the "not set" value.
  virtual void SetView(const View3D& view) = 0;

  PlotCube& GetPlotCubeOf() const { return const_cast<Chart3DArea*>(this)->GetPlotCube(); }
};

// ---- 3D parts ---------------------------------------------------------------

class Elevation {
public:
  virtual ~Elevation();
  virtual void CopyFrom(const Elevation& other) = 0;
  virtual COLORREF GetColor1() const = 0;
  virtual COLORREF GetColor2() const = 0;
  virtual COLORREF GetColor3() const = 0;
  virtual COLORREF GetColor4() const = 0;
  virtual bool IsMeshed() const = 0;
  virtual bool IsOption2() const = 0;
  virtual bool IsOption3() const = 0;
  virtual bool IsOption4() const = 0;
  // The setters do not follow the order of the getters above. It is the order of the slots, so it
  // must stay as it is.
  virtual void SetOption4(bool on) = 0;
  virtual void SetColor1(COLORREF color) = 0;
  virtual void SetColor2(COLORREF color) = 0;
  virtual void SetMeshed(bool on) = 0;
  virtual void SetOption2(bool on) = 0;
  virtual void SetColor3(COLORREF color) = 0;
  virtual void SetColor4(COLORREF color) = 0;
  virtual void SetOption3(bool on) = 0;
};

class ContourStyle {
public:
  virtual ~ContourStyle();
  virtual COLORREF GetColor() const = 0;
  virtual void SetColor(COLORREF color) = 0;
  virtual Line& GetLine() = 0;

  const Line& GetLineOf() const { return const_cast<ContourStyle*>(this)->GetLine(); }
};

class ContourStyles {
public:
  virtual ~ContourStyles();
  virtual void Reserved1() {}
  virtual int GetNumStyles() const = 0;
  // position -1 appends; any other position inserts the style as that number.
  virtual ContourStyle& AddStyle(int position) = 0;
  virtual void RemoveStyle(int n) = 0;
  virtual void RemoveAllStyles() = 0;
  // Numbers shift when a style is inserted: with three styles, AddStyle(2) creates a new number 2,
  // and the former 2 and 3 become 3 and 4. Look numbers up again after such a change.
  virtual ContourStyle& GetStyle(int n) = 0;
  virtual int GetLevelIndex(double value) = 0;
  virtual bool LoadFromFile(const char* path) = 0;

  const ContourStyle& GetStyleOf(int n) const { return const_cast<ContourStyles*>(this)->GetStyle(n); }
};

class Contour {
public:
  virtual ~Contour();
  virtual void CopyFrom(const Contour& other) = 0;
  virtual ContourStyles& GetContourStyles() = 0;
  virtual int GetZoneType() const = 0;
  virtual bool IsContoured() const = 0;
  virtual bool IsZoned() const = 0;
  virtual void SetContoured(bool on) = 0;
  virtual void SetZoned(bool on) = 0;
  virtual void SetZoneType(int type) = 0;
  // Inserts a level in ascending order; 1-based position, 0 when an equal
  // level (within 2^-23) exists.
  virtual int AddLevel(double value) = 0;
  // Levels are numbered in ascending order, so AddLevel can renumber them. With 10, 20 and 30
  // present, AddLevel(25) returns 3 and 30 becomes level 4; adding 25 again returns 0 and leaves
  // the count at 4.
  virtual int GetNumLevels() const = 0;
  virtual double GetLevel(int n) const = 0;
  virtual bool IsDefaultLevels() const = 0;
  virtual void ClearLevels() = 0;
  virtual bool RemoveLevel(int n) = 0;
  // Call this before SetLevelsAndColors, which takes the number of levels from GetNumLevels().
  // With 4 levels that function produces 5 styles: one below the first level, three between
  // neighbours and one above the last.
  virtual void SetNumLevels(int n) = 0;
  virtual void SetDefaultLevels() = 0;

  // GetNumLevels() levels from minimum to maximum with a rounded step, and
  // one style more than levels, coloured from colours. step -99: automatic.
  void SetLevelsAndColors(const std::vector<COLORREF>& colours, double minimum, double maximum, double step);
  // Not virtual, like SetLevelsAndColors, so it is shared by the implementations and can reach
  // either contour through its public interface only.
  void CopyLevels(const Contour& other);

  ContourStyles& GetContourStylesOf() const { return const_cast<Contour*>(this)->GetContourStyles(); }
};

class PointSeries {
public:
  class PointSeriesImp {
  public:
    virtual ~PointSeriesImp();
    virtual PointSeriesImp* Clone() const = 0;
    virtual void Reserved2(int) {}
    virtual void GetPoint(int n, double* x, double* y, double* z) const = 0;
    virtual void SetPoint(int n, double x, double y, double z) = 0;
    virtual void RemovePoint(int index) = 0;
    virtual void Clear() = 0;
    virtual int GetNumPoints() const = 0;
    virtual void SetNumPoints(int n) = 0;
  };

  PointSeries() = default;
  explicit PointSeries(PointSeriesImp* imp) : m_imp(imp) {}
  PointSeries(const PointSeries& other);
  PointSeries& operator=(const PointSeries& other);
  virtual ~PointSeries();
  // The series adds no forwarders, so points are read and written through this pointer. It is null
  // in a series built by default and remains owned by the wrapper.
  PointSeriesImp* GetImp() const { return m_imp; }

private:
  PointSeriesImp* m_imp = nullptr;
};

// Grid data (rows x columns of z values over row and column origins and
// steps) or point series of a 3D chart.
class Data3D {
public:
  virtual ~Data3D();
  virtual Data3D* GetContours(int first, int last) = 0;
  virtual double GetHoleValue() const = 0;
  virtual double GetColumnDelta() const = 0;
  virtual int GetDataType() const = 0;
  virtual void SetDataType(int type) = 0;
  virtual double GetRowOrigin() const = 0;
  virtual int GetNumColumns() const = 0;
  virtual int GetNumRows() const = 0;
  virtual double GetColumnOrigin() const = 0;
  virtual double GetRowDelta() const = 0;
  virtual bool SetGridValues(const std::vector<std::vector<double>>& values) = 0;
  virtual double GetValue(int row, int column) const = 0;
  virtual void SetHoleValue(double value) = 0;
  virtual void SetColumnDelta(double delta) = 0;
  virtual void SetRowOrigin(double origin) = 0;
  // Set the column and row counts before SetValues, which receives a bare pointer without a
  // length. For 2 rows of 3 columns it reads six values, and the fourth one starts the second row;
  // a shorter array would be read past its end.
  virtual void SetNumColumns(int n) = 0;
  virtual void SetNumRows(int n) = 0;
  virtual void SetColumnOrigin(double origin) = 0;
  virtual void SetRowDelta(double delta) = 0;
  virtual void SetValue(int row, int column, double value) = 0;
  // Every row of the grid from one array, row after row.
  virtual void SetValues(const double* values) = 0;
  virtual bool GetValues(std::vector<std::vector<double>>& out) const = 0;
  virtual void ApplyToSeries() = 0;
  virtual void SetPointValues(const std::vector<std::vector<double>>& values) = 0;
  virtual void SetAutoUpdate(bool update) = 0;
  virtual void SetNumSeries(int n) = 0;
  // The new number of series.
  virtual int AddSeries() = 0;
  // Also the number of the last series, as they count from 1. With two series present AddSeries
  // returns 3, which can be passed straight to GetSeries.
  virtual int GetNumSeries() const = 0;
  // Returned by value, so the wrapper must stay alive while its GetImp() pointer is in use.
  virtual PointSeries GetSeries(int n) = 0;
};

class Actions {
public:
  virtual ~Actions();
  virtual bool IsDefault() const = 0;
  virtual void RemoveAll() = 0;
  virtual void SetDefault() = 0;
};

class Data {
public:
  virtual ~Data();
  virtual double GetHoleValue() const = 0;
  virtual bool IsArrayData() const = 0;
  // The count belongs to one set, so sets may differ in length. Ask again for each set when
  // looping over points.
  virtual int GetNumPoints(int set) const = 0;
  virtual int GetNumSets() const = 0;
  virtual double GetX(int set, int point) const = 0;
  // No length is passed, so dest needs room for GetNumPoints(set) floats. The values are floats
  // while GetX returns double; read point by point where the extra digits matter. GetYData works
  // the same way.
  virtual void GetXData(int set, float* dest) const = 0;
  virtual double GetY(int set, int point) const = 0;
  virtual void GetYData(int set, float* dest) const = 0;
  virtual bool IsSetDisplayed(int set) const = 0;
  virtual void SetDataType(int type) = 0;
  virtual void SetHoleValue(double value) = 0;
  virtual void SetNumPoints(int set, int n) = 0;
  virtual void SetNumSets(int n) = 0;
  virtual void SetSetDisplayed(int set, bool displayed) = 0;
  virtual void SetX(int set, int point, double value) = 0;
  // Here the caller states the length, and values must hold at least n floats.
  virtual void SetXData(int set, const float* values, int n) = 0;
  virtual void SetY(int set, int point, double value) = 0;
  virtual void SetYData(int set, const float* values, int n) = 0;
  virtual void SetAutoUpdate(bool update) = 0;
};

// ---- The chart --------------------------------------------------------------

class Chart : public ChartObject {
public:
  virtual void CopyFrom(const Chart& other, bool flag) = 0;
  virtual void Reserved5(int) {}
  virtual bool CopyToClipboard(int format) = 0;
  virtual int DrawToDC(HDC dc, int format, int x, int y, int width, int height) = 0;
  virtual Actions& GetActions() = 0;
  virtual const Border& GetBorder() const { return const_cast<Chart*>(this)->GetBorder(); }
  virtual Border& GetBorder() = 0;
  // The common base of the 2D and 3D areas, enough for axes, border and interior. For the rest,
  // test GetDimension() and then call GetChart2DArea or GetChart3DArea, which return the full
  // types.
  virtual ChartArea& GetChartArea() = 0;
  virtual Chart2DArea& GetChart2DArea() = 0;
  virtual Chart3DArea& GetChart3DArea() = 0;
  virtual ChartGroup& GetChartGroup(int n) = 0;
  virtual Chart3DGroup& GetChart3DGroup() = 0;
  virtual ChartLabels& GetChartLabels() = 0;
  virtual Chart3DLabels& GetChart3DLabels() = 0;
  // 1 two-dimensional, 2 three-dimensional.
  virtual int GetDimension() const = 0;
  virtual Title& GetFooter() = 0;
  virtual Title& GetHeader() = 0;
  virtual HWND GetWindow() = 0;
  virtual const Interior& GetInterior() const { return const_cast<Chart*>(this)->GetInterior(); }
  virtual Interior& GetInterior() = 0;
  virtual Legend& GetLegend() = 0;
  virtual Chart3DLegend& GetChart3DLegend() = 0;
  // The flags stand for x, y, width and height and not for the four edges of the RECT. SetLayout
  // takes them in the same order, so a layout can be read and passed back unchanged.
  virtual void GetLayout(RECT* out, bool* defaultX, bool* defaultY, bool* defaultWidth, bool* defaultHeight) const = 0;
  virtual void SetLayout(const RECT& rect, bool defaultX, bool defaultY, bool defaultWidth, bool defaultHeight) = 0;
  // Ask this before using GetWindow: a chart backed by configuration values, or by nothing, has no
  // chart control behind it.
  virtual bool HasWindow() const = 0;
  virtual bool GetRepaint() const = 0;
  virtual void Print() = 0;
  virtual void Redraw() = 0;
  virtual bool SaveImage(const char* path) = 0;
  virtual void SetRect(const RECT& rect) = 0;
  virtual void SetAxisProportions(double ratio) = 0;
  virtual double GetAxisProportions() const = 0;
  virtual void Reserved36(int) {}
  virtual void Reserved37() {}
  virtual void SetRepaint(bool repaint) = 0;
  virtual bool GetUseTrueType() const = 0;
  virtual void SetUseTrueType(bool use) = 0;

  // Const access for the copies, which read the other chart through its
  // interface only.
  Chart& Self() const { return const_cast<Chart&>(*this); }
  // Needed because IsVisible is not const. Like other uses of Self(), it must stay a read, since
  // the chart it is applied to is the source of a copy.
  bool IsVisibleOf() const { return Self().IsVisible(); }
};
