#pragma once
// Estimates one forgetting factor for a whole data matrix: the lambda in
// [0, 1] whose adaptation through all rows gives the smallest total residual
// sum of squares. Restores the pipe pair's offsets when it ends.
#include <cstdint>

#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCDataVector.h"
#include "numeric/containers/NCIntegralVector.h"

class ColumnTerms;
class NCProjectBase;
class NCVariables;
class PSPipe;
class PipeFrontFixedData;

class AdaptiveLambdaEstimator {
public:
  AdaptiveLambdaEstimator(PSPipe* pipe, const NCDataMatrix<float>* P, const ColumnTerms* terms,
                          const NCVariables* variables, const NCDataMatrix<float>* W);
  AdaptiveLambdaEstimator(const AdaptiveLambdaEstimator& other) = default;
  AdaptiveLambdaEstimator& operator=(const AdaptiveLambdaEstimator& other) = delete;
  ~AdaptiveLambdaEstimator();

  float GetLambda(const NCDataMatrix<float>* data, const NCProjectBase* project,
                  const NCIntegralVector<unsigned long, 0>* variableIDs,
                  const NCIntegralVector<unsigned long, 0>* observationIDs, float tolerance, bool useLimits,
                  const PipeFrontFixedData* fixedData, const ColumnTerms* fixedTerms, bool checkMissing);

  // The residual total of an adaptation with lambda x from the initial
  // offsets; a steep penalty outside [0, 1].
  float Evaluate(float x);

private:
  PSPipe* m_pipe;
  const NCDataMatrix<float>* m_P;
  const ColumnTerms* m_terms;
  const NCVariables* m_variables;
  const NCDataMatrix<float>* m_W;
  NCDataVector<float> m_initialOffsets;
  const NCProjectBase* m_project = nullptr;
  const NCDataMatrix<float>* m_data = nullptr;
  const NCIntegralVector<unsigned long, 0>* m_variableIDs = nullptr;
  const NCIntegralVector<unsigned long, 0>* m_observationIDs = nullptr;
  float m_tolerance = 0.0f;
  std::uint8_t m_useLimits = 0;
  const PipeFrontFixedData* m_fixedData = nullptr;
  const ColumnTerms* m_fixedTerms = nullptr;
  std::uint8_t m_checkMissing = 0;
};
