/*
 * Names the rows of a series table and turns their stored numbers into text. Each row is a record
 * whose kind decides whether its label comes from an observation, a variable, a term, a plain name
 * or a fixed text. Observations and variables are looked up in the project on each call, so the
 * project must outlive the set. Records, qualitative flags and level names hang on shared
 * pointers: copying a set shares them, and Append builds new containers instead of extending
 * shared ones. IsQualitative and IsDecodeTime tell the table whether a value goes through Decode
 * or is printed with the row's float format.
 */
#include "project/seriestables/RowIDs.h"

#include <algorithm>
#include <string>

#include "dataset/descriptors/DateTimeVariableInfo.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/lists/NCVariables.h"
#include "numeric/containers/NCIntegralVector.h"
#include "numeric/containers/NCStringVector.h"
#include "project/core/NCProject.h"
#include "project/seriestables/SeriesText.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"

// The kind selects which of the other fields count. The number is an observation number for
// observation rows and a variable number for variable and fixed text rows; the term is set for
// term rows and owned by the record. decodeTime is merely a request, which IsDecodeTime checks
// against the variable for kinds other than observation rows.
struct RowIDs::RowID {
  int kind = NamedRow;
  CString text;         // label template (kinds 0, 1, 3) or fixed text (kind 5)
  CString floatFormat;  // empty until set
  unsigned long number = 0;
  std::unique_ptr<ColumnTerm> term;
  CString name;  // kind 2
  bool decodeTime = false;
};

namespace {

// Null stands for a missing project or variable list, so callers have one test to make.
const VariableInfo* RowVariable(const NCProject* project, unsigned long number) {
  if (project == nullptr || project->GetVariables() == nullptr) return nullptr;
  return (*project->GetVariables())[number];
}

// A dynamic_cast of null gives null, so an unknown variable and one that holds no times look the
// same to the caller.
const DateTimeVariableInfo* RowTimeVariable(const NCProject* project, unsigned long number) {
  return dynamic_cast<const DateTimeVariableInfo*>(RowVariable(project, number));
}

// The variable behind a term of order 1, or null.
const VariableInfo* FirstOrderVariable(const NCProject* project, const ColumnTerm* term) {
  // A term of higher order combines factors, so no single variable could decode its values.
  if (term == nullptr || term->GetTermOrder() != 1) return nullptr;
  return RowVariable(project, term->GetMotherVariable(1));
}

// Sets removed when something was erased and leaves it alone otherwise, so the caller has to start
// with false.
void RemoveEvery(std::string& text, const std::string& part, bool& removed) {
  // An empty part is found at any position and erases nothing, so the loop below would never end.
  if (part.empty()) return;
  std::string::size_type at = 0;
  // The search goes on from the point of the erasure and does not look back. Taking "ab" out of
  // "aabb" therefore leaves "ab", because the new match begins before that point.
  while ((at = text.find(part, at)) != std::string::npos) {
    text.erase(at, part.size());
    removed = true;
  }
}

}  // namespace

// One row per number. A row type other than observation or fixed text makes variable rows, a null
// format becomes an empty template, and rows beyond the end of decodeTime do not decode times.
RowIDs::RowIDs(const NCIntegralVector<unsigned long, 0>& numbers, Type rowType, const NCProject* owner,
               const char* format, const std::vector<bool>* decodeTime)
    : rows(std::make_shared<Records>()), type(rowType), project(owner) {
  const int kind = rowType == ObservationRows ? ObservationRow : rowType == FixedTextRows ? FixedTextRow : VariableRow;
  rows->reserve(static_cast<std::size_t>(numbers.Size()));
  for (int i = 1; i <= numbers.Size(); ++i) {
    auto record = std::make_shared<RowID>();
    record->kind = kind;
    record->text = format != nullptr ? format : "";
    record->number = numbers[i];
    record->decodeTime =
        decodeTime != nullptr && static_cast<std::size_t>(i) <= decodeTime->size() && (*decodeTime)[i - 1];
    rows->push_back(std::move(record));
  }
  // Reads the numbers from the finished records, so it has to come after the loop.
  if (rowType == VariableRows) BuildQualitativeFlags();
}

// Each record gets its own copy of its term, so the list passed in may be changed or destroyed
// afterwards.
RowIDs::RowIDs(const ColumnTerms& terms, const NCProject* owner, const char* format,
               const std::vector<bool>* decodeTime)
    : rows(std::make_shared<Records>()), type(TermListRows), project(owner) {
  rows->reserve(static_cast<std::size_t>(terms.Size()));
  for (int i = 1; i <= terms.Size(); ++i) {
    auto record = std::make_shared<RowID>();
    record->kind = TermRow;
    record->text = format != nullptr ? format : "";
    record->term = std::make_unique<ColumnTerm>(terms[i]);
    record->decodeTime =
        decodeTime != nullptr && static_cast<std::size_t>(i) <= decodeTime->size() && (*decodeTime)[i - 1];
    rows->push_back(std::move(record));
  }
}

// One row per format, all of the same term, as when several series are derived from one term. Each
// record holds its own copy of the term because it owns it through a unique_ptr.
RowIDs::RowIDs(const ColumnTerm& term, const NCStringVector& formats, const NCProject* owner, bool decodeTime)
    : rows(std::make_shared<Records>()), type(SingleTermRows), project(owner) {
  for (int i = 1; i <= formats.Size(); ++i) {
    auto record = std::make_shared<RowID>();
    record->kind = TermRow;
    record->text = formats[i];
    record->term = std::make_unique<ColumnTerm>(term);
    record->decodeTime = decodeTime;
    rows->push_back(std::move(record));
  }
}

// The one-row case of the constructor above; a null format becomes an empty template.
RowIDs::RowIDs(const ColumnTerm& term, const char* format, const NCProject* owner, bool decodeTime)
    : rows(std::make_shared<Records>()), type(SingleTermRows), project(owner) {
  auto record = std::make_shared<RowID>();
  record->kind = TermRow;
  record->text = format != nullptr ? format : "";
  record->term = std::make_unique<ColumnTerm>(term);
  record->decodeTime = decodeTime;
  rows->push_back(std::move(record));
}

// The level names are keyed by 1-based row number and copied. A row with an entry there counts as
// qualitative and has its values decoded to those names.
RowIDs::RowIDs(const NCStringVector& names, const NCProject* owner, const LevelNames* levels)
    : rows(std::make_shared<Records>()), type(NamedRows), project(owner) {
  for (int i = 1; i <= names.Size(); ++i) {
    auto record = std::make_shared<RowID>();
    record->kind = NamedRow;
    record->name = names[i];
    rows->push_back(std::move(record));
  }
  if (levels != nullptr) levelNames = std::make_shared<LevelNames>(*levels);
}

// A single named row, as ProjectData::AppendNumRow needs for its numbering; a null name becomes an
// empty one.
RowIDs::RowIDs(const char* name, const NCProject* owner)
    : rows(std::make_shared<Records>()), type(NamedRows), project(owner) {
  auto record = std::make_shared<RowID>();
  record->kind = NamedRow;
  record->name = name != nullptr ? name : "";
  rows->push_back(std::move(record));
}

// Copies pointers and not records, so a format or name set through one copy shows in the others
// that hold the same record.
RowIDs::RowIDs(const RowIDs& other) = default;

// Shares the same five members as the copy constructor; a new member must be added here by hand.
RowIDs& RowIDs::operator=(const RowIDs& other) {
  if (this == &other) return *this;
  rows = other.rows;
  type = other.type;
  project = other.project;
  qualitative = other.qualitative;
  levelNames = other.levelNames;
  return *this;
}

RowIDs::~RowIDs() = default;

int RowIDs::Size() const { return static_cast<int>(rows->size()); }

// A request not above the current size does nothing. A vector shared with another set is replaced
// by an own one before it grows; the records in it remain shared.
void RowIDs::Reserve(int n) {
  if (n <= Size()) return;
  if (rows.use_count() > 1) rows = std::make_shared<Records>(*rows);
  rows->reserve(static_cast<std::size_t>(n));
  if (qualitative) {
    if (qualitative.use_count() > 1) qualitative = std::make_shared<std::vector<bool>>(*qualitative);
    qualitative->reserve(static_cast<std::size_t>(n));
  }
}

// Turns the 1-based row into a vector index. Callers here test for null and answer a row out of
// range with an empty or default result, or leave it unchanged when setting.
const RowIDs::RowID* RowIDs::Record(int row) const {
  if (row < 1 || row > Size()) return nullptr;
  return (*rows)[static_cast<std::size_t>(row - 1)].get();
}

RowIDs::RowID* RowIDs::Record(int row) {
  if (row < 1 || row > Size()) return nullptr;
  return (*rows)[static_cast<std::size_t>(row - 1)].get();
}

void RowIDs::BuildQualitativeFlags() {
  // A number the project does not know leaves the rows without flags.
  auto flags = std::make_shared<std::vector<bool>>();
  flags->reserve(rows->size());
  for (const auto& record : *rows) {
    const VariableInfo* info = RowVariable(project, record->number);
    if (info == nullptr) return;
    flags->push_back(info->IsQualitative());
  }
  // Stored after the whole loop has succeeded, so flags that come from here cover each row.
  qualitative = std::move(flags);
}

// Observation, variable and term rows look up the current name and put it into the row's template.
// Named and fixed text rows return their text as it is, and the alias plays no part for them.
CString RowIDs::GetName(int row, int alias) const {
  const RowID* record = Record(row);
  if (record == nullptr) return CString();
  switch (record->kind) {
    case ObservationRow: {
      if (project == nullptr || project->GetObservations() == nullptr) return CString();
      // An observation that is not found still has its template expanded, with an empty name,
      // while an unknown variable below gives an empty label.
      const VarObsInfo* info = (*project->GetObservations())[record->number];
      return SeriesText::ExpandLabel(record->text, info != nullptr ? info->GetUserID(alias) : "");
    }
    case VariableRow: {
      const VariableInfo* info = RowVariable(project, record->number);
      if (info == nullptr) return CString();
      return SeriesText::ExpandLabel(record->text, info->GetUserID(alias));
    }
    case NamedRow:
      return record->name;
    case TermRow: {
      const CString name =
          SeriesText::CurrentTermName(*record->term, project != nullptr ? project->GetVariables() : nullptr, alias);
      return SeriesText::ExpandLabel(record->text, name);
    }
    case FixedTextRow:
      return record->text;
    default:
      return CString();
  }
}

// Takes the names from the same sources as GetName but leaves out the template, so edits to the
// label format do not show here.
CString RowIDs::GetOriginalName(int row, int alias) const {
  const RowID* record = Record(row);
  if (record == nullptr) return CString();
  switch (record->kind) {
    case ObservationRow: {
      if (project == nullptr || project->GetObservations() == nullptr) return CString();
      const VarObsInfo* info = (*project->GetObservations())[record->number];
      return CString(info != nullptr ? info->GetUserID(alias) : "");
    }
    case VariableRow: {
      const VariableInfo* info = RowVariable(project, record->number);
      return CString(info != nullptr ? info->GetUserID(alias) : "");
    }
    case TermRow:
      return SeriesText::CurrentTermName(*record->term, project != nullptr ? project->GetVariables() : nullptr, alias);
    case NamedRow:
      return record->name;
    case FixedTextRow:
      return record->text;
    default:
      return CString();
  }
}

// Depends on the type of the whole set and not on single rows, which can differ in kind after an
// Append. Named and fixed text sets have one alias, and sets that need the project have none
// without it.
int RowIDs::SizeAliases() const {
  switch (type) {
    case ObservationRows:
      return project != nullptr && project->GetObservations() != nullptr
                 ? project->GetObservations()->GetNumVarObsIDs()
                 : 0;
    case VariableRows:
    case TermListRows:
    case SingleTermRows:
      return project != nullptr && project->GetVariables() != nullptr ? project->GetVariables()->GetNumVarObsIDs()
                                                                      : 0;
    default:
      return 1;
  }
}

// Chosen by the set's type like SizeAliases, so that an alias counted there finds its heading
// here.
CString RowIDs::GetIDName(int alias, bool description) const {
  switch (type) {
    case ObservationRows:
      if (project == nullptr || project->GetObservations() == nullptr) return CString();
      return project->GetObservations()->GetIDLabel(alias, description);
    case VariableRows:
    case TermListRows:
    case SingleTermRows:
      if (project == nullptr || project->GetVariables() == nullptr) return CString();
      return project->GetVariables()->GetIDLabel(alias, description);
    default:
      return CString("ID");
  }
}

// The record keeps ownership of the term; the pointer is valid as long as a set still holds that
// record.
const ColumnTerm* RowIDs::GetColumnTerm(int row) const {
  const RowID* record = Record(row);
  return record != nullptr && record->kind == TermRow ? record->term.get() : nullptr;
}

// Named and fixed text rows have no template and give an empty string. RemoveSubstringFromNames
// relies on this to move on from the template to the name.
CString RowIDs::GetFormatString(int row) const {
  const RowID* record = Record(row);
  if (record == nullptr) return CString();
  if (record->kind == ObservationRow || record->kind == VariableRow || record->kind == TermRow) return record->text;
  return CString();
}

// Ignores kinds without a template, so the words of a fixed text row cannot be replaced this way.
void RowIDs::SetFormatString(int row, const char* text) {
  RowID* record = Record(row);
  if (record == nullptr) return;
  if (record->kind == ObservationRow || record->kind == VariableRow || record->kind == TermRow)
    record->text = text != nullptr ? text : "";
}

// Affects named rows alone; in other kinds the label is derived and there is no name to store.
void RowIDs::SetName(int row, const char* text) {
  RowID* record = Record(row);
  if (record != nullptr && record->kind == NamedRow) record->name = text != nullptr ? text : "";
}

// Falls back to "%g" while no format is set. A stored format passes through UsableFloatFormat
// before it is handed out.
const char* RowIDs::GetFloatFormat(int row) const {
  const RowID* record = Record(row);
  if (record == nullptr || record->floatFormat.IsEmpty()) return "%g";
  return SeriesText::UsableFloatFormat(record->floatFormat);
}

void RowIDs::SetFloatFormat(int row, const char* format) {
  RowID* record = Record(row);
  if (record != nullptr) record->floatFormat = format != nullptr ? format : "";
}

// Flags take precedence when present, and a row beyond them is not qualitative. Level names are
// consulted just in sets without flags.
bool RowIDs::IsQualitative(int row) const {
  if (qualitative) return row >= 1 && row <= static_cast<int>(qualitative->size()) && (*qualitative)[row - 1];
  if (levelNames) return levelNames->count(row) > 0;
  return false;
}

// An observation row needs the request alone, since its values can belong to a different variable
// in each column and the table looks at the column for the decoder. Variable, fixed text and term
// rows also need a date or time variable behind them; named rows never decode times.
bool RowIDs::IsDecodeTime(int row) const {
  const RowID* record = Record(row);
  if (record == nullptr) return false;
  switch (record->kind) {
    case ObservationRow:
      return record->decodeTime;
    case VariableRow:
    case FixedTextRow:
      return record->decodeTime && RowTimeVariable(project, record->number) != nullptr;
    case TermRow:
      return record->decodeTime &&
             dynamic_cast<const DateTimeVariableInfo*>(FirstOrderVariable(project, record->term.get())) != nullptr;
    default:
      return false;
  }
}

// Variable, fixed text and term rows leave the work to their variable, and named rows use the
// level names. What cannot be decoded gives an empty string.
CString RowIDs::Decode(int row, float value) const {
  const RowID* record = Record(row);
  if (record == nullptr) return CString();
  switch (record->kind) {
    case VariableRow:
    case FixedTextRow: {
      const VariableInfo* info = RowVariable(project, record->number);
      return info != nullptr ? info->Decode(value) : CString();
    }
    case TermRow: {
      const VariableInfo* info = FirstOrderVariable(project, record->term.get());
      return info != nullptr ? info->Decode(value) : CString();
    }
    case NamedRow: {
      if (!levelNames) return CString();
      const auto found = levelNames->find(row);
      if (found == levelNames->end()) return CString();
      // The small shift makes up for float values just below a whole number: 1.999995 becomes
      // about 2.000005 and is cut to level 2, while 1.5 is cut to level 1.
      const double shifted = static_cast<double>(value) + 0.00001;
      // Written as a negated >= so that NaN is turned away too. Bounding the value before the cast
      // matters because converting a double outside the range of long is undefined.
      if (!(shifted >= 1.0) || shifted > static_cast<double>(found->second.size()) + 1.0) return CString();
      const long level = static_cast<long>(shifted);
      // With three levels a shifted value of exactly 4.0 passes the test above, and this one
      // rejects level 4.
      if (level < 1 || level > static_cast<long>(found->second.size())) return CString();
      return found->second[static_cast<std::size_t>(level - 1)];
    }
    default:
      return CString();
  }
}

// Appends the other set's rows behind the present ones. New containers are built and then put in
// place, so sets that shared the old ones keep their rows.
void RowIDs::Append(const RowIDs& other) {
  const bool otherOfVariables = other.type == VariableRows || other.type == TermListRows;
  const bool thisOfVariables = type == VariableRows || type == TermListRows;
  if ((type == ObservationRows && otherOfVariables) || (other.type == ObservationRows && thisOfVariables)) {
    // Observation rows and variable rows never share one set: the other
    // side's rows come in as named rows carrying their current names.
    std::vector<CString> names;
    names.reserve(static_cast<std::size_t>(other.Size()));
    for (int i = 1; i <= other.Size(); ++i) names.push_back(other.GetName(i, 1));
    const RowIDs named(NCStringVector(names), project, nullptr);
    // The recursion ends after one step: the converted set is of type NamedRows, which does not
    // meet the condition above.
    Append(named);
    return;
  }
  const int before = Size();
  const int added = other.Size();
  // Rows of variables or terms pass their type on to the joined set, which then answers
  // SizeAliases and GetIDName from the variable list. Other types leave it as it was.
  if (other.type == VariableRows || other.type == TermListRows || other.type == SingleTermRows) type = other.type;
  auto records = std::make_shared<Records>();
  // Takes over the larger capacity, so room set aside by Reserve is not lost when the vector is
  // replaced.
  records->reserve(std::max(rows->capacity(), static_cast<std::size_t>(before + added)));
  records->insert(records->end(), rows->begin(), rows->end());
  records->insert(records->end(), other.rows->begin(), other.rows->end());
  if (other.levelNames) {
    auto levels = levelNames ? std::make_shared<LevelNames>(*levelNames) : std::make_shared<LevelNames>();
    // Level names are keyed by row, so they move with their rows: behind 3 existing rows, the
    // entry for row 2 becomes the one for row 5.
    for (const auto& [row, names] : *other.levelNames) (*levels)[row + before] = names;
    levelNames = std::move(levels);
  }
  // Once one side has flags, the joined set needs one for each row. The side without flags is
  // filled with false: two flagged rows followed by three unflagged ones give five entries, the
  // last three false.
  if (qualitative || other.qualitative) {
    auto flags = qualitative ? std::make_shared<std::vector<bool>>(*qualitative)
                             : std::make_shared<std::vector<bool>>(static_cast<std::size_t>(before), false);
    flags->resize(static_cast<std::size_t>(before), false);
    if (other.qualitative) {
      std::vector<bool> theirs(*other.qualitative);
      // Padded to the number of rows added, because a shorter list would put the flags of a later
      // Append against the wrong rows.
      theirs.resize(static_cast<std::size_t>(added), false);
      flags->insert(flags->end(), theirs.begin(), theirs.end());
    } else {
      flags->insert(flags->end(), static_cast<std::size_t>(added), false);
    }
    qualitative = std::move(flags);
  }
  rows = std::move(records);
}

// Tries the template first and goes on to the name when the template did not contain the text.
// SetName acts on named rows alone, so a variable or term name that holds the text stays as the
// project has it, and so does a fixed text.
void RowIDs::RemoveSubstringFromNames(const CString& text) {
  const std::string part(text.GetString());
  for (int i = 1; i <= Size(); ++i) {
    bool removed = false;
    std::string format(GetFormatString(i).GetString());
    RemoveEvery(format, part, removed);
    if (removed) {
      SetFormatString(i, format.c_str());
      continue;
    }
    std::string name(GetName(i, 1).GetString());
    RemoveEvery(name, part, removed);
    if (removed) SetName(i, name.c_str());
  }
}
