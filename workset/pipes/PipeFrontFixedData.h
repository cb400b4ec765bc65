/*
 * Lets a pipe take fixed values through one interface, without knowing whether they vary by row.
 * The base class sets the contract: Get by 1-based row and column, SizeColumns for the number of
 * fixed terms held, and Clone for a copy made through a base pointer. The vector form ignores the
 * row, and the matrix form uses both positions. Each concrete class carries its own values and
 * stream functions.
 */
#pragma once
// Values for some column terms from outside the dataset: one value per
// fixed term for every row, or one value per row and fixed term.
#include <iosfwd>

#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCDataVector.h"
#include "streams/persist/UStreamBase.h"

class PipeFrontFixedData : public virtual UStreamBase {
public:
  PipeFrontFixedData(const PipeFrontFixedData& other) = default;
  PipeFrontFixedData& operator=(const PipeFrontFixedData& other) = default;
  ~PipeFrontFixedData() override;

  // The value of the fixed term at position column for block row row (1-based).
  virtual float Get(int row, int column) const = 0;
  virtual int SizeColumns() const = 0;
  // The copy is made with new and belongs to the caller.
  virtual PipeFrontFixedData* Clone() const = 0;

protected:
  PipeFrontFixedData() = default;
};

class PipeFrontFixedVectorData : public PipeFrontFixedData {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  PipeFrontFixedVectorData();
  // values is dereferenced at once, so it must not be null.
  explicit PipeFrontFixedVectorData(const NCDataVector<float>* values);
  explicit PipeFrontFixedVectorData(const NCDataVector<float>& values);
  PipeFrontFixedVectorData(const PipeFrontFixedVectorData& other);
  PipeFrontFixedVectorData& operator=(const PipeFrontFixedVectorData& other);
  ~PipeFrontFixedVectorData() override;

  // The row is left unnamed because one value serves every row.
  float Get(int, int column) const override;
  int SizeColumns() const override { return m_values.Size(); }
  PipeFrontFixedData* Clone() const override { return new PipeFrontFixedVectorData(*this); }

protected:
  bool UStreamableStartWrite(std::ostream& s) override;
  bool UStreamableStartRead(std::istream& s) override;
  void UStreamableReset() override;
  bool UStreamableWriteBases(std::ostream& s);
  bool UStreamableReadBases(std::istream& s);
  bool UStreamableWrite(std::ostream& s);
  bool UStreamableRead(std::istream& s);

private:
  // State of this object's own streaming; neither the copy constructor nor the assignment takes it
  // over.
  bool m_started = false;
  NCDataVector<float> m_values;
};

class PipeFrontFixedMatrixData : public PipeFrontFixedData {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  PipeFrontFixedMatrixData();
  // As in the vector form, values must point to a matrix.
  explicit PipeFrontFixedMatrixData(const NCDataMatrix<float>* values);
  explicit PipeFrontFixedMatrixData(const NCDataMatrix<float>& values);
  PipeFrontFixedMatrixData(const PipeFrontFixedMatrixData& other);
  PipeFrontFixedMatrixData& operator=(const PipeFrontFixedMatrixData& other);
  ~PipeFrontFixedMatrixData() override;

  // A row beyond the matrix is answered with -99, so SizeColumns alone does not tell whether a
  // value exists.
  float Get(int row, int column) const override;
  int SizeColumns() const override { return m_values.SizeColumns(); }
  PipeFrontFixedData* Clone() const override { return new PipeFrontFixedMatrixData(*this); }

protected:
  bool UStreamableStartWrite(std::ostream& s) override;
  bool UStreamableStartRead(std::istream& s) override;
  void UStreamableReset() override;
  bool UStreamableWriteBases(std::ostream& s);
  bool UStreamableReadBases(std::istream& s);
  bool UStreamableWrite(std::ostream& s);
  bool UStreamableRead(std::istream& s);

private:
  bool m_started = false;
  NCDataMatrix<float> m_values;
};
