/*
 * Turns narrow or wide text into encoded bytes and back through m_buffer, where m_bufferIndex
 * marks the last byte read or stored and is -1 when there is none. When reading, ReadBOM settles
 * m_encoding in the constructor, ReadByte feeds units, characters and raw lines, and ReadLine
 * converts the raw line for the caller. When writing, Write converts to the file's encoding and
 * gathers bytes until Flush. Wide text is the middle form between encodings. Conversion happens
 * within each call, so a code page has to be set before the first line it should apply to.
 */
#include "reportgen/TextFile.h"

#include <iconv.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/classlib/CException.h"
#include "platform/classlib/CFile.h"
#include "platform/classlib/Utf8Append.h"

namespace {

// Windows-1252's letters at 0x80..0x9F; the rest of the range is Latin-1.
const wchar_t kCp1252High[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0xFFFD};

bool IsSurrogateHigh(unsigned long u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsSurrogateLow(unsigned long u) { return u >= 0xDC00 && u <= 0xDFFF; }

// UTF-8 to code points. Accepts 1- to 4-byte sequences and surrogate pairs
// written as two 3-byte sequences; anything else is one U+FFFD per byte and
// makes valid false.
void DecodeTextFileUtf8(const std::string& bytes, std::wstring& out, bool& valid) {
  valid = true;
  out.clear();
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  // The bounds test comes first, so a sequence cut off by the end of the bytes fails here instead
  // of reading past them.
  auto continuation = [&](std::size_t at) { return at < n && (s[at] & 0xC0) == 0x80; };
  for (std::size_t i = 0; i < n;) {
    const unsigned char b = s[i];
    unsigned long u = 0;
    std::size_t length = 0;
    if (b < 0x80) {
      u = b, length = 1;
    } else if ((b & 0xE0) == 0xC0 && b >= 0xC2 && continuation(i + 1)) {
      // C0 and C1 could only spell ASCII in two bytes, hence the lower limit C2. For C3 A9, 0x03
      // << 6 is 0xC0, and 0x29 makes it 0xE9.
      u = ((b & 0x1Fu) << 6) | (s[i + 1] & 0x3Fu), length = 2;
    } else if ((b & 0xF0) == 0xE0 && continuation(i + 1) && continuation(i + 2)) {
      u = ((b & 0x0Fu) << 12) | ((s[i + 1] & 0x3Fu) << 6) | (s[i + 2] & 0x3Fu), length = 3;
      // Values below 0x800 fit in two bytes, so a longer spelling is refused: E0 80 AF would
      // otherwise pass as '/'.
      if (u < 0x800) length = 0;
    } else if ((b & 0xF8) == 0xF0 && continuation(i + 1) && continuation(i + 2) && continuation(i + 3)) {
      u = ((b & 0x07u) << 18) | ((s[i + 1] & 0x3Fu) << 12) | ((s[i + 2] & 0x3Fu) << 6) | (s[i + 3] & 0x3Fu);
      length = u >= 0x10000 && u <= 0x10FFFF ? 4 : 0;
    }
    if (length == 0) {
      out += wchar_t(0xFFFD);
      valid = false;
      // Only one byte is skipped, so those after it are tried afresh: E2 82 41 gives U+FFFD,
      // U+FFFD and 'A'.
      ++i;
      continue;
    }
    i += length;
    if (IsSurrogateHigh(u) && i + 3 <= n && s[i] == 0xED && continuation(i + 1) &&
        continuation(i + 2)) {
      // ED A0 BD has given 0xD83D and ED B8 80 gives 0xDE00 here, which join to 0x10000 + (0x3D <<
      // 10) + 0x200 = 0x1F600. A high half with no low half behind it is kept and leaves valid
      // true.
      const unsigned long low = ((s[i] & 0x0Fu) << 12) | ((s[i + 1] & 0x3Fu) << 6) | (s[i + 2] & 0x3Fu);
      if (IsSurrogateLow(low)) {
        u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
        i += 3;
      }
    }
    out += wchar_t(u);
  }
}

void AppendUtf8(std::string& out, unsigned long u) { utf8::AppendCodePoint(out, static_cast<char32_t>(u)); }

std::string CodePageName(unsigned codePage) { return "CP" + std::to_string(codePage); }

// Bytes of a Windows code page to code points; Windows-1252 without iconv.
void DecodeCodePage(const std::string& bytes, unsigned codePage, std::wstring& out) {
  out.clear();
  if (codePage == 1252 || codePage == 0) {
    for (unsigned char b : bytes) out += b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : wchar_t(b);
    return;
  }
  iconv_t cd = iconv_open("WCHAR_T", CodePageName(codePage).c_str());
  if (cd == iconv_t(-1)) {
    // A page iconv cannot open is read as Windows-1252. That branch returns before iconv, so the
    // call nests only once.
    DecodeCodePage(bytes, 1252, out);
    return;
  }
  // iconv moves a non-const input pointer, hence the writable copy.
  std::vector<char> input(bytes.begin(), bytes.end());
  char* in = input.data();
  std::size_t inLeft = input.size();
  while (inLeft > 0) {
    wchar_t chunk[256];
    char* outp = reinterpret_cast<char*>(chunk);
    std::size_t outLeft = sizeof chunk;
    const std::size_t r = iconv(cd, &in, &inLeft, &outp, &outLeft);
    // What was converted before a stop is appended first, so that a U+FFFD lands in its right
    // place. E2BIG only means chunk is full: 600 single-byte characters take rounds of 256, 256
    // and 88.
    out.append(chunk, (sizeof chunk - outLeft) / sizeof(wchar_t));
    if (r == std::size_t(-1) && errno != E2BIG) {
      out += wchar_t(0xFFFD);
      // Stepping over one byte lets the loop end even when a character is cut off at the end of
      // the input.
      ++in, --inLeft;
    }
  }
  iconv_close(cd);
}

// One code point to a Windows code page; false when the page cannot hold it.
bool EncodeCodePage(wchar_t c, unsigned codePage, std::string& out) {
  // Code page 0 does not come here, since ConvertWcharToString writes it as UTF-8 itself.
  if (codePage == 1252) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
      out += char(c);
      return true;
    }
    // The position in the table is the offset from 0x80: U+201C stands at 19 and becomes 0x93.
    // U+FFFD fills the unused places, so it must not match one of them.
    for (int i = 0; i < 32; ++i)
      if (kCp1252High[i] == c && c != 0xFFFD) {
        out += char(0x80 + i);
        return true;
      }
    return false;
  }
  iconv_t cd = iconv_open(CodePageName(codePage).c_str(), "WCHAR_T");
  if (cd == iconv_t(-1)) return EncodeCodePage(c, 1252, out);
  wchar_t input[1] = {c};
  char* in = reinterpret_cast<char*>(input);
  std::size_t inLeft = sizeof input;
  char buffer[16];
  char* outp = buffer;
  std::size_t outLeft = sizeof buffer;
  const std::size_t r = iconv(cd, &in, &inLeft, &outp, &outLeft);
  iconv_close(cd);
  if (r == std::size_t(-1)) return false;
  out.append(buffer, sizeof buffer - outLeft);
  return true;
}

}  // namespace

// ---- CTextFileBase ----------------------------------------------------------

CTextFileBase::CTextFileBase() { std::memset(m_buffer, 0, sizeof m_buffer); }

CTextFileBase::~CTextFileBase() { ReleaseFile(); }

// Deletes m_file only if the object opened it. Clearing m_ownsFile makes a second call do nothing,
// which the destructor relies on after Close.
void CTextFileBase::ReleaseFile() {
  if (m_ownsFile && m_file) {
    try {
      m_file->Close();
    } catch (...) {
      // Closing a file that was only read cannot lose anything.
    }
    delete m_file;
  }
  // A file handed in stays in m_file, so IsOpen is still true after Close.
  if (m_ownsFile) m_file = nullptr;
  m_ownsFile = false;
}

bool CTextFileBase::Close() {
  ReleaseFile();
  return true;
}

bool CTextFileBase::IsOpen() const { return m_file != nullptr; }

void CTextFileBase::ConvertCharToWstring(const char* from, std::wstring& to, unsigned codePage) {
  to.clear();
  if (!from) return;
  const std::string bytes(from);
  if (codePage == 0) {
    bool valid = true;
    DecodeTextFileUtf8(bytes, to, valid);
    // One bad byte sends the whole text through Windows-1252, good sequences included: C3 A9 E9
    // becomes U+00C3, U+00A9, U+00E9. DecodeCodePage clears the first attempt.
    if (!valid) DecodeCodePage(bytes, 1252, to);
  } else {
    DecodeCodePage(bytes, codePage, to);
  }
}

void CTextFileBase::ConvertWcharToString(const wchar_t* from, std::string& to, unsigned codePage, bool* dataLost,
                                         char unknownChar) {
  to.clear();
  if (!from) return;
  for (const wchar_t* p = from; *p; ++p) {
    if (codePage == 0) {
      AppendUtf8(to, static_cast<unsigned long>(*p));
    } else if (!EncodeCodePage(*p, codePage, to)) {
      to += unknownChar ? unknownChar : '?';
      // The flag is raised but not lowered here, so it gathers losses over many calls until
      // ResetDataLostFlag.
      if (dataLost) *dataLost = true;
    }
  }
}

// Under code page 0, valid UTF-8 passes unchanged; other bytes go through wide text to UTF-8.
// ReadLine calls this for one line at a time, so a file may mix UTF-8 and Windows-1252 lines.
std::string CTextFileBase::AnsiBytesToText(const std::string& bytes) const {
  if (m_codePage == 0) {
    bool valid = true;
    std::wstring wide;
    DecodeTextFileUtf8(bytes, wide, valid);
    if (valid) return bytes;
  }
  std::wstring wide;
  DecodeCodePage(bytes, m_codePage == 0 ? 1252 : m_codePage, wide);
  std::string text;
  ConvertWcharToString(wide.c_str(), text, 0);
  return text;
}

// ---- CTextFileRead ----------------------------------------------------------

CTextFileRead::CTextFileRead(const char* path) {
  auto* file = new CFile();
  if (path && file->Open(path, CFile::modeRead | CFile::shareDenyWrite)) {
    // m_file is set only after Open succeeds, because IsOpen looks at nothing else.
    m_file = file;
    m_ownsFile = true;
    ReadBOM();
  } else {
    delete file;
    m_eof = true;
  }
}

// m_ownsFile stays false, so the caller closes the file and has to keep it alive while lines are
// read.
CTextFileRead::CTextFileRead(CFile* file) {
  m_file = file;
  if (m_file) {
    ReadBOM();
  } else {
    m_eof = true;
  }
}

void CTextFileRead::ResetFilePointer() {
  m_file->SeekToBegin();
  m_bufferIndex = -1;
  m_bufferCount = 0;
  m_pendingValid = false;
  m_firstLine = true;
  m_eof = false;
}

// Leaves the position just behind a mark that matches. Otherwise everything is rewound and the
// tried bytes are read again as text, which also clears the m_eof that a file of zero or one byte
// sets here.
void CTextFileRead::ReadBOM() {
  const unsigned char first = ReadByte(), second = ReadByte();
  if (!m_eof && first == 0xFF && second == 0xFE) {
    m_encoding = TE_UTF16LE;
  } else if (!m_eof && first == 0xFE && second == 0xFF) {
    m_encoding = TE_UTF16BE;
  } else if (!m_eof && first == 0xEF && second == 0xBB && ReadByte() == 0xBF && !m_eof) {
    m_encoding = TE_UTF8;
  } else {
    m_encoding = TE_ANSI;
    ResetFilePointer();
  }
}

unsigned char CTextFileRead::ReadByte() {
  if (m_eof) return 0;
  // Refills before the first byte and after the 1024th. A shorter block counts as the last: 1500
  // bytes arrive as 1024 and 476, and after index 475 the end is reported without another Read.
  if (m_bufferIndex == -1 || m_bufferIndex == int(sizeof m_buffer) - 1) {
    m_bufferCount = int(m_file->Read(m_buffer, sizeof m_buffer));
    m_bufferIndex = -1;
    if (m_bufferCount == 0) {
      m_eof = true;
      return 0;
    }
  }
  if (m_bufferIndex + 1 >= m_bufferCount) {
    m_eof = true;
    return 0;
  }
  return m_buffer[++m_bufferIndex];
}

long CTextFileRead::NextByteChar() {
  const unsigned char b = ReadByte();
  // A 0 from ReadByte may be a real byte, so only m_eof tells the end.
  return m_eof ? -1 : long(b);
}

long CTextFileRead::NextUnicodeChar() {
  // A character beyond U+FFFF may come as two surrogates (UTF-16, or UTF-8
  // written a surrogate at a time); they are one character. A lone half is
  // kept as read and what followed it goes back as the pending character.
  auto combine = [&](long high) -> long {
    const long low = NextUnicodeUnit();
    if (low >= 0 && IsSurrogateLow(static_cast<unsigned long>(low)))
      return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
    if (low >= 0) {
      m_pendingValid = true;
      m_pendingChar = low;
    }
    return high;
  };
  const long u = NextUnicodeUnit();
  return u >= 0 && IsSurrogateHigh(static_cast<unsigned long>(u)) ? combine(u) : u;
}

long CTextFileRead::NextUnicodeUnit() {
  if (m_encoding == TE_UTF16LE || m_encoding == TE_UTF16BE) {
    const unsigned char a = ReadByte(), b = ReadByte();
    if (m_eof) return -1;  // an odd last byte is dropped
    return m_encoding == TE_UTF16LE ? long(a | (b << 8)) : long((a << 8) | b);
  }
  const unsigned char b = ReadByte();
  if (m_eof) return -1;
  if (b < 0x80) return b;
  int length = 0;
  if ((b & 0xE0) == 0xC0) length = 2;
  else if ((b & 0xF0) == 0xE0) length = 3;
  else if ((b & 0xF8) == 0xF0) length = 4;
  if (length == 0) return 0xFFFD;
  // The lead byte keeps 5, 4 or 3 bits and each later byte adds 6: E2 82 AC grows from 0x2 through
  // 0x82 to 0x20AC.
  unsigned long u = b & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
  for (int i = 1; i < length; ++i) {
    const unsigned char c = ReadByte();
    if (m_eof) return -1;  // an incomplete sequence at the end is dropped
    u = (u << 6) | (c & 0x3F);
  }
  return long(u);
}

long CTextFileRead::NextChar() {
  // The single pending slot holds either the line end that stopped ReadRawLine or what followed a
  // lone high surrogate.
  if (m_pendingValid) {
    m_pendingValid = false;
    return m_pendingChar;
  }
  return m_encoding == TE_ANSI ? NextByteChar() : NextUnicodeChar();
}

// A line end is left pending and skipped by the next call, not by the line it closes. So "a\n"
// gives "a" and then an empty line, and an empty file gives one empty line before the first false.
bool CTextFileRead::ReadRawLine(std::wstring& line) {
  if (m_eof && !m_pendingValid) return false;
  line.clear();
  long c = NextChar();
  // CR LF is passed over as one end, CR first. The first line has no end before it, so a leading
  // LF there closes an empty line.
  if (!m_firstLine) {
    if (c == '\r') c = NextChar();
    if (c == '\n') c = NextChar();
  }
  m_firstLine = false;
  while (c >= 0 && c != '\r' && c != '\n') {
    line += wchar_t(c);
    c = NextChar();
  }
  if (c >= 0) {
    // The slot is free here: the only other place that fills it returns a high surrogate, which
    // does not end a line.
    m_pendingValid = true;
    m_pendingChar = c;
  }
  return true;
}

bool CTextFileRead::ReadLine(std::string& line) {
  std::wstring raw;
  if (!ReadRawLine(raw)) return false;
  if (m_encoding == TE_ANSI) {
    std::string bytes(raw.size(), '\0');
    // In an ANSI file raw holds one byte per wchar_t, 0 to 255, and the cast restores it before
    // any decoding.
    for (std::size_t i = 0; i < raw.size(); ++i) bytes[i] = char(raw[i]);
    line = AnsiBytesToText(bytes);
  } else {
    // Here m_codePage sets the form of the result, and a character it cannot hold sets m_dataLost.
    WcharToString(raw.c_str(), line);
  }
  return true;
}

bool CTextFileRead::ReadLine(std::wstring& line) {
  std::wstring raw;
  if (!ReadRawLine(raw)) return false;
  if (m_encoding == TE_ANSI) {
    std::string bytes(raw.size(), '\0');
    for (std::size_t i = 0; i < raw.size(); ++i) bytes[i] = char(raw[i]);
    CharToWstring(bytes.c_str(), line);
  } else {
    line = raw;
  }
  return true;
}

bool CTextFileRead::ReadLine(CString& line) {
  std::string text;
  if (!ReadLine(text)) return false;
  line = text;
  return true;
}

// Serves only as a size for reserve: 2000 bytes of UTF-16 count as 1000 characters, and a longer
// result just grows the string.
std::size_t CTextFileRead::GuessCharacterCount() const {
  const std::size_t bytes = m_file ? std::size_t(m_file->GetLength()) : 0;
  return m_encoding == TE_UTF16BE || m_encoding == TE_UTF16LE ? bytes / 2 : bytes;
}

// Line ends are replaced by separator, and a final one survives: "a\nb\n" is read as "a", "b" and
// "", which the default joins to "a\r\nb\r\n". A file already at its end gives true and empty
// text.
bool CTextFileRead::Read(std::string& all, const std::string& separator) {
  if (!IsOpen()) return false;
  all.clear();
  all.reserve(GuessCharacterCount() + 2);
  std::string line;
  for (bool first = true; ReadLine(line); first = false) {
    if (!first) all += separator;
    all += line;
  }
  return true;
}

bool CTextFileRead::Read(std::wstring& all, const std::wstring& separator) {
  if (!IsOpen()) return false;
  all.clear();
  all.reserve(GuessCharacterCount() + 2);
  std::wstring line;
  for (bool first = true; ReadLine(line); first = false) {
    if (!first) all += separator;
    all += line;
  }
  return true;
}

bool CTextFileRead::Read(CString& all, const CString& separator) {
  std::string text;
  if (!Read(text, std::string(separator.GetString()))) return false;
  all = text;
  return true;
}

// ---- CTextFileWrite ---------------------------------------------------------

CTextFileWrite::CTextFileWrite(const char* path, TEXTENCODING encoding) {
  // WriteBOM picks the mark from m_encoding, so this has to come first.
  m_encoding = encoding;
  auto* file = new CFile();
  if (path && file->Open(path, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive)) {
    m_file = file;
    m_ownsFile = true;
    WriteBOM();
  } else {
    delete file;
  }
}

// The caller's file has to stay valid until Close or the destructor has flushed the buffer into
// it.
CTextFileWrite::CTextFileWrite(CFile* file, TEXTENCODING encoding) {
  m_encoding = encoding;
  m_file = file;
  if (m_file) WriteBOM();
}

// The base destructor releases the file without flushing, so the last buffered bytes have to go
// out here.
CTextFileWrite::~CTextFileWrite() {
  // A destructor must not throw: a failed write is what Close reports.
  Close();
}

void CTextFileWrite::Flush() {
  if (m_bufferIndex < 0) return;
  const UINT count = UINT(m_bufferIndex + 1);
  // Resetting the index before the write means that a failed or fileless flush drops the bytes,
  // yet WriteByte still finds room.
  m_bufferIndex = -1;
  if (!m_file) return;
  try {
    m_file->Write(m_buffer, count);
  } catch (const CFileException&) {
    m_writeFailed = true;
  }
}

void CTextFileWrite::WriteByte(unsigned char byte) {
  if (m_bufferIndex == int(sizeof m_buffer) - 1) Flush();
  m_buffer[++m_bufferIndex] = byte;
}

void CTextFileWrite::WriteWchar(wchar_t c) {
  const unsigned long u = static_cast<unsigned long>(c);
  auto unit16 = [&](unsigned long unit) {
    if (m_encoding == TE_UTF16BE) {
      WriteByte((unit >> 8) & 0xFF);
      WriteByte(unit & 0xFF);
    } else {
      WriteByte(unit & 0xFF);
      WriteByte((unit >> 8) & 0xFF);
    }
  };
  if (m_encoding == TE_UTF16BE || m_encoding == TE_UTF16LE) {
    if (u >= 0x10000) {
      // U+1F600 leaves 0xF600 after the subtraction; its upper bits 0x3D give 0xD83D and its lower
      // ten, 0x200, give 0xDE00.
      unit16(0xD800 + ((u - 0x10000) >> 10));
      unit16(0xDC00 + ((u - 0x10000) & 0x3FF));
    } else {
      unit16(u);
    }
    return;
  }
  // Most of a page is ASCII, one byte each.
  if (u < 0x80) {
    WriteByte(static_cast<unsigned char>(u));
    return;
  }
  std::string bytes;
  AppendUtf8(bytes, u);
  for (unsigned char b : bytes) WriteByte(b);
}

void CTextFileWrite::WriteAsciiString(const char* text) {
  const char* p = text;
  std::size_t left = std::strlen(text);
  constexpr std::size_t kBuffer = sizeof m_buffer;
  if (left > kBuffer) {
    // A text longer than the buffer (a whole page) goes to the file as it stands, after what
    // waits in the buffer, instead of a buffer's worth at a time.
    Flush();
    if (!m_file) return;
    constexpr std::size_t kMostPerWrite = std::size_t{1} << 30;
    try {
      for (; left > 0;) {
        // Write takes a UINT count, so the text goes in pieces that fit one. A failed piece ends
        // the loop and the rest is not written.
        const std::size_t count = std::min(left, kMostPerWrite);
        m_file->Write(p, UINT(count));
        p += count;
        left -= count;
      }
    } catch (const CFileException&) {
      m_writeFailed = true;
    }
    return;
  }
  // With 1020 bytes waiting, a text of 10 puts in 4, flushes, and starts the buffer again with the
  // other 6.
  while (left > 0) {
    if (m_bufferIndex == int(kBuffer) - 1) Flush();
    const std::size_t room = kBuffer - std::size_t(m_bufferIndex + 1);
    const std::size_t count = std::min(room, left);
    // The index goes first: with nothing buffered it is -1, and no pointer may
    // be formed before the buffer.
    std::memcpy(m_buffer + (m_bufferIndex + 1), p, count);
    m_bufferIndex += int(count);
    p += count;
    left -= count;
  }
}

void CTextFileWrite::WriteBOM() {
  if (m_encoding == TE_UTF16BE || m_encoding == TE_UTF16LE) {
    // The mark goes through the usual byte order, so it comes out as FE FF or FF FE.
    WriteWchar(0xFEFF);
  } else if (m_encoding == TE_UTF8) {
    WriteByte(0xEF);
    WriteByte(0xBB);
    WriteByte(0xBF);
  }
}

void CTextFileWrite::Write(const char* text) {
  if (!text) return;
  if (m_encoding == TE_ANSI) {
    if (m_codePage == 0) {
      WriteAsciiString(text);
    } else {
      std::wstring wide;
      // The 0 reads text as UTF-8 whatever m_codePage is; the wide Write then encodes it for that
      // page.
      ConvertCharToWstring(text, wide, 0);
      Write(wide.c_str());
    }
    return;
  }
  // ASCII text is its own UTF-8: a page written as UTF-8 takes its bytes as
  // they are, without the round through wide characters.
  if (m_encoding == TE_UTF8) {
    const char* end = text;
    while (*end != '\0' && static_cast<unsigned char>(*end) < 0x80) ++end;
    if (*end == '\0') {
      WriteAsciiString(text);
      return;
    }
  }
  std::wstring wide;
  // Bytes that are not UTF-8 are read as Windows-1252 first, so a lone E9 reaches a UTF-8 file as
  // C3 A9.
  ConvertCharToWstring(text, wide, 0);
  for (wchar_t c : wide) WriteWchar(c);
}

void CTextFileWrite::WriteUtf8(const std::string& text) {
  if (m_encoding != TE_UTF8) {
    std::wstring wide;
    ConvertCharToWstring(text.c_str(), wide, 0);
    Write(wide.c_str());
    return;
  }
  WriteAsciiString(text.c_str());
}

void CTextFileWrite::Write(const wchar_t* text) {
  if (!text) return;
  if (m_encoding == TE_ANSI) {
    std::string bytes;
    WcharToString(text, bytes);
    WriteAsciiString(bytes.c_str());
    return;
  }
  for (const wchar_t* p = text; *p; ++p) WriteWchar(*p);
}

CTextFileWrite& CTextFileWrite::operator<<(char c) {
  // c is converted by itself, so except in an ANSI file with code page 0 it has to be a whole
  // character, not one byte of a longer sequence. A NUL writes nothing.
  const char text[2] = {c, 0};
  Write(text);
  return *this;
}

CTextFileWrite& CTextFileWrite::operator<<(wchar_t c) {
  const wchar_t text[2] = {c, 0};
  Write(text);
  return *this;
}

void CTextFileWrite::WriteEndl() {
  if (m_encoding == TE_ANSI) {
    WriteByte(0x0D);
    WriteByte(0x0A);
  } else {
    WriteWchar(L'\r');
    WriteWchar(L'\n');
  }
}

// Flushes before closing, as the bytes need an open file. A second Close on a file the object
// opened finds m_file null and returns false; m_writeFailed is not cleared, so a failure keeps
// being reported.
bool CTextFileWrite::Close() {
  const bool wasOpen = m_file != nullptr;
  if (wasOpen) {
    Flush();
  } else {
    m_bufferIndex = -1;  // nowhere to write: what was buffered goes
  }
  if (m_ownsFile && m_file) {
    try {
      m_file->Close();
    } catch (const CFileException&) {
      m_writeFailed = true;
    }
  }
  ReleaseFile();
  const bool ok = wasOpen && !m_writeFailed;
  return ok;
}
