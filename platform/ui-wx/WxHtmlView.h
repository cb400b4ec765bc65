#pragma once
// HTML views on screen: an HtmlViewBackend over wxWebView (WebKitGTK). The
// backend is installed with the rest of the wx backend; every HtmlView made
// afterwards shows its pages in a web view. No toolkit type is seen through
// this header.
//
// What the page may do is what the headless backend allows: pages arrive as
// bytes that the view has read ("res:", "file:", memory); the engine loads
// subresources only through the view's reader (HtmlView::ReadLocalAddress)
// and refuses every other load; scripts of pages never run (the engine
// removes them while parsing); every navigation the page asks for goes to
// HtmlView::BeforeNavigate and, when allowed, to HtmlView::Navigate.
//
// The document of such a view is a libxml2 document kept in step with the
// page: the program's walks and edits run on it (so a report filled on
// screen is byte for byte the report filled without one) and the page is
// shown again from it when it changed; what the user edits in the page
// (design mode) is read back into it when the program next asks for the
// document. While the user's selection is in the page, the editing commands
// and their queries act on it in the engine.
#include <functional>
#include <memory>
#include <string>

class CWnd;
class HtmlView;

namespace ui {
class Peer;
}

namespace ui::wx {

// Sets and clears the HtmlView backend factory (InstallBackend and
// UninstallBackend call these).
void InstallHtmlBackend();
void UninstallHtmlBackend();

// The peer of an HtmlView window: the web view widget.
std::unique_ptr<Peer> MakeHtmlViewPeer(CWnd& window);

// Draws the view's page as the engine shows it into a PNG file; false when
// the view is not on screen or the engine failed.
bool SnapshotHtmlView(HtmlView& view, const std::string& pngPath, std::string& error);

}  // namespace ui::wx
