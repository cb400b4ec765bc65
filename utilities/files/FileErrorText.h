#pragma once
// The text shown to the user for a failed file operation, from the
// operating system's error number, naming the file.
#include "platform/classlib/CString.h"

CString OvFileErrorText(int error, const char* path);
