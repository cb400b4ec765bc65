/*
 * Percent-codes text byte by byte, so a UTF-8 "é" becomes "%C3%A9".
 */
#include "platform/win/FileUrl.h"

#include <cctype>
#include <cstring>

std::string OvPercentEncode(const std::string& text, const char* keep) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    // strchr would match a zero byte against the terminator of keep, so zero is excluded and coded
    // as "%00".
    if (std::isalnum(c) || (c != 0 && std::strchr(keep, c) != nullptr)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string OvPathToFileUrl(const std::string& path) { return "file://" + OvPercentEncode(path, "/-._~"); }
