/*
 * Holds the process-wide signature constants behind one mutex. Callers get and set whole copies,
 * so a reader never sees a mix of old and new parts.
 */
#include "utilities/audit/AuditTrailSignatureKey.h"

#include <mutex>

#include "utilities/Exception.h"
#include "utilities/config/ConfigurationSection.h"

namespace {

std::mutex& KeyMutex() {
  static std::mutex mutex;
  return mutex;
}

// Built with the defaults on first use; callers must hold KeyMutex while they touch the reference.
AuditTrailSignatureKey& Current() {
  static AuditTrailSignatureKey current;
  return current;
}

void ReadPart(const ConfigurationSection* section, const char* name, std::uint16_t& value) {
  int stored = 0;
  try {
    if (!section->ReadInt(name, stored)) return;
  } catch (const Exception&) {
    return;
  }
  // Checked before narrowing, as 65536 would otherwise turn into 0.
  if (stored >= 0 && stored <= 0xFFFF) value = static_cast<std::uint16_t>(stored);
}

}  // namespace

AuditTrailSignatureKey AuditTrailSignatureKey::GetCurrent() {
  std::lock_guard<std::mutex> guard(KeyMutex());
  return Current();
}

void AuditTrailSignatureKey::SetCurrent(const AuditTrailSignatureKey& value) {
  std::lock_guard<std::mutex> guard(KeyMutex());
  Current() = value;
}

void AuditTrailSignatureKey::LoadCurrent(const ConfigurationSection* section) {
  if (!section) return;
  // Starting from the current values lets each part that cannot be read keep its own.
  AuditTrailSignatureKey value = GetCurrent();
  ReadPart(section, "CheckSumKey", value.key);
  ReadPart(section, "CheckSumMultiplier", value.multiplier);
  ReadPart(section, "CheckSumAddend", value.addend);
  SetCurrent(value);
}
