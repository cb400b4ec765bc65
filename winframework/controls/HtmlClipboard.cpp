/*
 * Wraps an HTML fragment in a small document with a header of byte offsets, and can put the result
 * into global memory. MakeHTMLClipBlock derives the offsets from string lengths first, then
 * appends the pieces in the very order those sums assume, so a change to one side needs the same
 * change on the other. MakeHTMLClipStringFromText copies that block for the clipboard.
 */
#include "winframework/controls/HtmlClipboard.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/window/Clipboard.h"

namespace {

const char kVersion[] = "Version:0.9\n";
const char kDocType[] = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\n";
const char kHead[] = "<html><head><title></title></head>\n";
const char kBody[] = "<body>\n";
const char kStart[] = "<!--StartFragment -->\n";
const char kEnd[] = "<!--EndFragment-->\n</body>\n</html>";

// Zero padding keeps the line length the same for values up to 99,999,999.
std::string Offset(const char* name, std::size_t value) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%08u", static_cast<unsigned>(value));
  return std::string(name) + ":" + digits + "\n";
}

}  // namespace

CString MakeHTMLClipBlock(const char* text) {
  const std::string fragment = text != nullptr ? text : "";
  // The four offset lines have a fixed width, so every offset follows from
  // the lengths alone. Searching the finished block for the markers would
  // stop at a marker that the fragment itself contains.
  const std::size_t offsetLines = Offset("StartHTML", 0).size() + Offset("EndHTML", 0).size() +
                                  Offset("StartFragment", 0).size() + Offset("EndFragment", 0).size();
  // Offsets count from the block's first byte. StartHTML skips the DOCTYPE line and lands on the
  // html tag: 12 + 80 + 63 = 155.
  const std::size_t startHtml = std::strlen(kVersion) + offsetLines + std::strlen(kDocType);
  const std::size_t startFragment = startHtml + std::strlen(kHead) + std::strlen(kBody) + std::strlen(kStart);
  // The extra 1 is the newline added after the fragment. For "abc" the fragment runs from 219 to
  // 223 and the document ends at 257.
  const std::size_t endFragment = startFragment + fragment.size() + 1;
  const std::size_t endHtml = endFragment + std::strlen(kEnd);
  std::string block;
  block.reserve(endHtml + 1);
  block += kVersion;
  block += Offset("StartHTML", startHtml);
  block += Offset("EndHTML", endHtml);
  block += Offset("StartFragment", startFragment);
  block += Offset("EndFragment", endFragment);
  block += kDocType;
  block += kHead;
  block += kBody;
  block += kStart;
  block += fragment;
  block += "\n";
  block += kEnd;
  return CString(block.c_str(), static_cast<int>(block.size()));
}

HGLOBAL MakeHTMLClipStringFromText(const char* text) {
  const CString block = MakeHTMLClipBlock(text);
  const std::size_t length = static_cast<std::size_t>(block.GetLength());
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, length + 4);
  if (memory == nullptr) return nullptr;
  auto* bytes = static_cast<char*>(GlobalLock(memory));
  if (bytes == nullptr) {
    // The caller sees just a null result, so the memory has to be freed here.
    GlobalFree(memory);
    return nullptr;
  }
  std::memcpy(bytes, static_cast<const char*>(block), length);
  std::memset(bytes + length, 0, 4);
  GlobalUnlock(memory);
  return memory;
}
