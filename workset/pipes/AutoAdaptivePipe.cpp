/*
 * Pipes an observation with the current lambda, then replays it with a smaller and a larger one,
 * so that lambda can follow the run with the smallest residual total. CalcOneObsAndSaveResults
 * drives this: it records the observation, updates three window totals through UpdateSS and calls
 * SwitchLambda when a trial is ahead. The three runs share one pipe but keep separate offsets, so
 * the matching offsets must be written to the pipe before a calculation.
 */
#include "workset/pipes/AutoAdaptivePipe.h"

#include <algorithm>

#include "workset/pipes/PSData.h"
#include "workset/pipes/PipeFrontFixedData.h"
#include "workset/spec/ColumnTerms.h"

// Fixed data are cloned and terms copied, so a record can be replayed after the caller's objects
// are gone. A null pointer stays null for these two, while a null identifier list becomes an empty
// vector, whose address Replay then passes on.
CalcOneObsArguments::CalcOneObsArguments(const NCDataMatrix<float>& row, const PipeFrontFixedData* fixed,
                                         const ColumnTerms* terms, const NCIntegralVector<unsigned long, 0>* variables,
                                         const NCIntegralVector<unsigned long, 0>* observations, float tol,
                                         bool limits, bool missing)
    : NCDataMatrix<float>(row),
      fixedData(fixed != nullptr ? fixed->Clone() : nullptr),
      fixedTerms(terms != nullptr ? new ColumnTerms(*terms) : nullptr),
      variableIDs(variables != nullptr ? *variables : NCIntegralVector<unsigned long, 0>()),
      observationIDs(observations != nullptr ? *observations : NCIntegralVector<unsigned long, 0>()),
      tolerance(tol),
      useLimits(limits ? 1 : 0),
      checkMissing(missing ? 1 : 0),
      versionRead(mnVersion) {}

// The window length is stored as given; the code that uses it raises anything below 1 to 1. The
// trial offsets stay unset until an observation seeds them.
AutoAdaptivePipe::AutoAdaptivePipe(PSPipe* pipe, const NCProjectBase* project, const NCDataMatrix<float>& P,
                                   const ColumnTerms* terms, const NCVariables* variables,
                                   const NCDataMatrix<float>* W, int windowLength, float lowestLambda,
                                   float highestLambda)
    : AdaptivePipe(pipe, project, P, terms, variables, W),
      m_windowLength(windowLength),
      m_lowestLambda(lowestLambda),
      m_highestLambda(highestLambda) {}

AutoAdaptivePipe::AutoAdaptivePipe(PSPipe* pipe, const NCProjectBase* project, const NCVariables* variables,
                                   std::istream& in)
    : AdaptivePipe(pipe, project, variables, in) {
  // The stream must stand just past the base record here, because Save writes the base state
  // first.
  ReadAutoState(in);
}

AutoAdaptivePipe::~AutoAdaptivePipe() = default;

PSData* AutoAdaptivePipe::Load(const NCDataMatrix<float>* data, const NCIntegralVector<unsigned long, 0>* variableIDs,
                               const NCIntegralVector<unsigned long, 0>* observationIDs, float tolerance,
                               bool useLimits, const PipeFrontFixedData* fixedData, const ColumnTerms* fixedTerms,
                               bool checkMissing) {
  PSData* result =
      AdaptivePipe::Load(data, variableIDs, observationIDs, tolerance, useLimits, fixedData, fixedTerms, checkMissing);
  // The last trial leaves its own offsets in the pipe pair.
  WriteOffsetsToPipe(m_offsets);
  return result;
}

void AutoAdaptivePipe::UpdateSS(float s, float& total, std::list<float>& history) const {
  total += s;
  history.push_back(s);
  // With a window of 3, a history of 1, 2, 3 and a total of 6, adding 4 gives 10, then drops the 1
  // and leaves 9.
  if (static_cast<int>(history.size()) > std::max(m_windowLength, 1)) {
    total -= history.front();
    history.pop_front();
  }
}

float AutoAdaptivePipe::Replay(const CalcOneObsArguments& saved, NCDataVector<float>& offsets, float lambda) {
  // An earlier run may have left its own offsets in the shared pipe, so these must go in before
  // the calculation.
  WriteOffsetsToPipe(offsets);
  float s = 0.0f;
  std::unique_ptr<PSData> piped(CalcOneObs(&saved, saved.fixedData.get(), saved.fixedTerms.get(), &saved.variableIDs,
                                           &saved.observationIDs, saved.tolerance, saved.useLimits != 0,
                                           saved.checkMissing != 0, offsets, m_pipe, m_P, m_W.get(), m_weights,
                                           lambda, m_terms.get(), &s));
  // An observation that only a trial cannot pipe adds nothing to its total.
  return piped ? s : 0.0f;
}

bool AutoAdaptivePipe::CalcOneObsAndSaveResults(const NCDataMatrix<float>* row, const PipeFrontFixedData* fixedData,
                                                const ColumnTerms* fixedTerms,
                                                const NCIntegralVector<unsigned long, 0>* variableIDs,
                                                const NCIntegralVector<unsigned long, 0>* observationID,
                                                float tolerance, bool useLimits, bool checkMissing) {
  const int window = std::max(m_windowLength, 1);
  // Both trials start from the current offsets when the sizes differ, as they do before the first
  // observation.
  if (m_lowerOffsets.Size() != m_offsets.Size()) {
    m_lowerOffsets = m_offsets;
    m_upperOffsets = m_offsets;
    m_lowerOffsets.ForceUnlink();
    m_upperOffsets.ForceUnlink();
  }
  m_offsetHistory.push_back(m_offsets);
  m_offsetWindow.push_back(m_offsets);
  m_offsetWindow.back().ForceUnlink();
  if (static_cast<int>(m_offsetWindow.size()) > window) m_offsetWindow.pop_front();

  WriteOffsetsToPipe(m_offsets);
  float s = 0.0f;
  std::unique_ptr<PSData> piped(CalcOneObs(row, fixedData, fixedTerms, variableIDs, observationID, tolerance,
                                           useLimits, checkMissing, m_offsets, m_pipe, m_P, m_W.get(), m_weights,
                                           m_lambda, m_terms.get(), &s));
  // Leaving here, before any sum is touched, keeps a row that cannot be piped out of the totals,
  // the saved observations and the lambda history.
  if (!piped) {
    m_offsetHistory.RemoveRows(m_offsetHistory.SizeRows(), 1);
    m_offsetWindow.pop_back();
    return false;
  }
  m_residualSS += s;
  if (static_cast<int>(m_savedObservations.size()) >= window) m_savedObservations.pop_front();
  m_savedObservations.push_back(std::make_shared<CalcOneObsArguments>(
      *row, fixedData, fixedTerms, variableIDs, observationID, tolerance, useLimits, checkMissing));
  UpdateSS(s, m_currentTotal, m_currentHistory);
  // Result rows come from the run with the current lambda alone; the trials below contribute only
  // their residual sums.
  AppendResultRows(*piped);
  piped.reset();

  const CalcOneObsArguments& saved = *m_savedObservations.back();
  UpdateSS(Replay(saved, m_lowerOffsets, static_cast<float>(static_cast<double>(m_lambda) * 0.9)), m_lowerTotal,
           m_lowerHistory);
  // With a highest lambda of 1.0 and a current one of 0.95, the product 1.045 is cut to 1.0.
  const float upperLambda = std::min(static_cast<float>(static_cast<double>(m_lambda) * 1.1), m_highestLambda);
  UpdateSS(Replay(saved, m_upperOffsets, upperLambda), m_upperTotal, m_upperHistory);
  m_lambdaHistory.push_back(m_lambda);

  // Totals are compared only once the window is full, so with a length of 10 the first nine
  // observations cannot move lambda. The smaller trial total is then certain to be below the
  // current one; a tie between the trials goes to the larger lambda.
  if (static_cast<int>(m_savedObservations.size()) == window &&
      (m_currentTotal > m_lowerTotal || m_currentTotal > m_upperTotal)) {
    if (m_lowerTotal < m_upperTotal)
      SwitchLambda(m_lowerTotal, m_upperTotal, m_lowerOffsets, m_upperOffsets, m_lowerHistory, m_upperHistory, 0.9f);
    else
      SwitchLambda(m_upperTotal, m_lowerTotal, m_upperOffsets, m_lowerOffsets, m_upperHistory, m_lowerHistory, 1.1f);
  }
  return true;
}

// The references are the caller's lower and upper members, so the roles change in place: the
// winner becomes current, the old current becomes the opposite trial, and the winner's slot is
// rebuilt one step further on. From 0.9 with factor 0.9, lambda becomes 0.81 and the new lower
// trial runs at 0.729.
void AutoAdaptivePipe::SwitchLambda(float& bestTotal, float& otherTotal, NCDataVector<float>& bestOffsets,
                                    NCDataVector<float>& otherOffsets, std::list<float>& bestHistory,
                                    std::list<float>& otherHistory, float factor) {
  m_lambda *= factor;
  if (m_lambda < m_lowestLambda)
    m_lambda = m_lowestLambda;
  else if (m_lambda > m_highestLambda)
    m_lambda = m_highestLambda;

  // The order matters: the current total must be handed over before the winner's overwrites it,
  // and the winner's is cleared last.
  otherTotal = m_currentTotal;
  m_currentTotal = bestTotal;
  bestTotal = 0.0f;

  otherOffsets = m_offsets;
  m_offsets = bestOffsets;
  // The new trial starts from the oldest offsets in the window, which were recorded before their
  // observation was piped.
  bestOffsets = m_offsetWindow.empty() ? m_offsets : m_offsetWindow.front();
  bestOffsets.ForceUnlink();

  otherHistory = m_currentHistory;
  m_currentHistory = bestHistory;
  bestHistory.clear();

  const float trialLambda = std::min(static_cast<float>(static_cast<double>(m_lambda) * factor), m_highestLambda);
  // Null records, which a stored state may contain, are skipped. The pipe is left with the trial's
  // offsets, so the next calculation writes its own first.
  for (const std::shared_ptr<CalcOneObsArguments>& saved : m_savedObservations)
    if (saved) UpdateSS(Replay(*saved, bestOffsets, trialLambda), bestTotal, bestHistory);
}
