#pragma once
// Brings the batches of a batch project onto one common axis of maturity
// (or time) values so that batches of different lengths can be compared row
// by row. The axis, the time-maturity vector, is built once from the pooled
// maturity values of all batches; each batch is then mapped onto it by
// linear interpolation over its own maturity, holding the end values for
// targets beyond the batch's range.
//
// Batch beginnings are ascending 1-based row positions in the maturity
// vector, one per batch; a batch ends where the next begins.
//
// Record "Aligner" version 2: a directory of capacity 4 with entries 0 the
// time-maturity vector ("NCDV", only when there is one), 1 the start value
// (f32), 2 the end value (f32) and 3 the direction (byte). Version 1 is read
// from its sequential layout.
#include <iosfwd>

#include "numeric/containers/NCIntegralVector.h"
#include "streams/persist/UStreamBase.h"

template <typename T>
class NCDataVector;
template <typename T>
class NCDataMatrix;

class BatchAligner : public virtual UStreamBase {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  BatchAligner();
  BatchAligner(const BatchAligner&) = delete;
  BatchAligner& operator=(const BatchAligner&) = delete;
  ~BatchAligner() override;

  // Builds the time-maturity vector from the maturity values of all
  // batches, replacing a previous one. With useMedianEnds the first and last
  // points become the medians of the batches' start and end values.
  void Init(const NCDataVector<float>* maturity, const NCIntegralVector<int, -99>* batchBeginnings,
            bool useMedianEnds);

  // The length the time-maturity vector aims at: the smaller of the median
  // and the average batch length. ascending, when given, receives the
  // direction of maturity.
  static int EstimateTimeMaturityVectorSize(const NCDataVector<float>* maturity,
                                            const NCIntegralVector<int, -99>* batchBeginnings, bool* ascending);
  // Medians over the batches of their first and of their last maturity value.
  static float GetMedianStartPoint(const NCDataVector<float>* maturity,
                                   const NCIntegralVector<int, -99>* batchBeginnings);
  static float GetMedianEndPoint(const NCDataVector<float>* maturity,
                                 const NCIntegralVector<int, -99>* batchBeginnings);

  // Aligns one batch of n rows: values[0..n-1] at maturity[0..n-1]. out
  // must already have the length of the time-maturity vector. Raises
  // NCError when the maturity is not monotone in the aligner's direction.
  void Align(const float* values, const float* maturity, int n, NCDataVector<float>& out) const;
  // A new vector owned by the caller, over values' size.
  NCDataVector<float>* Align(const NCDataVector<float>& values, const NCDataVector<float>& maturity) const;
  // Every column of values; out needs as many rows as the time-maturity
  // vector has points and at least values' columns.
  void Align(const NCDataMatrix<float>& values, const NCDataVector<float>& maturity, NCDataMatrix<float>& out) const;
  // A new matrix owned by the caller.
  NCDataMatrix<float>* Align(const NCDataMatrix<float>& values, const NCDataVector<float>& maturity) const;

  // Null before Init or a successful read.
  const NCDataVector<float>* GetTimeMaturityVector() const { return m_timeMaturity; }
  bool IsAscending() const { return m_ascending; }
  float GetStartValue() const { return m_startValue; }
  float GetEndValue() const { return m_endValue; }

  bool UStreamableStartWrite(std::ostream& os) override;
  bool UStreamableStartRead(std::istream& is) override;
  void UStreamableReset() override;
  bool UStreamableWrite(std::ostream& os);
  bool UStreamableRead(std::istream& is);
  bool ReadStreamDirectory(std::istream& is);
  bool UStreamableWriteBases(std::ostream& os);
  bool UStreamableReadBases(std::istream& is);

private:
  bool ReadSequential(std::istream& is);

  bool m_started = false;
  NCDataVector<float>* m_timeMaturity = nullptr;
  float m_startValue = -99.0f;
  float m_endValue = -99.0f;
  bool m_ascending = true;
};
