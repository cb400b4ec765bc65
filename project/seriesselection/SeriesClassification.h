#pragma once
// What kind of series a selection holds: correlation scaling, the
// contribution mode, standard-error twins, degrees of freedom and critical
// distances, whether a histogram may be applied, what the series' items are
// numbered by, and the re-resolution of a series type for another model.
// Free functions and static-only structs; nothing is kept between calls.
#include <memory>

#include "platform/classlib/CString.h"
#include "project/seriesselection/ModelSwitcher.h"
#include "project/seriesselection/SelectDataSeriesData.h"
#include "project/seriestypes/ProjectVector.h"

class DateTimeVariableInfo;
class ModelInfo;
class NCProject;
class ProjectionModel;
class ProjectVectorData;

namespace DataSeriesUtilities {

struct ContributionModeEnum {
  enum Mode : int {
    None = 0,
    Score = 1,
    DModX = 2,
    DModY = 3,
    YPred = 4,
    ScoreAL = 5,
    YPredAL = 6,
    DModXAL = 7,
    DModYAL = 8
  };

  // "None" for a value outside the modes.
  static const char* FromContributionMode(Mode mode);
  // Exact, case-sensitive; None for any other text.
  static Mode ToContributionMode(const char* text);
  // The mode of the first contribution series of the axes in use, then the
  // series; None when there is none.
  static Mode GetContributionMode(const SelectDataSeriesData* selection);
  // The contribution a point of the first series (or of the X axis in use)
  // breaks down into; model becomes that series' model number (-1 without a
  // model). None, model unchanged, when no candidate can be broken down or
  // the transformation does not keep points apart. Throws NCError for a
  // selection without series.
  static Mode GetContributionType(const SelectDataSeriesData* selection, int& model);
};

struct CorrelationScaleChecker {
  static bool IsCorrelationScaledVector(const char* id);
  // "Num" for a number series id; the id unchanged when it has no twin.
  static CString ToCorr(const char* id);
  static CString ToNonCorr(const char* id);
  // The correlation-scaled loading a plot of the model shows by default and
  // its number of components. Throws NCError for a mode other than the X or
  // the Y axis.
  static const ProjectVector* DefaultLoadingCorr(const ModelInfo& model, SelectDataSeriesData::Mode mode,
                                                 int& components);
  // The correlation-scaled type that stands in for type with this model;
  // null when there is none.
  static const ProjectVector* GetAltCorr(const ProjectVector* type, const ModelInfo& model);
};

// Which series types a project, a model or a dataset can offer.
class ProjectVectorFilter2 {
public:
  virtual ~ProjectVectorFilter2() = default;
  virtual bool UseProjectVector(const ProjectVector* type) const = 0;
};

class DefaultProjectFilter : public ProjectVectorFilter2 {
public:
  enum CorrCheckType : int { NoCorrCheck = 0, ExcludeCorrelationScaled = 1, OnlyCorrelationScaled = 2 };

  // project is borrowed and must outlive the filter. A model number above 0
  // (with the model bit in dataType) reads that model's record; a dataset
  // number above 0 (with the dataset bit) that dataset's information.
  DefaultProjectFilter(const NCProject* project, int model, int dataSet, ProjectVector::DataTypeEnum dataType,
                       ProjectVector::ObsOrPredType obsPredMask, bool checkScoreLoading,
                       ProjectVector::ScoreLoadingType scoreLoadingMask, CorrCheckType corrCheck);
  DefaultProjectFilter(const DefaultProjectFilter& other) = default;
  DefaultProjectFilter& operator=(const DefaultProjectFilter& other) = default;
  ~DefaultProjectFilter() override = default;

  bool UseProjectVector(const ProjectVector* type) const override;
  bool operator()(const ProjectVector* type) const { return UseProjectVector(type); }

private:
  ProjectVector::ObsOrPredType obsPredMask;
  bool crossValidated = true;
  bool noPredictiveComponents = false;
  bool noXSideOrthogonalComponents = false;
  bool noYSideOrthogonalComponents = false;
  bool excludeCenteredAndScaled = false;
  bool checkScoreLoading;
  bool upperLevel = false;
  bool lowerBatchLevel = false;
  bool moreThanOneComponent = false;
  ProjectVector::ScoreLoadingType scoreLoadingMask;
  CorrCheckType corrCheck;
  const NCProject* project;
  bool batchConditions = false;
};

// Every axis in use and every series is a number series or correlation
// scaled.
bool IsCorrelationScaled(const SelectDataSeriesData& selection);

// The cross-validation standard-error id of id; null when it has none.
const char* ToSEVector(const char* id);
bool IsCVSEVector(const char* id);
// Degrees of freedom of a standard-error series' component; -99 for any
// other id or without a model.
float GetDF(const char* id, const ProjectionModel* model, int component);
// The critical DModX of the selection's model; -99 without one. A component
// count of -1 becomes the model's count, written back.
double GetDCrit(const SelectDataSeriesData& selection, int model, int& components);
bool IsDistanceToModel(const ProjectVectorData& data);

bool IsTimeVector(const ProjectVector* type);
// The date/time variable whose values the series' items can be shown
// against (its own variable, or the project's default time variable for a
// date/time series); null when there is none or the selection transforms
// its values.
const DateTimeVariableInfo* GetTimeVector(const SelectDataSeriesData& selection, const ProjectVectorData& data);

bool CanHistogramTransform(const SelectDataSeriesData& selection);
// The largest (smallest) first multiplier of the axes in use and the
// series that take one; -99 when none has a value.
double GetMaxMultiplierValue(const SelectDataSeriesData& selection);
double GetMinMultiplierValue(const SelectDataSeriesData& selection);

// What a series' items are numbered by.
enum ArgumentType : int { NoArgument = 0, ObservationArgument = 1, VariableArgument = 2 };
ArgumentType GetProjectDataArgumentType(const ProjectVectorData& data);
ArgumentType GetVectorArgumentType(const SelectDataSeriesData& selection);

// Computed from the series (the selection's stored value is another one).
ProjectVector::ScoreLoadingType GetScoreLoadingType(const SelectDataSeriesData& selection);
ProjectVector::DataTypeEnum GetDataType(const SelectDataSeriesData& selection);

// How many entries of the selection leave their number at the same default
// as data does; 0 when data's number is not a default.
int NumberOfEqualDefaultArguments(const ProjectVectorData& data, const SelectDataSeriesData& selection,
                                  SelectDataSeriesData::Mode mode);

// Whether a series can be shown with a target model: its type exists for
// the target (possibly as another prototype of the same id), predicted
// series need predictions the target can make, and lag series need lags.
// The answer about the predictions is kept for later calls.
class CheckIfVectorIsAvailable : public ModelSwitcher::CheckProjectData {
public:
  // project is borrowed and must outlive the check.
  CheckIfVectorIsAvailable(const NCProject* project, int targetModel);
  CheckIfVectorIsAvailable(const CheckIfVectorIsAvailable&) = delete;
  CheckIfVectorIsAvailable& operator=(const CheckIfVectorIsAvailable&) = delete;
  ~CheckIfVectorIsAvailable() override;

  bool operator()(const ProjectVectorData& data) const override;
  // The last call found the series under another prototype of its id.
  bool WasReplaced() const { return replaced; }

private:
  std::unique_ptr<ModelInfo> target;
  const NCProject* project;
  mutable bool predictionsTried = false;
  mutable bool predictionsAvailable = false;
  mutable bool replaced = false;
};

// Re-resolves a series' type for another model.
class UpdateProjectVector : public ModelSwitcher::UpdateProjectData {
public:
  // target is borrowed and must outlive the functor.
  explicit UpdateProjectVector(const ModelInfo* target) : target(target) {}
  // True when the series type was replaced (possibly by none) and the
  // series must be stored again.
  bool operator()(ProjectVectorData& data) const override;

private:
  const ModelInfo* target;
};

}  // namespace DataSeriesUtilities
