#pragma once
// Addresses as pages write them: schemes, percent escapes, dot segments and
// references resolved against the address of their page, as browsers do
// (enough of RFC 3986 for "file:" and web addresses).
#include <string>

// The scheme of an absolute address in lower case ("file", "http"), or ""
// for a relative one. A single letter before the colon is a Windows drive
// ("C:\x"), which names nothing here: it comes back as a scheme nobody reads.
std::string HtmlAddressScheme(const std::string& address);
std::string HtmlPercentDecode(const std::string& text);
// Escapes what may not stand in the path of an address; "/" stays.
std::string HtmlPercentEncodePath(const std::string& path);
std::string HtmlWithoutFragmentAndQuery(const std::string& address);
// "a/./b/../c" -> "a/c", keeping a leading "/" and a trailing one.
std::string HtmlRemoveDotSegments(const std::string& path);
// ref resolved against base; a relative base resolves as paths.
std::string HtmlResolveAddress(const std::string& base, const std::string& ref);
