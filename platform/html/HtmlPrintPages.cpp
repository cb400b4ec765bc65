/*
 * Keeps one page printer for the whole program and hands it layout requests, turning a result
 * without pages into null with an error.
 */
#include "platform/html/HtmlPrintPages.h"

#include <utility>

namespace {
HtmlPagePrinter& CurrentHtmlPagePrinter() {
  static HtmlPagePrinter printer;
  return printer;
}
}  // namespace

void SetHtmlPagePrinter(HtmlPagePrinter printer) { CurrentHtmlPagePrinter() = std::move(printer); }

bool HasHtmlPagePrinter() { return static_cast<bool>(CurrentHtmlPagePrinter()); }

std::unique_ptr<HtmlPrintedPages> PrintHtmlPages(HtmlView& view, const HtmlPrintPaper& paper, std::string& error) {
  error.clear();
  if (!CurrentHtmlPagePrinter()) {
    error = "no engine lays pages out";
    return nullptr;
  }
  std::unique_ptr<HtmlPrintedPages> pages = CurrentHtmlPagePrinter()(view, paper, error);
  if (pages != nullptr && pages->PageCount() < 1) {
    // The printer's own message, if it left one, wins over this general one.
    if (error.empty()) error = "the engine laid out no page";
    pages.reset();
  }
  return pages;
}
