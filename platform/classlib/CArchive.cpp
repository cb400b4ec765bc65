/*
 * Moves bytes and text lines between a caller and a CFile that it neither owns nor closes. Reads
 * and writes check the direction first and then that a file is attached. Nothing is held back
 * between calls, so the file's position is also the archive's. Close detaches the file, after
 * which reads and writes raise genericException.
 */
#include "platform/classlib/CArchive.h"

#include "platform/classlib/CException.h"

#include <cstring>
#include <string>
#include <string_view>

CArchive::CArchive(CFile* file, UINT mode) : m_file(file), m_mode(mode) {}

CArchive::~CArchive() = default;

UINT CArchive::Read(void* buffer, UINT count) {
  if (!IsLoading()) throw CArchiveException(CArchiveException::writeOnly);
  if (!m_file) throw CArchiveException(CArchiveException::genericException);
  return m_file->Read(buffer, count);
}

void CArchive::Write(const void* buffer, UINT count) {
  if (!IsStoring()) throw CArchiveException(CArchiveException::readOnly);
  if (!m_file) throw CArchiveException(CArchiveException::genericException);
  m_file->Write(buffer, count);
}

void CArchive::WriteString(const char* text) {
  if (text == nullptr) return;
  const std::string_view bytes(text);
  Write(bytes.data(), static_cast<UINT>(bytes.size()));
}

BOOL CArchive::ReadString(CString& line) {
  if (!IsLoading()) throw CArchiveException(CArchiveException::writeOnly);
  if (!m_file) throw CArchiveException(CArchiveException::genericException);
  // The archive reads straight from its file, so a block read past the
  // line end is given back by seeking.
  std::string text;
  char block[256];
  bool any = false;
  for (;;) {
    const UINT got = m_file->Read(block, sizeof block);
    if (got == 0) break;
    any = true;
    const char* end = static_cast<const char*>(std::memchr(block, '\n', got));
    if (end == nullptr) {
      text.append(block, got);
      continue;
    }
    // used includes the "\n": for "ab\ncd" got is 5 and used 3, so "ab" is kept and the file steps
    // back 2 bytes to "cd".
    const UINT used = static_cast<UINT>(end - block) + 1;
    text.append(block, used - 1);
    if (used < got) m_file->Seek(-static_cast<LONGLONG>(got - used), CFile::current);
    break;
  }
  // Done after the loop because "\r" and "\n" may arrive in different blocks.
  if (!text.empty() && text.back() == '\r') text.pop_back();
  line = CString(text.c_str(), static_cast<int>(text.size()));
  // An empty line still gives TRUE, since its "\n" was read.
  return any ? TRUE : FALSE;
}

void CArchive::Flush() {
  if (IsStoring() && m_file) m_file->Flush();
}

void CArchive::Close() {
  // Must come before the detach, as Flush does nothing once m_file is null.
  Flush();
  m_file = nullptr;
}
