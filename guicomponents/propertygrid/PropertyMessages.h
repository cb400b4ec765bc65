#pragma once
// The private messages between the property list and its in-place editors.
#include "platform/window/WinDefs.h"

constexpr UINT PLM_SETDATA = WM_USER + 3;
constexpr UINT PLM_SELECTIONCANCEL = WM_USER + 4;
constexpr UINT PLM_SELECTIONOK = WM_USER + 5;
constexpr UINT PLM_NEWSELECTION = WM_USER + 6;

// Window owning an editor: the owner when one is set, else the parent.
class CWnd;
CWnd* PropertyEditorOwner(CWnd* editor);
