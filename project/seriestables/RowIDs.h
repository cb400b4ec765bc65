#pragma once
// The row identifiers of a series table: one record per row saying where the
// row comes from (observation, variable, column term or a free name) and how
// its name is written. Names are made on request from the project's current
// identifiers, so a renamed variable renames every row that refers to it.
//
// Copies share the row records: a setter on one copy shows in all of them.
// Append copies the list of records (copy on write), never the records.
#include <map>
#include <memory>
#include <vector>

#include "platform/classlib/CString.h"

template <typename T, T missing>
class NCIntegralVector;
class ColumnTerm;
class ColumnTerms;
class NCProject;
class NCStringVector;

class RowIDs {
public:
  enum Type {
    ObservationRows = 0,
    VariableRows = 1,
    NamedRows = 2,
    TermListRows = 3,
    SingleTermRows = 4,
    FixedTextRows = 5
  };
  // Kinds of one row record.
  enum Kind { ObservationRow = 0, VariableRow = 1, NamedRow = 2, TermRow = 3, FixedTextRow = 5 };

  struct RowID;
  // Level names of named rows holding qualitative values, by row number.
  typedef std::map<int, std::vector<CString>> LevelNames;

  // Rows of observations, variables or fixed texts bound to variables (type
  // 0, 1 or 5), one per number. format is the row's label template ("%s"
  // receives the identifier), or for type 5 its fixed text.
  RowIDs(const NCIntegralVector<unsigned long, 0>& numbers, Type type, const NCProject* project, const char* format,
         const std::vector<bool>* decodeTime);
  // One row per term.
  RowIDs(const ColumnTerms& terms, const NCProject* project, const char* format, const std::vector<bool>* decodeTime);
  // Rows of one term, one per label template.
  RowIDs(const ColumnTerm& term, const NCStringVector& formats, const NCProject* project, bool decodeTime);
  RowIDs(const ColumnTerm& term, const char* format, const NCProject* project, bool decodeTime);
  // Named rows, with the level names of those that hold qualitative values.
  RowIDs(const NCStringVector& names, const NCProject* project, const LevelNames* levels);
  RowIDs(const char* name, const NCProject* project);
  RowIDs(const RowIDs& other);
  RowIDs& operator=(const RowIDs& other);
  ~RowIDs();

  int Size() const;
  Type GetType() const { return type; }
  const NCProject* GetProject() const { return project; }
  void Reserve(int n);

  // The row's name; empty outside 1..Size().
  CString GetName(int row, int alias) const;
  // The identifier alone, without the label template.
  CString GetOriginalName(int row, int alias) const;
  int SizeAliases() const;
  CString GetIDName(int alias, bool description) const;
  const ColumnTerm* GetColumnTerm(int row) const;

  CString GetFormatString(int row) const;
  void SetFormatString(int row, const char* text);
  void SetName(int row, const char* text);
  // The row's float format when it is a usable one, else "%g".
  const char* GetFloatFormat(int row) const;
  void SetFloatFormat(int row, const char* format);

  bool IsQualitative(int row) const;
  bool IsDecodeTime(int row) const;
  CString Decode(int row, float value) const;

  void Append(const RowIDs& other);
  void RemoveSubstringFromNames(const CString& text);

private:
  typedef std::vector<std::shared_ptr<RowID>> Records;

  const RowID* Record(int row) const;
  RowID* Record(int row);
  void BuildQualitativeFlags();

  std::shared_ptr<Records> rows;
  Type type;
  const NCProject* project;
  std::shared_ptr<std::vector<bool>> qualitative;
  std::shared_ptr<LevelNames> levelNames;
};
