#pragma once
// Within the backend: the web engine's view behind an HtmlView on screen,
// for the parts of the backend that work on the engine directly (printing).
#include <functional>

class HtmlView;
typedef struct _WebKitWebView WebKitWebView;

namespace ui::wx {

// Null when the view is not shown by the web engine.
WebKitWebView* EngineViewOf(HtmlView& view);

// The program waits for the web engine's answer (the loop turns meanwhile,
// with the caller's view and its callers on the stack): closing a window
// then would destroy them under their feet.
bool WaitingForEngine();
// Runs call now, or from the loop once the waits for the engine are over.
void AfterEngineWaits(std::function<void()> call);

// Lets the web engine lay pages out for the printer (HtmlPrintPages.h).
void InstallHtmlPagePrinter();
void UninstallHtmlPagePrinter();

}  // namespace ui::wx
