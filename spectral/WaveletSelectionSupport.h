#pragma once
// Steps shared by the two ways of choosing wavelet coefficients.
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCDataVector.h"
#include "numeric/wavelet/Wavelet.h"
#include "utilities/OvPointer.h"

class NCTransformErrors;
class WaveletOptions;

// Tells the user which cells of the selected data could not be transformed
// (at most 100 lines, then "............"); heading opens the message.
void InformSelectionTransformErrors(NCTransformErrors& errors, const char* heading);

// Interpolates the missing values of every column of X and Y, centres it
// and divides it by its standard deviation (a column without spread is
// only centred); means and stdDevs receive the X columns' figures, then
// the Y columns'.
void StandardiseSelectionXY(NCDataMatrix<float>& X, NCDataMatrix<float>& Y, OvPointer<NCDataVector<float>>& means,
                            OvPointer<NCDataVector<float>>& stdDevs);

// The analysis filter pair of the options, freed with the holder.
struct SelectionAnalysisFilters {
  explicit SelectionAnalysisFilters(const WaveletOptions& options);
  ~SelectionAnalysisFilters() { filters.CleanUp(); }
  SelectionAnalysisFilters(const SelectionAnalysisFilters&) = delete;
  SelectionAnalysisFilters& operator=(const SelectionAnalysisFilters&) = delete;
  Wavelet::WaveletFilters filters;
};
