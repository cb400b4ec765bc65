#pragma once
// The "HTML Format" clipboard block that every HTML copy of the system
// (lists, trees, the worksheet) hands to the clipboard.
#include "platform/window/WinDefs.h"
#include "platform/classlib/CString.h"
#include "platform/window/Clipboard.h"

// The block for an HTML fragment, as text: a header with the byte offsets
// of the document and of the fragment, then the document around the
// fragment, which is copied byte for byte.
CString MakeHTMLClipBlock(const char* text);
// The same block in movable global memory (block length + 4 bytes, with its
// terminating NUL) for SetClipboardData under the registered "HTML Format";
// the caller owns it until the clipboard takes it. Null when the memory
// cannot be had.
HGLOBAL MakeHTMLClipStringFromText(const char* text);
