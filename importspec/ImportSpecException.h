#pragma once
// The error that ends the building of dataset components from an imported
// table; the code tells the caller which check failed.
#include "utilities/Exception.h"

class ImportSpecException : public Exception {
public:
  ImportSpecException(const CString& message, int code);
  ImportSpecException(const ImportSpecException& other);
  ImportSpecException& operator=(const ImportSpecException& other);
  ~ImportSpecException() override;
  ImportSpecException* Clone() const override;

  int GetCode() const { return m_code; }

private:
  int m_code;
};
