#pragma once
// Text files in one of four encodings: the system's 8-bit text ("ANSI",
// which is UTF-8 here), UTF-8 with its byte-order mark, and UTF-16 in either
// byte order. A reader takes the encoding from the byte-order mark, a writer
// is told it and writes the mark. Both work line by line through a
// 1024-byte buffer.
//
// Wide text holds one wchar_t per code point. Characters beyond U+FFFF are
// written as one 4-byte UTF-8 sequence or a UTF-16 surrogate pair, and both
// (and the 6-byte form that writes each surrogate by itself) read back as
// the one character. An "ANSI" file without a mark that is not valid UTF-8
// is taken as Windows-1252, so that old files keep their accented letters.
#include <string>

#include "platform/classlib/CString.h"

class CFile;

class CTextFileBase {
public:
  enum TEXTENCODING { TE_ANSI = 0, TE_UTF16BE = 1, TE_UTF16LE = 2, TE_UTF8 = 3 };

  CTextFileBase();
  CTextFileBase(const CTextFileBase&) = delete;
  CTextFileBase& operator=(const CTextFileBase&) = delete;
  virtual ~CTextFileBase();

  // Closes a file the object opened itself; a file handed in stays open.
  // False when writing out what was buffered failed.
  virtual bool Close();
  bool IsOpen() const;
  TEXTENCODING GetEncoding() const { return m_encoding; }
  // 0: the system's 8-bit text (UTF-8); another number names a Windows code
  // page (1252, 1250 ...) for the bytes of an "ANSI" file.
  void SetCodePage(unsigned codePage) { m_codePage = codePage; }
  unsigned GetCodePage() const { return m_codePage; }
  // Stands for characters the code page cannot hold; 0: "?".
  void SetUnknownChar(char c) { m_unknownChar = c; }
  bool IsDataLost() const { return m_dataLost; }
  void ResetDataLostFlag() { m_dataLost = false; }

  // Text in the code page to wide text and back. With code page 0 the
  // narrow side is UTF-8 (and nothing is ever lost); bytes that are no
  // UTF-8 are read as Windows-1252.
  static void ConvertCharToWstring(const char* from, std::wstring& to, unsigned codePage = 0);
  static void ConvertWcharToString(const wchar_t* from, std::string& to, unsigned codePage = 0,
                                   bool* dataLost = nullptr, char unknownChar = 0);

protected:
  void CharToWstring(const char* from, std::wstring& to) const { ConvertCharToWstring(from, to, m_codePage); }
  void WcharToString(const wchar_t* from, std::string& to) {
    ConvertWcharToString(from, to, m_codePage, &m_dataLost, m_unknownChar);
  }
  // The narrow text of an "ANSI" file's bytes, as the system's 8-bit text.
  std::string AnsiBytesToText(const std::string& bytes) const;
  void ReleaseFile();

  TEXTENCODING m_encoding = TE_ANSI;
  CFile* m_file = nullptr;
  bool m_ownsFile = false;
  bool m_eof = false;
  unsigned char m_buffer[1024];
  int m_bufferIndex = -1;
  int m_bufferCount = 0;
  char m_unknownChar = 0;
  bool m_dataLost = false;
  unsigned m_codePage = 0;
};

class CTextFileRead : public CTextFileBase {
public:
  // Opens the file for reading (others may read, not write). A file that
  // cannot be opened gives IsOpen() false and Eof() true.
  explicit CTextFileRead(const char* path);
  // Reads the caller's file, which is expected at its start.
  explicit CTextFileRead(CFile* file);

  bool Eof() const { return m_eof; }
  // One line without its end (CR, LF or CR LF); false, output untouched,
  // once the end had been reached before the call.
  bool ReadLine(std::string& line);
  bool ReadLine(std::wstring& line);
  bool ReadLine(CString& line);
  // The rest of the file, lines joined by separator; false only when no
  // file is open.
  bool Read(std::string& all, const std::string& separator = "\r\n");
  bool Read(std::wstring& all, const std::wstring& separator = L"\r\n");
  bool Read(CString& all, const CString& separator = "\r\n");

private:
  void ReadBOM();
  void ResetFilePointer();
  // The next byte; 0 with m_eof set past the end.
  unsigned char ReadByte();
  // The next character; -1 at the end.
  long NextChar();
  long NextByteChar();
  long NextUnicodeChar();
  long NextUnicodeUnit();
  // One line of raw characters (bytes for "ANSI" files, code points else).
  bool ReadRawLine(std::wstring& line);
  std::size_t GuessCharacterCount() const;

  bool m_pendingValid = false;
  long m_pendingChar = 0;
  bool m_firstLine = true;
};

class CTextFileWrite : public CTextFileBase {
public:
  // Creates the file (or empties it) and writes the byte-order mark. A file
  // that cannot be created gives IsOpen() false; what is written then goes.
  CTextFileWrite(const char* path, TEXTENCODING encoding);
  CTextFileWrite(CFile* file, TEXTENCODING encoding);
  ~CTextFileWrite() override;

  void Write(const char* text);
  void Write(const wchar_t* text);
  void Write(const std::string& text) { Write(text.c_str()); }
  void Write(const std::wstring& text) { Write(text.c_str()); }
  // Well-formed UTF-8 text (up to a NUL, as Write reads it): a UTF-8 file
  // takes its bytes as they are, other encodings its characters.
  void WriteUtf8(const std::string& text);
  CTextFileWrite& operator<<(const char* text) { Write(text); return *this; }
  CTextFileWrite& operator<<(const wchar_t* text) { Write(text); return *this; }
  CTextFileWrite& operator<<(const std::string& text) { Write(text); return *this; }
  CTextFileWrite& operator<<(const std::wstring& text) { Write(text); return *this; }
  CTextFileWrite& operator<<(char c);
  CTextFileWrite& operator<<(wchar_t c);
  void WriteEndl();
  // Writes out the buffer and closes a file the object opened; false when a
  // write failed (the file is then incomplete) or no file was open.
  bool Close() override;

private:
  void WriteBOM();
  void WriteByte(unsigned char byte);
  void WriteWchar(wchar_t c);
  void WriteAsciiString(const char* text);
  void Flush();

  bool m_writeFailed = false;
};
