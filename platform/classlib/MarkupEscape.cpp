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
      default: out += c;
    }
  }
}

std::string Escaped(std::string_view text, Quotes quotes) {
  std::string out;
  AppendEscaped(out, text, quotes);
  return out;
}

}  // namespace markup
