#pragma once
// The selection of series one plot or list shows: the project, the kind of
// series, an optional X-axis and Y-axis series, an ordered list of further
// series, the columns shown, and how the values are scaled, transformed,
// sorted, limited and labelled. Listeners hear of its changes through the
// base class.
//
// The column identifiers are a cache of the columns the selected series
// share; they are rebuilt on the next GetColumnIDs or GetSelectObjects
// after anything that changes what is selected. Series positions count
// from 1, sortings from 0. The project is borrowed.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "numeric/containers/BoolVector.h"
#include "platform/classlib/CString.h"
#include "project/seriesselection/ProjectVectorData.h"
#include "project/seriesselection/SelectDataSeriesSubject.h"
#include "project/seriesselection/TransformationData.h"
#include "project/seriestables/ControlChartData.h"
#include "project/seriestypes/ProjectVector.h"

class ColumnIDs;
class ConfigurationSection;
class NCProject;

class SelectDataSeriesData : public SelectDataSeriesSubject {
public:
  // Bit 1: the X-axis series is in use; bit 2: the Y-axis series.
  enum Mode : int { Normal = 0, AxisX = 1, AxisY = 2, AxisXY = 3 };
  enum ScaleType : int { NoScale = 0, Scale01 = 1, ScaleMinus11 = 2 };
  enum SortOrder : int { NoSort = 0, Ascending = 1, Descending = 2 };
  // What selecting batches by name achieved.
  enum SelectedType : int { NothingSelected = 0, SelectedByBatchIndex = 1, SelectedBatches = 2 };
  // How far the selection is tied to its project.
  enum DataSeriesGlobalType : int { ProjectDependent = 0, ProjectIndependent = 1, CanBeMadeIndependent = 2 };
  using AspectRatioType = int;

  // Sort type 0 sorts by the values of one series, 1 by their absolute
  // values, 2 by column name, 3 by class; the index is then a series
  // position (types 0 and 1) or an identifier index (type 2).
  struct SortInfo {
    std::int32_t sortOrder = NoSort;
    std::int32_t sortType = 0;
    std::int32_t sortIndex = 0;
    std::int32_t startPos = 0;
    std::int32_t length = -1;
  };

  struct OptionsOverrides {
    float value = -1.0f;
  };

  using SDLimit = std::pair<float, bool>;  // multiplier, visible

  SelectDataSeriesData(NCProject* project, Mode mode, ProjectVector::VectorTypeEnum vectorType,
                       int maximumNumberOfSeries, ProjectVector::ObsOrPredType obsPredType);
  // A copy has no listeners, the update flag off and no raw header.
  SelectDataSeriesData(const SelectDataSeriesData& other);
  // Keeps the target's listeners and raw header.
  SelectDataSeriesData& operator=(const SelectDataSeriesData& other);
  ~SelectDataSeriesData() override;
  // A new copy owned by the caller.
  SelectDataSeriesData* Copy() const;

  // ---- series
  int NumberOfSeries() const { return static_cast<int>(series.size()); }
  // Throws NCError for a position outside 1..NumberOfSeries().
  const ProjectVectorData& GetSeries(int position) const;
  // False when the list is full. Throws NCError for a series without a
  // series type; the series is then not added.
  bool AddSeries(const ProjectVectorData& data, bool merge);
  // Before position (count + 1 appends); ignores the maximum. Throws
  // NCError for a position outside 1..count + 1.
  void InsertSeries(int position, const ProjectVectorData& data);
  // Throws NCError for a position outside 1..NumberOfSeries().
  void SetSeries(int position, const ProjectVectorData& data);
  // False for a position outside 1..NumberOfSeries().
  bool RemoveSeries(int position);
  int MaximumNumberOfSeries() const { return maximumNumberOfSeries; }
  // -1 (or any negative) for no limit; series beyond the limit are erased.
  void SetMaximumNumberOfSeries(int maximum);
  void Clear();

  Mode GetMode() const { return mode; }
  void SetMode(Mode value) { mode = value; }
  const ProjectVectorData& GetXAxis() const { return xAxis; }
  void SetXAxis(const ProjectVectorData& data);
  const ProjectVectorData& GetYAxis() const { return yAxis; }
  void SetYAxis(const ProjectVectorData& data);
  ProjectVector::VectorTypeEnum GetVectorType() const { return vectorType; }
  void SetVectorType(ProjectVector::VectorTypeEnum type);
  NCProject* GetProject() { return project; }
  const NCProject* GetProject() const { return project; }
  // Gives both axes the project's default series, then stores the project
  // (null included).
  void SetProject(NCProject* newProject);

  // ---- columns
  // Both rebuild the column cache first when it is stale; null when the
  // selected series share no columns.
  ColumnIDs* GetColumnIDs() const;
  const BoolVector& GetSelectObjects() const;
  void SetSelectObjects(const BoolVector& flags) { selectObjects = flags; }
  // The number of shown columns.
  int NumSelectObjects() const;
  void SetColumnIDs(const ColumnIDs* columns);
  void ClearColumnIDs();
  bool IsUpdateSelectObjects() const { return updateSelectObjects; }
  void SetUpdateSelectObjects(bool on) { updateSelectObjects = on; }
  void SetIsDirty() { dirty = true; }
  void ClearDirty() { dirty = false; }

  // ---- models, datasets and kinds of series
  // Points every model series that is not on model already at it.
  void SetModel(int model);
  // The one model all model series come from, -1 when there is none or
  // a series is not a model series.
  int GetCurrentModel() const;
  int GetSeriesModel() const;
  int GetCurrentDataSet() const;
  // -2 no data series, -1 all predicted, 0 mixed, n all from dataset n.
  int GetOriginalDataset() const;
  ProjectVector::ObsOrPredType GetObsPredType() const;
  ProjectVector::ObsOrPredType GetSeriesObsPredType() const;
  bool HasOnlyNumVectors() const;
  bool HasEqualVectors() const;
  bool HasOneTypeOfContribTypes() const;
  bool HasPredictedVectors() const;
  bool HasEqualDataSource(CString& name) const;
  void AddToWindowTitle(CString& title) const;

  bool IsDataEqual(const SelectDataSeriesData& other) const;
  bool operator==(const SelectDataSeriesData& other) const;
  bool operator!=(const SelectDataSeriesData& other) const { return !(*this == other); }

  // Appends the item texts the columns and tables are built from; joinable
  // series of one item number, variable or batch become one item.
  void ToStdVectorString(std::vector<std::string>& items) const;

  // ---- settings
  ProjectVector::ScoreLoadingType GetScoreLoadingType() const { return scoreLoadingType; }
  void SetScoreLoadingType(ProjectVector::ScoreLoadingType type) { scoreLoadingType = type; }
  ScaleType GetScaleType() const { return scaleType; }
  void SetScaleType(ScaleType type) { scaleType = type; }
  ProjectVector::ObsOrPredType GetDisplayObsPredType() const { return displayObsPredType; }
  void SetObsPredType(ProjectVector::ObsOrPredType type) { displayObsPredType = type; }
  const TransformationData& GetTransformationData() const { return transformation; }
  void SetTransformationData(const TransformationData& data);
  bool SupportsTransformation() const { return supportsTransformation; }
  void SetSupportsTransformation(bool on) { supportsTransformation = on; }
  const ControlChartData& GetControlChartData() const { return controlChart; }
  void SetControlChartData(const ControlChartData& data);
  bool IsDisplayDataInverted() const { return displayDataInverted; }
  void SetDisplayDataInverted(bool on) { displayDataInverted = on; }
  // The printf format of values; the caller may replace it.
  std::string& GetNumberFormatA() { return numberFormat; }
  const std::string& GetNumberFormatA() const { return numberFormat; }
  OptionsOverrides& GetExtraOptions() { return extraOptions; }
  const OptionsOverrides& GetExtraOptions() const { return extraOptions; }
  bool& UseConfidenceInterval() { return useConfidenceInterval; }
  bool UseConfidenceInterval() const { return useConfidenceInterval; }
  CString GetRawHeader() const { return rawHeader; }
  void SetRawHeader(const CString& header, bool useFormattedDefault);
  bool UseFormattedDefault() const { return useFormattedDefault; }

  int NumberOfSortings() const { return static_cast<int>(sortings.size()); }
  // Throws NCError for an index outside 0..NumberOfSortings() - 1.
  void GetSorting(int index, SortInfo& info) const;
  void AddSorting(const SortInfo& info) { sortings.push_back(info); }
  void ClearSorting() { sortings.clear(); }

  AspectRatioType GetAxisAspectRatio(double& x, double& y, double& z) const;
  void SetAxisAspectRatio(AspectRatioType type, double x, double y, double z);
  void SetPreferredTitleID(int id) { preferredTitleID = id; }
  bool UseDefaultSelectObjects() const { return useDefaultSelectObjects; }
  void SetUseDefaultSelectObjects(bool on) { useDefaultSelectObjects = on; }
  bool IsLimitsVisible() const { return limitsVisible; }
  void SetLimits(bool visible) { limitsVisible = visible; }
  const std::vector<SDLimit>& GetSDLimitsVec() const { return sdLimits; }
  void SetSDLimitsVec(const std::vector<SDLimit>& limits) { sdLimits = limits; }

  // ---- stored form
  // activeModel: series of the project's active model are stored as such,
  // so that they follow the active model when read back.
  void WriteSection(ConfigurationSection* section, bool activeModel) const;
  // Series that do not fit the open project are skipped; false when none
  // fits, or a required key or axis is missing.
  bool ReadSection(ConfigurationSection* section);

  // ---- batches and phases of observation columns (1-based batch numbers)
  // Empty names mean the first batch and its first phase.
  void SetSelectedBatchAndPhase(const char* batch, const char* phase);
  void SelectBatches(const std::vector<int>& batches, bool byPhase);
  SelectedType SelectBatches(const std::vector<CString>& names);
  // Appends.
  void GetSelectedBatches(std::vector<CString>& names) const;
  // Clears first; true when one phase of one batch is selected.
  bool GetSelectedBatches(std::vector<int>& batches) const;
  bool HasSingleBatchAndPhase(CString& batch, CString& phase) const;

  // ---- carrying the selection to another project
  int GetPreferredTitleID() const;
  bool MakeProjectIndependent();
  DataSeriesGlobalType IsProjectIndependent() const;

  // ---- names of the enumerations (exact, case-sensitive)
  static const char* FromScaleTypeToString(ScaleType type);
  static ScaleType FromStringToScaleType(const char* text);
  static const char* FromSortOrder(SortOrder order);
  static SortOrder ToSortOrder(const char* text);

private:
  // Folds a series entering the selection into the column cache.
  void AddProjectData(const ProjectVectorData& data, bool merge);
  void InitializeColumnIDs() const;
  // Sets the lag range of the transformation from the number of columns.
  void SetLagsFromColumns() const;
  void CorrectNumVectors();
  void AddDefaultSDLimits();
  void Init(const SelectDataSeriesData& source);
  bool UsesXAxis() const { return (mode & AxisX) != 0; }
  bool UsesYAxis() const { return (mode & AxisY) != 0; }
  void CheckPosition(int position, int last) const;
  void NotifyProjectData();

  Mode mode;
  ProjectVectorData xAxis;
  ProjectVectorData yAxis;
  std::vector<ProjectVectorData> series;
  ProjectVector::VectorTypeEnum vectorType;
  NCProject* project;
  mutable BoolVector selectObjects;
  mutable ColumnIDs* columnIDs = nullptr;
  int maximumNumberOfSeries;
  bool updateSelectObjects = false;
  mutable bool dirty = false;
  ProjectVector::ScoreLoadingType scoreLoadingType = ProjectVector::ALL;
  ScaleType scaleType = NoScale;
  ProjectVector::ObsOrPredType displayObsPredType;
  // The lag range follows the columns, which are rebuilt on read.
  mutable TransformationData transformation;
  bool supportsTransformation = true;
  ControlChartData controlChart;
  bool displayDataInverted = false;
  std::string numberFormat = "%g";
  OptionsOverrides extraOptions;
  bool useConfidenceInterval = false;
  CString rawHeader;
  std::vector<SortInfo> sortings;
  AspectRatioType aspectRatioType = 0;
  double xScale = -99.0;
  double yScale = -99.0;
  double zScale = -99.0;
  int preferredTitleID = -1;
  bool useDefaultSelectObjects = true;
  bool limitsVisible = true;
  std::vector<SDLimit> sdLimits;
  bool useFormattedDefault = false;
};
