#include "utilities/strings/OvStdString.h"

namespace OvStdString {

namespace {

std::string TakeHead(std::string& text, std::size_t at) {
  if (at == std::string::npos) {
    std::string head;
    head.swap(text);
    return head;
  }
  std::string head = text.substr(0, at);
  text.erase(0, at + 1);
  return head;
}

}  // namespace

std::string SplitString(std::string& text, char separator) {
  return TakeHead(text, text.find(separator));
}

std::string SplitString(std::string& text, const char* separators) {
  return TakeHead(text, (separators && *separators) ? text.find_first_of(separators)
                                                    : std::string::npos);
}

std::vector<std::string> Split(const std::string& text, const std::string& separator) {
  std::vector<std::string> pieces;
  std::size_t offset = 0;
  if (!separator.empty()) {
    for (std::size_t at; (at = text.find(separator, offset)) != std::string::npos;
         offset = at + separator.size())
      pieces.push_back(text.substr(offset, at - offset));
  }
  pieces.push_back(text.substr(offset));
  return pieces;
}

std::string Join(const std::vector<std::string>& parts, const std::string& separator) {
  std::string joined;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) joined += separator;
    joined += parts[i];
  }
  return joined;
}

int ovcollate(const std::string& a, const std::string& b, const std::locale& locale) {
  const auto& collate = std::use_facet<std::collate<char>>(locale);
  return collate.compare(a.data(), a.data() + a.size(), b.data(), b.data() + b.size());
}

int ovicollate(const std::string& a, const std::string& b, const std::locale& locale) {
  const auto& ctype = std::use_facet<std::ctype<char>>(locale);
  std::string upperA = a, upperB = b;
  if (!upperA.empty()) ctype.toupper(upperA.data(), upperA.data() + upperA.size());
  if (!upperB.empty()) ctype.toupper(upperB.data(), upperB.data() + upperB.size());
  return ovcollate(upperA, upperB, locale);
}

const std::string& Empty() {
  static const std::string* empty = new std::string;
  return *empty;
}

}  // namespace OvStdString
