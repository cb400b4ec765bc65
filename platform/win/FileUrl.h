#pragma once
// Percent-coding of addresses: file addresses of local paths for links,
// shortcuts and the clipboard's file lists, and the coding itself for
// callers with their own set of characters that may stand as they are.
#include <string>

// Every byte that is not a letter, a digit or in `keep` becomes "%XX".
std::string OvPercentEncode(const std::string& text, const char* keep);

// "file://" and the path with the bytes outside the unreserved set and "/"
// percent-coded.
std::string OvPathToFileUrl(const std::string& path);
