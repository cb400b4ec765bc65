/*
 * Charges the bytes objects declare to their client's account, and makes the allocator hand back
 * free pages once enough bytes were freed or enough calls served. ClientCall puts an account in
 * the current slot, and a HeldBytes built meanwhile keeps that account for life, so later growth
 * and the final return go to the same place. The slot is one for the whole process, not one per
 * thread, so calls may nest but must not run side by side.
 */
#include "platform/automation/MemoryBudget.h"

#include <malloc.h>

#include <limits>

namespace {

constexpr std::size_t kMiB = std::size_t(1) << 20;
// Trimming walks the allocator's heap; a few megabytes given up are worth it.
constexpr std::size_t kTrimAfter = 16 * kMiB;
// Calls between two trims: a call of the smallest kinds leaves a few
// hundred bytes of touched pages behind, and a trim costs about as much
// as one call.
constexpr unsigned kTrimEveryCalls = 512;

std::atomic<std::size_t>& ObjectBytes() {
  static std::atomic<std::size_t> bound{256 * kMiB};
  return bound;
}

std::atomic<std::size_t>& ClientBytes() {
  static std::atomic<std::size_t> bound{512 * kMiB};
  return bound;
}

std::atomic<std::size_t>& FreedSinceTrim() {
  static std::atomic<std::size_t> freed{0};
  return freed;
}

const std::shared_ptr<AutomationMemoryAccount>& ProcessAccount() {
  static const auto account = std::make_shared<AutomationMemoryAccount>();
  return account;
}

std::shared_ptr<AutomationMemoryAccount>& CallAccount() {
  static std::shared_ptr<AutomationMemoryAccount> account;
  return account;
}

}  // namespace

bool AutomationMemoryAccount::Take(std::size_t bytes) {
  const std::size_t bound = AutomationMemory::ClientBound();
  std::size_t held = m_held.load();
  do {
    // Testing bytes first keeps bound - bytes from wrapping. With a bound of 512 and 500 held, 12
    // more fit and 13 do not, as 500 > 499.
    if (bytes > bound || held > bound - bytes) return false;
  } while (!m_held.compare_exchange_weak(held, held + bytes));
  return true;
}

void AutomationMemoryAccount::Give(std::size_t bytes) {
  std::size_t held = m_held.load();
  while (!m_held.compare_exchange_weak(held, held > bytes ? held - bytes : 0)) {
  }
}

namespace AutomationMemory {

std::size_t ObjectBound() { return ObjectBytes().load(); }
std::size_t ClientBound() { return ClientBytes().load(); }

void SetBounds(std::size_t objectBytes, std::size_t clientBytes) {
  ObjectBytes().store(objectBytes);
  ClientBytes().store(clientBytes);
}

std::shared_ptr<AutomationMemoryAccount> CurrentAccount() {
  return CallAccount() ? CallAccount() : ProcessAccount();
}

// Moving the slot out empties it; the destructor puts the outer call's account back.
ClientCall::ClientCall(std::shared_ptr<AutomationMemoryAccount> account) : m_previous(std::move(CallAccount())) {
  CallAccount() = std::move(account);
}

ClientCall::~ClientCall() { CallAccount() = std::move(m_previous); }

void ReturnFreedMemory(std::size_t bytes) {
  if (FreedSinceTrim().fetch_add(bytes) + bytes < kTrimAfter) return;
  FreedSinceTrim().store(0);
  ::malloc_trim(0);
}

void CallServed() {
  static std::atomic<unsigned> served{0};
  // fetch_add returns the count before this call, so the 512th call, which sees 511, is the first
  // to trim.
  if (served.fetch_add(1) % kTrimEveryCalls != kTrimEveryCalls - 1) return;
  FreedSinceTrim().store(0);
  ::malloc_trim(0);
}

std::size_t Product(std::size_t count, std::size_t each) {
  if (each != 0 && count > std::numeric_limits<std::size_t>::max() / each) return std::numeric_limits<std::size_t>::max();
  return count * each;
}

std::size_t Sum(std::size_t a, std::size_t b) {
  return a > std::numeric_limits<std::size_t>::max() - b ? std::numeric_limits<std::size_t>::max() : a + b;
}

}  // namespace AutomationMemory

HeldBytes::HeldBytes() : m_account(AutomationMemory::CurrentAccount()) {}

HeldBytes::~HeldBytes() {
  if (m_bytes == 0) return;
  m_account->Give(m_bytes);
  AutomationMemory::ReturnFreedMemory(m_bytes);
}

bool HeldBytes::Hold(std::size_t bytes) {
  if (bytes > m_bytes) {
    // Only the growth is charged: going from 100 to 150 bytes takes 50, while the object bound is
    // tested against all 150.
    if (bytes > AutomationMemory::ObjectBound() || !m_account->Take(bytes - m_bytes)) return false;
  } else if (bytes < m_bytes) {
    m_account->Give(m_bytes - bytes);
    AutomationMemory::ReturnFreedMemory(m_bytes - bytes);
  }
  m_bytes = bytes;
  return true;
}
