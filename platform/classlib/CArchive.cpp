#include "platform/classlib/CArchive.h"

#include "platform/classlib/CException.h"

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

void CArchive::Flush() {
  if (IsStoring() && m_file) m_file->Flush();
}

void CArchive::Close() {
  Flush();
  m_file = nullptr;
}
