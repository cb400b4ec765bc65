/*
 * Builds message texts from the numeric cause an exception carries; a file exception adds the file
 * name and the system's error text when it has them.
 */
#include "platform/classlib/CException.h"

#include <cstring>

CException::~CException() = default;

CString CException::GetErrorMessage() const { return CString("Unknown error"); }

CFileException::CFileException(int cause, int osError, const char* fileName)
    : m_cause(cause), m_lOsError(osError), m_strFileName(fileName) {}

CString CFileException::GetErrorMessage() const {
  CString text;
  text.Format("File error %d", m_cause);
  if (!m_strFileName.IsEmpty()) text += CString(" on ") + m_strFileName;
  // Cause 2 on "a.txt" with ENOENT reads "File error 2 on a.txt: No such file or directory".
  if (m_lOsError != 0) text += CString(": ") + std::strerror(m_lOsError);
  return text;
}

CArchiveException::CArchiveException(int cause) : m_cause(cause) {}

CString CArchiveException::GetErrorMessage() const {
  CString text;
  text.Format("Archive error %d", m_cause);
  return text;
}

CString CInvalidArgException::GetErrorMessage() const { return CString("Invalid argument"); }
