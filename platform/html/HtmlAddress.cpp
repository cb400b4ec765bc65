#include "platform/html/HtmlAddress.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win/FileUrl.h"

namespace {

int AddressHexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string HtmlPercentDecode(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size()) {
      const int hi = AddressHexDigit(s[i + 1]), lo = AddressHexDigit(s[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += char(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

// Escapes what may not stand in the path of an address; "/" stays.
std::string HtmlPercentEncodePath(const std::string& s) { return OvPercentEncode(s, "-._~/!$&'()*+,;=:@"); }

// The scheme of an absolute address in lower case, or "" for a relative
// one. A single letter before the colon is a Windows drive ("C:\x"), which
// names nothing on this system; it counts as a scheme nobody reads.
std::string HtmlAddressScheme(const std::string& ref) {
  std::size_t i = 0;
  while (i < ref.size() && (std::isalnum((unsigned char)ref[i]) || ref[i] == '+' || ref[i] == '-' || ref[i] == '.')) ++i;
  if (i == 0 || i >= ref.size() || ref[i] != ':' || !std::isalpha((unsigned char)ref[0])) return "";
  std::string scheme = ref.substr(0, i);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  return scheme;
}

std::string HtmlWithoutFragmentAndQuery(const std::string& ref) {
  const std::size_t cut = ref.find_first_of("#?");
  return cut == std::string::npos ? ref : ref.substr(0, cut);
}

// "a/./b/../c" -> "a/c", keeping a leading "/" and a trailing one.
std::string HtmlRemoveDotSegments(const std::string& path) {
  std::vector<std::string> segments;
  std::size_t start = 0;
  const bool absolute = !path.empty() && path[0] == '/';
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string segment = path.substr(start, end - start);
    if (segment == "..") {
      if (!segments.empty()) segments.pop_back();
      if (end == path.size()) segments.push_back("");  // "a/b/.." is the folder "a/"
    } else if (segment != "." && !(segment.empty() && end != path.size())) {
      segments.push_back(segment);
    } else if (end == path.size()) {
      segments.push_back("");  // a trailing "/" or "/." stays a folder
    }
    start = end + 1;
  }
  std::string out = absolute ? "/" : "";
  for (std::size_t i = 0; i < segments.size(); ++i) {
    if (i) out += '/';
    out += segments[i];
  }
  return out;
}

// An address resolved against a base address, as browsers resolve the
// references of a page against its location (enough of RFC 3986 for the
// "file:" and web addresses archives use).
std::string HtmlResolveAddress(const std::string& base, const std::string& ref) {
  if (!HtmlAddressScheme(ref).empty() || base.empty()) return HtmlAddressScheme(ref).empty() ? HtmlRemoveDotSegments(ref) : ref;
  const std::string scheme = HtmlAddressScheme(base);
  if (scheme.empty()) {
    // A relative root location: resolve as paths.
    const std::size_t slash = base.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : base.substr(0, slash + 1);
    return HtmlRemoveDotSegments(ref[0] == '/' ? ref : folder + ref);
  }
  std::size_t pathStart = scheme.size() + 1;
  if (base.compare(pathStart, 2, "//") == 0) {
    const std::size_t authorityEnd = base.find('/', pathStart + 2);
    pathStart = authorityEnd == std::string::npos ? base.size() : authorityEnd;
  }
  const std::string prefix = base.substr(0, pathStart);
  if (ref.rfind("//", 0) == 0) return scheme + ":" + ref;
  if (ref[0] == '/') return prefix + HtmlRemoveDotSegments(ref);
  const std::string basePath = HtmlWithoutFragmentAndQuery(base.substr(pathStart));
  const std::size_t slash = basePath.rfind('/');
  const std::string folder = slash == std::string::npos ? "/" : basePath.substr(0, slash + 1);
  return prefix + HtmlRemoveDotSegments(folder + ref);
}

