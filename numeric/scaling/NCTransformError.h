#pragma once
// Reports of values that could not be transformed. A transformation never
// stops at a bad value: the value becomes missing and is reported here, so
// that a column is always processed to its end.
#include <cstdint>
#include <vector>

#include "platform/ncutil/NCError.h"

class NCTransformError : public NCError {
public:
  enum Error : std::int32_t {
    NoError = 1,
    CouldNotTransform = 2,  // the value lies outside the formula's domain
    WrongSize = 3,          // the matrix has the wrong number of columns
  };

  // Column 0, row 0, NoError, no message.
  NCTransformError();
  // Row first, as the callers have it at hand; 0 means the whole matrix.
  NCTransformError(int row, int column, Error code, const CString& message);
  NCTransformError(const NCTransformError& other);
  NCTransformError& operator=(const NCTransformError& other);
  ~NCTransformError() override;
  NCTransformError* Clone() const override;

  int GetColumn() const { return m_column; }
  int GetRow() const { return m_row; }
  Error GetError() const { return m_code; }

private:
  int m_column = 0;
  int m_row = 0;
  Error m_code = NoError;
};

// An owned list of reports in the order they were added, with a cursor.
class NCTransformErrors {
public:
  NCTransformErrors();
  NCTransformErrors(const NCTransformErrors&) = delete;
  NCTransformErrors& operator=(const NCTransformErrors&) = delete;
  ~NCTransformErrors();

  void AddError(const NCTransformError& error);
  void Append(const NCTransformErrors& other);
  int Size() const { return static_cast<int>(m_errors.size()); }

  // The returned reports stay owned by the list. Null when empty, and after
  // the last.
  const NCTransformError* GetFirstError();
  const NCTransformError* GetNextError();

private:
  std::vector<NCTransformError*> m_errors;
  std::size_t m_cursor = 0;
};
