#include "platform/window/CheckedEntries.h"

CheckedEntries::~CheckedEntries() = default;
