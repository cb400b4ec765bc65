/*
 * Prepares data for the choice of wavelet coefficients: cells that failed a transformation are
 * listed for the user, X and Y are standardised in place, and the decomposition filters are
 * fetched for the function and order in the options. StandardiseSelectionXY runs one column helper
 * over X and then over Y, and both passes write to the same pair of vectors.
 */
#include "spectral/WaveletSelectionSupport.h"

#include <cmath>
#include <memory>
#include <string>

#include "numeric/containers/MissingValue.h"
#include "numeric/scaling/NCTransformError.h"
#include "spectral/WaveletOptions.h"
#include "utilities/usercomm/UserComm.h"
#include "utilities/strings/OvString.h"

void InformSelectionTransformErrors(NCTransformErrors& errors, const char* heading) {
  std::string text(heading != nullptr ? heading : "");
  int shown = 0;
  for (const NCTransformError* e = errors.GetFirstError(); e != nullptr; e = errors.GetNextError()) {
    // Tested before the append, so exactly 100 errors end without dots and a 101st adds them.
    if (shown == 100) {
      text += "............";
      break;
    }
    text += OvString::Format("row:%d, column:%d %s\n", e->GetRow(), e->GetColumn(), e->Why().GetString()).str();
    ++shown;
  }
  UserComm::GetUserComm()->InformUser(text.c_str(), "Transform", 0);
}

namespace {

void StandardiseSelectionColumns(NCDataMatrix<float>& m, NCDataVector<float>& means, NCDataVector<float>& stdDevs,
                                 int first) {
  for (int j = 1; j <= m.SizeColumns(); ++j) {
    NCDataVector<float> column = m.GetColumn(j);
    column.InterpolateMisVals(nullptr);
    const double mean = column.GetMean();
    const double sd = column.GetStdDev();
    // Dividing by a zero or non-finite deviation would fill the column with infinities or NaN.
    const bool spread = std::isfinite(sd) && sd > 0 && sd != -99;
    for (int i = 1; i <= column.Size(); ++i) {
      const float v = column[i];
      // A cell still missing after the interpolation keeps its marker.
      if (IsNCMisVal(v)) continue;
      const double centred = v - mean;
      column(i, static_cast<float>(spread ? centred / sd : centred));
    }
    m.SetColumn(j, column);
    // With nX = 3, column 2 of Y lands in slot 4 + 2 - 1 = 5.
    means(first + j - 1, static_cast<float>(mean));
    stdDevs(first + j - 1, static_cast<float>(sd));
  }
}

}  // namespace

void StandardiseSelectionXY(NCDataMatrix<float>& X, NCDataMatrix<float>& Y, OvPointer<NCDataVector<float>>& means,
                            OvPointer<NCDataVector<float>>& stdDevs) {
  const int nX = X.SizeColumns(), nY = Y.SizeColumns();
  // The caller's pointers change only after both passes, so an exception leaves them as they were.
  auto m = std::make_unique<NCDataVector<float>>(nX + nY, 0.0f);
  auto sd = std::make_unique<NCDataVector<float>>(nX + nY, 0.0f);
  StandardiseSelectionColumns(X, *m, *sd, 1);
  StandardiseSelectionColumns(Y, *m, *sd, nX + 1);
  means.Reset(m.release());
  stdDevs.Reset(sd.release());
}

SelectionAnalysisFilters::SelectionAnalysisFilters(const WaveletOptions& options)
    : filters(Wavelet::GetDecompositionFilter(options.GetWaveletFunction(), options.GetWaveletOrder())) {}
