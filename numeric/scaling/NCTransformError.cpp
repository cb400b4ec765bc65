#include "numeric/scaling/NCTransformError.h"

NCTransformError::NCTransformError() = default;

NCTransformError::NCTransformError(int row, int column, Error code, const CString& message)
    : NCError(message), m_column(column), m_row(row), m_code(code) {}

NCTransformError::NCTransformError(const NCTransformError& other) = default;

NCTransformError& NCTransformError::operator=(const NCTransformError& other) {
  NCError::operator=(other);
  m_column = other.m_column;
  m_row = other.m_row;
  m_code = other.m_code;
  return *this;
}

NCTransformError::~NCTransformError() = default;

NCTransformError* NCTransformError::Clone() const { return new NCTransformError(*this); }

NCTransformErrors::NCTransformErrors() = default;

NCTransformErrors::~NCTransformErrors() {
  for (NCTransformError* error : m_errors) delete error;
}

void NCTransformErrors::AddError(const NCTransformError& error) {
  m_errors.reserve(m_errors.size() + 1);
  m_errors.push_back(error.Clone());
}

void NCTransformErrors::Append(const NCTransformErrors& other) {
  if (&other == this) {
    const std::size_t count = m_errors.size();
    for (std::size_t k = 0; k < count; ++k) AddError(*m_errors[k]);
    return;
  }
  m_errors.reserve(m_errors.size() + other.m_errors.size());
  for (const NCTransformError* error : other.m_errors) AddError(*error);
}

const NCTransformError* NCTransformErrors::GetFirstError() {
  m_cursor = 0;
  return m_errors.empty() ? nullptr : m_errors[0];
}

const NCTransformError* NCTransformErrors::GetNextError() {
  if (m_cursor < m_errors.size()) ++m_cursor;
  return m_cursor < m_errors.size() ? m_errors[m_cursor] : nullptr;
}
