#pragma once
// Numeric identifiers for new data objects, unique within one run.
#include "platform/classlib/WinTypes.h"

// The largest identifier handed out; the values above it are markers.
constexpr DWORD kMaxUniqueID = 0xC271D500u;

// The next identifier. The first call of a run starts at the hundredths of a
// second since 1 January 00:00 local time; after kMaxUniqueID the count
// starts again at 0. Safe on any thread.
DWORD GetUniqueID();

// Sets the identifier the next call hands out (restoring a saved count).
void SetNextUniqueID(DWORD next);

// Moves the count past an identifier that stored objects already hold, so
// that no later call hands it out again: the clock's start of a run says
// nothing about what a project made by another run holds. A count already
// beyond it is left as it is; a value above kMaxUniqueID is a marker, no
// identifier, and claims nothing.
void ReserveUniqueIDsThrough(DWORD highest);
