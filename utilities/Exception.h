/*
 * Declares a base exception with a message and an optional inner exception, plus two macros that
 * stamp out the named errors. Wrapping an exception clones it, while copying one shares the inner
 * object already held.
 */
#pragma once
// The system's exception family. Exception deliberately does not derive from
// std::exception: a handler for standard exceptions must not swallow it.
#include "platform/classlib/CString.h"
#include "utilities/OvPointer.h"

class Exception {
public:
  Exception();
  explicit Exception(const CString& message);
  Exception(const CString& message, const Exception& inner);
  Exception(const Exception& other);
  Exception& operator=(const Exception& other);
  // Virtual because an inner exception is deleted through an Exception pointer although Clone may
  // have made a derived type.
  virtual ~Exception();

  const CString& Why() const { return m_message; }
  // Null when nothing was wrapped. The pointer stays owned by this exception and the copies that
  // share it.
  const Exception* GetInnerException() const { return m_inner.Get(); }
  // This level's message, then each inner level's on a line of its own.
  CString RecursiveWhy() const;
  // A derived class has to override this, otherwise wrapping it would keep only the Exception
  // part.
  virtual Exception* Clone() const;

private:
  CString m_message;
  // Shared by copies through an unsynchronized count, so copies of a wrapping exception must not
  // be used on different threads at once.
  OvPointer<Exception, StandardDeleter<Exception>> m_inner;
};

#define OV_DECLARE_EXCEPTION(Name)                       \
  class Name : public Exception {                        \
  public:                                                \
    explicit Name(const CString& message);               \
    Name(const Name& other);                             \
    Name& operator=(const Name& other);                  \
    ~Name() override;                                    \
    Name* Clone() const override;                        \
  };

#define OV_DEFINE_EXCEPTION(Name)                                      \
  Name::Name(const CString& message) : Exception(message) {}           \
  Name::Name(const Name& other) : Exception(other) {}                  \
  Name& Name::operator=(const Name& other) {                           \
    Exception::operator=(other);                                       \
    return *this;                                                      \
  }                                                                    \
  Name::~Name() = default;                                             \
  Name* Name::Clone() const { return new Name(*this); }

OV_DECLARE_EXCEPTION(UnderflowError)
OV_DECLARE_EXCEPTION(OverflowError)
OV_DECLARE_EXCEPTION(InvalidArgument)
OV_DECLARE_EXCEPTION(CancelException)
OV_DECLARE_EXCEPTION(InvalidOperationException)
OV_DECLARE_EXCEPTION(NotImplementedException)
OV_DECLARE_EXCEPTION(ConfigurationException)
