#pragma once
// Rich text as paragraphs of formatted runs, and the small reader and
// writer of the rich-text format that the rich edit control streams: the
// header, font and colour tables, bold, italic, underline, colour, size,
// paragraph alignment, hexadecimal and Unicode characters. Everything else
// (unknown control words, pictures, embedded objects, fields' instructions)
// is skipped and never acted upon. The reader refuses input nested deeper
// than kMaxRtfDepth groups or with a control word longer than the format
// allows, so a hostile file costs time linear in its size and no stack.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window/WinDefs.h"

namespace ui {

constexpr int kMaxRtfDepth = 256;
// The format allows 32 letters of a control word and 10 digits of its
// parameter; longer ones mean the file is not rich text.
constexpr std::size_t kMaxRtfWordLetters = 32;
constexpr std::size_t kMaxRtfParamDigits = 10;

struct RichCharFormat {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  bool autoColor = true;
  COLORREF color = 0;
  int heightTwips = 200;  // 10 points
  std::string face = "Arial";
  bool operator==(const RichCharFormat& o) const = default;
};

enum class RichAlign { Left, Center, Right };

struct RichRun {
  std::string text;  // UTF-8; '\t' tab, '\v' line break inside the paragraph
  RichCharFormat format;
};

struct RichParagraph {
  RichAlign align = RichAlign::Left;
  std::vector<RichRun> runs;
  std::string Text() const;
};

struct RichDocument {
  std::vector<RichParagraph> paragraphs;
  // The paragraphs' texts joined by "\n".
  std::string PlainText() const;
};

std::string WriteRtf(const RichDocument& document);

// Reads rich text; false with the reason in error when the input is not
// rich text or breaks the limits above (document then holds nothing).
bool ReadRtf(std::string_view data, RichDocument& document, std::string* error = nullptr);

// UTF-8 helpers shared with the control.
void AppendUtf8(std::string& out, char32_t codePoint);
// Decodes UTF-8; a byte that does not start a valid sequence counts as the
// Latin-1 character of that value.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace ui
