#pragma once
// The numbers of every resource of one type that any module has registered,
// ascending and each once: for the checks that every command a menu,
// accelerator table or toolbar carries has a handler and every handler a
// way in. Resources registered by name are not listed.
#include <vector>

#include "platform/classlib/WinTypes.h"

std::vector<unsigned> OvRegisteredResourceIds(LPCTSTR type);
