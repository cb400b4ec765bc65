#pragma once
// Thrown instead of taking a named-resource lock that breaks the global lock
// order and so could deadlock against a thread that keeps it.
#include "utilities/Exception.h"

OV_DECLARE_EXCEPTION(DeadlockException)
