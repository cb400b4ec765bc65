/*
 * Answers one lookup, the fixed value for a block row and column, from either a vector whose
 * values hold for every row or a matrix with a row for each block row. Positions are 1-based, and
 * a position outside the stored values gives the missing marker -99 instead of failing. Both
 * classes store their container in a stream as a version 1 record.
 */
#include "workset/pipes/PipeFrontFixedData.h"

#include "workset/spec/WorksetStreamSupport.h"

OV_DEFINE_USTREAMABLE_DATA(PipeFrontFixedVectorData, 1, "PFFVD")
OV_DEFINE_USTREAMABLE_DATA(PipeFrontFixedMatrixData, 1, "PFFMD")

PipeFrontFixedData::~PipeFrontFixedData() = default;

PipeFrontFixedVectorData::PipeFrontFixedVectorData() = default;
PipeFrontFixedVectorData::PipeFrontFixedVectorData(const NCDataVector<float>* values) : m_values(*values) {}
PipeFrontFixedVectorData::PipeFrontFixedVectorData(const NCDataVector<float>& values) : m_values(values) {}
// UStreamBase is a virtual base, so the most derived class has to initialise it here; m_started is
// not copied and starts false in the new object.
PipeFrontFixedVectorData::PipeFrontFixedVectorData(const PipeFrontFixedVectorData& other)
    : UStreamBase(other), PipeFrontFixedData(other), m_values(other.m_values) {}
PipeFrontFixedVectorData& PipeFrontFixedVectorData::operator=(const PipeFrontFixedVectorData& other) {
  PipeFrontFixedData::operator=(other);
  m_values = other.m_values;
  return *this;
}
PipeFrontFixedVectorData::~PipeFrontFixedVectorData() = default;

// With three stored values, column 3 gives the third one whatever the row, while columns 0 and 4
// give -99.
float PipeFrontFixedVectorData::Get(int, int column) const {
  return column >= 1 && column <= m_values.Size() ? m_values[column] : -99.0f;
}

OZ_WORKSET_STREAM_PROTOCOL(PipeFrontFixedVectorData, m_started)

bool PipeFrontFixedVectorData::UStreamableWrite(std::ostream& s) {
  s << m_values;
  return s.good();
}

// The base records must be read before the values; a version other than 1 is refused with m_values
// untouched.
bool PipeFrontFixedVectorData::UStreamableRead(std::istream& s) {
  if (!UStreamableReadBases(s) || GetUStreamVersionNumber() != 1) return false;
  s >> m_values;
  return s.good();
}

PipeFrontFixedMatrixData::PipeFrontFixedMatrixData() = default;
PipeFrontFixedMatrixData::PipeFrontFixedMatrixData(const NCDataMatrix<float>* values) : m_values(*values) {}
PipeFrontFixedMatrixData::PipeFrontFixedMatrixData(const NCDataMatrix<float>& values) : m_values(values) {}
PipeFrontFixedMatrixData::PipeFrontFixedMatrixData(const PipeFrontFixedMatrixData& other)
    : UStreamBase(other), PipeFrontFixedData(other), m_values(other.m_values) {}
PipeFrontFixedMatrixData& PipeFrontFixedMatrixData::operator=(const PipeFrontFixedMatrixData& other) {
  PipeFrontFixedData::operator=(other);
  m_values = other.m_values;
  return *this;
}
PipeFrontFixedMatrixData::~PipeFrontFixedMatrixData() = default;

// Both indexes are tested before the matrix is touched, so a block with more rows than the matrix
// gets -99 in the surplus rows.
float PipeFrontFixedMatrixData::Get(int row, int column) const {
  if (row < 1 || row > m_values.SizeRows() || column < 1 || column > m_values.SizeColumns()) return -99.0f;
  return m_values[row][column];
}

OZ_WORKSET_STREAM_PROTOCOL(PipeFrontFixedMatrixData, m_started)

bool PipeFrontFixedMatrixData::UStreamableWrite(std::ostream& s) {
  s << m_values;
  return s.good();
}

bool PipeFrontFixedMatrixData::UStreamableRead(std::istream& s) {
  if (!UStreamableReadBases(s) || GetUStreamVersionNumber() != 1) return false;
  s >> m_values;
  return s.good();
}
