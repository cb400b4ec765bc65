#pragma once
// What one plot or list shows: groups of result-vector requests with their
// axes, the data sources (0 the workset, n prediction set n), the view kind,
// labels, colouring, sort order and saved selections. A series holds no
// values: GetGroupData computes a group's table on demand. It is copied
// deeply and never shared between views. User-interface thread only.
#include <list>
#include <map>
#include <memory>
#include <vector>

#include "numeric/containers/NCIntegralVector.h"
#include "platform/classlib/CString.h"

class ColorObservationData;
class ConfigurationSection;
struct ColorByClasses;
struct IntervalClasses;
struct LimitEllipse;
struct LimitLine;
class OzmiraModel;
class OzmiraProject;
class OzProjectData;
class ProjectData;
class TemplateConfiguration;

// The interface the plot views and lists know a series by.
class SelectDataSeriesBase {
public:
  virtual ~SelectDataSeriesBase() = default;
  virtual int GetFirstConstant() const = 0;
  virtual bool GetSecondConstant() const = 0;
  virtual int GetThirdConstant() const = 0;
  virtual int GetModelNumber() const = 0;
  virtual int GetComponent(int index) const = 0;
  virtual int GetSixthConstant() const = 0;
  virtual bool GetModelName(CString& out) const = 0;
  virtual void GetLongTitle(CString& out) const = 0;
  virtual void GetXAxisTitle(CString& out) const = 0;
  virtual void GetYAxisTitle(CString& out) const = 0;
  virtual void GetValueSeriesName(CString& out, int group, int index) const = 0;
  virtual bool CanShowCUSUM() const = 0;
  virtual void WriteXML(ConfigurationSection& section) const = 0;
  virtual bool ReadXML(ConfigurationSection& section) = 0;
};

struct LabelChoice {
  int LimitStart = 1;    // 1-based first character shown
  int LimitLength = -1;  // -1: to the end
  int Column = -1;       // identifier column; -1: the program's default
  bool operator==(const LabelChoice&) const = default;
};

struct DataSeriesGroup {
  DataSeriesGroup() = default;
  // Deep: every request is cloned.
  DataSeriesGroup(const DataSeriesGroup& other);
  DataSeriesGroup& operator=(const DataSeriesGroup& other);
  ~DataSeriesGroup();

  std::vector<std::shared_ptr<OzProjectData>> Series;
  // 1 shown, 0 hidden, 2 its computation failed.
  std::vector<int> Visible;
  std::shared_ptr<OzProjectData> XAxisSeries;  // empty: the point number
  std::shared_ptr<OzProjectData> Axis3DSeries;
};

class OzDataSeries : public SelectDataSeriesBase {
public:
  enum ViewKind { Scatter = 0, Line = 1, Default = 2, Column = 3, List = 4, Scatter3D = 5, Scatter2D = 6, NotSet = 7 };
  typedef std::map<int, std::list<int>> SourceLists;
  typedef std::map<int, SourceLists> LabelLists;

  OzDataSeries(int viewKind, void* owner);
  OzDataSeries(const OzDataSeries& other);
  OzDataSeries& operator=(const OzDataSeries&) = delete;
  ~OzDataSeries() override;

  // SelectDataSeriesBase
  int GetFirstConstant() const override { return 1; }
  bool GetSecondConstant() const override { return false; }
  int GetThirdConstant() const override { return 0; }
  int GetModelNumber() const override;
  int GetComponent(int index) const override;
  int GetSixthConstant() const override { return 1; }
  bool GetModelName(CString& out) const override;
  // The title prefix of a single "t" or "p" series with both axes ("Scores
  // Comp[1] vs. Comp[2] vs. Comp[3]. "); empty otherwise.
  void GetLongTitle(CString& out) const override;
  void GetXAxisTitle(CString& out) const override;
  void GetYAxisTitle(CString& out) const override;
  void GetValueSeriesName(CString& out, int group, int index) const override;
  bool CanShowCUSUM() const override;
  void WriteXML(ConfigurationSection& section) const override;
  bool ReadXML(ConfigurationSection& section) override;

  // Groups and series; the series takes ownership of what it is given.
  void AddSeries(OzProjectData* series, int group);
  void ClearGroup(int group);
  void SetXAxisSeries(int group, OzProjectData* series);
  void SetAxis3DSeries(OzProjectData* series);
  OzProjectData* GetSeries(int group, int index) const;
  OzProjectData* GetXAxisSeries(int group) const;
  OzProjectData* GetAxis3DSeries(int group) const;
  int GetGroupCount() const { return static_cast<int>(Groups.size()); }
  int GetSeriesCount(int group) const;
  bool HasSeries() const;
  bool IsSeriesVisible(int index) const;
  void SetSeriesVisible(int index, bool visible);
  void KeepFirstGroup();
  void KeepOnlyGroup(int group);
  bool HasSeriesOfKind(int kind) const;

  // Data sources.
  void SetPredictions(const std::list<int>& predictions);
  // Drops and renumbers the sources after prediction sets were deleted;
  // true when more than one source is left.
  bool RemovePredictionSets(const std::list<int>& removed);
  void SetSelection(int source, bool variables, const std::list<int>& numbers);

  int GetProjectIndex(int point, int source, int group, bool variables) const;
  // Moves the marked items of the active project to the label column the
  // user picked (the task pane's label choice).
  void UpdateLabelSelections(bool variables);
  bool IsPointInSelection(int point, int source, int group, bool variables, int& labelColumn) const;
  // For the red and the blue marked set (primary-dataset observation
  // numbers): the sorted distinct texts the set has in the colouring
  // identifier column, or else in the label column, when the set is exactly
  // every observation with those texts; otherwise the set's primary
  // identifiers. column: the identifier column used, emptied when the blue
  // set falls back to primary identifiers. False without a project.
  bool GetMarkedGroupLabels(const std::vector<int>& red, const std::vector<int>& blue, std::vector<CString>& redLabels,
                            std::vector<CString>& blueLabels, CString& column) const;

  // View-kind predicates.
  bool IsLinePlot() const;
  bool IsColumnOrList() const { return ViewType == Column || ViewType == List; }
  bool IsColorByApplicable() const;
  int GetColorBy() const;
  bool IsColoredBy() const;

  // Labels and plot kinds.
  int GetLabelColumn(bool observations) const;
  bool UsesDefaultLabel(bool observations) const;
  void ResetLabelSelections(bool observations);
  bool IsSingleVectorPlot() const;
  bool IsPlottedAgainstNum() const;
  bool IsVariableProfilePlot() const;
  bool IsObservedVsPredictedPlot() const;
  bool CanSortData() const;
  bool CanShowErrorBars() const;
  std::unique_ptr<ProjectData> GetErrorBars(const ProjectData& groupData) const;
  bool CanViewAs3DScatter() const;
  bool ConvertTo3DScatter();

  // Limits (LimitLines.cpp): the lines of group 0 for its joined data, the
  // ellipses of a scores plot or loadings bi-plot, the limit label's text
  // (lineText: the regression-line label of an observed-vs-predicted plot).
  std::list<LimitLine>& GetLimitLines(std::list<LimitLine>& out, const ProjectData& groupData) const;
  std::list<LimitEllipse>& GetEllipses(std::list<LimitEllipse>& out) const;
  CString& GetStatisticsText(CString& out, const char* lineText) const;
  bool HasLimits() const;

  // Colour classes (ColorByClasses.cpp) of group 0 for the data source at
  // position source of Predictions; false when no class is made. A given
  // colouring keeps one category per class; without one a temporary serves.
  bool CalculateColorBy(int group, int source, ColorByClasses& out, ColorObservationData* coloring);
  // The values of a quantitative colour-by variable for the columns of the
  // group table; null for any other colour-by.
  std::unique_ptr<ProjectData> GetColorByValues(const ProjectData& groupData) const;
  // A 3D loadings plot's two classes: the model's X terms (the first
  // columns) in the begin colour and the Y terms in the end colour, for the
  // 3D style mapper; false for any other plot.
  bool GetVariableBlockClasses(const ProjectData& groupData, IntervalClasses& out) const;

  // Result column names in the user's words (SeriesTexts.cpp): class
  // placeholders ("$M1.DA2", "$M1.DA(Good)") named, the current model's
  // prefix gone, a spectral filter's prefix gone from titles.
  CString ExpandClassPlaceholders(CString text) const;
  CString GetTitleText(CString text) const;
  // The axis or legend text of a result column ("Comp[2]", the plural
  // variable term, "Pred. Yield"), terminology expanded.
  CString GetColumnDisplayName(CString text) const;
  // What the points of a result column are ("X variables", "Y variables",
  // "Observations", "BackgroundVariables"); other texts as they are.
  CString GetColumnCategory(const char* text) const;

  // Titles (PlotTitles.cpp): the default header and the finishing every
  // title passes through (histogram prefix, level note, colour-by text,
  // data sources, the header template).
  CString GetPlotTitle();
  CString FinishTitle(const char* base) const;
  // The names of the observations of a contribution request (mIndexes1
  // into from, mIndexes2 into to): with byGroups, a list that is whole
  // groups of the label column or of the source plot's colour-by
  // identifier is named by the groups; otherwise, and for any other list,
  // the observations' primary identifiers.
  void GetContributionNames(std::list<CString>& from, std::list<CString>& to, bool byGroups = true) const;
  // Kind tests shared by the titles, the plot views and the task pane.
  bool IsLoadingsBiPlot() const;  // "TCorr" vs "TCorr", then "PCorr" vs "PCorr"
  bool IsR2VQ2VPlot() const;
  bool IsGoodnessOfFitPlot() const;
  bool IsSPlot() const;
  bool IsLoadings3DPlot() const;
  void GetComponentChoices(bool& allowZero, bool& allowLast, bool& allowOrthogonal) const;
  // Axis texts (AxisTitles.cpp) from the assembled table of each group, in
  // group order; empty without series or tables.
  void GetXAxisTitle(CString& title, const std::list<std::shared_ptr<ProjectData>>& tables) const;
  void GetYAxisTitle(CString& title, const std::list<std::shared_ptr<ProjectData>>& tables) const;
  // The Y axis of a contribution plot: what is compared and the weighting.
  CString ContributionAxisText(const OzProjectData& request, OzmiraModel* model) const;

  // The table of a group for the source at position sourceIndex of
  // Predictions; empty when there is none. Throws Exception "No common
  // elements." when two tables share no item.
  std::shared_ptr<ProjectData>& GetGroupData(std::shared_ptr<ProjectData>& out, int sourceIndex, int group,
                                             bool strict, bool visibleOnly);
  void ApplyGroupTransforms(std::shared_ptr<ProjectData>& table) const;
  // A batch vector's values as measured, one row per batch of the request
  // (mIndexes1) that the phase model holds, columns the time points "0",
  // "1", ...; -99 after a batch's end. Null when no batch is left.
  std::unique_ptr<ProjectData> MakeBatchTable(const ProjectData& aligned, const OzProjectData& request) const;

  // Rebuilds the series for the phase models of the project (a batch
  // vector saved for all phases); false without a mother model.
  bool ExpandOverPhaseModels();

  const TemplateConfiguration& GetConfiguration() const { return *Configuration; }
  TemplateConfiguration& GetConfiguration() { return *Configuration; }
  void* GetOwner() const { return Owner; }

  std::vector<DataSeriesGroup> Groups;
  std::list<int> Predictions;
  bool ShowCUSUM = false;
  bool ShowLimits = false;
  int ShowErrorBars = 2;
  int SortData = 0;
  int SortBy = 0;
  bool CalculateHistogram = false;
  bool MakeNormalProbabilityPlot = false;
  LabelChoice VariableLabelChoice;
  LabelChoice ObservationLabelChoice;
  int Legend = 0;
  int ViewType;
  int ViewTypeBeforeHistogram;
  NCIntegralVector<int, -99> SortOrder;
  SourceLists SelectedVariables;
  SourceLists SelectedObservations;
  LabelLists SelectedVariableLabels;
  LabelLists SelectedObservationLabels;
  int ColorBy = 0;
  bool ReverseXAxis = false;

private:
  // The project object the first series of group 0 reads; null without one.
  OzmiraProject* SeriesProject() const;
  // A fresh request of the series' prediction-set form for source s, with
  // its settings; null when the registry does not know the name.
  std::unique_ptr<OzProjectData> RequestFor(const OzProjectData& series, int source) const;
  // The number of observations of source s (dataset s, or the workset).
  int ObservationCount(int source) const;
  // Substring and group steps of the template's group-by settings over the
  // classes made, then one colouring category per resulting class.
  void ApplyGroupBy(ColorByClasses& out, ColorObservationData& coloring) const;

  std::unique_ptr<TemplateConfiguration> Configuration;
  void* Owner;
};

// The number of terms of a model's name table (one row of names per
// identifier row, one name per term).
int CountTerms(const std::vector<std::vector<CString>>& names);
CString ApplyLabelLimit(const CString& label, const LabelChoice& limit);
CString GetYVariableName(OzmiraModel& model, int n);
CString GetPredictionSetVectorName(const CString& name);
bool HasConfidenceIntervals(const CString& name);
// The view kind's XML text ("Scatter" ... "NotSet").
const char* ViewKindName(int kind);
