#pragma once
// The report page on paper: its text blocks (headings, paragraphs,
// preformatted text, list items, table rows) laid out one under the other
// across the printable width, word-wrapped, and cut into pages where the
// next block does not fit. The printing cycle of the window layer draws
// them, for the printer and for the preview alike.
#include <cstddef>
#include <string>
#include <vector>

class CDC;
class CRect;
class HtmlDocument;

struct ReportPrintBlock {
  // 1 to 6 for headings, 0 for the rest.
  int heading = 0;
  bool preformatted = false;
  std::string text;  // UTF-8
};

namespace ReportPrintLayout {
// The blocks of the document's body in document order: elements of the
// block kinds that hold no other block; a table row's cells are joined by
// tabs. Blocks without text are left out.
std::vector<ReportPrintBlock> Blocks(HtmlDocument& document);
// The first block of each page for the printable rectangle (device units).
std::vector<std::size_t> Paginate(CDC& dc, const std::vector<ReportPrintBlock>& blocks, const CRect& page);
// Draws blocks [first, last) from the top of page.
void Draw(CDC& dc, const std::vector<ReportPrintBlock>& blocks, std::size_t first, std::size_t last, const CRect& page);
}  // namespace ReportPrintLayout
