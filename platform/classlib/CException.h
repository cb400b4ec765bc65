#pragma once
// The class library's own exceptions, as raised by its files and archives.
// Thrown and caught by value (catch (const CFileException&)), never as
// heap pointers.
#include "platform/classlib/CString.h"

class CException {
public:
  CException() = default;
  virtual ~CException();
  // A short description for messages and logs.
  virtual CString GetErrorMessage() const;
};

class CFileException : public CException {
public:
  enum Cause { none = 0, genericException, fileNotFound, badPath, tooManyOpenFiles, accessDenied,
               invalidFile, removeCurrentDir, directoryFull, badSeek, hardIO, sharingViolation,
               lockViolation, diskFull, endOfFile };
  CFileException(int cause = none, int osError = 0, const char* fileName = nullptr);
  CString GetErrorMessage() const override;

  int m_cause;
  int m_lOsError;  // errno of the failed call, 0 when none
  CString m_strFileName;
};

class CArchiveException : public CException {
public:
  enum Cause { none = 0, genericException, readOnly, endOfFile, writeOnly, badIndex, badClass, badSchema };
  explicit CArchiveException(int cause = none);
  CString GetErrorMessage() const override;

  int m_cause;
};

// A bad argument to a class-library call (a date field out of range, a
// time the local clock cannot show).
class CInvalidArgException : public CException {
public:
  CString GetErrorMessage() const override;
};
