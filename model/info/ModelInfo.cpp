/*
 * Keeps the summary record of one model: its sizes, type, name, sums of squares and statistics per
 * component. The long constructor fills it from a workset and its data, UpdateModelInfo refreshes
 * it from the model's components, and the getters derive texts, R2 values and yes/no answers from
 * it. One macro list of members drives copying, swapping, clearing and comparison. The stream part
 * writes a directory of numbered entries, and reads either that or the older sequential layout
 * into a cleared record. The numeric vectors count from 1, so those that include component 0 keep
 * component a at a + 1.
 */
#include "model/info/ModelInfo.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <istream>
#include <memory>
#include <ostream>
#include <set>
#include <utility>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/lists/NCObservations.h"
#include "model/o2pls/NCO2PLSModel.h"
#include "model/opls/NCOPLSModel.h"
#include "model/predictive/PredictiveModel.h"
#include "model/project/ModelPipes.h"
#include "model/project/ModelProject.h"
#include "model/projection/ProjectionModel.h"
#include "model/tags/ModelStreamTags.h"
#include "numeric/containers/NCDataMatrix.h"
#include "streams/persist/StreamDirectory.h"
#include "utilities/bytestream/ByteStream.h"
#include "utilities/strings/LanguageString.h"
#include "utilities/strings/OvString.h"
#include "utilities/usercomm/UserComm.h"
#include "workset/pipes/BatchYVarTreatment.h"
#include "workset/pipes/BlockData.h"
#include "workset/pipes/BlockPipe.h"
#include "workset/pipes/PSData.h"
#include "workset/pipes/PSPipe.h"
#include "workset/pipes/PipeFront.h"
#include "workset/pipes/PipeYSide.h"
#include "workset/spec/BlockSpec.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ModelTerm.h"
#include "workset/spec/WorksetSpec.h"
#include "workset/spec/WorksetStreamSupport.h"

OV_DEFINE_USTREAMABLE_DATA(ModelInfo, ModelStreamTags::ModelInfoTag.version, ModelStreamTags::ModelInfoTag.magic)

namespace {

// Missing numbers are stored as exactly -99 and recognised by plain equality, so the marker must
// not be rounded or rescaled on its way through the record.
constexpr float kModelInfoMissing = -99.0f;

// The low four bits of a combined type hold the base model and the higher bits are masked off, so
// 0x21 and 0x01 both give part 1.
int InfoModelPart(int type) { return type & 0xF; }

// True for the parts that model Y from X; a PCA type of either block gives false, which keeps the
// Y statistics out of its record.
bool InfoIsPredictivePart(int type) {
  const int part = InfoModelPart(type);
  return part == ModelTypeE::PLS || part == ModelTypeE::OPLS || part == ModelTypeE::O2PLS;
}

// The standard deviation of all present values of a matrix around its
// column means; -99 when it is not defined.
float ModelInfoStdDevOf(double ss, long n) {
  // The test !(ss > 0) also catches NaN, and n < 2 would make the divisor zero or negative. Values
  // without any spread therefore give -99, not 0. With ss = 8 and n = 3 the result is sqrt(8 / 2)
  // = 2.
  if (ss == -99.0 || !(ss > 0.0) || n < 2) return kModelInfoMissing;
  const double sd = std::sqrt(ss / static_cast<double>(n - 1));
  return std::isfinite(sd) ? static_cast<float>(sd) : kModelInfoMissing;
}

// The count is that of the cells present: 10 rows by 2 columns with 3 missing gives n = 17 and a
// divisor of 16. One degree of freedom is taken off for the whole matrix, not one per column.
float ModelInfoStdDev(const NCDataMatrix<float>& values) {
  return ModelInfoStdDevOf(values.GetSSAroundColumnMeans(),
                           static_cast<long>(values.SizeRows()) * values.SizeColumns() - values.GetNumMisVal());
}

bool BlockHasClassSpecificTerms(const BlockSpec* block) {
  if (block == nullptr) return false;
  for (int i = 1; i <= block->SizeTerms(); ++i) {
    const ModelTerm* term = block->GetModelTerm(i);
    if (term == nullptr) continue;
    const std::set<int>& classes = term->GetClasses();
    // An empty class set, or one that contains 0, means the term is not tied to particular
    // classes. A term with {1, 2} makes the block class-specific, one with {0, 1} does not.
    if (!classes.empty() && classes.count(0) == 0) return true;
  }
  return false;
}

// The workset itself must not be null; either of its blocks may be, and then counts as having no
// class-specific terms.
bool WorksetHasClassSpecificVariables(const WorksetSpec* workset) {
  return BlockHasClassSpecificTerms(workset->GetXBlock()) || BlockHasClassSpecificTerms(workset->GetYBlock());
}

// Null means that the variable has no batch treatment, that there is no Y block, or that the
// variable number is 0; callers use it as the test for a batch Y.
const BatchYVarTreatment* WorksetBatchYTreatment(const WorksetSpec* workset, unsigned long variable) {
  const BlockSpec* y = workset->GetYBlock();
  return y != nullptr && variable != 0 ? y->GetBatchYVarTreatment(variable) : nullptr;
}

// Entry readers with the shared rule: a missing entry raises when required
// and answers false otherwise; an entry that does not read raises when
// required and answers false otherwise.
std::istream* ModelInfoEntry(InputStreamDirectory& dir, unsigned short id, bool required) {
  std::istream* in = dir.GetInput(id);
  if (in == nullptr && required) throw OvStreamError(CString("ReadFromStreamDir failed"));
  return in;
}

// Gives false instead of nothing so that a reader can return its result directly; with required
// set it does not return at all.
bool ModelInfoEntryFailed(bool required) {
  if (required) throw OvStreamError(CString("Error when reading from stream"));
  return false;
}

template <class T>
bool ReadInfoValue(T& value, InputStreamDirectory& dir, unsigned short id, bool required) {
  std::istream* in = ModelInfoEntry(dir, id, required);
  if (in == nullptr) return false;
  // These are the widths the three byte readers below cover. A wider member such as creationTime
  // has to be read through a variable of its stored width.
  static_assert(sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4);
  // The entry is read into a local first, so an optional entry that fails halfway leaves the
  // caller's value as it was.
  T read{};
  if constexpr (sizeof(T) == 4)
    ReadFourBytes(&read, 1, *in);
  else if constexpr (sizeof(T) == 2)
    ReadTwoBytes(&read, 1, *in);
  else
    ReadBytes(&read, 1, *in);
  if (!in->good()) return ModelInfoEntryFailed(required);
  value = read;
  return true;
}

// Booleans are stored as one byte, and any nonzero byte reads as true.
bool ReadInfoBool(bool& value, InputStreamDirectory& dir, unsigned short id, bool required) {
  std::uint8_t byte = 0;
  if (!ReadInfoValue(byte, dir, id, required)) return false;
  value = byte != 0;
  return true;
}

// The object is read in place, without the temporary used for plain values; a missing optional
// entry leaves it untouched.
bool ReadInfoObject(UStreamBase& object, InputStreamDirectory& dir, unsigned short id, bool required) {
  std::istream* in = ModelInfoEntry(dir, id, required);
  if (in == nullptr) return false;
  *in >> object;
  if (!in->good()) return ModelInfoEntryFailed(required);
  return true;
}

bool ReadInfoString(CString& text, InputStreamDirectory& dir, unsigned short id, bool required) {
  std::istream* in = ModelInfoEntry(dir, id, required);
  if (in == nullptr) return false;
  CString read;
  // Both the string reader's answer and the stream's state must be good before the caller's text
  // is replaced.
  if (!ReadBinaryString(read, *in) || !in->good()) return ModelInfoEntryFailed(required);
  text = read;
  return true;
}

// The parameter is a fixed 32-bit type, so the stored width does not depend on the platform's int.
void WriteInfoInt(std::int32_t value, std::ostream& os) { WriteFourBytes(&value, 1, os); }
void WriteInfoFloat(float value, std::ostream& os) { WriteFourBytes(&value, 1, os); }
void WriteInfoBool(bool value, std::ostream& os) {
  const std::uint8_t byte = value ? 1 : 0;
  WriteBytes(&byte, 1, os);
}
// The value is narrowed to 16 bits, so what is passed must lie within -32768 to 32767; the readers
// use std::int16_t for the same entries.
void WriteInfoShort(std::int32_t value, std::ostream& os) {
  const std::int16_t v = static_cast<std::int16_t>(value);
  WriteTwoBytes(&v, 1, os);
}

// The creation record of a batch-level project as records of versions 3
// and 4 describe it: a code and the variables of excluded raw data.
CreateBatchLevelInfo InfoRebuildCreationRecord(std::int32_t code, const NCIntegralVector<int, -99>& excluded) {
  // Duration and end point go into every rebuilt record, the code adds at most one more component,
  // and an unknown code adds none. Code 2 with excluded variables 5 and 9 gives five components:
  // Duration, EndPoint, RawData, RawDataExcluded 5 and RawDataExcluded 9.
  CreateBatchLevelInfo info;
  info.push_back(BatchLevelComponent(BatchLevelComponent::Duration, -1));
  info.push_back(BatchLevelComponent(BatchLevelComponent::EndPoint, -1));
  if (code == 1)
    info.push_back(BatchLevelComponent(BatchLevelComponent::Scores, -1));
  else if (code == 2)
    info.push_back(BatchLevelComponent(BatchLevelComponent::RawData, -1));
  else if (code == 3)
    info.push_back(BatchLevelComponent(BatchLevelComponent::Summary, 20));
  for (int i = 1; i <= excluded.Size(); ++i)
    info.push_back(BatchLevelComponent(BatchLevelComponent::RawDataExcluded, excluded[i]));
  return info;
}

// Sizes are compared first so that the index stays within both vectors; the order of the strings
// counts.
bool InfoSameStrings(const NCStringVector& a, const NCStringVector& b) {
  if (a.Size() != b.Size()) return false;
  for (int i = 1; i <= a.Size(); ++i)
    if (!(a[i] == b[i])) return false;
  return true;
}

}  // namespace

// Every member that the record stores and copies, in declaration order.
#define OZ_MODEL_INFO_MEMBERS(X)                                                                         \
  X(name) X(modelNumber) X(numXColumns) X(numYColumns) X(numObservations) X(dataSetNumber) X(modelType) \
  X(classOrPhase) X(xHasLags) X(ssY) X(predictiveSSYOfOPLS) X(ssX) X(q2) X(q2Cum) X(q2Limit)             \
  X(eigenValues) X(iterations) X(usedClassNumbers) X(observationClasses) X(significance) X(sourceModels) \
  X(creationTime) X(batchLevelProjectIDs) X(batchLevelCreationInfos) X(cvRounds) X(adjustedR2)           \
  X(xCentered) X(yCentered) X(hierarchicalBaseType) X(worksetID) X(laggedSimpleTerms) X(expandedSize)   \
  X(expandedTerms) X(expandedTermColumns) X(worksetYCount) X(batchModel) X(finalModel)                  \
  X(plsTreeProperties) X(reservedFlag) X(predictiveSSXOnly) X(predictiveSSYOnly) X(ssYXSideOrthogonal)  \
  X(ssYYSideOrthogonal) X(ssXXSideOrthogonal) X(xSideOrthoEigenValues) X(ySideOrthoEigenValues)         \
  X(xSideCompSignificance) X(ySideCompSignificance) X(batchYTreatment) X(yAverage) X(yResStdDev)        \
  X(description) X(classMother) X(predictiveComponents) X(xSideOrthogonalComponents)                    \
  X(ySideOrthogonalComponents) X(classNames) X(hasVariableLimits) X(hasClassSpecificVariables)

ModelInfo::ModelInfo() = default;

// The base is constructed afresh and the streaming flag is not in the member list, so a copy does
// not take over the state of a write or read in progress.
ModelInfo::ModelInfo(const ModelInfo& other) : UStreamBase() {
// The list expands to one assignment per member. A member missing from it would be silently
// dropped by copying, swapping, clearing and comparing alike, so a new stored member must be added
// there.
#define OZ_MODEL_INFO_COPY(m) m = other.m;
  OZ_MODEL_INFO_MEMBERS(OZ_MODEL_INFO_COPY)
#undef OZ_MODEL_INFO_COPY
  batchLevelProjectPaths = other.batchLevelProjectPaths;
}

ModelInfo& ModelInfo::operator=(const ModelInfo& other) {
  // The copy is made before anything here changes: if it throws, this record is intact, and
  // assigning a record to itself works too.
  ModelInfo copy(other);
  swap(copy);
  return *this;
}

ModelInfo::~ModelInfo() = default;

void ModelInfo::swap(ModelInfo& other) {
  if (this == &other) return;
  using std::swap;
// The unqualified call, with std::swap brought in above, picks a type's own swap where it has one
// and falls back on the general one.
#define OZ_MODEL_INFO_SWAP(m) swap(m, other.m);
  OZ_MODEL_INFO_MEMBERS(OZ_MODEL_INFO_SWAP)
#undef OZ_MODEL_INFO_SWAP
  // The string vector has no exchange of its own.
  NCStringVector paths(batchLevelProjectPaths);
  // Exchanged through the copy made above; without it the first assignment would lose this
  // record's paths.
  batchLevelProjectPaths = other.batchLevelProjectPaths;
  other.batchLevelProjectPaths = paths;
}

// Swapping with a default record resets every listed member and leaves the streaming flag alone,
// which lets UStreamableRead clear the record in the middle of a read.
void ModelInfo::clear() {
  ModelInfo empty;
  swap(empty);
}

// Equality is strict: name, creation time and the cached facts count as well. Two records of the
// same model differ when one has already worked out a fact that the other still holds as unknown.
bool ModelInfo::operator==(const ModelInfo& other) const {
#define OZ_MODEL_INFO_EQUAL(m) \
  if (!(m == other.m)) return false;
  OZ_MODEL_INFO_MEMBERS(OZ_MODEL_INFO_EQUAL)
#undef OZ_MODEL_INFO_EQUAL
  return InfoSameStrings(batchLevelProjectPaths, other.batchLevelProjectPaths);
}

// Describes a model before its components are known. The two sums of squares start with one
// element, the place for component 0. The pipe and the data may each be null, and the record then
// falls back on what the workset can tell.
ModelInfo::ModelInfo(const WorksetSpec* workset, const PSPipe* pipe, const PSData* data, const char* givenName,
                     const char* givenDescription, ModelTypeE::CombinedType type, bool allowBatchModel)
    : ssY(1), ssX(1) {
  // Without a workset the record keeps its default members apart from the two one-element vectors.
  if (workset == nullptr) return;
  classNames = workset->GetClasses();
  // Without a pipe the question of limits stays open, and CanWeOptimizeYVariables looks it up in
  // the stored pipe when it is first asked.
  hasVariableLimits = FactUnknown;
  const bool classSpecific = WorksetHasClassSpecificVariables(workset);
  hasClassSpecificVariables = classSpecific ? FactYes : FactNo;

  // The type is worked on as an int because the part tests mask its bits and the record stores it
  // as a number.
  int typeCode = type;
  if (pipe != nullptr) {
    if (const BlockPipe* x = pipe->GetXPipe()) {
      const PipeFront* front = x->GetPipeFront();
      const ColumnTerms* terms = front != nullptr ? front->GetColumnTerms() : nullptr;
      // The loop ends at the first term with lags, since one is enough to answer for the whole X
      // block.
      if (terms != nullptr)
        for (int i = 1; i <= terms->Size() && !xHasLags; ++i) xHasLags = (*terms)[i].HasLags();
    }
    classOrPhase = pipe->GetClass();
    // An invalid type asks for the type to be derived from the pipe. Discriminant analysis is
    // tested first because the later tests look just at which blocks and class exist and would
    // call it plain PLS. X and Y with class 2 give PLS_Class; X alone with class 0 gives PCA_X.
    if (typeCode == ModelTypeE::InvalidType) {
      if (pipe->IsPLSDa())
        typeCode = ModelTypeE::PLS_DA;
      else if (!pipe->HasXPipe())
        typeCode = ModelTypeE::PCA_Y;
      else if (pipe->HasYPipe())
        typeCode = classOrPhase != 0 ? ModelTypeE::PLS_Class : ModelTypeE::PLSModel;
      else
        typeCode = classOrPhase != 0 ? ModelTypeE::PCA_Class : ModelTypeE::PCA_X;
    }
    // A class pipe with class-specific terms, in a workset that holds no observation classes, gets
    // a nonzero base type, and that alone makes CanWeOptimizeYVariables answer false.
    if (classOrPhase > 0 && classSpecific && workset->GetObservationClasses() == nullptr) hierarchicalBaseType = 1;
    // With a pipe at hand the fact is settled now, as yes or no, and no later lookup is needed.
    const auto* limits = pipe->GetVariableToLimitMap();
    hasVariableLimits = limits != nullptr && !limits->empty() ? FactYes : FactNo;
  }

  const BlockData* xData = data != nullptr ? data->GetXData() : nullptr;
  const BlockData* yData = data != nullptr ? data->GetYData() : nullptr;
  if (data != nullptr) {
    // These are the columns and rows that reached the model's data, which may differ in number
    // from the terms of the workset; worksetYCount below keeps the latter for comparison.
    numXColumns = xData != nullptr ? xData->values.SizeColumns() : 0;
    numYColumns = yData != nullptr ? yData->values.SizeColumns() : 0;
    numObservations = data->GetObsIDs() != nullptr ? data->GetObsIDs()->Size() : 0;
    // Element 1 is the total sum of squares at component 0, the denominator of every cumulative
    // R2.
    if (xData != nullptr) ssX(1, static_cast<float>(xData->values.GetSS()));
    if (yData != nullptr) ssY(1, static_cast<float>(yData->values.GetSS()));
    xCentered = xData != nullptr && xData->centered;
    // Centering of Y is recorded just for predictive types, so a PCA of the Y block reports false
    // here even when its block is centered.
    yCentered = yData != nullptr && InfoIsPredictivePart(typeCode) && yData->centered;
    sourceModels = data->GetSourceModels();
  } else {
    // Without data the workset's own counts stand in for the sizes.
    numXColumns = workset->SizeX(-1);
    numYColumns = workset->SizeY(-1);
    numObservations = workset->SizeObservations();
  }

  // Class 0 stands for no class, which GetClassPhaseName shows as a dash, so it is not listed
  // among the used classes.
  for (int c : workset->GetUsedClassNums())
    if (c != 0) usedClassNumbers.push_back(c);
  if (workset->GetObservationClasses() != nullptr) observationClasses = *workset->GetObservationClasses();

  // Null asks for the standard text, while an empty description that was given is kept as empty.
  description = givenDescription != nullptr ? CString(givenDescription) : CString(LanguageString::Get(10040));

  modelNumber = workset->GetModelNumber();
  const NCDataSet* dataSet = workset->GetDataSet();
  dataSetNumber = dataSet != nullptr ? dataSet->GetNumber() : -1;
  modelType = typeCode;
  // No component exists yet; UpdateModelInfo sets the counts from the model.
  predictiveComponents = xSideOrthogonalComponents = ySideOrthogonalComponents = 0;
  const BlockSpec* xBlock = workset->GetXBlock();
  const BlockSpec* yBlock = workset->GetYBlock();
  laggedSimpleTerms = (xBlock != nullptr ? xBlock->SizeSimpleTermsLagged() : 0) +
                      (yBlock != nullptr ? yBlock->SizeSimpleTermsLagged() : 0);
  expandedSize =
      (xBlock != nullptr ? xBlock->SizeExpanded() : 0) + (yBlock != nullptr ? yBlock->SizeExpanded() : 0);
  predictiveSSYOfOPLS = kModelInfoMissing;
  classMother = 0;
  // A term counts here when it expands to more than one column. Terms with 1, 3 and 4 columns add
  // 2 to expandedTerms and 3 + 4 = 7 to expandedTermColumns.
  for (int i = 1; i <= workset->SizeTerms(); ++i) {
    const ModelTerm* term = workset->GetModelTerm(i);
    if (term != nullptr && term->GetNumExpandedColumns() > 1) {
      ++expandedTerms;
      expandedTermColumns += term->GetNumExpandedColumns();
    }
  }

  creationTime = static_cast<std::int64_t>(std::time(nullptr));
  cvRounds = 0;
  adjustedR2 = false;
  worksetID = static_cast<std::int32_t>(workset->GetWSID());
  worksetYCount = workset->SizeY(-1);
  // Stays false unless every condition below holds; the name and the Y treatment further down
  // depend on the result, so it must be settled before them.
  batchModel = false;

  const NCProjectBase* project = workset->GetProject();
  const NCObservations* observations = project != nullptr ? project->GetObservations() : nullptr;
  const int phaseID = observations != nullptr ? observations->GetPhaseID() : 0;
  const BatchImportSettings* batchSettings = project != nullptr ? project->GetBatchImportSettings() : nullptr;
  const int modelPart = InfoModelPart(typeCode);
  // A batch model needs a batch project, exactly one Y column, the caller's consent and a PLS or
  // OPLS part; O2PLS does not qualify. In a project with phases the workset must also hold
  // observation classes.
  if (batchSettings != nullptr && batchSettings->IsBatch() && numYColumns == 1 && allowBatchModel &&
      (modelPart == ModelTypeE::PLS || modelPart == ModelTypeE::OPLS) &&
      (workset->GetObservationClasses() != nullptr || phaseID < 1)) {
    // The workset numbers its X terms first, so with 10 X terms the first Y term is number 11.
    const ModelTerm* firstY = workset->GetModelTerm(workset->SizeX(-1) + 1);
    // The order is checked before the first mother variable is asked for. With phases, the model
    // must then belong to one of them or carry a negative number, the mark of a mother of class
    // models; without phases the treated Y is enough.
    if (firstY != nullptr && firstY->GetTermOrder() >= 1 &&
        WorksetBatchYTreatment(workset, firstY->GetMotherVariable(1)) != nullptr)
      batchModel = phaseID < 1 || classOrPhase != 0 || modelNumber < 0;
  }

  // A given name wins, even an empty one. A negative number makes a mother name, so -3 becomes
  // "BM3" for a batch model and "CM3" otherwise; other models get the numbered standard name.
  if (givenName != nullptr)
    name = givenName;
  else if (modelNumber < 0)
    name = FormatMotherName();
  else
    name = OvString::Format(10039UL, modelNumber);

  if (data != nullptr && batchModel) {
    // The phase is appended after a colon to generated names alone, and just for the exact type
    // PLS_Class with observations and a real class; a name from the caller is left as it is.
    if (phaseID > 0 && givenName == nullptr && typeCode == ModelTypeE::PLS_Class && numObservations > 0 &&
        classOrPhase > 0)
      name = OvString::Format("%s:%s", name.GetString(), GetClassPhaseName(classOrPhase).GetString());
    // The treatment is taken from the first Y column in the data, which is the sole one, since a
    // batch model requires numYColumns to be 1.
    if (yData != nullptr && yData->terms.Size() >= 1) {
      const ColumnTerm& first = yData->terms[1];
      if (first.GetTermOrder() >= 1)
        if (const BatchYVarTreatment* treatment = WorksetBatchYTreatment(workset, first.GetMotherVariable(1)))
          batchYTreatment = treatment->GetTreatment();
    }
  }

  if (data != nullptr && pipe != nullptr && yData != nullptr && InfoIsPredictivePart(typeCode)) {
    // Messages raised while the Y values are transformed back are held off the user: these
    // statistics are a by-product, and a failure just leaves them unset.
    MuteUserCommScope mute;
    // Back works on the matrix it is given, so it gets a copy and the model's own Y data stay
    // scaled.
    NCDataMatrix<float> y(yData->values);
    if (pipe->Back(&y, &yData->terms, true, BlockE::YBlock, nullptr, nullptr)) {
      const double mean = y.GetMean();
      // Storing a mean that is infinite or not a number as -99 lets readers test for one marker.
      yAverage = std::isfinite(mean) ? static_cast<float>(mean) : kModelInfoMissing;
      // This first element belongs to component 0: before any component is fitted, the residual of
      // Y is its own variation around the column means.
      yResStdDev.push_back(ModelInfoStdDev(y));
    }
  }
}

// The text is empty for a mother, recognised by its negative number, and for types outside the
// cases below.
CString ModelInfo::GetModelType() const {
  if (modelNumber < 0) return CString();
  // The stored number is converted before the switch, so an unexpected value ends in the default
  // branch instead of being cast blindly.
  const ModelTypeE::CombinedType type = ModelTypeE::ToModelType(modelType);
  switch (type) {
    case ModelTypeE::PLSModel:
    case ModelTypeE::OPLSModel:
    case ModelTypeE::O2PLSModel:
    case ModelTypeE::PCA_X:
    case ModelTypeE::PCA_Y:
    case ModelTypeE::PCA_XY:
    case ModelTypeE::PLS_DA:
    case ModelTypeE::O2PLS_DA:
      return CString(ModelTypeE::GetModelTypeName(type));
    // Class models add the class or phase in parentheses, by name when the record knows one and by
    // number otherwise.
    case ModelTypeE::PCA_Class:
    case ModelTypeE::PLS_Class:
    case ModelTypeE::OPLS_Class:
    case ModelTypeE::O2PLS_Class:
      return OvString::Format("%s(%s)", ModelTypeE::GetModelTypeName(type),
                              GetClassPhaseName(classOrPhase).GetString());
    default:
      return CString();
  }
}

// Classes count from 1 while the vector counts from 0. With the names A and B, 2 gives "B", 5
// gives "5" and 0 gives "-".
CString ModelInfo::GetClassPhaseName(int n) const {
  if (n >= 1 && n <= static_cast<int>(classNames.size())) return classNames[static_cast<std::size_t>(n - 1)];
  if (n != 0) return OvString::Format("%d", n);
  return CString("-");
}

// A mother uses its own number and a class model the number of its mother, both without the sign:
// model 7 with classMother -3 gives "CM3". The prefix follows this record's own batchModel.
CString ModelInfo::FormatMotherName() const {
  const int number = modelNumber < 0 ? std::abs(modelNumber) : std::abs(classMother);
  return OvString::Format(batchModel ? "BM%i" : "CM%i", number);
}

// Signs are ignored, so 3 and -3 name the same mother. The zero test keeps a model without a
// mother from matching n = 0.
bool ModelInfo::IsMyClassMother(int n) const { return classMother != 0 && std::abs(classMother) == std::abs(n); }

// For OPLS the two kinds are stored apart and their sum is the model's total, as 1 predictive and
// 3 orthogonal make 4. For O2PLS just the predictive ones are counted.
int ModelInfo::SizeComponents() const {
  if (InfoModelPart(modelType) == ModelTypeE::OPLS) return predictiveComponents + xSideOrthogonalComponents;
  return predictiveComponents;
}

namespace {

// (SS(0) - SS(a)) / SS(0) over a vector of sums of squares; -99 where that
// is not a number (a zero total, whatever the count) or a is outside the
// stored components.
float ModelInfoR2Cum(const NCDataVector<float>& ss, int a) {
  // Component a lives at element a + 1, so a = 3 needs at least four elements.
  if (a < 0 || a + 1 > ss.Size()) return kModelInfoMissing;
  const double total = ss[1];
  // This comes before the shortcut for component 0, so a block without any variation is missing
  // there as well.
  if (total == 0.0) return kModelInfoMissing;
  // Nothing is explained before the first component, so the answer is 0 without looking at the
  // missing markers.
  if (a == 0) return 0.0f;
  const double rest = ss[a + 1];
  if (total == -99.0 || rest == -99.0) return kModelInfoMissing;
  // A total of 200 with 50 left gives 0.75. The result is not clipped: a rest larger than the
  // total gives a negative value.
  const double r2 = (total - rest) / total;
  return std::isfinite(r2) ? static_cast<float>(r2) : kModelInfoMissing;
}

}  // namespace

float ModelInfo::GetR2XCum(int a) const { return ModelInfoR2Cum(ssX, a); }

float ModelInfo::GetR2YCum(int a) const { return ModelInfoR2Cum(ssY, a); }

// The answer is worked out once and cached, although the method is const. Without a project an
// unknown fact stays unknown and the answer is false; a workset that cannot be found is cached as
// no.
bool ModelInfo::HasClassSpecificVariables(const ModelProject* project) const {
  if (hasClassSpecificVariables == FactUnknown && project != nullptr) {
    const WorksetSpec* workset = project->GetWSSpec(modelNumber);
    hasClassSpecificVariables = workset != nullptr && WorksetHasClassSpecificVariables(workset) ? FactYes : FactNo;
    // GetWSSpec hands over a counted use of the workset, which has to be given back once the terms
    // have been examined.
    if (workset != nullptr) workset->DecrementUseCount();
  }
  return hasClassSpecificVariables == FactYes;
}

// Answers true when nothing stands in the way. The limits are looked up and cached first, so that
// work is done even for models which a later test rejects.
bool ModelInfo::CanWeOptimizeYVariables(const ModelProject* project) const {
  if (hasVariableLimits == FactUnknown && project != nullptr) {
    // The limits are the pipe's Y side's: a stored pipe is read without its
    // X block.
    const std::unique_ptr<PipeYSide> pipe = ModelPipes::GetYSide(project, modelNumber);
    hasVariableLimits = pipe && pipe->HasVariableLimits() ? FactYes : FactNo;
  }
  if (ModelTypeE::IsDA(static_cast<ModelTypeE::CombinedType>(modelType))) return false;
  if (hierarchicalBaseType != 0 || sourceModels.Size() > 0 || batchModel) return false;
  // The comparison is with no, not with yes: a fact still unknown for want of a project also
  // refuses.
  if (hasVariableLimits != FactNo) return false;
  // Every Y of the workset must have reached the model as one column; 3 in the workset against 2
  // in the data gives false.
  return numYColumns == worksetYCount;
}

float ModelInfo::GetYAverage(const ModelProject*) const {
  // The statistics of a fitted model are filled by the predictive models'
  // residuals once those models exist; until then the stored values stand.
  return yAverage;
}

float ModelInfo::GetYResStdDev(int a, const ModelProject* project) const {
  GetYAverage(project);
  // The bound is on a, not on a + 1: with four elements, component 3 is the last one and reads
  // element 4.
  if (a >= 0 && a < yResStdDev.Size()) return yResStdDev[a + 1];
  return kModelInfoMissing;
}

// ---- Stream record --------------------------------------------------------

bool ModelInfo::UStreamableStartWrite(std::ostream& s) {
  // A second call within the same pass answers true without writing again. The flag is shared with
  // reading and holds until UStreamableReset clears it, so a reset must lie between two passes.
  if (streamStarted) return true;
  streamStarted = true;
  // The parts follow in a fixed order, header, base, own members, and the first failure stops the
  // rest.
  return MyStreamableData.Write(s) && UStreamableWriteBases(s) && UStreamableWrite(s);
}

bool ModelInfo::UStreamableStartRead(std::istream& s) {
  if (streamStarted) return true;
  streamStarted = true;
  // The base is not read here because UStreamableRead does that itself, before it clears the
  // record.
  return MyStreamableData.Check(s) && UStreamableRead(s);
}

void ModelInfo::UStreamableReset() {
  // The base keeps streaming state of its own, so both levels are reset together.
  streamStarted = false;
  UStreamBase::UStreamableReset();
}

bool ModelInfo::UStreamableWriteBases(std::ostream& s) { return UStreamBase::UStreamableStartWrite(s); }

bool ModelInfo::UStreamableReadBases(std::istream& s) { return UStreamBase::UStreamableStartRead(s); }

bool ModelInfo::UStreamableWrite(std::ostream& s) {
  // The 60 equals the number of entries written below, so keep the two in step when adding one.
  // The ids have gaps: 4, 8, 18, 19 and 44 are not written, and the reader still accepts 8 and 44
  // from older records.
  OutputStreamDirectory dir(s, 60);
  WriteInfoInt(classMother, dir.GetOutput(0));
  dir.GetOutput(1) << batchLevelProjectIDs;
  dir.GetOutput(2) << batchLevelProjectPaths;
  {
    std::ostream& out = dir.GetOutput(3);
    // The vector goes out as a count followed by its records, and the reader depends on that count
    // to know when to stop.
    const std::uint32_t count = static_cast<std::uint32_t>(batchLevelCreationInfos.size());
    WriteFourBytes(&count, 1, out);
    for (const CreateBatchLevelInfo& info : batchLevelCreationInfos)
      if (!info.WriteObject(out)) break;
  }
  WriteInfoBool(reservedFlag, dir.GetOutput(5));
  WriteInfoBool(finalModel, dir.GetOutput(6));
  WriteInfoBool(batchModel, dir.GetOutput(7));
  WriteBinaryString(name.GetString(), dir.GetOutput(9));
  WriteBinaryString(description.GetString(), dir.GetOutput(10));
  WriteInfoInt(modelNumber, dir.GetOutput(11));
  WriteInfoInt(numXColumns, dir.GetOutput(12));
  WriteInfoInt(numYColumns, dir.GetOutput(13));
  WriteInfoInt(numObservations, dir.GetOutput(14));
  WriteInfoInt(dataSetNumber, dir.GetOutput(15));
  WriteInfoInt(classOrPhase, dir.GetOutput(16));
  WriteInfoInt(predictiveComponents, dir.GetOutput(17));
  WriteInfoInt(laggedSimpleTerms, dir.GetOutput(20));
  WriteInfoInt(expandedSize, dir.GetOutput(21));
  WriteInfoInt(expandedTerms, dir.GetOutput(22));
  WriteInfoInt(expandedTermColumns, dir.GetOutput(23));
  WriteInfoInt(cvRounds, dir.GetOutput(24));
  // The type takes 16 bits, which the reader expects from version 6 on; before that the entry was
  // one byte with the old numbering.
  WriteInfoShort(modelType, dir.GetOutput(25));
  WriteInfoBool(xHasLags, dir.GetOutput(26));
  dir.GetOutput(27) << ssX;
  dir.GetOutput(28) << ssY;
  dir.GetOutput(29) << q2;
  dir.GetOutput(30) << q2Cum;
  dir.GetOutput(31) << q2Limit;
  dir.GetOutput(32) << eigenValues;
  dir.GetOutput(33) << iterations;
  dir.GetOutput(34) << usedClassNumbers;
  dir.GetOutput(35) << observationClasses;
  dir.GetOutput(36) << significance;
  // The low 32 bits of the time are kept. The reader widens them as unsigned, so times up to the
  // year 2106 come back unchanged.
  WriteInfoInt(static_cast<std::int32_t>(static_cast<std::uint32_t>(creationTime & 0xFFFFFFFF)), dir.GetOutput(37));
  WriteInfoBool(adjustedR2, dir.GetOutput(38));
  WriteInfoBool(xCentered, dir.GetOutput(39));
  WriteInfoBool(yCentered, dir.GetOutput(40));
  {
    const std::int8_t base = hierarchicalBaseType;
    WriteBytes(&base, 1, dir.GetOutput(41));
  }
  dir.GetOutput(42) << sourceModels;
  WriteInfoInt(worksetID, dir.GetOutput(43));
  WriteInfoFloat(predictiveSSYOfOPLS, dir.GetOutput(45));
  dir.GetOutput(46) << predictiveSSXOnly;
  dir.GetOutput(47) << predictiveSSYOnly;
  WriteInfoInt(worksetYCount, dir.GetOutput(48));
  WriteInfoInt(xSideOrthogonalComponents, dir.GetOutput(49));
  WriteInfoInt(ySideOrthogonalComponents, dir.GetOutput(50));
  dir.GetOutput(51) << ssYXSideOrthogonal;
  dir.GetOutput(52) << ssXXSideOrthogonal;
  dir.GetOutput(53) << ssYYSideOrthogonal;
  dir.GetOutput(54) << xSideOrthoEigenValues;
  dir.GetOutput(55) << ySideOrthoEigenValues;
  dir.GetOutput(56) << xSideCompSignificance;
  dir.GetOutput(57) << ySideCompSignificance;
  {
    // The names are written one after another behind their count, in class order, because
    // GetClassPhaseName finds them by position.
    std::ostream& out = dir.GetOutput(58);
    const std::uint32_t count = static_cast<std::uint32_t>(classNames.size());
    WriteFourBytes(&count, 1, out);
    for (const CString& className : classNames) WriteBinaryString(className.GetString(), out);
  }
  plsTreeProperties.WriteObject(dir.GetOutput(59));
  WriteInfoInt(batchYTreatment, dir.GetOutput(60));
  WriteInfoShort(hasVariableLimits, dir.GetOutput(61));
  WriteInfoShort(hasClassSpecificVariables, dir.GetOutput(62));
  WriteInfoFloat(yAverage, dir.GetOutput(63));
  dir.GetOutput(64) << yResStdDev;
  // Closing comes before the stream is tested, so that a failure while the directory is finished
  // is reported too.
  dir.Close();
  return s.good();
}

bool ModelInfo::UStreamableRead(std::istream& s) {
  // The base comes first in the stream, as UStreamableStartWrite put it there.
  if (!UStreamableReadBases(s)) return false;
  // Entries that an older record lacks then hold default values rather than those of whatever this
  // object described before.
  clear();
  const int version = GetUStreamVersionNumber();
  bool ok = false;
  // Versions 1 to 4 are one sequence of fields and versions 5 to 7 are directories; any other
  // version is refused instead of being guessed at.
  if (version >= 1 && version <= 4)
    ok = ReadSequential(s, version);
  else if (version >= 5 && version <= 7)
    ok = ReadStreamDirectory(s, version);
  else
    return false;
  if (!ok) return false;
  // Older records may carry no mother for a phase model. The model's own number is put in, so
  // batch model 4 of phase 2 gets classMother 4 and IsMyClassMother(4) is true.
  if (version <= 4 && classMother == 0 && batchModel && classOrPhase > 0) classMother = modelNumber;
  return s.good();
}

bool ModelInfo::ReadStreamDirectory(std::istream& s, int version) {
  // A required entry that is missing or unreadable raises, so the results of those reads need no
  // test; the handler at the end turns the error into false. The record may be partly filled by
  // then.
  try {
    InputStreamDirectory dir(s);
    if (!s.good()) return false;
    ReadInfoValue(classMother, dir, 0, true);
    ReadInfoObject(batchLevelProjectIDs, dir, 1, true);
    ReadInfoObject(batchLevelProjectPaths, dir, 2, true);
    {
      std::istream* in = ModelInfoEntry(dir, 3, true);
      std::uint32_t count = 0;
      if (!ReadFourBytes(&count, 1, *in)) ModelInfoEntryFailed(true);
      // Record by record, so that a damaged count costs no more than the
      // stream holds.
      for (std::uint32_t i = 0; i < count; ++i) {
        CreateBatchLevelInfo info;
        if (!info.ReadObject(*in)) ModelInfoEntryFailed(true);
        batchLevelCreationInfos.push_back(info);
      }
    }
    ReadInfoBool(reservedFlag, dir, 5, true);
    ReadInfoBool(finalModel, dir, 6, true);
    ReadInfoBool(batchModel, dir, 7, true);
    ReadInfoString(name, dir, 9, true);
    ReadInfoString(description, dir, 10, true);
    ReadInfoValue(modelNumber, dir, 11, true);
    ReadInfoValue(numXColumns, dir, 12, true);
    ReadInfoValue(numYColumns, dir, 13, true);
    ReadInfoValue(numObservations, dir, 14, true);
    ReadInfoValue(dataSetNumber, dir, 15, true);
    ReadInfoValue(classOrPhase, dir, 16, true);
    ReadInfoValue(predictiveComponents, dir, 17, true);
    ReadInfoValue(laggedSimpleTerms, dir, 20, true);
    ReadInfoValue(expandedSize, dir, 21, true);
    ReadInfoValue(expandedTerms, dir, 22, true);
    ReadInfoValue(expandedTermColumns, dir, 23, true);
    ReadInfoValue(cvRounds, dir, 24, true);
    // Version 5 holds the type as one byte in the old numbering, which must be translated before
    // the part tests can be applied to it.
    if (version >= 6) {
      std::int16_t type = 0;
      ReadInfoValue(type, dir, 25, true);
      modelType = type;
    } else {
      std::uint8_t oldType = 0;
      ReadInfoValue(oldType, dir, 25, true);
      modelType = ModelTypeE::OldModelType2NewModelType(static_cast<ModelTypeE::OldModelType>(oldType));
    }
    ReadInfoBool(xHasLags, dir, 26, true);
    ReadInfoObject(ssX, dir, 27, true);
    ReadInfoObject(ssY, dir, 28, true);
    ReadInfoObject(q2, dir, 29, true);
    ReadInfoObject(q2Cum, dir, 30, true);
    ReadInfoObject(q2Limit, dir, 31, true);
    ReadInfoObject(eigenValues, dir, 32, true);
    ReadInfoObject(iterations, dir, 33, true);
    ReadInfoObject(usedClassNumbers, dir, 34, true);
    ReadInfoObject(observationClasses, dir, 35, true);
    ReadInfoObject(significance, dir, 36, true);
    {
      // Read as unsigned so that the upper half of the range does not turn into negative times.
      std::uint32_t low = 0;
      ReadInfoValue(low, dir, 37, true);
      creationTime = static_cast<std::int64_t>(low);
    }
    ReadInfoBool(adjustedR2, dir, 38, true);
    ReadInfoBool(xCentered, dir, 39, true);
    ReadInfoBool(yCentered, dir, 40, true);
    ReadInfoValue(hierarchicalBaseType, dir, 41, true);
    ReadInfoObject(sourceModels, dir, 42, true);
    ReadInfoValue(worksetID, dir, 43, true);

    // Records with entry 44 count all components in entry 17. With 5 there and 2 here, 3 are
    // predictive and 2 orthogonal. Entry 17 must therefore be read first, and the subtraction must
    // not be made for records that use entry 49.
    std::int32_t orthogonalOfAll = 0;
    if (ReadInfoValue(orthogonalOfAll, dir, 44, false)) {
      xSideOrthogonalComponents = orthogonalOfAll;
      predictiveComponents -= orthogonalOfAll;
    } else if (!ReadInfoValue(xSideOrthogonalComponents, dir, 49, false)) {
      xSideOrthogonalComponents = 0;
    }
    if (!ReadInfoValue(predictiveSSYOfOPLS, dir, 45, false)) predictiveSSYOfOPLS = kModelInfoMissing;
    // The optional entries ignore the reader's answer: when one is absent, the member keeps what
    // clear() gave it.
    ReadInfoObject(predictiveSSXOnly, dir, 46, false);
    ReadInfoObject(predictiveSSYOnly, dir, 47, false);
    // A record without this entry tells through entry 8 just whether there is a Y, which becomes a
    // count of 1 or 0.
    if (!ReadInfoValue(worksetYCount, dir, 48, false)) {
      bool hasY = false;
      ReadInfoBool(hasY, dir, 8, true);
      worksetYCount = hasY ? 1 : 0;
    }
    if (!ReadInfoValue(ySideOrthogonalComponents, dir, 50, false)) ySideOrthogonalComponents = 0;
    ReadInfoObject(ssYXSideOrthogonal, dir, 51, false);
    ReadInfoObject(ssXXSideOrthogonal, dir, 52, false);
    ReadInfoObject(ssYYSideOrthogonal, dir, 53, false);
    ReadInfoObject(xSideOrthoEigenValues, dir, 54, false);
    ReadInfoObject(ySideOrthoEigenValues, dir, 55, false);
    ReadInfoObject(xSideCompSignificance, dir, 56, false);
    ReadInfoObject(ySideCompSignificance, dir, 57, false);
    if (std::istream* in = ModelInfoEntry(dir, 58, false)) {
      std::uint32_t count = 0;
      if (ReadFourBytes(&count, 1, *in)) {
        std::vector<CString> names;
        CString className;
        // Name by name: a damaged count stops at the end of the stream.
        for (std::uint32_t i = 0; i < count && ReadBinaryString(className, *in); ++i) names.push_back(className);
        // The names are taken over together or not at all; if the stream ran out on the way, the
        // list stays as it was.
        if (in->good()) classNames = names;
      }
    }
    if (std::istream* in = ModelInfoEntry(dir, 59, false)) plsTreeProperties.ReadObject(*in);
    ReadInfoValue(batchYTreatment, dir, 60, false);
    {
      // The facts are stored as 16 bits, so they pass through a local of that width. It is set
      // back to unknown between the two entries so that one fact cannot carry over into the other.
      std::int16_t fact = FactUnknown;
      if (ReadInfoValue(fact, dir, 61, false)) hasVariableLimits = fact;
      fact = FactUnknown;
      if (ReadInfoValue(fact, dir, 62, false)) hasClassSpecificVariables = fact;
    }
    ReadInfoValue(yAverage, dir, 63, false);
    ReadInfoObject(yResStdDev, dir, 64, false);
    dir.Close();
  } catch (const OvStreamError&) {
    return false;
  }
  return s.good();
}

// Reads the layout without entry ids: each field is found by its place alone, so the order of the
// reads is the format and nothing may be left out, not even values that are not kept.
bool ModelInfo::ReadSequential(std::istream& s, int version) {
  if (version == 4) ReadFourBytes(&classMother, 1, s);
  // Version 1 has none of this block, and its record keeps the cleared values for these members.
  if (version >= 2) {
    s >> batchLevelProjectIDs;
    s >> batchLevelProjectPaths;
    if (!s.good()) return false;
    if (version >= 3) {
      // There is one creation record per project id and no count of its own, so the ids must have
      // been read by now.
      for (int i = 1; i <= batchLevelProjectIDs.Size(); ++i) {
        std::int32_t code = 0;
        NCIntegralVector<int, -99> excluded;
        ReadFourBytes(&code, 1, s);
        s >> excluded;
        if (!s.good()) return false;
        batchLevelCreationInfos.push_back(InfoRebuildCreationRecord(code, excluded));
      }
    }
    // Four bytes in a row: three are yes/no flags, and the last is taken over as a number.
    std::uint8_t flags[4] = {0, 0, 0, 0};
    if (!ReadBytes(flags, 4, s)) return false;
    reservedFlag = flags[0] != 0;
    finalModel = flags[1] != 0;
    batchModel = flags[2] != 0;
    worksetYCount = flags[3];
  }
  if (!ReadBinaryString(name, s) || !ReadBinaryString(description, s)) return false;
  std::int32_t counts[7] = {0, 0, 0, 0, 0, 0, 0};
  // These two values have no member to go to; they are read to move the stream on to the terms
  // behind them.
  std::int32_t skipped[2] = {0, 0};
  std::int32_t terms[5] = {0, 0, 0, 0, 0};
  ReadFourBytes(counts, 7, s);
  ReadFourBytes(skipped, 2, s);
  ReadFourBytes(terms, 5, s);
  std::uint8_t oldType = 0, lags = 0;
  ReadBytes(&oldType, 1, s);
  ReadBytes(&lags, 1, s);
  // Everything is in locals up to here, so a truncated stream is noticed before the counts reach
  // the members.
  if (!s.good()) return false;
  modelNumber = counts[0];
  numXColumns = counts[1];
  numYColumns = counts[2];
  numObservations = counts[3];
  dataSetNumber = counts[4];
  classOrPhase = counts[5];
  predictiveComponents = counts[6];
  laggedSimpleTerms = terms[0];
  expandedSize = terms[1];
  expandedTerms = terms[2];
  expandedTermColumns = terms[3];
  cvRounds = terms[4];
  modelType = ModelTypeE::OldModelType2NewModelType(static_cast<ModelTypeE::OldModelType>(oldType));
  // An old type without a counterpart today makes the whole record unreadable, since later
  // decisions depend on the type.
  if (modelType == ModelTypeE::InvalidType) return false;
  xHasLags = lags != 0;
  s >> ssX >> ssY >> q2 >> q2Cum >> q2Limit >> eigenValues >> iterations >> usedClassNumbers >>
      observationClasses >> significance;
  std::int32_t created = 0;
  std::uint8_t bytes[3] = {0, 0, 0};
  std::int8_t base = 0;
  ReadFourBytes(&created, 1, s);
  ReadBytes(bytes, 3, s);
  ReadBytes(&base, 1, s);
  if (!s.good()) return false;
  // In this layout the time is a signed 32-bit value and is widened with its sign, unlike in the
  // directory.
  creationTime = created;
  adjustedR2 = bytes[0] != 0;
  xCentered = bytes[1] != 0;
  yCentered = bytes[2] != 0;
  hierarchicalBaseType = base;
  s >> sourceModels;
  ReadFourBytes(&worksetID, 1, s);
  return s.good();
}

#undef OZ_MODEL_INFO_MEMBERS

// Brings the record in line with the model's present components. The counts are settled first,
// because the vectors are sized by them, then the values are filled component by component. A null
// model changes nothing.
void ModelInfo::UpdateModelInfo(const ProjectionModel* model) {
  if (model == nullptr) return;
  MuteUserCommScope mute;
  // An OPLS record keeps its orthogonal components apart from the
  // predictive ones: the components the model had are their sum.
  const int previousComponents = SizeComponents();
  // This may be null for a model without a predictive side; the Y sums and residual spreads are
  // then not filled.
  const PredictiveModel* predictive = model->GetPredictiveModel();
  const auto* opls = dynamic_cast<const NCOPLSModel*>(model);
  // The parts that only the O2PLS model knows are filled by its record as
  // it arrives; a model other than OPLS has no predictive SSY of OPLS. The
  // model keeps the Y sums of squares of its predictive part as they were
  // when its last predictive component was added: while fewer are in use
  // the record keeps the value taken when all were.
  if (opls != nullptr) {
    xSideOrthogonalComponents = opls->SizeOrthogonalComponents();
    if (opls->SizePredictiveComponents() == opls->SizePredictiveComponentsCalculated())
      predictiveSSYOfOPLS = static_cast<float>(opls->GetSSYPV().GetSS());
    predictiveSSXOnly = opls->GetSSXPredictiveOnly();
    predictiveSSYOnly = opls->GetSSYPredictiveOnly();
  } else {
    predictiveSSYOfOPLS = kModelInfoMissing;
  }

  // For OPLS this total includes the orthogonal components, which are taken off again in the last
  // step.
  const int a = model->GetComponents();
  // The earlier count was taken before the OPLS branch changed the orthogonal one. Taken here, a
  // record going from 1 + 1 to 1 + 2 components would compare 3 with 3 and keep batch-level
  // projects built on the old model.
  if (a != previousComponents && batchLevelProjectPaths.Size() > 0) {
    // The batch-level projects no longer match the model.
    batchLevelProjectIDs.Clear();
    batchLevelProjectPaths = NCStringVector();
    batchLevelCreationInfos.clear();
  }
  if (const auto* o2pls = dynamic_cast<const NCO2PLSModel*>(model)) {
    xSideOrthogonalComponents = o2pls->GetXSideOrthogonalComponents();
    ySideOrthogonalComponents = o2pls->GetYSideOrthogonalComponents();
    predictiveSSXOnly = o2pls->GetSSXPredictiveOnly();
    predictiveSSYOnly = o2pls->GetSSYPredictiveOnly();
    ssYXSideOrthogonal = o2pls->GetSSYXSideOrthogonalOnly();
    ssYYSideOrthogonal = o2pls->GetSSYYSideOrthogonalOnly();
    ssXXSideOrthogonal = o2pls->GetSSXXSideOrthogonalOnly();
    xSideOrthoEigenValues = o2pls->GetXSideOrthoEigenValues();
    ySideOrthoEigenValues = o2pls->GetYSideOrthoEigenValues();
    xSideCompSignificance = o2pls->GetXSideCompSignificance();
    ySideCompSignificance = o2pls->GetYSideCompSignificance();
  }
  // For the moment this is the total even for OPLS.
  predictiveComponents = a;
  // Vectors that include component 0 get a + 1 elements and the others get a: with three
  // components ssX holds four values and q2 three.
  yResStdDev.SetSize(a + 1);
  ssY.SetSize(a + 1);
  ssX.SetSize(a + 1);
  q2.SetSize(a);
  q2Cum.SetSize(a);
  q2Limit.SetSize(a);
  eigenValues.SetSize(a);
  // The integer vectors are filled with -99, so a place not yet written reads as missing.
  iterations.SetNumValues(a, -99);
  significance.SetNumValues(a, -99);

  const NCModelOptions* options = model->GetModelOptions();
  adjustedR2 = options->IsAdjustedR2();

  const ModelProject* project = model->GetProject();
  // The responses taken from the dataset once, not once a component.
  const PredictiveModel::UnscaledYHold heldY(predictive);
  const bool fitted = project != nullptr && project->IsModelFitted(model->GetModelNumber());
  // The spread of the unscaled Y residuals of every component, from 0 when
  // the model is stored.
  const std::vector<PredictiveModel::YResidualSquares> residuals =
      predictive != nullptr ? predictive->GetUnscaledYResidualSquares(fitted ? 0 : 1, a)
                            : std::vector<PredictiveModel::YResidualSquares>();
  const auto residualStdDev = [&](int c) {
    // The list starts at component 0 for a fitted model and at component 1 otherwise, so component
    // 2 is found at index 2 or at index 1.
    const std::size_t at = static_cast<std::size_t>(fitted ? c : c - 1);
    return at < residuals.size() ? ModelInfoStdDevOf(residuals[at].ss, residuals[at].present) : kModelInfoMissing;
  };
  // Component 0 is taken from the model just when it is stored as fitted; otherwise element 1 of
  // these vectors is not written here.
  if (fitted) {
    if (predictive != nullptr) {
      ssY(1, predictive->GetSSY(0));
      const float sd = residualStdDev(0);
      // A missing spread is not written, so it cannot replace a value the record already has, such
      // as the one the constructor computed from Y.
      if (sd != kModelInfoMissing) yResStdDev(1, sd);
    }
    ssX(1, model->GetSSX(0));
  }
  // Sums of squares and spreads of component c go to element c + 1, while the statistics that
  // exist from the first component on go to element c.
  for (int c = 1; c <= a; ++c) {
    if (predictive != nullptr) {
      ssY(c + 1, predictive->GetSSY(c));
      const float sd = residualStdDev(c);
      if (sd != kModelInfoMissing) yResStdDev(c + 1, sd);
    }
    ssX(c + 1, model->GetSSX(c));
    q2(c, model->GetQ2(c));
    q2Cum(c, model->GetQ2Cum(c));
    q2Limit(c, model->GetQ2Lim(c));
    eigenValues(c, model->GetEigenValue(c));
    iterations(c) = model->GetIterations(c);
    significance(c) = model->GetSignificance(c);
  }
  // Zero rounds means that the fit was made without cross-validation, whatever number the options
  // hold.
  cvRounds = options->IsCVWhenFitting() ? options->GetCVRounds() : 0;
  hierarchicalBaseType = static_cast<std::int8_t>(model->GetHierarchicalBaseType());
  // With 4 components in all and 3 orthogonal ones, 1 is left as predictive, and SizeComponents
  // gives 4 again. This must follow the sizing and the loop, which work with the total.
  if (opls != nullptr) predictiveComponents = a - xSideOrthogonalComponents;
}
