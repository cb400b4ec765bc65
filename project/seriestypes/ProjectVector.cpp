/*
 * Holds what the series types have in common. A concrete type describes itself through Init, which
 * also registers it; the Raw functions then split a series text into source, component, number and
 * round and hand the parts to the virtual CreateVector or CreateColumnIDs. The yes/no questions
 * are answered from the stored description alone, mostly from the number type, component type or
 * id. Text parsing is left to SeriesNameSyntax, while model lookups go through the project passed
 * in. The list of average/standard deviation prototypes is the one piece of state shared between
 * objects here.
 */
#include "project/seriestypes/ProjectVector.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "model/info/ModelInfo.h"
#include "model/predictive/PredictiveModel.h"
#include "model/projection/ProjectionModel.h"
#include "platform/ncutil/NCError.h"
#include "project/core/NCProject.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestypes/ProjectVectorHandler.h"
#include "project/seriestypes/SeriesNameSyntax.h"
#include "project/seriestypes/SeriesTypeFamilies.h"
#include "utilities/OvPointer.h"
#include "workset/spec/ColumnTerms.h"

namespace {

struct CodeText {
  int code;
  const char* text;
};

// Entries are found by their code, not by position, so the gaps in the tables below (4 is followed
// by 7 for score/loading) do no harm.
const CodeText kVectorTypeTexts[] = {{0, "None"},
                                     {1, "Variables and Scores"},
                                     {2, "Observations and Loadings"},
                                     {3, "F(Component)"},
                                     {4, "F(Lag)"},
                                     {5, "Aligned Vectors"},
                                     {6, "Batch Vectors"}};
const CodeText kScoreLoadingTexts[] = {{1, "NOSCORELOADING"}, {2, "SCORE"}, {4, "LOADING"}, {7, "ALL"}};
const CodeText kObsOrPredTexts[] = {{1, "Observed"}, {2, "Predicted"}, {3, "ObsAndPred"}};

// The array is taken by reference so that its length is deduced and a new table row needs no count
// changed. A code without a row gives an empty text, never null.
template <std::size_t N>
const char* CodeToText(const CodeText (&table)[N], int code) {
  for (const CodeText& entry : table)
    if (entry.code == code) return entry.text;
  return "";
}

// The match is exact, case included: "score" is not "SCORE" and yields the caller's fallback, as a
// null text does.
template <std::size_t N>
int TextToCode(const CodeText (&table)[N], const char* text, int unknown) {
  if (text == nullptr) return unknown;
  for (const CodeText& entry : table)
    if (std::strcmp(entry.text, text) == 0) return entry.code;
  return unknown;
}

// The null test comes first because strcmp must not be given a null pointer.
bool IdIs(const char* id, const char* other) { return id != nullptr && std::strcmp(id, other) == 0; }

// Built on the first call, so a prototype noted during static initialisation finds the list ready
// whatever the order of the source files.
std::vector<const ProjectVector*>& AvgStdDevPrototypes() {
  static std::vector<const ProjectVector*> prototypes;
  return prototypes;
}

using ModelHold = OvPointer<const ProjectionModel, MemberFuncDeleter<const ProjectionModel>>;

}  // namespace

ProjectVector::ProjectVector() = default;

// Unlike Init, this neither registers the object nor sets its model types, score/loading type or
// observed/predicted type.
ProjectVector::ProjectVector(VectorTypeEnum vectorType, const char* id, DataTypeEnum dataType, int componentType,
                             NumberType numberType)
    : id(id), longName(id), vectorType(vectorType), dataType(dataType), componentType(componentType),
      numberType(numberType) {}

// Copying does not run Init, so a copy is not registered by being made. IsAvgStdDevVector compares
// addresses and will not recognise a copy of a noted prototype either.
ProjectVector::ProjectVector(const ProjectVector& other) = default;
ProjectVector& ProjectVector::operator=(const ProjectVector& other) = default;
ProjectVector::~ProjectVector() = default;

void ProjectVector::Init(const char* id_, VectorTypeEnum vectorType_, int dataType_, int modelTypes_,
                         int componentType_, NumberType numberType_, ScoreLoadingType scoreLoadingType_,
                         ObsOrPredType obsOrPredType_, bool displayable_) {
  id = id_;
  longName = id_;
  vectorType = vectorType_;
  dataType = static_cast<DataTypeEnum>(dataType_);
  modelTypes = static_cast<ModelTypeE::Model>(modelTypes_);
  componentType = componentType_;
  numberType = numberType_;
  scoreLoadingType = scoreLoadingType_;
  obsOrPredType = obsOrPredType_;
  displayable = displayable_;
  // Comes last so that the object is handed over with its description complete. When Init runs
  // inside a constructor, the more derived parts do not exist yet, and a virtual call made now
  // would not reach their overrides.
  RegisterPrototype(this);
}

bool ProjectVector::IsValidProject(const NCProject&) const { return true; }

int ProjectVector::GetComponentType() const { return componentType; }

// The parts start out empty or zero, and whatever Parse does not set reaches CreateVector that
// way. The result of Parse itself is not looked at.
ProjectVector::Data ProjectVector::CreateVectorRaw(const NCProject& project, const CString& text) const {
  CString source;
  int component = 0;
  Number number = 0;
  int round = 0;
  Parse(text, source, component, number, round);
  return CreateVector(project, source, component, number, round);
}

// A type without its own version yields no data, whereas the base CreateColumnIDs throws. A type
// that overrides only this one therefore still fails when asked for its columns.
ProjectVector::Data ProjectVector::CreateVector(const NCProject&, const CString&, int, Number, int) const {
  return nullptr;
}

ColumnIDs ProjectVector::CreateColumnIDsRaw(const NCProject& project, const CString& text) const {
  CString source;
  int component = 0;
  // Needed only because Parse fills all four parts; the columns are chosen without the round.
  Number number = 0;
  int round = 0;
  Parse(text, source, component, number, round);
  return CreateColumnIDs(project, source, component, number);
}

ColumnIDs ProjectVector::CreateColumnIDs(const NCProject&, const CString&, int, Number) const {
  throw NCError("Virtual baseclass called");
}

bool ProjectVector::IsNumVectorLike() const { return numeric; }
bool ProjectVector::HasMultiplier() const { return false; }
bool ProjectVector::HasResolvableCoefficients() const { return false; }
ProjectVector::ComponentType ProjectVector::GetDoubleCompComponentType(int) const { return Predictive; }

// Not the opposite of IsYVector: LagTermAndY answers true to both, and types such as
// ComponentRange to neither.
bool ProjectVector::IsXVector() const {
  switch (numberType) {
    case XVariable:
    case LagTermAndY:
    case XVariableInBatch:
      return true;
    default:
      return false;
  }
}

bool ProjectVector::IsYVector() const {
  switch (numberType) {
    case YVariable:
    case LagTermAndY:
    case YVariableInBatch:
    case YVariableAndPhase:
      return true;
    default:
      return false;
  }
}

// Independent of UseBatchIx: ComponentRangeInBatch needs both a second number and a batch.
bool ProjectVector::UseNumberID2() const {
  switch (numberType) {
    case LagTermAndY:
    case ComponentRange:
    case YVariableAndPhase:
    case ComponentRangeInBatch:
    case PhaseOnly:
      return true;
    default:
      return false;
  }
}

bool ProjectVector::UseBatchIx() const {
  switch (numberType) {
    case BatchOnly:
    case XVariableInBatch:
    case YVariableInBatch:
    case ComponentRangeInBatch:
    case UnusedBatchNumber:
      return true;
    default:
      return false;
  }
}

bool ProjectVector::HasOneComponent() const {
  switch (componentType) {
    case Predictive:
    case XSideOrthogonal:
    case YSideOrthogonal:
    case OSCComponent:
      return true;
    default:
      return false;
  }
}

// Recognised by the id text, so renaming either id where the type is defined silently turns this
// off.
bool ProjectVector::IsT2RangeVector() const { return IdIs(id, "T2Range") || IdIs(id, "T2RangePS"); }

bool ProjectVector::IsCenteredAndScaled() const {
  for (const char* name : {"CoeffCS", "CoeffCSLag", "CoeffCScvSELag", "CoeffCScv", "CoeffCScvSE"})
    if (IdIs(id, name)) return true;
  return false;
}

// Picks one of three values by component type: with 3, 1 and 0, XSideOrthogonal gives 1. Other
// types give 0, including OSCComponent, although HasOneComponent is true for it.
int ProjectVector::SelectComponent(int type, int predictive, int xSide, int ySide) {
  switch (type) {
    case Predictive:
      return predictive;
    case XSideOrthogonal:
      return xSide;
    case YSideOrthogonal:
      return ySide;
    default:
      return 0;
  }
}

int ProjectVector::SelectMaxComponents(int type, const ModelInfo& info) {
  return SelectComponent(type, info.SizePredictiveComponents(), info.SizeXSideOrthogonalComponents(),
                         info.SizeYSideOrthogonalComponents());
}

const char* ProjectVector::FromVectorTypeEnum(int code) { return CodeToText(kVectorTypeTexts, code); }
const char* ProjectVector::FromScoreLoadingType(int code) { return CodeToText(kScoreLoadingTexts, code); }
const char* ProjectVector::FromObsOrPredType(int code) { return CodeToText(kObsOrPredTexts, code); }

// Unknown or null text becomes VariablesAndScores, not the "None" entry, which is returned only
// when spelled out.
ProjectVector::VectorTypeEnum ProjectVector::ToVectorTypeEnum(const char* text) {
  return static_cast<VectorTypeEnum>(TextToCode(kVectorTypeTexts, text, VariablesAndScores));
}

ProjectVector::ScoreLoadingType ProjectVector::ToScoreLoadingType(const char* text) {
  return static_cast<ScoreLoadingType>(TextToCode(kScoreLoadingTexts, text, NOSCORELOADING));
}

ProjectVector::ObsOrPredType ProjectVector::ToObsOrPredType(const char* text) {
  return static_cast<ObsOrPredType>(TextToCode(kObsOrPredTexts, text, Observed));
}

// Returns the number of the model a source names, or -1. "Mean" fails at the digit test; "M3" is
// read as 3 and accepted only if model 3 exists and is named exactly "M3". Trailing text such as
// "M3x" therefore fails at the name comparison unless the model really bears that name.
int ProjectVector::GetModelNumber(const NCProject& project, const CString& source) {
  if (source.GetLength() < 2 || source[0] != 'M') return -1;
  const char* digits = source.GetString() + 1;
  while (*digits == ' ' || *digits == '\t') ++digits;
  if (*digits == '+' || *digits == '-') ++digits;
  if (*digits < '0' || *digits > '9') return -1;
  // Starts again right after the M, since the pointer above moved past blanks and sign only to
  // check that a digit follows.
  const int number = SeriesNameSyntax::ReadSigned(source.GetString() + 1);
  std::unique_ptr<ModelInfo> info(project.GetModelInfo(number));
  if (!info || info->name.str() != source.str()) return -1;
  return number;
}

int ProjectVector::GetDataSetNumber(const NCProject&, const CString& source) {
  return SeriesNameSyntax::DataSetNumber(source);
}

int ProjectVector::Parse(const CString& text, CString& source, int& component, Number& number, int& round) const {
  return SeriesNameSyntax::Parse(text, source, component, number, round);
}

int ProjectVector::ParseScaleTransform(const CString& text, bool& backTransformed, bool& unscaled) const {
  return SeriesNameSyntax::ParseScaleTransform(text, backTransformed, unscaled);
}

int ProjectVector::ParseBatchIx(const CString& text, int& batch) const {
  return SeriesNameSyntax::ParseInteger(text, batch);
}

int ProjectVector::ParseSecondNumber(const CString& text, Number& number) const {
  return SeriesNameSyntax::ParseSecondNumber(text, number);
}

int ProjectVector::ParseInteger(const CString& text, int& value) { return SeriesNameSyntax::ParseInteger(text, value); }

void ProjectVector::ParseIntList(const CString& text, std::vector<Number>& numbers) const {
  SeriesNameSyntax::ParseIntList(text, numbers);
}

void ProjectVector::ParseIntegerList(const CString& text, std::list<int>& numbers) {
  SeriesNameSyntax::ParseIntegerList(text, numbers);
}

// Throws when the model is absent or not predictive, but a y out of range only gives an empty
// list, so callers must check the size and not for null.
std::unique_ptr<ColumnTerms> ProjectVector::GetYColumnTerm(const NCProject& project, int n, Number y) {
  // Keeps the model held until return, because the predictive part and its Y terms are reached
  // through it.
  ModelHold model(project.GetModel(n));
  const PredictiveModel* predictive = model.Get() ? model->GetPredictiveModel() : nullptr;
  if (predictive == nullptr) {
    CString message;
    message.Format("Model %i is not a predictive model", n);
    throw NCError(message);
  }
  auto terms = std::make_unique<ColumnTerms>();
  // Terms count from 1: with three of them, 3 picks the last while 0 and 4 add nothing. The range
  // is tested in Number, before the cast to int, so a huge value cannot be narrowed into a valid
  // index.
  const ColumnTerms* yTerms = predictive->GetYTerms();
  // The number comes from a series text: checked, never trusted.
  if (yTerms != nullptr && y >= 1 && y <= static_cast<Number>(yTerms->Size()))
    terms->AppendTerm((*yTerms)[static_cast<int>(y)]);
  return terms;
}

// Stores the bare pointer without owning it, so the prototype must stay at the same address for
// later lookups. Noting it twice changes no answer.
void NoteAvgStdDevPrototype(const ProjectVector* prototype) { AvgStdDevPrototypes().push_back(prototype); }

bool IsAvgStdDevVector(const ProjectVector* type) {
  ProjectVectorHandler::Instance();  // the family notes its prototypes while it registers
  const auto& prototypes = AvgStdDevPrototypes();
  return type != nullptr && std::find(prototypes.begin(), prototypes.end(), type) != prototypes.end();
}
