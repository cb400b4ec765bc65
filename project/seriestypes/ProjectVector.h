#pragma once
// One series type: the record that says what a result series is (its id, the
// rows it runs along, where its values come from, how a plot chooses it) and
// the operations that compute it for a project as a series table. Each
// concrete type is a class derived from this one, of which exactly one
// prototype exists, registered with ProjectVectorHandler at start-up and
// never changed afterwards; callers find it in the registry and share it.
//
// A series is passed around as its id, a blank and its parameter text
// ("t M2,1,0,0"); the raw operations receive the parameter text and parse it
// with the protected helpers below (SeriesNameSyntax.h holds the free forms).
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "platform/classlib/CString.h"
#include "project/seriestables/ColumnIDs.h"
#include "workset/spec/ModelTypeE.h"

class ColumnTerms;
class ModelInfo;
class NCProject;
class ProjectData;

class ProjectVector {
public:
  // What the rows of a series run along.
  enum VectorTypeEnum : int {
    None = 0,
    VariablesAndScores = 1,
    ObservationsAndLoadings = 2,
    FComponent = 3,
    FLag = 4,
    AlignedVectors = 5,
    BatchVectors = 6
  };
  // Where the values come from; a bit mask.
  enum DataTypeEnum : int { DataSet = 1, PredictionSet = 2, Model = 4, SpectralFilter = 16 };
  // Which kinds of components a series is chosen by; a bit mask.
  enum ComponentType : int { NoComponent = 0, Predictive = 1, XSideOrthogonal = 2, YSideOrthogonal = 4, OSCComponent = 8 };
  // What the number, the second number and the batch index select.
  enum NumberType : int {
    NoNumber = 0,
    ItemNumber = 1,
    YVariable = 2,
    XVariable = 3,
    LagTermAndY = 4,
    ComponentRange = 5,
    BatchOnly = 6,
    XVariableInBatch = 7,
    YVariableInBatch = 8,
    YVariableAndPhase = 9,
    ComponentRangeInBatch = 10,
    UnusedBatchNumber = 11,
    IdentifierColumn = 12,
    BatchConditionVariable = 13,
    PhaseOnly = 14
  };
  enum ScoreLoadingType : int { NOSCORELOADING = 1, SCORE = 2, LOADING = 4, ALL = 7 };
  enum ObsOrPredType : int { Observed = 1, Predicted = 2, ObsAndPred = 3 };

  using Data = std::unique_ptr<ProjectData>;
  // A series number as the text carries it: 32 bits, "-1" is 4294967295.
  using Number = std::uint32_t;
  static constexpr Number AllNumbers = 0xFFFFFFFFu;

  ProjectVector();
  // The registry's search key; no series type is built this way.
  ProjectVector(VectorTypeEnum vectorType, const char* id, DataTypeEnum dataType, int componentType,
                NumberType numberType);
  // A copy is a plain ProjectVector with the base operations.
  ProjectVector(const ProjectVector& other);
  ProjectVector& operator=(const ProjectVector& other);
  virtual ~ProjectVector();

  virtual bool IsValidProject(const NCProject& project) const;
  virtual int GetComponentType() const;
  // Parses the four leading fields and returns CreateVector's result.
  virtual Data CreateVectorRaw(const NCProject& project, const CString& text) const;
  // Empty: a type that computes values overrides this or CreateVectorRaw.
  virtual Data CreateVector(const NCProject& project, const CString& source, int component, Number number,
                            int round) const;
  // Parses the leading fields and returns CreateColumnIDs' result.
  virtual ColumnIDs CreateColumnIDsRaw(const NCProject& project, const CString& text) const;
  // Throws NCError "Virtual baseclass called".
  virtual ColumnIDs CreateColumnIDs(const NCProject& project, const CString& source, int component,
                                    Number number) const;
  virtual bool IsNumVectorLike() const;
  virtual bool HasMultiplier() const;
  virtual bool HasResolvableCoefficients() const;
  // which is 1 or 2: the component kind of that component of a pair.
  virtual ComponentType GetDoubleCompComponentType(int which) const;

  const char* GetName() const { return id; }
  const char* GetLongName() const { return longName; }
  VectorTypeEnum GetType() const { return vectorType; }
  DataTypeEnum GetDataType() const { return dataType; }
  NumberType GetNumberType() const { return numberType; }
  ScoreLoadingType GetScoreLoadingType() const { return scoreLoadingType; }
  ObsOrPredType GetObsPredType() const { return obsOrPredType; }
  ModelTypeE::Model GetModelType() const { return modelTypes; }
  int GetFirstComponent() const { return firstComponent; }
  bool IsDisplayable() const { return displayable; }
  bool NeedsValidationRounds() const { return validationRounds; }
  bool IsNumVector() const { return numeric; }
  bool OnlyCrossValidated() const { return crossValidatedOnly; }
  bool UseUnscalingTransform() const { return unscaling; }
  bool IsContribution() const { return contribution; }
  bool IsImpulseResponseVector() const { return impulseResponse; }

  bool IsXVector() const;
  bool IsYVector() const;
  bool UseNumberID2() const;
  bool UseBatchIx() const;
  bool UseModel() const { return (dataType & Model) != 0; }
  // The component-type member is a single kind (not the virtual).
  bool HasOneComponent() const;
  bool IsT2RangeVector() const;
  bool IsCenteredAndScaled() const;

  static int SelectComponent(int componentType, int predictive, int xSide, int ySide);
  static int SelectMaxComponents(int componentType, const ModelInfo& info);
  // The empty text for a code without one.
  static const char* FromVectorTypeEnum(int code);
  static const char* FromScoreLoadingType(int code);
  static const char* FromObsOrPredType(int code);
  // Exact, case-sensitive; an unknown text gives 1.
  static VectorTypeEnum ToVectorTypeEnum(const char* text);
  static ScoreLoadingType ToScoreLoadingType(const char* text);
  static ObsOrPredType ToObsOrPredType(const char* text);
  // -1 unless source is exactly the name of a model of the project.
  static int GetModelNumber(const NCProject& project, const CString& source);
  // -1 unless source is "D?" followed by a number of 1 or more.
  static int GetDataSetNumber(const NCProject& project, const CString& source);

  // Read directly by the selection layer.
  int PointContribution = 0;
  int ContributionType = 0;
  bool ComponentSensitive = false;

protected:
  // Sets the record and adds this prototype to the registry; a constructor
  // sets what else its series needs after the call.
  void Init(const char* id, VectorTypeEnum vectorType, int dataType, int modelTypes, int componentType,
            NumberType numberType, ScoreLoadingType scoreLoadingType, ObsOrPredType obsOrPredType,
            bool displayable);

  // The field parsers return the position, relative to text, of the next
  // field, or -1 when no comma follows their last field.
  int Parse(const CString& text, CString& source, int& component, Number& number, int& round) const;
  int ParseScaleTransform(const CString& text, bool& backTransformed, bool& unscaled) const;
  int ParseBatchIx(const CString& text, int& batch) const;
  int ParseSecondNumber(const CString& text, Number& number) const;
  static int ParseInteger(const CString& text, int& value);
  // Appends; see SeriesNameSyntax.h.
  void ParseIntList(const CString& text, std::vector<Number>& numbers) const;
  static void ParseIntegerList(const CString& text, std::list<int>& numbers);

  // The one Y term y (from 1) of model n's predictive part; throws NCError
  // "Model %i is not a predictive model" for a model without one, and an
  // empty list for a y outside the model's Y terms.
  static std::unique_ptr<ColumnTerms> GetYColumnTerm(const NCProject& project, int n, Number y);

  void SetLongName(const char* name) { longName = name; }
  void SetFirstComponent(int first) { firstComponent = first; }
  void SetValidationRounds(bool on) { validationRounds = on; }
  void SetUnscaling(bool on) { unscaling = on; }
  void SetNumeric(bool on) { numeric = on; }
  void SetContribution(bool on) { contribution = on; }
  void SetCrossValidatedOnly(bool on) { crossValidatedOnly = on; }
  void SetImpulseResponse(bool on) { impulseResponse = on; }
  // For the few types that set their members without Init.
  void SetModelTypes(int mask) { modelTypes = static_cast<ModelTypeE::Model>(mask); }
  void SetObsOrPredType(ObsOrPredType type) { obsOrPredType = type; }
  void SetScoreLoadingType(ScoreLoadingType type) { scoreLoadingType = type; }
  void SetDisplayable(bool on) { displayable = on; }

private:
  const char* id = nullptr;
  const char* longName = nullptr;
  VectorTypeEnum vectorType = None;
  DataTypeEnum dataType = static_cast<DataTypeEnum>(0);
  int componentType = NoComponent;
  NumberType numberType = NoNumber;
  ScoreLoadingType scoreLoadingType = static_cast<ScoreLoadingType>(0);
  ObsOrPredType obsOrPredType = static_cast<ObsOrPredType>(0);
  bool unscaling = false;
  bool validationRounds = false;
  bool numeric = false;
  bool contribution = false;
  bool crossValidatedOnly = false;
  int firstComponent = 1;
  bool impulseResponse = false;
  ModelTypeE::Model modelTypes = static_cast<ModelTypeE::Model>(0);
  bool displayable = false;
};

// One of the five average and standard-deviation prototypes of aligned
// batches (by identity).
bool IsAvgStdDevVector(const ProjectVector* type);
