/*
 * Decides at construction whether a label column sorts as numbers or as text, then compares pairs
 * of labels by that choice. The constructor starts from text and switches to numbers only when the
 * source of the identifiers, the project's variable settings or the labels themselves allow it.
 * Order merely reads the stored mode, so the labels are not examined again for each pair.
 */
#include "app/dataseries/SortDataByLabelCompare.h"

#include <cstdlib>

#include "app/core/CurrentDocument.h"
#include "app/document/DocumentProjects.h"
#include "app/project/OzmiraProject.h"
#include "project/seriestables/ColumnIDs.h"
#include "project/seriestables/ProjectData.h"
#include "utilities/strings/OvString.h"

namespace {
// The whole text must be consumed by the parse, so an empty label is no number.
bool IsNumber(const char* text) {
  if (text == nullptr || *text == '\0') return false;
  char* end = nullptr;
  OvString::ovstrtod(text, &end);
  return end != text && *end == '\0';
}
}  // namespace

SortDataByLabelCompare::SortDataByLabelCompare(int column, const ColumnIDs& columns) : column(column), mode(1) {
  const int source = columns.GetNameSource();
  // A column outside 1 to SizeAliases keeps the text mode.
  if (column < 1 || column > columns.SizeAliases()) return;
  if (source == ColumnIDs::AlignedSource) {
    mode = 0;
  } else if (source == ColumnIDs::VarDSSource || source == ColumnIDs::ColumnTermSource) {
    OzmiraProject* project = FindProjectObject(columns.GetProject());
    if (project != nullptr && project->IsNumericVariableID(column)) mode = 0;
  } else if (source == ColumnIDs::ObsDSSource) {
    // Observation identifiers carry no numeric mark: a column counts as
    // numeric when every label of it is a number.
    bool numeric = columns.Size() > 0;
    for (int i = 1; numeric && i <= columns.Size(); ++i) numeric = IsNumber(columns.GetName(i, column));
    if (numeric) mode = 0;
  }
}

int SortDataByLabelCompare::Order(const ProjectData* table, int i, int j) const {
  const CString a = table->GetColumnName(i, column), b = table->GetColumnName(j, column);
  if (mode == 0) {
    const double x = OvString::ovstrtod(a, nullptr), y = OvString::ovstrtod(b, nullptr);
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  return OvString::ovstrnumbericmp(a, b);
}
