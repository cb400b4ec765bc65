#pragma once
// How the points of a plot are coloured by category for one project: the
// ordered colour categories (missing first, then the outside-range ones,
// then the ordinary ones), the begin and end colours of the ramp and the
// identifier part colouring by identifier uses. Which point falls into
// which category is the data series' business; this only builds and keeps
// the categories.
#include <memory>
#include <vector>

#include "app/sheet/PlotStyleItem.h"
#include "platform/classlib/CString.h"
#include "platform/window/WinDefs.h"

template <class T>
class NCDataVector;
class ColumnIDs;
class DefaultPlot2DSettings;
class NCProject;
class QualitativeVariableInfo;
struct SeriesData;

class ColorObservationData {
public:
  enum Mode { NoColoring = 0, ByValues = 2, ByIdentifier = 8, CustomCategories = 18, ByTexts = 19 };

  explicit ColorObservationData(NCProject* project);
  ~ColorObservationData();
  ColorObservationData(const ColorObservationData&) = delete;
  ColorObservationData& operator=(const ColorObservationData&) = delete;

  COLORREF GetBeginColor() const;
  COLORREF GetEndColor() const;
  void SetBeginColor(COLORREF color) { beginColor = color; }
  void SetEndColor(COLORREF color) { endColor = color; }

  void AddMissingCategory();
  void AddOutsideRangeCategories();
  void ClearCategories(bool all);
  int GetNumberOfCategories() const { return static_cast<int>(categories.size()); }
  // Throws Exception "No Missing category" when there is none.
  PlotStyleItem& GetMissingCategory();
  // -99 for both bounds without an ordinary category.
  void GetIntervalRange(double& low, double& high) const;

  // Missing, outside below and above, then seven ranges over the values.
  void SetColorByValues(const NCDataVector<float>& values);
  void SetColorByQualitativeVariable(const QualitativeVariableInfo* variable);
  // One category per distinct identifier text of the columns, sorted.
  void SetColorByIdentifier(const ColumnIDs* ids, int identifier);
  // One category per distinct non-empty text, in order of first occurrence.
  void SetColorByTexts(const std::vector<CString>& texts);
  // One category per name (no missing one); false and no categories when
  // names is empty.
  bool SetCustomCategories(const CString& title, const std::vector<CString>& names);

  // The line titles append to say what the colouring shows.
  CString GetColoringText() const;

  std::vector<PlotStyleItem>& Categories() { return categories; }
  const std::vector<PlotStyleItem>& Categories() const { return categories; }
  int GetMode() const { return mode; }
  int GetIdentifierColumn() const { return identifierColumn; }
  const CString& GetCustomTitle() const { return customTitle; }
  NCProject* GetProject() const { return project; }

  // The identifier part colouring by identifier uses.
  int labelStart = 0;
  int labelLength = -1;
  // What GetColoringText describes; set by whoever chose the variable.
  bool byModelTerm = false;
  int modelNumber = -1;
  CString modelTermID;  // the term's first identifier
  bool valuesFromModel = false;
  bool byPredictionSet = false;
  int datasetNumber = 1;
  int variableID = 0;

private:
  void SetMode(int next);
  void BuildIntervalCategories(int n, double low, double high);
  // k styles from series 1 (default) or from series 2, topped up from the
  // process-wide default settings when this source has too few.
  std::vector<SeriesData> GetDefaultSeriesStyles(int k) const;
  std::vector<SeriesData> GetSeriesStyles(int k) const;
  std::vector<SeriesData> TopUpStyles(int k, int first, bool fromDefaultOrder) const;
  void SetIdentifierColumn(int identifier, const ColumnIDs* ids);
  int GetIdentifierSortType(const ColumnIDs& ids, int identifier) const;
  int PositionOfKind(int kind) const;

  std::vector<PlotStyleItem> categories;
  COLORREF beginColor = static_cast<COLORREF>(-1);
  COLORREF endColor = static_cast<COLORREF>(-1);
  int mode = NoColoring;
  NCProject* project;
  int identifierColumn = 1;
  std::unique_ptr<DefaultPlot2DSettings> styles;
  CString customTitle;
};

// True when a sorts before b under the identifier sort type (1 integers,
// 2 floating point, 3 numeric-aware ignoring case, 0 plain text).
bool CompareIdentifiers(int sortType, const CString& a, const CString& b);
