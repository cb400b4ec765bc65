#pragma once
// Accelerator tables: key combinations that stand for commands. A table is
// made from ACCEL entries or loaded from an RT_ACCELERATOR resource (its
// bytes an array of ACCEL); TranslateAccelerator turns a key-down message
// whose key and modifier state (Ctrl, Shift, Alt, from GetKeyState) match an
// entry into WM_COMMAND for the entry's command (high word 1) sent to the
// window.
#include "platform/win/ModuleResources.h"
#include "platform/window/WinDefs.h"

struct OvAcceleratorTable;
typedef OvAcceleratorTable* HACCEL;

#define FVIRTKEY 0x01
#define FNOINVERT 0x02
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10

struct ACCEL {
  BYTE fVirt;
  WORD key;
  WORD cmd;
};

// A message as the message loop sees it.

HACCEL CreateAcceleratorTable(const ACCEL* entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
// From the module's RT_ACCELERATOR resource (null module: the current
// resource module); null when there is none. The table lives until it is
// destroyed.
HACCEL LoadAccelerators(HINSTANCE module, LPCTSTR name);
int CopyAcceleratorTable(HACCEL table, ACCEL* entries, int count);
// 1 when message matched an entry of table and the command was sent.
int TranslateAccelerator(HWND window, HACCEL table, LPMSG message);
