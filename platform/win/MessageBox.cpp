/*
 * Passes message boxes, about boxes and beeps to whichever handler is installed, and falls back to
 * standard error, or to silence for a beep. The three handlers are independent atomic pointers, so
 * they can be replaced while other threads call.
 */
#include "platform/win/MessageBox.h"

#include <atomic>
#include <cstdio>

#include "platform/classlib/AppModule.h"

namespace {
std::atomic<OvMessageBoxHandler> g_handler{nullptr};
std::atomic<OvAboutBoxHandler> g_aboutHandler{nullptr};
std::atomic<OvBeepHandler> g_beepHandler{nullptr};
}

OvMessageBoxHandler OvSetMessageBoxHandler(OvMessageBoxHandler handler) {
  // The old handler comes back in the same atomic step, so a caller can put it back later.
  return g_handler.exchange(handler);
}

int OvMessageBox(CWnd* parent, const char* text, const char* caption, UINT type) {
  // A box asked for without a caption carries the program's name, as the
  // desktop's message boxes do; an empty title bar names nothing.
  const CString appName = caption == nullptr || *caption == '\0' ? OvGetAppName() : CString();
  // From here caption points into appName, which must live until the handler has returned.
  if (!appName.IsEmpty()) caption = appName;
  if (OvMessageBoxHandler handler = g_handler.load()) return handler(parent, text, caption, type);
  std::fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
  // The low four bits hold the button set: MB_YESNO with MB_ICONERROR is 0x14, which leaves 4 and
  // answers IDYES.
  switch (type & 0x0Fu) {
    case MB_YESNO:
    case MB_YESNOCANCEL: return IDYES;
    default: return IDOK;
  }
}

OvAboutBoxHandler OvSetAboutBoxHandler(OvAboutBoxHandler handler) { return g_aboutHandler.exchange(handler); }

void OvAboutBox(CWnd* parent, const char* name, const char* version, const char* description) {
  if (OvAboutBoxHandler handler = g_aboutHandler.load()) {
    handler(parent, name, version, description);
    return;
  }
  std::fprintf(stderr, "About %s: %s %s. %s\n", name ? name : "", name ? name : "", version ? version : "",
               description ? description : "");
}

OvBeepHandler OvSetBeepHandler(OvBeepHandler handler) { return g_beepHandler.exchange(handler); }

BOOL MessageBeep(UINT type) {
  if (OvBeepHandler handler = g_beepHandler.load()) handler(type);
  return 1;
}
