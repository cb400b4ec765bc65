/*
 * Runs one write or read pass over a persistent object: the stream operators clear the per-pass
 * flags, call the virtual start method and turn a false result into badbit.
 */
#include "streams/persist/UStreamBase.h"

#include <istream>
#include <ostream>

constinit UStreamBase::DerivedStreamableData UStreamBase::MyStreamableData(1, "USB");

UStreamBase::~UStreamBase() = default;

bool UStreamBase::UStreamableStartWrite(std::ostream& os) {
  if (m_started) return true;
  // Set before the record goes out, so a second base path reaching here in the same pass returns
  // true and writes nothing.
  m_started = true;
  return MyStreamableData.Write(os) && os.good();
}

bool UStreamBase::UStreamableStartRead(std::istream& is) {
  if (m_started) return true;
  m_started = true;
  return MyStreamableData.Check(is);
}

void UStreamBase::UStreamableReset() { m_started = false; }

std::ostream& operator<<(std::ostream& os, const UStreamBase& object) {
  // Writing leaves the object as it was; only the per-pass flags move.
  UStreamBase& target = const_cast<UStreamBase&>(object);
  target.UStreamableReset();
  const bool written = target.UStreamableStartWrite(os);
  target.UStreamableReset();
  if (!written) os.setstate(std::ios::badbit);
  return os;
}

std::istream& operator>>(std::istream& is, UStreamBase& object) {
  object.UStreamableReset();
  const bool read = object.UStreamableStartRead(is);
  if (!read) is.setstate(std::ios::badbit);
  // Runs after a failed read too.
  object.UStreamableReset();
  return is;
}
