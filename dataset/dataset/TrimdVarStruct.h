#pragma once
#include <iosfwd>
#include <set>

#include "streams/persist/UStreamBase.h"

// The replacement values used when a variable was trimmed.
class TrimdVarStruct : public UStreamBase {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  TrimdVarStruct() = default;
  ~TrimdVarStruct() override;

  std::set<float> values;

  bool UStreamableStartWrite(std::ostream& os) override;
  bool UStreamableStartRead(std::istream& is) override;
  void UStreamableReset() override;

private:
  bool m_started = false;
};

