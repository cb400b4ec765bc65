#pragma once
// The three constants behind the signature of an audit-trail session: the
// starting key, the multiplier and the addend of the 16-bit running key.
// They are one process-wide setting, so that every trail signs and checks
// with the same values; the built-in values are only the defaults, and the
// application may replace them from its settings at start-up (a trail
// signed under one key verifies only under the same key).
#include <cstdint>

class ConfigurationSection;

class AuditTrailSignatureKey {
public:
  static constexpr std::uint16_t DefaultKey = 0x7A31;
  static constexpr std::uint16_t DefaultMultiplier = 0x9E37;
  static constexpr std::uint16_t DefaultAddend = 0x3C6F;

  AuditTrailSignatureKey()
      : key(DefaultKey), multiplier(DefaultMultiplier), addend(DefaultAddend) {}
  AuditTrailSignatureKey(std::uint16_t keyValue, std::uint16_t multiplierValue, std::uint16_t addendValue)
      : key(keyValue), multiplier(multiplierValue), addend(addendValue) {}

  bool operator==(const AuditTrailSignatureKey& other) const {
    return key == other.key && multiplier == other.multiplier && addend == other.addend;
  }

  // The values every trail of the process uses now.
  static AuditTrailSignatureKey GetCurrent();
  static void SetCurrent(const AuditTrailSignatureKey& value);
  // Takes "CheckSumKey", "CheckSumMultiplier" and "CheckSumAddend" from the
  // section; a key the section lacks, or a value outside 0 to 65535, keeps
  // the current value. Nothing happens for a null section.
  static void LoadCurrent(const ConfigurationSection* section);

  std::uint16_t key;
  std::uint16_t multiplier;
  std::uint16_t addend;
};
