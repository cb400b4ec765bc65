#pragma once
// Text put into HTML or XML: "&", "<" and ">" as references, the quotes a
// caller asks for (inside an attribute value, say), and the control
// characters XML cannot carry left out; UTF-8 passes as it is. One writer for
// every library, from the registry store up to the reports, so that they
// all agree on what a quote becomes.
#include <string>
#include <string_view>

namespace markup {

enum class Quotes {
  Kept,             // quotes stay as they are (element text)
  Double,           // '"' as "&quot;"
  DoubleAndSingle,  // '"' as "&quot;" and '\'' as "&#39;"
};

void AppendEscaped(std::string& out, std::string_view text, Quotes quotes = Quotes::Kept);
std::string Escaped(std::string_view text, Quotes quotes = Quotes::Kept);

}  // namespace markup
