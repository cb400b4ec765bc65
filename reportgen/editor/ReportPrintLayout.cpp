/*
 * Turns a report's HTML into printed pages in three steps: Blocks flattens the document into text
 * blocks, Paginate finds the block that opens each page, and Draw paints one range of blocks.
 * Paginate and Draw both measure with MeasurePrintBlock, so they need the same page rectangle and
 * a device context of the same resolution, or the drawn blocks no longer match the page starts.
 * Nothing is kept between calls; the caller holds the blocks and the starts.
 */
#include "reportgen/editor/ReportPrintLayout.h"

#include <algorithm>
#include <cwctype>

#include "platform/html/HtmlDocument.h"
#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"

namespace {

const wchar_t* const kPrintBlockTags[] = {L"P",  L"H1", L"H2",      L"H3", L"H4", L"H5", L"H6",
                                          L"PRE", L"LI", L"ADDRESS", L"DIV", L"TR", L"BLOCKQUOTE", L"CAPTION"};

bool IsPrintBlockTag(const std::wstring& tag) {
  return std::find(std::begin(kPrintBlockTags), std::end(kPrintBlockTags), tag) != std::end(kPrintBlockTags);
}

// Searches all levels below the element, so a DIV whose P sits inside a SPAN still counts as
// holding a block.
bool HoldsPrintBlock(const HtmlElement& element) {
  for (const HtmlElementPtr& child : element.Children())
    if (child && (IsPrintBlockTag(child->TagName()) || HoldsPrintBlock(*child))) return true;
  return false;
}

// Runs of white space as one space, none at the ends (as the page shows it).
std::wstring PrintBlockCollapsedText(const std::wstring& text) {
  std::wstring out;
  bool space = false;
  for (wchar_t c : text) {
    if (std::iswspace(c)) {
      // The space is only noted here and written before the next visible character, which is why
      // none is left at the end.
      space = !out.empty();
      continue;
    }
    if (space) out += L' ';
    space = false;
    out += c;
  }
  return out;
}

std::wstring PrintBlockRowText(const HtmlElement& row) {
  std::wstring out;
  for (const HtmlElementPtr& cell : row.Children()) {
    if (!cell) continue;
    const std::wstring tag = cell->TagName();
    if (tag != L"TD" && tag != L"TH") continue;
    if (!out.empty()) out += L'\t';
    out += PrintBlockCollapsedText(cell->InnerText());
  }
  return out;
}

// The block's font at the device's resolution: headings larger and bold,
// preformatted text in the fixed-pitch face.
void MakePrintFont(CDC& dc, const ReportPrintBlock& block, CFont& font) {
  static const int kHeadingPoints[] = {0, 24, 18, 14, 12, 10, 8};
  const int points = block.heading > 0 && block.heading <= 6 ? kHeadingPoints[block.heading] : 11;
  const int dpi = std::max(1, dc.GetDeviceCaps(LOGPIXELSY));
  // A negative height asks for the character height, not the cell height. 11 points at 600 dpi
  // give -6600 / 72 = -91, the fraction dropped.
  font.CreateFont(-points * dpi / 72, 0, 0, 0, block.heading ? FW_BOLD : FW_NORMAL, 0, 0, 0, 0, 0, 0, 0,
                  0, block.preformatted ? "Courier New" : "Arial");
}

UINT PrintBlockFormat(const ReportPrintBlock& block) {
  // DT_NOPREFIX keeps an ampersand in the text from being taken as an underline mark.
  return DT_LEFT | DT_NOPREFIX | (block.preformatted ? 0 : DT_WORDBREAK);
}

// The block's height across the page's width, with the space below it.
int MeasurePrintBlock(CDC& dc, const ReportPrintBlock& block, const CRect& page, int& gap) {
  CFont font;
  MakePrintFont(dc, block, font);
  CFont* old = dc.SelectObject(&font);
  CRect rect(page.left, 0, page.right, 0);
  // DT_CALCRECT draws nothing and sets the rectangle's bottom to the height of the wrapped text.
  // The metrics below must be read while the font is still selected, and the old font must go back
  // before this one is destroyed.
  dc.DrawText(CString(block.text.c_str()), &rect, PrintBlockFormat(block) | DT_CALCRECT);
  TEXTMETRIC metrics{};
  dc.GetTextMetrics(&metrics);
  gap = metrics.tmHeight / 2;
  dc.SelectObject(old);
  return rect.Height();
}

}  // namespace

namespace ReportPrintLayout {

std::vector<ReportPrintBlock> Blocks(HtmlDocument& document) {
  std::vector<ReportPrintBlock> blocks;
  HtmlElementPtr body = document.Body();
  if (!body) return blocks;
  auto all = document.All();
  if (!all) return blocks;
  for (long i = 0; i < all->Length(); ++i) {
    HtmlElementPtr element = all->Item(i);
    if (!element) continue;
    const std::wstring tag = element->TagName();
    if (!IsPrintBlockTag(tag) || (tag != L"TR" && HoldsPrintBlock(*element))) continue;
    ReportPrintBlock block;
    if (tag.size() == 2 && tag[0] == L'H' && tag[1] >= L'1' && tag[1] <= L'6') block.heading = tag[1] - L'0';
    block.preformatted = tag == L"PRE";
    const std::wstring text =
        tag == L"TR" ? PrintBlockRowText(*element) : block.preformatted ? element->InnerText() : PrintBlockCollapsedText(element->InnerText());
    if (text.empty()) continue;
    block.text = HtmlUtf8FromWide(text);
    blocks.push_back(std::move(block));
  }
  return blocks;
}

std::vector<std::size_t> Paginate(CDC& dc, const std::vector<ReportPrintBlock>& blocks, const CRect& page) {
  // Page one starts at block 0 even without blocks, so the result is never empty.
  std::vector<std::size_t> starts{0};
  int y = page.top;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    int gap = 0;
    const int height = MeasurePrintBlock(dc, blocks[i], page, gap);
    // A block taller than a page gets a page of its own and is cut there.
    if (y + height > page.bottom && y > page.top) {
      // On a page from 0 to 1000 with y at 900, a block of 150 moves to the next page and one of
      // 100 still fits. Without the y > page.top test, a tall block already at the top would leave
      // an empty page before it.
      starts.push_back(i);
      y = page.top;
    }
    y += height + gap;
  }
  return starts;
}

void Draw(CDC& dc, const std::vector<ReportPrintBlock>& blocks, std::size_t first, std::size_t last, const CRect& page) {
  int y = page.top;
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(0, 0, 0));
  for (std::size_t i = first; i < last && i < blocks.size(); ++i) {
    int gap = 0;
    const int height = MeasurePrintBlock(dc, blocks[i], page, gap);
    CFont font;
    MakePrintFont(dc, blocks[i], font);
    CFont* old = dc.SelectObject(&font);
    CRect rect(page.left, y, page.right, std::min<int>(page.bottom, y + height));
    dc.DrawText(CString(blocks[i].text.c_str()), &rect, PrintBlockFormat(blocks[i]));
    dc.SelectObject(old);
    y += height + gap;
  }
}

}  // namespace ReportPrintLayout
