#pragma once
// Smoothing of maturity trajectories phase by phase: gaps are filled, a
// minimum step in the expected direction is enforced and the values are
// replaced by a local least-squares line (or line plus quadratic term) in a
// moving window. Values are floats with -99 for missing; positions in a
// segment count from 1.
#include <map>
#include <utility>
#include <vector>

#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCDataVector.h"
#include "numeric/containers/NCIntegralVector.h"
#include "platform/classlib/CString.h"

class BatchImportSettings;
class NCDataSet;
class NCVariables;
class VariableInfo;

namespace Smooth {

// The n x n hat matrix of a least-squares fit against the position in the
// window (the constant handled by the mean). Below 2 points there is no fit:
// size 1 gives the identity, less an empty matrix.
NCDataMatrix<float> GetHatMatrix(int n, bool quadratic);
// The hat matrix whose window and degree suit a phase of the given length.
NCDataMatrix<float> GetHatMatrix(int length);

// Values smoothed segment by segment; phaseStarts holds the first position
// of each segment, ascending from 1 (null: one segment). Starts outside the
// vector or out of order are passed over.
NCDataVector<float> SmoothVector(const NCDataVector<float>* values, const NCIntegralVector<int, -99>* phaseStarts,
                                 float start, float stop, const NCDataMatrix<float>* hat);

// One segment y[1..n] (y[0] unused) with the expected start a and stop b;
// y is the working copy and is changed. Returns r[1..n] in a vector of n+1.
std::vector<float> SmoothSegment(std::vector<float>& y, int n, float a, float b, const NCDataMatrix<float>& hat);
// Fills the gaps of y[1..n] from the neighbours, the direction d and the
// expected ends a and b.
void FillMissingInSegment(std::vector<float>& y, int n, float a, float b, int d);

// Enforces the minimum step on values[0..count-1] and fits the first window
// into out. A phase shorter than the window is copied to out unfitted.
void OLSmoothPhase(float* values, float* out, int count, int direction, float minimumStep,
                   const NCDataMatrix<float>* hat);

// The smoothed values of one phase (new vector, owned by the caller) and,
// in relative, the values less the first one; null with at most one value
// or on any failure.
NCDataVector<float>* CreateSmoothedYForPhase(const NCDataVector<float>* values, const VariableInfo* variable,
                                             int length, NCDataVector<float>* relative, bool increasing);

// The first stretch of the given phase (1-based first and last
// observation) in each batch. Without phase numbers each batch is one
// stretch. Throws NCError when a batch's first observation of the phase is
// not among the phase starts.
std::vector<std::pair<int, int>> CollectPhaseSegments(int observations,
                                                      const NCIntegralVector<int, -99>* phaseOfObservation,
                                                      const NCIntegralVector<int, -99>* batchStarts,
                                                      const NCIntegralVector<int, -99>* phaseStarts, int phase);
// Medians of the first and of the last known value of the segments that
// hold at least two; false (start and stop unchanged) when none does.
bool GetMedianEndValues(const std::vector<std::pair<int, int>>& segments, const NCDataVector<float>& values,
                        float& start, float& stop);

// The values of one variable (one per observation) smoothed phase by phase:
// every phase gets one window from the mean length of its stretches (or the
// length the batch settings remember for it) and the median end values of
// the stretches; directions (phase -> +1 rising, -1 falling) may override
// the direction those ends suggest. relative receives the smoothed values
// less the first known one of each stretch. Observations in no stretch are
// missing in both. Throws NCError when a phase stretch does not begin at a
// phase start.
NCDataVector<float> SmoothVariableByPhase(const NCDataVector<float>& values, int phases,
                                          const NCIntegralVector<int, -99>* phaseOfObservation,
                                          const NCIntegralVector<int, -99>* batchStarts,
                                          const NCIntegralVector<int, -99>* phaseStarts,
                                          BatchImportSettings* settings, const NCVariables* variables,
                                          unsigned long variableID, NCDataVector<float>* relative,
                                          const std::map<int, int>* directions);

// Adds a smoothed and a relative copy of the Y variables of a batch dataset
// (of the one with responseID, or of all for the no-ID value) and records
// them in the batch settings. createdNames, when given, receives the names
// made. 2 when smoothed and relative variables were made, 1 when only
// relative ones were, else 0.
int CreateAndInsertSmoothedYs(NCDataSet* dataSet, BatchImportSettings* settings, unsigned long responseID,
                              std::vector<CString>* createdNames);
// Sets (adding it when missing) the relative time variable "$Time": 0, 1,
// 2, ... from each phase start. False when the dataset has no phase starts
// or refused the column.
bool CreateAndInsert_DollarTime(NCDataSet* dataSet, BatchImportSettings* settings);
// Removes the variables derived from variable ("$<its primary ID> [...")
// and returns their IDs; empty when there are none or the removal was
// declined.
NCIntegralVector<unsigned long, 0> RemoveSmoothedVars(NCDataSet* dataSet, const VariableInfo* variable,
                                                      BatchImportSettings* settings, bool ask);

// 0 none, 1 the relative time variable, 2 smoothed, 3 relative, 4 smoothed
// and relative.
int GetVariableTreatment(const char* name);
CString FormatSmoothedVarsMessage(const std::vector<CString>& names, bool unused);

}  // namespace Smooth
