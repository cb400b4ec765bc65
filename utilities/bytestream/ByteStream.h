#pragma once
// Byte-level stream helpers: the lowest layer of every stored record.
//
// Items are stored as they lie in memory on a little-endian processor, back
// to back, without counts, padding or conversion: n items of size s are
// exactly n * s bytes. Widths of the stored formats: int, long, unsigned long
// and float take 4 bytes (WriteFourBytes/ReadFourBytes, also where the
// build's long is wider: pass a 32-bit value), short and 16-bit counts 2,
// double and 64-bit integers 8, bool and char 1 (WriteBytes/ReadBytes).
//
// Every helper returns true when the stream is good() afterwards. A stream
// whose state flags are already set is left alone and answers false, so a
// false result means this operation or an earlier one on the same stream
// failed. Nothing here throws or resets a stream's flags.
//
// Binary string: a 2-byte little-endian length L (0 to 65535), then L bytes,
// no terminator. A null and an empty text are both stored as 00 00 and read
// back as the empty text.
#include <iosfwd>
#include <string>

class CString;

bool WriteBytes(const void* data, int count, std::ostream& os);
bool WriteTwoBytes(const void* data, int count, std::ostream& os);
bool WriteFourBytes(const void* data, int count, std::ostream& os);
bool WriteEightBytes(const void* data, int count, std::ostream& os);
bool WriteArray(const void* data, int itemSize, int count, std::ostream& os);

// os.tellp() and os.seekp(position) as the writes above go: straight to the
// stream's buffer unless the stream is tied, flushes after each write or
// raises. SeekPut answers whether the stream is free of failure after it.
std::streampos TellPut(std::ostream& os);
bool SeekPut(std::ostream& os, std::streampos position);

// os's buffer where writes may go straight to it (os is not tied, flushes
// after no write and raises nothing); null otherwise.
std::streambuf* PlainBuffer(std::ostream& os);
// is's buffer where reads may take from it straight (is is not tied and
// raises nothing); null otherwise. The reads above go there, and so does
// TellGet, is.tellg() for them.
std::streambuf* PlainBuffer(std::istream& is);
std::streampos TellGet(std::istream& is);

bool ReadBytes(void* data, int count, std::istream& is);
bool ReadTwoBytes(void* data, int count, std::istream& is);
bool ReadFourBytes(void* data, int count, std::istream& is);
bool ReadEightBytes(void* data, int count, std::istream& is);
bool ReadArray(void* data, int itemSize, int count, std::istream& is);

// Writes the text up to its terminating zero; null is the empty text. A text
// longer than 65535 bytes is cut to at most 65535 bytes at a UTF-8 character
// boundary, so the record stays well-formed and the text valid.
bool WriteBinaryString(const char* text, std::ostream& os);

// Into a new array (array new, owned by the caller, released with array
// delete). What *text held before is released with array delete first, so it
// must be null or such an array. Once the length is read, *text holds an
// array of L + 1 characters with a zero at position L even when the text
// itself was cut short; when the length cannot be read *text is null.
bool ReadBinaryString(char** text, std::istream& is);

// Into a reusable buffer of *capacity characters (terminator included; a
// null buffer with capacity 0 is allowed). The buffer is replaced only when
// it is too small, and the capacity never shrinks. When the length cannot be
// read, buffer and capacity are left as they were.
bool ReadBinaryString(char** buffer, int* capacity, std::istream& is);

// Into a class-library string, which ends at the first zero byte of the
// stored text. Left unchanged when the length cannot be read.
bool ReadBinaryString(CString& text, std::istream& is);

// Into a standard string, which keeps every stored byte, zero bytes included.
// Cleared whether or not the length could be read.
bool ReadBinaryString(std::string& text, std::istream& is);
