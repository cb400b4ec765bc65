/*
 * Turns a table of average and standard deviation rows into the average and up to two limit rows,
 * computed in float and given the input's column IDs and project.
 */
#include "project/seriestables/BatchControlLimits.h"

#include <vector>

#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCDataVector.h"
#include "numeric/containers/NCStringVector.h"
#include "platform/classlib/CString.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestables/RowIDs.h"

std::unique_ptr<ProjectData> BatchControlLimits(const ProjectData& table, int limitRows) {
  const NCDataMatrix<float>& m = table.GetMatrix();
  const int columns = m.SizeColumns();
  NCDataVector<float> average(columns), sd(columns);
  for (int j = 1; j <= columns; ++j) {
    average(j, m[1][j]);
    // A table with just the average row gets a deviation of 0, so its limits fall on the average.
    // With average 10 and deviation 2 they are 16 and 4.
    sd(j, m.SizeRows() >= 2 ? m[2][j] : 0.0f);
  }
  std::vector<NCDataVector<float>> out{average};
  std::vector<CString> names{table.GetRowName(1, 2)};
  CString name;
  if (limitRows >= 1) {
    out.push_back(average + sd * 3.0f);
    name.Format("+%g Std. Dev.", 3.0);
    names.push_back(name);
  }
  if (limitRows >= 2) {
    out.push_back(average + sd * -3.0f);
    // %g prints the minus sign itself, so only the upper limit's format carries a sign.
    name.Format("%g Std. Dev.", -3.0);
    names.push_back(name);
  }
  NCDataMatrix<float> values(static_cast<int>(out.size()), columns, 0.0f);
  // out counts its rows from 0, the matrix from 1.
  for (int i = 1; i <= values.SizeRows(); ++i)
    for (int j = 1; j <= columns; ++j) values(i, j, out[i - 1][j]);
  return std::make_unique<ProjectData>(RowIDs(NCStringVector(names), table.GetProject(), nullptr),
                                       table.GetColumnIDs(), values);
}
