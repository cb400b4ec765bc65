#pragma once
// Events of the operating system and waits on them. An event is signalled by
// Set and cleared by Reset; an auto-reset event is also cleared by the wait
// that it ends, so each Set releases one wait.
#include <cstddef>

#include "platform/classlib/WinTypes.h"

#ifndef INFINITE
#define INFINITE 0xFFFFFFFFu  // a wait without time limit
#endif

class WinEvent {
public:
  static constexpr DWORD WaitTimeout = 0x102;
  static constexpr DWORD WaitFailed = 0xFFFFFFFFu;

  WinEvent(bool manualReset, bool initiallySignalled);
  ~WinEvent();
  WinEvent(const WinEvent&) = delete;
  WinEvent& operator=(const WinEvent&) = delete;

  void Set();
  void Reset();
  bool IsSignalled() const;

  // Waits until one of the events is signalled and returns its index (the
  // lowest when several are), WaitTimeout when timeoutMs passed first
  // (INFINITE: never), WaitFailed for an empty list or a null event.
  static DWORD WaitForAny(WinEvent* const* events, std::size_t count, DWORD timeoutMs);
  DWORD Wait(DWORD timeoutMs);

private:
  bool manualReset;
  bool signalled;
};
