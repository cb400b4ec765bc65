#pragma once
// The exception of the stream layer: thrown by readers of stored records when
// an expected entry is missing or a read fails, and turned into a false
// result by the reading class's UStreamableRead.
#include "utilities/Exception.h"

class OvStreamError : public Exception {
public:
  OvStreamError();
  explicit OvStreamError(const CString& message);
  OvStreamError(const OvStreamError& other);
  OvStreamError& operator=(const OvStreamError& other);
  ~OvStreamError() override;
  OvStreamError* Clone() const override;
};
