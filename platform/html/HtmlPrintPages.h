#pragma once
// A page as the web engine lays it out on paper: its styles, pictures and
// page breaks as the engine prints them, handed out one page at a time for
// the window layer's printing cycle to draw on the printer (or the preview)
// like any other page. Only an engine on screen can lay a page out; the
// toolkit layer sets the printer that does it, and without one (headless)
// there are no engine pages and a view prints in its own way.
#include <functional>
#include <memory>
#include <string>

class HtmlView;
typedef struct _cairo cairo_t;

// The paper the pages are laid out for: its size and the margin the
// engine leaves on each side, in millimetres.
struct HtmlPrintPaper {
  double widthMm = 210;
  double heightMm = 297;
  double marginMm = 12.7;
};

class HtmlPrintedPages {
public:
  virtual ~HtmlPrintedPages() = default;
  virtual int PageCount() const = 0;
  // Draws page index (from 0) scaled to fill the box given in cr's units;
  // false for a page that is not there or did not draw.
  virtual bool DrawPage(cairo_t* cr, int index, double left, double top, double width, double height) = 0;
};

// Lays out the page view shows for paper; null, with error set, when it
// could not.
using HtmlPagePrinter =
    std::function<std::unique_ptr<HtmlPrintedPages>(HtmlView& view, const HtmlPrintPaper& paper, std::string& error)>;

// The printer every view's pages go through afterwards; an empty one: none.
void SetHtmlPagePrinter(HtmlPagePrinter printer);
bool HasHtmlPagePrinter();
// The engine's pages of view's page; null without a printer or when it
// failed (error says why).
std::unique_ptr<HtmlPrintedPages> PrintHtmlPages(HtmlView& view, const HtmlPrintPaper& paper, std::string& error);
