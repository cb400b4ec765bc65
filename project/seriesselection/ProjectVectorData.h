#pragma once
// One series of a project named precisely enough to compute it: the series
// type (a registry prototype), its source (a model, a dataset, the
// prediction set or the OSC filter), its components, the item it runs for,
// its batch, and the display and contribution settings a plot keeps with
// it. A plain value: copies share the model record.
//
// Numbers and components may be stored as -1, "the default" (the last
// component, the default variable ...); they are resolved against a
// project when read through the getters that take one.
//
// Three textual forms: the display name (GetFormattedName,
// GetProjectVectorName), the key text that identifies the series in table
// columns (ToStdString) and the stored settings section (WriteSection,
// ReadSection).
#include <string>
#include <utility>
#include <vector>

#include "model/reconstruction/WeightTypeE.h"
#include "platform/classlib/CString.h"
#include "platform/ncutil/NCError.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestypes/ProjectVector.h"
#include "utilities/OvPointer.h"

class ConfigurationSection;
class ModelInfo;
class NCBatchModel;
class NCProject;

// A stored series that does not fit the project it is read into.
class ReadVectorException : public NCError {
public:
  explicit ReadVectorException(const CString& message);
  ReadVectorException(const ReadVectorException& other);
  ~ReadVectorException() override;
};

class ProjectVectorData {
public:
  enum WeightType : int {
    None = 0,
    P = 1,
    PP = 2,
    WStar = 3,
    WStarWStar = 4,
    AbsCoeffCS = 5,
    VIP = 6,
    RX = 7,
    RY = 8,
    CoeffCS = 9,
    PRange = 10,
    WStarRange = 11
  };

  using Number = ProjectVector::Number;
  using ModelInfoPtr = OvPointer<ModelInfo, StandardDeleter<ModelInfo>>;
  // A batch point or a named reference: name and weight (maturity).
  using NamedWeight = std::pair<CString, float>;

  static constexpr Number DefaultNumber = ProjectVector::AllNumbers;

  ProjectVectorData();
  ProjectVectorData(const ProjectVectorData& other);
  ProjectVectorData& operator=(const ProjectVectorData& other);
  ~ProjectVectorData();

  // ---- plain accessors
  const ProjectVector* GetProjectVector() const { return projectVector; }
  void SetProjectVector(const ProjectVector* type) { projectVector = type; }
  const ModelInfoPtr& GetModelInfoPtr() const { return modelInfo; }
  // Shares the record; the series then has no dataset.
  void SetModelInfoPtr(const ModelInfoPtr& info);
  int GetDataSet() const { return dataSet; }
  void SetDataSet(int number) { dataSet = number; }
  void SetNumber(Number value) { number = value; }
  void SetNumberID2(Number value) { numberID2 = value; }
  void SetYVar(int value) { yVar = value; }
  ProjectData::CoefficientStatus GetCoefficientStatus() const { return coefficientStatus; }
  void SetCoefficientStatus(ProjectData::CoefficientStatus status) { coefficientStatus = status; }
  void SetPredComponent(int value) { predictiveComponent = value; }
  void SetXSideOrthoComponent(int value) { xSideOrthoComponent = value; }
  void SetYSideOrthoComponent(int value) { ySideOrthoComponent = value; }

  // ---- model and components
  // Null unless the series is a model series with a record.
  const ModelInfo* GetModelInfo() const;
  // The model number of GetModelInfo(), 0 without one.
  int GetModelNumber() const;
  int GetComponent(int kind, bool resolve) const;
  int GetComponent(bool resolve) const;
  void SetComponent(int kind, int value);
  void SetComponent(int value);
  int GetPredComponent(bool resolve) const;
  int GetXSideOrthoComponent(bool resolve) const;
  int GetYSideOrthoComponent(bool resolve) const;
  int GetMaxComponents(const NCProject* project, int kind) const;
  int GetMaxComponents(const NCProject* project) const;
  int GetNumberIDComponent() const;
  int GetNumberID2Component() const;

  // ---- numbers
  // The number resolved by the type's number type; without a project a
  // stored -1 comes back unchanged.
  Number GetNumber(const NCProject* project) const;
  Number GetNumberID2(const NCProject* project, bool resolve) const;
  int GetYVar(const NCProject* project) const;
  void SetDefaultNumberID(const NCProject& project);
  // Fills data with the default series of a vector type; false when there
  // is no model to take it from. Throws NCError when the primary dataset
  // is needed and cannot be loaded.
  static bool SetProjectVectorDataDefault(const NCProject& project, ProjectVector::VectorTypeEnum vectorType,
                                          ProjectVectorData& data, ProjectVector::DataTypeEnum dataType,
                                          const ModelInfo* model, ProjectVector::ObsOrPredType obsPred);
  // Whether the numbers (and batch) name something the project has.
  bool CheckNumberIDs(const NCProject& project) const;

  // ---- names
  // "PS", "OSC", "DS<n>", "M<n>" or "".
  CString GetDataSourceName() const;
  CString GetBatchName(const NCProject& project);
  CString GetFormattedName(const NCProject* project, int titleID) const;
  CString GetProjectVectorName(const NCProject* project, bool strip, const CString& prefix, int titleID) const;
  // One line naming the series completely, written the same in every
  // locale; "" without a series type.
  std::string ToStdString(const NCProject* project) const;

  // ---- stored settings
  void WriteSection(ConfigurationSection* section) const;
  // True when a complete specification was read, false when a required key
  // is missing; throws NCError or ReadVectorException when the stored
  // series does not fit the project.
  bool ReadSection(const NCProject& project, const ConfigurationSection* section, bool useCurrentModel);

  // ---- comparisons
  // Weights, observation and component lists, multipliers, scale, offset,
  // lags and flags play no part.
  bool operator==(const ProjectVectorData& other) const;
  bool operator!=(const ProjectVectorData& other) const { return !(*this == other); }
  bool HasEqualBatchArguments(const ProjectVectorData& other) const;
  bool HasEqualNumberArguments(const ProjectVectorData& other) const;
  // Whether both can be rows of one series table.
  bool IsJoinableData(const ProjectVectorData& other) const;
  bool IsYVarContribution() const;

  // ---- weight types
  static WeightTypeE::WeightType NCWeightType(WeightType type);
  // "" for a value outside the table.
  static const char* GetWeightName(WeightType type);
  // Exact, case-sensitive; None for an unknown name.
  static WeightType ToWeightType(const char* name);

  // ---- the members (read and set directly by the selection layer)
  int batchIndex = -1;  // -1 the batch average, 0 the standard deviation
  bool unscaled = true;
  bool backTransformed = true;
  int crossValidationRound = 1;
  double multiplier1 = -99.0;
  double multiplier2 = -99.0;
  double scaling = 1.0;
  double offset = 0.0;
  WeightType weightType = None;
  std::vector<int> firstObservations;
  std::vector<int> secondObservations;
  std::vector<int> componentList;
  std::vector<NamedWeight> referenceItems;
  std::vector<NamedWeight> groupItems;
  bool alignedMaturity1 = false;
  bool alignedMaturity2 = false;
  int startLag = 1;
  int endLag = 1;
  Number number = DefaultNumber;
  Number numberID2 = DefaultNumber;
  int predictiveComponent = -1;
  int xSideOrthoComponent = -1;
  int ySideOrthoComponent = -1;
  int oscComponent = -1;
  int yVar = 0;

private:
  bool HasModel() const;
  bool CheckBatchID(const NCProject& project, const NCBatchModel* batchModel) const;
  bool SameSource(const ProjectVectorData& other, bool strictDataSet) const;
  void WriteContributionVector(ConfigurationSection* section, const char* key,
                               const std::vector<NamedWeight>& items) const;
  void ReadContributionVector(const ConfigurationSection* section, const char* key, std::vector<NamedWeight>& items);

  const ProjectVector* projectVector = nullptr;
  ModelInfoPtr modelInfo;
  int dataSet = 0;
  ProjectData::CoefficientStatus coefficientStatus = ProjectData::NoCoefficients;
};
