#pragma once
// The exception of the numeric and project layers: a message and a severity
// level. Thrown by value, caught by type.
#include "utilities/Exception.h"

class NCError : public Exception {
public:
  // Levels the callers pass: 0 is shown as information (a break after a
  // finished component), 1 ends a component search, 2 means the user broke
  // off, 4 marks an unreadable stored object; every other message carries
  // DefaultLevel.
  using Level = int;
  static constexpr Level DefaultLevel = 3;

  NCError();
  explicit NCError(const CString& message);
  NCError(const CString& message, Level level);
  NCError(const NCError& other);
  NCError& operator=(const NCError& other);
  ~NCError() override;
  NCError* Clone() const override;

  Level GetLevel() const { return m_level; }

private:
  Level m_level = DefaultLevel;
};
