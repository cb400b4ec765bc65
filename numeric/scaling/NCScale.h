#pragma once
// Column scaling of a matrix: per column a scaling code, a centre that is
// subtracted and a weight that multiplies. The centres and weights are either
// learned from a training matrix or the stored ones are applied, so that
// prediction data is scaled exactly like the data the model was fitted on.
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

#include "platform/ncutil/NCError.h"
#include "streams/persist/UStreamBase.h"

template <typename T>
class NCDataVector;
template <typename T>
class NCDataMatrix;
class OvLanguageStringVector;

// A column or matrix that could not be scaled. Codes 2 to 4 concern one
// column (the callers name its variable), codes 5 and 6 the whole matrix.
class NCScaleError : public NCError {
public:
  enum Error : std::int32_t {
    NoError = 1,
    TooFewValues = 2,       // fewer than two non-missing values
    TooLittleVariance = 3,  // no spread, or a weight beyond 1e35
    ValuesTooLarge = 4,     // a weight below 1e-35
    MatrixError = 5,
    WrongNumberOfColumns = 6,
  };

  NCScaleError();
  // column is 1-based, 0 when the whole matrix is meant.
  NCScaleError(int column, Error code, const CString& message);
  NCScaleError(const NCScaleError& other);
  NCScaleError& operator=(const NCScaleError& other);
  ~NCScaleError() override;
  NCScaleError* Clone() const override;

  int GetColumn() const { return m_column; }
  Error GetError() const { return m_code; }

private:
  int m_column = 0;
  Error m_code = NoError;
};

class NCScale : public virtual UStreamBase {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  enum Scaling : std::int32_t {
    ScaleUndefined = 0,  // leaves centre and weight as stored
    ScaleNone = 1,
    ScaleCenter = 2,
    ScalePareto = 3,
    ScaleUnitVariance = 4,
  };

  // Entry k is the display text of code k (entry 0 holds none).
  static const OvLanguageStringVector szScaleStrings;

  NCScale();
  // n columns, none scaled, every centre and weight missing.
  explicit NCScale(int n);
  NCScale(const NCScale& other);
  NCScale& operator=(const NCScale& other);
  ~NCScale() override;

  int Size() const { return m_n; }

  // A different code forgets the column's centre and weight until the next
  // recomputation; the same code keeps them. Columns are 1-based; a column
  // outside 1..n is ignored.
  void SetType(int column, Scaling code);
  // ScaleUndefined for a column outside 1..n.
  Scaling GetScaleType(int column) const;
  // Null for code 0 and for codes outside the table.
  static const char* GetScaleString(Scaling k);

  // The learned (or stored) centre and weight of a column; -99 when the
  // column is not centred or not weighted, or outside 1..n.
  float GetCentre(int column) const;
  float GetWeight(int column) const;

  // Scales the matrix in place. With recompute, learns centres and weights
  // from this matrix first; otherwise applies the stored ones. Raises
  // NCScaleError.
  void ScaleMatrix(NCDataMatrix<float>* matrix, bool recompute);

protected:
  bool UStreamableStartWrite(std::ostream& s) override;
  bool UStreamableStartRead(std::istream& s) override;
  void UStreamableReset() override;
  bool UStreamableWrite(std::ostream& s);
  bool UStreamableRead(std::istream& s);
  bool ReadStreamDirectory(std::istream& s);
  bool UStreamableWriteBases(std::ostream& s);
  bool UStreamableReadBases(std::istream& s);

private:
  void ScaleWithCurrentModel(NCDataMatrix<float>* matrix);
  void ScaleWithNewModel(NCDataMatrix<float>* matrix);
  void CheckWidth(const NCDataMatrix<float>& matrix) const;
  // The stored codes of the columns of a record's vectors; false when the
  // vectors disagree in length or the codes are short.
  static bool ReadCodes(const NCDataVector<float>& centres, const NCDataVector<float>& weights,
                        std::istream& codeStream, std::vector<Scaling>& codes);
  // Takes over what a read produced, once all of it was read.
  void Adopt(std::unique_ptr<NCDataVector<float>> centres, std::unique_ptr<NCDataVector<float>> weights,
             std::vector<Scaling> codes);

  bool m_started = false;
  std::unique_ptr<NCDataVector<float>> m_centres;
  std::unique_ptr<NCDataVector<float>> m_weights;
  std::vector<Scaling> m_codes;  // n + 1 codes, slot 0 belongs to no column
  int m_n = 0;
};
