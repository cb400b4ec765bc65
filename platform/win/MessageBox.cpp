#include "platform/win/MessageBox.h"

#include <atomic>
#include <cstdio>

namespace {
std::atomic<OvMessageBoxHandler> g_handler{nullptr};
}

OvMessageBoxHandler OvSetMessageBoxHandler(OvMessageBoxHandler handler) {
  return g_handler.exchange(handler);
}

int OvMessageBox(CWnd* parent, const char* text, const char* caption, UINT type) {
  if (OvMessageBoxHandler handler = g_handler.load()) return handler(parent, text, caption, type);
  std::fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
  switch (type & 0x0Fu) {
    case MB_YESNO:
    case MB_YESNOCANCEL: return IDYES;
    default: return IDOK;
  }
}
