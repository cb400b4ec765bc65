#pragma once
// The bytes automation objects hold, bounded per object and per client. A
// client names the sizes of what it asks the server to make, so every size
// is weighed in bytes against both bounds before anything is allocated, and
// what an object held is handed back to the system when it goes.
#include <atomic>
#include <cstddef>
#include <memory>

// What the objects of one client (one bus connection; in process, the
// process itself) hold together.
class AutomationMemoryAccount {
public:
  std::size_t Held() const { return m_held.load(); }
  // Holds bytes more when they fit under the client bound; false, with
  // nothing held, when they do not.
  bool Take(std::size_t bytes);
  void Give(std::size_t bytes);

private:
  std::atomic<std::size_t> m_held{0};
};

namespace AutomationMemory {

// 256 MiB for one object and 512 MiB for all the objects of one client,
// unless set otherwise.
std::size_t ObjectBound();
std::size_t ClientBound();
void SetBounds(std::size_t objectBytes, std::size_t clientBytes);

// The account of the client whose call runs now; the process's own outside
// a client's call.
std::shared_ptr<AutomationMemoryAccount> CurrentAccount();

// Makes an account the current one while it lives: the transport opens one
// around each call of a client.
class ClientCall {
public:
  explicit ClientCall(std::shared_ptr<AutomationMemoryAccount> account);
  ClientCall(const ClientCall&) = delete;
  ClientCall& operator=(const ClientCall&) = delete;
  ~ClientCall();

private:
  std::shared_ptr<AutomationMemoryAccount> m_previous;
};

// Counts bytes given up; once enough were given up since the last time, the
// allocator hands its free pages back to the system, so that a released
// object's memory leaves the process and does not stay as its peak.
void ReturnFreedMemory(std::size_t bytes);

// Counts a call the transport has answered; every so many calls the
// allocator hands its free pages back to the system. The process keeps
// freed memory for its fitters (a padded heap that is not trimmed), and a
// call's short-lived blocks, freed again, keep taking pages of the heap
// not touched before: without this, a server that answers one small call
// after another grew by tens of megabytes an hour with nothing held.
void CallServed();

// count * each, saturated at the largest size instead of wrapping round.
std::size_t Product(std::size_t count, std::size_t each);
std::size_t Sum(std::size_t a, std::size_t b);

}  // namespace AutomationMemory

// The bytes one object holds, charged to the account of the client whose
// call made it; given back when the object goes.
class HeldBytes {
public:
  HeldBytes();
  HeldBytes(const HeldBytes&) = delete;
  HeldBytes& operator=(const HeldBytes&) = delete;
  ~HeldBytes();

  std::size_t Bytes() const { return m_bytes; }
  // What the object holds from now on: false, with nothing changed, when
  // that is beyond the object bound or the growth does not fit the client's.
  bool Hold(std::size_t bytes);

private:
  std::shared_ptr<AutomationMemoryAccount> m_account;
  std::size_t m_bytes = 0;
};
