#pragma once
// Applies a fitted PCA or PLS model to new observations one at a time and,
// after each, moves the centring offsets of chosen X terms a fraction lambda
// (the forgetting factor) towards the part of the observation that the model
// does not explain. Wraps the model's pipe pair, whose offsets it changes.
#include <iosfwd>
#include <cstdint>
#include <list>
#include <map>
#include <memory>

#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCDataVector.h"
#include "numeric/containers/NCIntegralVector.h"
#include "utilities/Exception.h"

class BlockData;
class ColumnTerms;
class NCProjectBase;
class NCVariables;
class PSData;
class PSPipe;
class PipeFrontFixedData;
struct VariableLag;

// A model space that cannot be inverted.
class AdaptivePipeInternalException : public Exception {
public:
  AdaptivePipeInternalException();
  AdaptivePipeInternalException(const AdaptivePipeInternalException& other) = default;
};

class AdaptivePipe {
public:
  static constexpr std::uint16_t mnVersion = 1;

  // From a fitted model: P one row per component, one column per X term of
  // the model; W the PLS weights in the same layout (null for PCA). Takes a
  // use of the pipe pair. Throws AdaptivePipeInternalException when the
  // model space cannot be inverted.
  AdaptivePipe(PSPipe* pipe, const NCProjectBase* project, const NCDataMatrix<float>& P, const ColumnTerms* terms,
               const NCVariables* variables, const NCDataMatrix<float>* W);
  // From a saved state (the stream stands at the base record). Throws NCError
  // for a state it cannot read.
  AdaptivePipe(PSPipe* pipe, const NCProjectBase* project, const NCVariables* variables, std::istream& in);
  // A copy owns copies of what the source owns and takes its own use of the
  // pipe pair, so either may be destroyed first.
  AdaptivePipe(const AdaptivePipe& other);
  AdaptivePipe& operator=(const AdaptivePipe& other);
  virtual ~AdaptivePipe();

  // Pipes the rows of data in order, adapting after each; the caller owns
  // the result, null when no observation was recorded.
  virtual PSData* Load(const NCDataMatrix<float>* data, const NCIntegralVector<unsigned long, 0>* variableIDs,
                       const NCIntegralVector<unsigned long, 0>* observationIDs, float tolerance, bool useLimits,
                       const PipeFrontFixedData* fixedData, const ColumnTerms* fixedTerms, bool checkMissing);
  // Throws NCError when the stream fails.
  virtual void Save(std::ostream& out) const;

  float GetLambda() const { return m_lambda; }
  void SetLambda(float lambda) { m_lambda = lambda; }
  float GetResidualSS() const { return m_residualSS; }
  const NCDataVector<float>& GetOffsets() const { return m_offsets; }
  // The offsets after each observation recorded by the latest Load, and the
  // lambda in force for it.
  void GetOffsetVectorsAndLambda(NCDataMatrix<float>& offsets, NCDataVector<float>& lambdas) const;

  // (M'M)^-1 for a model space M (one row per X term); throws
  // AdaptivePipeInternalException when it has no inverse within a condition
  // number of 300.
  static NCDataMatrix<float> MakeModelOrthogonoliser(const NCDataMatrix<float>& M);

protected:
  virtual bool CalcOneObsAndSaveResults(const NCDataMatrix<float>* row, const PipeFrontFixedData* fixedData,
                                        const ColumnTerms* fixedTerms,
                                        const NCIntegralVector<unsigned long, 0>* variableIDs,
                                        const NCIntegralVector<unsigned long, 0>* observationID, float tolerance,
                                        bool useLimits, bool checkMissing);
  // Pipes one observation with the offsets already in the pipe pair and
  // moves offsets by lambda; *residualSS receives the observation's
  // residual sum of squares (0 when every residual is missing). The caller
  // owns the result; null when the observation could not be piped.
  PSData* CalcOneObs(const NCDataMatrix<float>* row, const PipeFrontFixedData* fixedData,
                     const ColumnTerms* fixedTerms, const NCIntegralVector<unsigned long, 0>* variableIDs,
                     const NCIntegralVector<unsigned long, 0>* observationID, float tolerance, bool useLimits,
                     bool checkMissing, NCDataVector<float>& offsets, PSPipe* pipe, const NCDataMatrix<float>& P,
                     const NCDataMatrix<float>* W, const NCDataVector<float>& weights, float lambda,
                     const ColumnTerms* terms, float* residualSS) const;
  // Appends the X and Y rows of a piped observation to the result blocks.
  void AppendResultRows(const PSData& piped);
  void Orthogonolise(NCDataVector<float>& e) const;
  void WriteOffsetsToPipe(const NCDataVector<float>& offsets);

  PSPipe* m_pipe = nullptr;
  std::unique_ptr<ColumnTerms> m_terms;
  NCDataVector<float> m_offsets;
  NCDataMatrix<float> m_offsetHistory;
  NCDataMatrix<float> m_P;
  std::unique_ptr<NCDataMatrix<float>> m_W;
  float m_lambda = 0.1f;
  NCDataVector<float> m_weights;
  float m_residualSS = 0.0f;
  std::unique_ptr<BlockData> m_xResults;
  std::unique_ptr<BlockData> m_yResults;
  NCDataVector<float> m_lambdaHistory;
  const NCProjectBase* m_project = nullptr;
  const NCVariables* m_variables = nullptr;
  std::unique_ptr<ColumnTerms> m_lagTerms;
  NCDataMatrix<float> m_orthogonaliser;
  NCDataMatrix<float> m_modelSpace;

private:
  void Init();
  void ReadState(std::istream& in);
  std::unique_ptr<std::list<VariableLag>> GetLagsToUse(const ColumnTerms* fixedTerms) const;
  static void AddLags(NCDataVector<float>& values, int firstSlot, const NCDataMatrix<float>& data,
                      const std::list<VariableLag>& lags, int row, const std::map<unsigned long, int>& columns,
                      const NCVariables* variables);
};
