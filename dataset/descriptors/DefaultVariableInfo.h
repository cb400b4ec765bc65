#pragma once
// A record that only old batch import settings contain. Nothing interprets
// its values; it exists so that those settings can be read past it.
//
// Record "DVINFO" version 1, no directory: name (binary string), an i32, the
// value 1 as i32, a byte, two i32.
#include <cstdint>
#include <iosfwd>

#include "platform/classlib/CString.h"
#include "streams/persist/UStreamBase.h"

class DefaultVariableInfo : public UStreamBase {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  DefaultVariableInfo();
  ~DefaultVariableInfo() override;

protected:
  bool UStreamableStartWrite(std::ostream& os) override;
  bool UStreamableStartRead(std::istream& is) override;
  void UStreamableReset() override;
  bool UStreamableWriteBases(std::ostream& os);
  bool UStreamableReadBases(std::istream& is);
  bool UStreamableWrite(std::ostream& os);
  bool UStreamableRead(std::istream& is);

private:
  CString m_name;
  std::int32_t m_first = 0;
  std::uint8_t m_flag = 0;
  std::int32_t m_second = 0;
  std::int32_t m_third = 0;
  bool m_started = false;
};
