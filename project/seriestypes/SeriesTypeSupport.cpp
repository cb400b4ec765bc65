/*
 * Resolves the source in a series' parameter text to a model number, then hands that and the other
 * fields to the derived type's accessor calls. The parsers report failure by their return value,
 * and CreateVector does so with a null result.
 */
#include "project/seriestypes/SeriesTypeSupport.h"

#include <cstdint>

#include "project/accessors/GetProjectData.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestypes/SeriesNameSyntax.h"

bool ParseModelFields(const NCProject& project, const CString& text, ModelSeriesFields& fields) {
  // For "M2,1,3,0,5" next is 9, so the second number is read from "5".
  fields.next = SeriesNameSyntax::Parse(text, fields.source, fields.component, fields.number, fields.round);
  if (fields.next == -1) return false;
  // The result is ignored because -1 here only means that no further comma follows.
  SeriesNameSyntax::ParseSecondNumber(text.Mid(fields.next), fields.secondNumber);
  fields.n = ProjectVector::GetModelNumber(project, fields.source);
  return fields.n != -1;
}

bool ParseModelComponentPair(const NCProject& project, const CString& text, int& n, int& first, int& second) {
  ModelSeriesFields fields;
  if (!ParseModelFields(project, text, fields)) return false;
  n = fields.n;
  // "-1" is read as 4294967295; the cast makes it -1 again, so the test below refuses it.
  first = static_cast<std::int32_t>(fields.number);
  second = static_cast<std::int32_t>(fields.secondNumber);
  return first >= 1 && second >= 1;
}

int ParseModelAnyComponent(const NCProject& project, const CString& text, int& component) {
  ModelSeriesFields fields;
  // A text ending at the round, such as "M2,3,1,0", is accepted, so -1 is not checked.
  SeriesNameSyntax::Parse(text, fields.source, component, fields.number, fields.round);
  return ProjectVector::GetModelNumber(project, fields.source);
}

ProjectVector::Data SeriesModelComponentVector::CreateVector(const NCProject& project, const CString& source,
                                                             int component, Number, int round) const {
  const int n = GetModelNumber(project, source);
  // -1 (the last component) is resolved by the series layer before it
  // writes the text, so it names nothing here.
  if (n == -1 || component < GetFirstComponent()) return nullptr;
  // Overrides can rely on an existing model and a component not below the first.
  if (RefusesComponent(project, n, component)) return nullptr;
  GetProjectData access(&project, nullptr);
  return Values(access, n, component, round);
}

ColumnIDs SeriesModelComponentVector::CreateColumnIDs(const NCProject& project, const CString& source, int,
                                                      Number) const {
  GetProjectData access(&project, nullptr);
  return Columns(access, GetModelNumber(project, source));
}

bool SeriesModelComponentVector::RefusesComponent(const NCProject&, int, int) const { return false; }
