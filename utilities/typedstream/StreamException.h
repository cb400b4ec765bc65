#pragma once
// Every failure of the typed stream reader and writer and their directories.
#include "utilities/Exception.h"

class StreamException : public Exception {
public:
  StreamException();  // message "StreamException"
  explicit StreamException(const CString& message);
  StreamException(const StreamException& other);
  StreamException& operator=(const StreamException& other);
  ~StreamException() override;
  StreamException* Clone() const override;
};
