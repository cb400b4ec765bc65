#pragma once
// Message boxes of the windowing layer. Below the window layer no box can be
// drawn, so the box goes to a handler that the window layer (or a test)
// installs; without one the text is written to standard error and the
// default button is answered.
#include "platform/classlib/WinTypes.h"

class CWnd;

#ifndef MB_OK
#define MB_OK 0x00000000u
#define MB_OKCANCEL 0x00000001u
#define MB_YESNO 0x00000004u
#define MB_ICONERROR 0x00000010u
#define MB_ICONQUESTION 0x00000020u
#define MB_ICONWARNING 0x00000030u
#define MB_ICONINFORMATION 0x00000040u
#endif
#ifndef MB_YESNOCANCEL
#define MB_YESNOCANCEL 0x00000003u
#endif
#ifndef MB_DEFBUTTON2
#define MB_DEFBUTTON2 0x00000100u
#endif
#ifndef IDOK
#define IDOK 1
#define IDCANCEL 2
#define IDYES 6
#define IDNO 7
#endif

typedef int (*OvMessageBoxHandler)(CWnd* parent, const char* text, const char* caption, UINT type);

// Installs handler and returns the one it replaces (null: the default).
OvMessageBoxHandler OvSetMessageBoxHandler(OvMessageBoxHandler handler);

// Shows text with caption over parent; returns the button pressed.
int OvMessageBox(CWnd* parent, const char* text, const char* caption, UINT type);

typedef void (*OvAboutBoxHandler)(CWnd* parent, const char* name, const char* version, const char* description);

// Installs handler for the about box and returns the one it replaces.
OvAboutBoxHandler OvSetAboutBoxHandler(OvAboutBoxHandler handler);

// The program's about box over parent: its name, version and what it is
// for (the desktop's own about dialog where the window layer shows one).
// Without a handler the three are written to standard error.
void OvAboutBox(CWnd* parent, const char* name, const char* version, const char* description);

typedef void (*OvBeepHandler)(UINT type);

// Installs handler for the alert sound and returns the one it replaces.
OvBeepHandler OvSetBeepHandler(OvBeepHandler handler);

// The desktop's alert sound for a message of type (MB_ICONWARNING and the
// other icon flags); silent without a handler (no window layer).
BOOL MessageBeep(UINT type);
