#pragma once
// Within the backend: the web engine's view behind an HtmlView on screen,
// for the parts of the backend that work on the engine directly (printing).
class HtmlView;
typedef struct _WebKitWebView WebKitWebView;

namespace ui::wx {

// Null when the view is not shown by the web engine.
WebKitWebView* EngineViewOf(HtmlView& view);

// Lets the web engine lay pages out for the printer (HtmlPrintPages.h).
void InstallHtmlPagePrinter();
void UninstallHtmlPagePrinter();

}  // namespace ui::wx
