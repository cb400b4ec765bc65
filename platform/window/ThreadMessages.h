#pragma once
// Messages posted to a thread rather than to a window (PostThreadMessage),
// for a worker that waits on its own queue. A thread has a queue from its
// first PeekMessage or GetMessage on; a message posted to a thread without
// one is refused, as the desktop refuses it, so a worker makes its queue
// before it tells others its id. Any thread may post; only the owner reads.
#include "platform/window/WinDefs.h"

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
constexpr UINT WM_QUIT = 0x0012;

// The calling thread's id (never 0).
DWORD GetCurrentThreadId();
BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
// The calling thread's next posted message (the window and range filters
// are not used: a thread's messages have no window); waits until there is
// one. FALSE when it is WM_QUIT.
BOOL GetMessage(LPMSG message, HWND window, UINT filterMin, UINT filterMax);
// Without waiting: TRUE when a message is there, taken with PM_REMOVE.
BOOL PeekMessage(LPMSG message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags);
