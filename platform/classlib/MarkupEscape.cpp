#include "platform/classlib/MarkupEscape.h"

namespace markup {

void AppendEscaped(std::string& out, std::string_view text, Quotes quotes) {
  out.reserve(out.size() + text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"':
        if (quotes == Quotes::Kept)
          out += c;
        else
          out += "&quot;";
        break;
      case '\'':
        if (quotes == Quotes::DoubleAndSingle)
          out += "&#39;";
        else
          out += c;
        break;
      default:
        // A control character other than the tab and the line ends is no
        // XML character, not even as a reference: written, it leaves the
        // whole file unreadable, so it is left out.
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r') out += c;
    }
  }
}

std::string Escaped(std::string_view text, Quotes quotes) {
  std::string out;
  AppendEscaped(out, text, quotes);
  return out;
}

}  // namespace markup
