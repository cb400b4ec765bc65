#pragma once
// Steps shared by the two ways of choosing wavelet coefficients.
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCDataVector.h"
#include "numeric/wavelet/Wavelet.h"

class NCTransformErrors;
class WaveletOptions;

// Tells the user which cells of the selected data could not be transformed
// (at most 100 lines, then "............"); heading opens the message.
void InformSelectionTransformErrors(NCTransformErrors& errors, const char* heading);

// Interpolates the missing values of every column of m, centres it and
// divides it by its standard deviation (a column without spread is only
// centred), recording both at means/stdDevs first..first+columns-1.
void StandardiseSelectionColumns(NCDataMatrix<float>& m, NCDataVector<float>& means, NCDataVector<float>& stdDevs,
                                 int first);

// The analysis filter pair of the options, freed with the holder.
struct SelectionAnalysisFilters {
  explicit SelectionAnalysisFilters(const WaveletOptions& options);
  ~SelectionAnalysisFilters() { filters.CleanUp(); }
  SelectionAnalysisFilters(const SelectionAnalysisFilters&) = delete;
  SelectionAnalysisFilters& operator=(const SelectionAnalysisFilters&) = delete;
  Wavelet::WaveletFilters filters;
};
