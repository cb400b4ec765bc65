#pragma once
// An adaptive pipe that tunes its forgetting factor while it adapts: beside
// the adaptation with the current lambda it runs one with a smaller and one
// with a larger lambda, sums the residual sums of squares of each over a
// moving window of the latest observations, and steps lambda towards a trial
// that did better, within bounds.
#include <cstdint>
#include <iosfwd>
#include <list>
#include <memory>

#include "workset/pipes/AdaptivePipe.h"

// One recorded observation with everything needed to pipe it again.
class CalcOneObsArguments : public NCDataMatrix<float> {
public:
  CalcOneObsArguments() = default;
  CalcOneObsArguments(const NCDataMatrix<float>& row, const PipeFrontFixedData* fixedData,
                      const ColumnTerms* fixedTerms, const NCIntegralVector<unsigned long, 0>* variableIDs,
                      const NCIntegralVector<unsigned long, 0>* observationIDs, float tolerance, bool useLimits,
                      bool checkMissing);

  // The light tag "COOA" and a directory of eight entries.
  bool WriteObject(std::ostream& out) const;
  // False for a wrong tag or an entry that cannot be read.
  bool ReadObject(std::istream& in);

  std::shared_ptr<PipeFrontFixedData> fixedData;
  std::shared_ptr<ColumnTerms> fixedTerms;
  NCIntegralVector<unsigned long, 0> variableIDs;
  NCIntegralVector<unsigned long, 0> observationIDs;
  float tolerance = 0.0f;
  std::uint8_t useLimits = 0;
  std::uint8_t checkMissing = 0;
  std::uint16_t versionRead = 0;

  static constexpr std::uint16_t mnVersion = 1;
};

class AutoAdaptivePipe : public AdaptivePipe {
public:
  static constexpr std::uint16_t mnVersion = 1;

  AutoAdaptivePipe(PSPipe* pipe, const NCProjectBase* project, const NCDataMatrix<float>& P, const ColumnTerms* terms,
                   const NCVariables* variables, const NCDataMatrix<float>* W, int windowLength, float lowestLambda,
                   float highestLambda);
  // The base state, then this class's. Throws NCError for a state it cannot
  // read.
  AutoAdaptivePipe(PSPipe* pipe, const NCProjectBase* project, const NCVariables* variables, std::istream& in);
  // Copies share their saved observations.
  AutoAdaptivePipe(const AutoAdaptivePipe& other) = default;
  AutoAdaptivePipe& operator=(const AutoAdaptivePipe& other) = default;
  ~AutoAdaptivePipe() override;

  PSData* Load(const NCDataMatrix<float>* data, const NCIntegralVector<unsigned long, 0>* variableIDs,
               const NCIntegralVector<unsigned long, 0>* observationIDs, float tolerance, bool useLimits,
               const PipeFrontFixedData* fixedData, const ColumnTerms* fixedTerms, bool checkMissing) override;
  void Save(std::ostream& out) const override;

  int GetWindowLength() const { return m_windowLength; }
  float GetLowestLambda() const { return m_lowestLambda; }
  float GetHighestLambda() const { return m_highestLambda; }

protected:
  bool CalcOneObsAndSaveResults(const NCDataMatrix<float>* row, const PipeFrontFixedData* fixedData,
                                const ColumnTerms* fixedTerms, const NCIntegralVector<unsigned long, 0>* variableIDs,
                                const NCIntegralVector<unsigned long, 0>* observationID, float tolerance,
                                bool useLimits, bool checkMissing) override;

  void UpdateSS(float s, float& total, std::list<float>& history) const;
  void SwitchLambda(float& bestTotal, float& otherTotal, NCDataVector<float>& bestOffsets,
                    NCDataVector<float>& otherOffsets, std::list<float>& bestHistory, std::list<float>& otherHistory,
                    float factor);
  // Pipes a saved observation with the given offsets and lambda; the
  // residual sum of squares, or 0 when the pipe cannot load it.
  float Replay(const CalcOneObsArguments& saved, NCDataVector<float>& offsets, float lambda);

  std::list<std::shared_ptr<CalcOneObsArguments>> m_savedObservations;
  int m_windowLength = 10;
  float m_lowerTotal = 0.0f;
  float m_currentTotal = 0.0f;
  float m_upperTotal = 0.0f;
  NCDataVector<float> m_lowerOffsets;
  NCDataVector<float> m_upperOffsets;
  std::list<float> m_lowerHistory;
  std::list<float> m_currentHistory;
  std::list<float> m_upperHistory;
  float m_lowestLambda = 0.0f;
  float m_highestLambda = 1.0f;
  std::list<NCDataVector<float>> m_offsetWindow;

private:
  void ReadAutoState(std::istream& in);
};
