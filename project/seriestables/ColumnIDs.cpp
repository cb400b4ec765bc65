/*
 * Holds what identifies the columns of a table and turns it into names, labels and numbers. The
 * source kind decides which one store holds the entries (numbers, terms, lags, strings, floatIDs
 * or aligned), and nearly all methods switch on it. size must follow that store, since GetName and
 * GetFloatValue check a position against size and then index the store. Classes and block
 * membership are optional lists that run parallel to the entries, so removing or picking columns
 * has to treat them with the same positions. Positions count from 1. Names of variables and
 * observations are not stored but looked up in the project at each call.
 */
#include "project/seriestables/ColumnIDs.h"

#include <algorithm>
#include <cstring>

#include "dataset/descriptors/DateTimeVariableInfo.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/lists/NCVariables.h"
#include "model/info/ModelInfo.h"
#include "platform/ncutil/NCError.h"
#include "project/core/NCProject.h"
#include "project/seriestables/SeriesText.h"
#include "workset/spec/ColumnTerm.h"

namespace {


// Byte-wise order of two texts.
bool TextBefore(const CString& a, const CString& b) { return std::strcmp(a.GetString(), b.GetString()) < 0; }

// The format must take a long, as %ld does, because the value is passed on as one.
CString FormatInteger(const char* format, long value) {
  CString text;
  text.Format(format, value);
  return text;
}

}  // namespace

// ---- AlignmentObject

bool ColumnIDs::AlignmentObject::operator==(const AlignmentObject& other) const {
  if (value != other.value || batches.size() != other.batches.size()) return false;
  // Compared position by position, so two objects with the same batches are equal when both lists
  // are in the same order, as AddBatch keeps them.
  for (std::size_t k = 0; k < batches.size(); ++k)
    if (std::strcmp(batches[k].GetString(), other.batches[k].GetString()) != 0) return false;
  return true;
}

// The value decides first, then the batch lists in dictionary order: 5 with {A} comes before 5
// with {A, B}, that before 5 with {B}, and all of them before 6.
bool ColumnIDs::AlignmentObject::operator<(const AlignmentObject& other) const {
  if (value < other.value) return true;
  if (value > other.value) return false;
  return std::lexicographical_compare(batches.begin(), batches.end(), other.batches.begin(), other.batches.end(),
                                      TextBefore);
}

// Keeps the batches sorted and free of duplicates, and gives false for a name already there. The
// binary search relies on that order, so a list filled in another way must be sorted by the same
// byte-wise comparison.
bool ColumnIDs::AlignmentObject::AddBatch(const CString& name) {
  const auto at = std::lower_bound(batches.begin(), batches.end(), name, TextBefore);
  if (at != batches.end() && std::strcmp(at->GetString(), name.GetString()) == 0) return false;
  batches.insert(at, name);
  return true;
}

// ---- Construction

int ColumnIDs::CountAliases() const {
  // Without a project there are no ID lists to count, so any kind but NoSource has one alias.
  if (project == nullptr) return source == NoSource ? 0 : 1;
  switch (source) {
    case NoSource:
      return 0;
    case VarDSSource:
    case ColumnTermSource:
      // Variables and column terms have as many aliases as the project's variables have IDs, and
      // none when the project has no variable list.
      return project->GetVariables() != nullptr ? project->GetVariables()->GetNumVarObsIDs() : 0;
    case ObsDSSource:
      return project->GetObservations() != nullptr ? project->GetObservations()->GetNumVarObsIDs() : 0;
    default:
      return 1;
  }
}

ColumnIDs::ColumnIDs(Source kind, const Numbers& values, const NCProject* owner, int model)
    : source(kind), modelNumber(model), project(owner) {
  // Lags are kept as int in a list of their own, so for this kind the values are converted and
  // numbers stays empty.
  if (kind == LagSource) {
    lags.reserve(values.Size());
    for (int i = 1; i <= values.Size(); ++i) lags.push_back(static_cast<int>(values[i]));
    size = lags.Size();
  } else {
    numbers = values;
    size = numbers.Size();
  }
  // Has to come after source and project are set, since it reads both.
  numAliases = CountAliases();
  if (kind == ComponentSource && owner != nullptr && model != 0) {
    std::unique_ptr<ModelInfo> info(owner->GetModelInfo(model));
    if (info != nullptr) {
      // Just the low four bits of the model type are looked at. For 4 or 8 the count of predictive
      // components is kept, and GetName then marks each component as P or O.
      const int lowBits = info->modelType & 15;
      if (lowBits == 4 || lowBits == 8) predictiveComponents = info->SizePredictiveComponents();
    }
  }
}

ColumnIDs::ColumnIDs(const Positions& lagValues, const NCProject* owner, int model)
    : source(LagSource), size(lagValues.Size()), numAliases(1), modelNumber(model), project(owner), lags(lagValues),
      alignmentAscending(true) {}

ColumnIDs::ColumnIDs(const ColumnTerms& columnTerms, const NCProject* owner, int model)
    : source(ColumnTermSource), size(columnTerms.Size()), modelNumber(model), project(owner), terms(columnTerms) {
  numAliases = CountAliases();
}

ColumnIDs::ColumnIDs(const NCStringVector& texts, const char* label, const NCProject* owner, Source kind, int model)
    : source(kind), size(texts.Size()), numAliases(1), modelNumber(model), project(owner), strings(texts),
      idLabel(std::make_unique<CString>(label != nullptr ? label : "")), alignmentAscending(true) {}

ColumnIDs::ColumnIDs(const NCDataVector<float>& values, const char* label, const NCProject* owner, Source kind,
                     int model)
    : source(kind), size(values.Size()), numAliases(1), modelNumber(model), project(owner), floatIDs(values),
      idLabel(std::make_unique<CString>(label != nullptr ? label : "")), alignmentAscending(true) {}

ColumnIDs::ColumnIDs(const std::vector<AlignmentObject>& objects, const NCProject* owner, bool ascending, int model,
                     const DateTimeVariableInfo* info)
    : source(AlignedSource), size(static_cast<int>(objects.size())), numAliases(1), modelNumber(model),
      project(owner), aligned(objects), idLabel(std::make_unique<CString>("Time/Maturity")),
      alignmentAscending(ascending) {
  // The date description is cloned, so the caller keeps its own and this object owns the copy.
  if (info != nullptr) dateTimeInfo.reset(info->Clone());
}

ColumnIDs::ColumnIDs(const NCProject* owner) : project(owner), selectionObject(true), alignmentAscending(true) {}

ColumnIDs::ColumnIDs(const ColumnIDs& other) { CopyFrom(other); }

ColumnIDs& ColumnIDs::operator=(const ColumnIDs& other) {
  if (this != &other) CopyFrom(other);
  return *this;
}

ColumnIDs::~ColumnIDs() = default;

// Copy constructor and assignment both end here, so a member added to the class must be added to
// this list or copies will lack it. Owned objects are duplicated, and one that is null in the
// source also becomes null here; the project pointer is shared.
void ColumnIDs::CopyFrom(const ColumnIDs& other) {
  source = other.source;
  size = other.size;
  numAliases = other.numAliases;
  classes = other.classes ? std::make_unique<Positions>(*other.classes) : nullptr;
  modelNumber = other.modelNumber;
  project = other.project;
  numbers = other.numbers;
  terms = other.terms;
  lags = other.lags;
  blockMembership = other.blockMembership ? std::make_unique<Positions>(*other.blockMembership) : nullptr;
  selectionObject = other.selectionObject;
  strings = other.strings;
  floatIDs = other.floatIDs;
  aligned = other.aligned;
  idLabel = other.idLabel ? std::make_unique<CString>(*other.idLabel) : nullptr;
  alignmentAscending = other.alignmentAscending;
  predictiveComponents = other.predictiveComponents;
  dateTimeInfo.reset(other.dateTimeInfo ? other.dateTimeInfo->Clone() : nullptr);
}

// ---- Accessors

unsigned long ColumnIDs::GetColumnID(int i) const {
  // One mask tests for both kinds. Other kinds and positions outside the list give 0.
  if ((source & (VarDSSource | ObsDSSource)) == 0 || i < 1 || i > numbers.Size()) return 0;
  return numbers[i];
}

std::unique_ptr<ColumnIDs::Numbers> ColumnIDs::GetColumnIDs() const {
  // Components are stored in numbers too, but they are not IDs of the dataset and so give null.
  if (source != VarDSSource && source != ObsDSSource) return nullptr;
  return std::make_unique<Numbers>(numbers);
}

const ColumnTerm* ColumnIDs::GetColumnTerm(int i) const {
  if (source != ColumnTermSource || i < 1 || i > terms.Size()) return nullptr;
  // Points into this object's own list, so it must not be kept across a Concat, Remove, Reduce,
  // Clear or assignment. GetColumnTerms gives an independent copy.
  return &terms[i];
}

std::unique_ptr<ColumnTerms> ColumnIDs::GetColumnTerms() const {
  if (source != ColumnTermSource) return nullptr;
  return std::make_unique<ColumnTerms>(terms);
}

const ColumnIDs::Positions* ColumnIDs::GetLags() const { return source == LagSource ? &lags : nullptr; }

int ColumnIDs::GetClassNo(int i) const {
  // Class 0 stands for no class: it is the answer without a class list and outside it, and Concat
  // fills gaps with it.
  if (!classes || i < 1 || i > classes->Size()) return 0;
  return (*classes)[i];
}

void ColumnIDs::SetClasses(const Positions* newClasses) {
  // Null is ignored and the present classes stay, whereas SetBlockMembership takes null as the
  // order to drop its list.
  if (newClasses != nullptr) classes = std::make_unique<Positions>(*newClasses);
}

BlockE::Block ColumnIDs::GetBlock(int i) const {
  if (!blockMembership || i < 1 || i > blockMembership->Size()) return BlockE::NoBlock;
  return static_cast<BlockE::Block>((*blockMembership)[i]);
}

void ColumnIDs::SetBlockMembership(const Positions* blocks) {
  blockMembership = blocks != nullptr ? std::make_unique<Positions>(*blocks) : nullptr;
}

const std::vector<CString>& ColumnIDs::GetBatches(int i) const {
  // The result is a reference, so there is no empty list to give back for another kind or a
  // position outside the vector; both throw.
  if (source != AlignedSource || i < 1 || i > static_cast<int>(aligned.size()))
    throw NCError(CString("Not an aligned vector"));
  return aligned[static_cast<std::size_t>(i - 1)].batches;
}

// For variables, terms and observations the project's list decides per alias. True for one of
// these also means that the project and its list exist, which GetFloatValue relies on.
bool ColumnIDs::IsIDNumeric(int alias) const {
  switch (source) {
    case VarDSSource:
    case ColumnTermSource:
      return project != nullptr && project->GetVariables() != nullptr && project->GetVariables()->IsIDNumeral(alias);
    case ObsDSSource:
      return project != nullptr && project->GetObservations() != nullptr &&
             project->GetObservations()->IsIDNumeral(alias);
    case AlignedSource:
    case FloatSource:
      return true;
    default:
      return false;
  }
}

bool ColumnIDs::IsEqualColumnIDs(const ColumnIDs& other) const {
  // Each pair is this object's kind followed by the other's. Just the kinds are compared, not
  // sizes or entries, and different kinds can match: 256 goes with 4 in both directions.
  static const int pairs[][2] = {{2, 1},     {2, 2},     {4, 4},     {256, 4},     {8, 8},
                                 {16, 16},   {32, 32},   {64, 64},   {256, 64},    {128, 128},
                                 {64, 256},  {4, 256},   {256, 256}, {512, 512},   {1024, 1024}};
  for (const auto& pair : pairs)
    if (pair[0] == source && pair[1] == other.source) return true;
  return false;
}

// ---- Names

CString ColumnIDs::GetName(int i, int alias) const {
  // This one check covers the indexing in all the cases below, as long as size agrees with the
  // store in use.
  if (i < 1 || i > size) return CString();
  switch (source) {
    case VarDSSource: {
      if (project == nullptr || project->GetVariables() == nullptr) return CString();
      const VariableInfo* info = (*project->GetVariables())[numbers[i]];
      // The stored number is an ID and not a position in this vector; when the look-up gives null
      // the name is empty.
      return CString(info != nullptr ? info->GetUserID(alias) : "");
    }
    case ObsDSSource: {
      if (project == nullptr || project->GetObservations() == nullptr) return CString();
      const VarObsInfo* info = (*project->GetObservations())[numbers[i]];
      return CString(info != nullptr ? info->GetUserID(alias) : "");
    }
    case ColumnTermSource:
      return SeriesText::CurrentTermName(terms[i], project != nullptr ? project->GetVariables() : nullptr, alias);
    case LagSource:
      return alias == 1 ? FormatInteger("Lag[%ld]", lags[i]) : CString();
    case ComponentSource: {
      if (alias != 1) return CString();
      const unsigned long component = numbers[i];
      CString name = FormatInteger("Comp[%ld]", static_cast<long>(component));
      // With 2 predictive components, component 2 is named "Comp[2]P" and component 3 "Comp[3]O".
      // Without a known count the name has no suffix.
      if (predictiveComponents > 0)
        name += component > static_cast<unsigned long>(predictiveComponents) ? "O" : "P";
      return name;
    }
    case StringSource:
    case PhaseStrSource:
    case BatchStrSource:
    case ModelStrSource:
      return strings[i];
    case AlignedSource: {
      const float value = aligned[static_cast<std::size_t>(i - 1)].value;
      if (dateTimeInfo) return dateTimeInfo->Decode(value);
      // -99 marks a missing value and is shown as "--". With date information the branch above has
      // already returned.
      return value == -99.0f ? CString("--") : SeriesText::FormatFloat("%g", value);
    }
    case FloatSource:
      return floatIDs[i] == -99.0f ? CString("--") : SeriesText::FormatFloat("%g", floatIDs[i]);
    default:
      return CString();
  }
}

CString ColumnIDs::GetIDName(int alias, bool description) const {
  switch (source) {
    case VarDSSource:
    case ColumnTermSource:
      if (project == nullptr || project->GetVariables() == nullptr) return CString();
      return project->GetVariables()->GetIDLabel(alias, description);
    case ObsDSSource:
      if (project == nullptr || project->GetObservations() == nullptr) return CString();
      return project->GetObservations()->GetIDLabel(alias, description);
    case LagSource:
      return alias == 1 ? CString("Lag No.") : CString();
    case ComponentSource:
      return alias == 1 ? CString("Comp No.") : CString();
    case StringSource:
    case AlignedSource:
    case PhaseStrSource:
    case BatchStrSource:
    case FloatSource:
    case ModelStrSource:
      // These kinds carry their label with them, and it is the same for any alias.
      return idLabel ? *idLabel : CString();
    default:
      return CString();
  }
}

// -99 is the answer whenever there is no number: a position outside the vector, an ID that is not
// numeric, a failed look-up, or a kind such as lags or components.
float ColumnIDs::GetFloatValue(int i, int alias) const {
  if (i < 1 || i > size) return -99.0f;
  switch (source) {
    case VarDSSource: {
      // Also guards the next line, which uses the project and its variable list without testing
      // them.
      if (!IsIDNumeric(alias)) return -99.0f;
      const VariableInfo* info = (*project->GetVariables())[numbers[i]];
      return info != nullptr ? info->GetUserFloatID(alias) : -99.0f;
    }
    case ObsDSSource: {
      if (!IsIDNumeric(alias)) return -99.0f;
      const VarObsInfo* info = (*project->GetObservations())[numbers[i]];
      return info != nullptr ? info->GetUserFloatID(alias) : -99.0f;
    }
    case ColumnTermSource: {
      if (project == nullptr || project->GetVariables() == nullptr) return -99.0f;
      // A term can be built from several variables; the first one supplies the number for the
      // whole term.
      const VariableInfo* info = (*project->GetVariables())[terms[i].GetMotherVariable(1)];
      return info != nullptr ? info->GetUserFloatID(alias) : -99.0f;
    }
    case AlignedSource:
      // The plain number, even when GetName would show it as a date.
      return aligned[static_cast<std::size_t>(i - 1)].value;
    case FloatSource:
      return floatIDs[i];
    default:
      return -99.0f;
  }
}

// ---- Editing

void ColumnIDs::Concat(const ColumnIDs& other) {
  // Entries of different kinds have no common store, so the call then changes nothing and does not
  // report it.
  if (other.source != source) return;
  // The length before appending is needed below, for filling up classes and for the new size.
  const int before = size;
  switch (source) {
    case VarDSSource:
    case ObsDSSource:
    case ComponentSource:
      numbers.Concat(other.numbers);
      break;
    case ColumnTermSource:
      for (int i = 1; i <= other.terms.Size(); ++i) terms.AppendTerm(other.terms[i]);
      break;
    case LagSource:
      lags.Concat(other.lags);
      break;
    case StringSource:
    case PhaseStrSource:
    case BatchStrSource:
    case ModelStrSource:
      strings.Concat(other.strings);
      break;
    case AlignedSource:
      aligned.insert(aligned.end(), other.aligned.begin(), other.aligned.end());
      break;
    case FloatSource:
      for (int i = 1; i <= other.floatIDs.Size(); ++i) floatIDs.push_back(other.floatIDs[i]);
      break;
    default:
      return;
  }
  if (classes || other.classes) {
    // Columns from before the call get class 0 when only the other vector has classes: 3 columns
    // without classes followed by 2 with {1, 2} give {0, 0, 0, 1, 2}.
    if (!classes) classes = std::make_unique<Positions>(before, 0);
    if (other.classes)
      classes->Concat(*other.classes);
    else
      classes->InsertValues(classes->Size() + 1, other.size, 0);
  }
  switch (source) {
    case ColumnTermSource:
      // Taken from the list itself, because a term it already holds is not added twice and the sum
      // of both sizes could be too large.
      size = terms.Size();
      break;
    default:
      size = before + other.size;
  }
}

// All positions refer to the numbering before the call, and the parallel lists are cut with the
// same positions as the store.
void ColumnIDs::Remove(const Positions& positions) {
  if (classes) classes->Remove(positions);
  if (blockMembership) blockMembership->Remove(positions);
  switch (source) {
    case VarDSSource:
    case ObsDSSource:
    case ComponentSource:
      numbers.Remove(positions);
      size = numbers.Size();
      break;
    case ColumnTermSource: {
      // One mark per term, with slot 0 unused so that positions can index it directly. A repeated
      // position marks the same slot again, and one outside the list is passed over.
      std::vector<bool> drop(static_cast<std::size_t>(terms.Size()) + 1, false);
      for (int k = 1; k <= positions.Size(); ++k)
        if (positions[k] >= 1 && positions[k] <= terms.Size()) drop[static_cast<std::size_t>(positions[k])] = true;
      ColumnTerms kept;
      for (int i = 1; i <= terms.Size(); ++i)
        if (!drop[static_cast<std::size_t>(i)]) kept.AppendTerm(terms[i]);
      terms = kept;
      size = terms.Size();
      break;
    }
    case LagSource:
      lags.Remove(positions);
      size = lags.Size();
      break;
    case StringSource:
    case PhaseStrSource:
    case BatchStrSource:
    case ModelStrSource:
      strings.Remove(positions);
      size = strings.Size();
      break;
    case AlignedSource: {
      // Sorted, freed of repeats and then erased from the back, so that an erase does not shift
      // positions still to come. Removing 4, 2, 2 from A B C D E erases D and then B and leaves A
      // C E; from the front, the second erase would hit E.
      std::vector<int> sorted(positions.begin(), positions.end());
      std::sort(sorted.begin(), sorted.end());
      sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
      for (auto it = sorted.rbegin(); it != sorted.rend(); ++it)
        if (*it >= 1 && *it <= static_cast<int>(aligned.size())) aligned.erase(aligned.begin() + (*it - 1));
      size = static_cast<int>(aligned.size());
      break;
    }
    case FloatSource:
      floatIDs.Remove(positions);
      size = floatIDs.Size();
      break;
    default:
      break;
  }
}

// Keeps the columns at the given positions, in the order given, so it can also reorder. Positions
// must lie within the vector: terms, strings and aligned entries are indexed here without a check,
// unlike in Remove.
void ColumnIDs::Reduce(const Positions& positions) {
  if (classes) {
    // Built in a new list, since the old classes are still being read. This has to be done before
    // size or the store changes.
    auto picked = std::make_unique<Positions>(positions.Size(), 0);
    for (int k = 1; k <= positions.Size(); ++k) (*picked)(k) = GetClassNo(positions[k]);
    classes = std::move(picked);
  }
  if (blockMembership) blockMembership->Reduce(positions);
  switch (source) {
    case VarDSSource:
    case ObsDSSource:
    case ComponentSource:
      numbers.Reduce(positions);
      break;
    case ColumnTermSource: {
      // A term list holds each term once: a repeated position keeps one.
      ColumnTerms picked;
      for (int k = 1; k <= positions.Size(); ++k) picked.AppendTerm(terms[positions[k]]);
      terms = picked;
      size = terms.Size();
      // Leaves early because the list can be shorter than positions; the common line at the end
      // would set size too large.
      return;
    }
    case LagSource:
      lags.Reduce(positions);
      break;
    case StringSource:
    case PhaseStrSource:
    case BatchStrSource:
    case ModelStrSource: {
      std::vector<CString> picked;
      picked.reserve(static_cast<std::size_t>(positions.Size()));
      for (int k = 1; k <= positions.Size(); ++k) picked.push_back(strings[positions[k]]);
      strings = NCStringVector(picked);
      break;
    }
    case AlignedSource: {
      std::vector<AlignmentObject> picked;
      picked.reserve(static_cast<std::size_t>(positions.Size()));
      // A position may occur twice here and then gives two equal columns.
      for (int k = 1; k <= positions.Size(); ++k) picked.push_back(aligned[static_cast<std::size_t>(positions[k] - 1)]);
      aligned.swap(picked);
      size = static_cast<int>(aligned.size());
      return;
    }
    case FloatSource:
      floatIDs.Reduce(positions);
      break;
    default:
      // Returns before size is set, as a vector without a store would otherwise claim columns that
      // do not exist.
      return;
  }
  size = positions.Size();
}

// Empties every store, not just the one in use, and forgets the project and model. The label and
// date information stay, but with NoSource and size 0 neither GetName nor GetIDName reads them.
void ColumnIDs::Clear() {
  source = NoSource;
  size = 0;
  numAliases = 0;
  modelNumber = 0;
  project = nullptr;
  // Back to no known count, so the P and O suffixes are off.
  predictiveComponents = -1;
  classes.reset();
  blockMembership.reset();
  selectionObject = true;
  numbers.Clear();
  terms.Clear();
  lags.Clear();
  strings.Clear();
  floatIDs.Clear();
  aligned.clear();
}
