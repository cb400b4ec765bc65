/*
 * Expands the shared macro that defines the exception declared in the header.
 */
#include "utilities/sync/DeadlockException.h"

OV_DEFINE_EXCEPTION(DeadlockException)
