#pragma once
// The running application's name as the class library's module state keeps
// it: the program's file name without folder and extension until the
// application sets its own.
#include "platform/classlib/CString.h"

CString OvGetAppName();
void OvSetAppName(const char* name);
