#pragma once
// The small descriptive record that a project keeps for every model beside
// the model itself: name and description, type, data sizes, component
// counts, goodness-of-fit per component, class or phase, group, batch-level
// projects built from it, PLS-tree settings and a few facts about its
// workset. Model lists, the model tree, reports and the matching rules of
// the model utilities read it without loading the fitted model.
//
// The project hands out copies (ModelProject::GetModelInfo gives a new record
// the caller deletes). Stored as record "ModelInfo" version 7; versions 1 to
// 6 are read as well.
#include <cstdint>
#include <iosfwd>
#include <vector>

#include "dataset/batch/BatchLevelInfo.h"
#include "model/info/PLSTreeProperties.h"
#include "numeric/containers/NCDataVector.h"
#include "numeric/containers/NCIntegralVector.h"
#include "numeric/containers/NCStringVector.h"
#include "platform/classlib/CString.h"
#include "streams/persist/UStreamBase.h"
#include "workset/spec/ModelTypeE.h"

class InputStreamDirectory;
class ModelProject;
class PSData;
class PSPipe;
class ProjectionModel;
class WorksetSpec;

class ModelInfo : public virtual UStreamBase {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  // The two facts that are learnt from the project on first use.
  enum TriStateFact : std::int32_t { FactNo = 0, FactYes = 1, FactUnknown = 2 };

  ModelInfo();
  // The record of a new model built from its workset (required), the pipe and
  // the workset data built from it (either may be null). A null name or
  // description is generated; type 255 is derived from the pipe; the flag
  // permits marking the record as a batch model.
  ModelInfo(const WorksetSpec* workset, const PSPipe* pipe, const PSData* data, const char* name,
            const char* description, ModelTypeE::CombinedType type, bool allowBatchModel);
  ModelInfo(const ModelInfo& other);
  ModelInfo& operator=(const ModelInfo& other);
  ~ModelInfo() override;

  // Exchanges every member but the stream pass flag.
  void swap(ModelInfo& other);
  // Every member back to its default.
  void clear();

  // Every stored member is equal (floats by value, missing equal missing).
  bool operator==(const ModelInfo& other) const;
  bool operator!=(const ModelInfo& other) const { return !(*this == other); }

  CString GetDescription() const { return description; }
  // The type as display text; empty for a mother model and for a type
  // outside the model types.
  CString GetModelType() const;
  // Class (or phase) n's name; else n in decimal, "-" for 0.
  CString GetClassPhaseName(int n) const;
  // "BM3" or "CM3": the mother model of the record's group.
  CString FormatMotherName() const;
  bool IsMyClassMother(int n) const;
  bool HasClassMother() const { return classMother != 0; }
  // OPLS: predictive plus orthogonal; otherwise the predictive components.
  int SizeComponents() const;
  int SizePredictiveComponents() const { return predictiveComponents; }
  int SizeXSideOrthogonalComponents() const { return xSideOrthogonalComponents; }
  int SizeYSideOrthogonalComponents() const { return ySideOrthogonalComponents; }
  float GetR2XCum(int a) const;
  float GetR2YCum(int a) const;
  void SetClassNames(const std::vector<CString>& names) { classNames = names; }

  // These fill their cached member from the project when it is not known
  // yet; a caller that wants it kept saves the record again.
  bool HasClassSpecificVariables(const ModelProject* project) const;
  // Whether the model's Y in the dataset's units may be taken straight from
  // the dataset instead of being sent back through the model's pipe.
  bool CanWeOptimizeYVariables(const ModelProject* project) const;
  float GetYAverage(const ModelProject* project) const;
  // a from 0 (Y itself) to the predictive components; -99 beyond.
  float GetYResStdDev(int a, const ModelProject* project) const;

  // Refreshes the counts and statistics from a fitted model.
  void UpdateModelInfo(const ProjectionModel* model);

  // ---- The record (public: the project layer and the program read it) ----
  CString name;
  std::int32_t modelNumber = 0;  // negative for the mother model of a group
  std::int32_t numXColumns = 0;
  std::int32_t numYColumns = 0;
  std::int32_t numObservations = 0;
  std::int32_t dataSetNumber = -1;
  std::int32_t modelType = ModelTypeE::InvalidType;
  std::int32_t classOrPhase = 0;
  bool xHasLags = false;
  // Element 1 before any component, element a+1 after a components.
  NCDataVector<float> ssY;
  float predictiveSSYOfOPLS = -99.0f;
  NCDataVector<float> ssX;
  // Element a for component a.
  NCDataVector<float> q2;
  NCDataVector<float> q2Cum;
  NCDataVector<float> q2Limit;
  NCDataVector<float> eigenValues;
  NCIntegralVector<int, -99> iterations;
  NCIntegralVector<int, -99> usedClassNumbers;
  NCIntegralVector<int, -99> observationClasses;
  NCIntegralVector<int, -99> significance;
  NCIntegralVector<int, -99> sourceModels;
  std::int64_t creationTime = 0;  // seconds since 1970, UTC
  NCIntegralVector<unsigned long, 0> batchLevelProjectIDs;
  NCStringVector batchLevelProjectPaths;
  std::vector<CreateBatchLevelInfo> batchLevelCreationInfos;
  std::int32_t cvRounds = 0;
  bool adjustedR2 = false;
  bool xCentered = false;
  bool yCentered = false;
  std::int8_t hierarchicalBaseType = 0;
  std::int32_t worksetID = 0;
  std::int32_t laggedSimpleTerms = 0;
  std::int32_t expandedSize = 0;
  std::int32_t expandedTerms = 0;
  std::int32_t expandedTermColumns = 0;
  std::int32_t worksetYCount = 0;
  bool batchModel = false;
  bool finalModel = false;
  PLSTreeProperties plsTreeProperties;
  bool reservedFlag = false;
  NCDataVector<float> predictiveSSXOnly;
  NCDataVector<float> predictiveSSYOnly;
  NCDataVector<float> ssYXSideOrthogonal;
  NCDataVector<float> ssYYSideOrthogonal;
  NCDataVector<float> ssXXSideOrthogonal;
  NCDataVector<float> xSideOrthoEigenValues;
  NCDataVector<float> ySideOrthoEigenValues;
  NCIntegralVector<int, -99> xSideCompSignificance;
  NCIntegralVector<int, -99> ySideCompSignificance;
  std::int32_t batchYTreatment = 0;
  // Learnt lazily (see GetYAverage), hence mutable.
  mutable float yAverage = -99.0f;
  mutable NCDataVector<float> yResStdDev;
  CString description;
  std::int32_t classMother = 0;
  std::int32_t predictiveComponents = 0;
  std::int32_t xSideOrthogonalComponents = 0;
  std::int32_t ySideOrthogonalComponents = 0;
  std::vector<CString> classNames;
  mutable std::int32_t hasVariableLimits = FactUnknown;
  mutable std::int32_t hasClassSpecificVariables = FactUnknown;

protected:
  bool UStreamableStartWrite(std::ostream& s) override;
  bool UStreamableStartRead(std::istream& s) override;
  void UStreamableReset() override;
  bool UStreamableWriteBases(std::ostream& s);
  bool UStreamableReadBases(std::istream& s);
  bool UStreamableWrite(std::ostream& s);
  bool UStreamableRead(std::istream& s);

private:
  bool ReadStreamDirectory(std::istream& s, int version);
  bool ReadSequential(std::istream& s, int version);

  bool streamStarted = false;
};
