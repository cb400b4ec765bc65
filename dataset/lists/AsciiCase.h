#pragma once
// Case folding of identifier texts: only the ASCII letters fold, so that
// the bytes of other characters compare as they are, whatever the locale.

inline unsigned char FoldLower(unsigned char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c;
}
