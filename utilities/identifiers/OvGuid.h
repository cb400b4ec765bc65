#pragma once
// A 16-byte globally unique identifier with a fixed 16-byte stream record:
// the first number (4 bytes), the second and third (2 bytes each), all
// little-endian, then the eight remaining bytes in order.
#include <iosfwd>

#include "platform/classlib/CString.h"
#include "platform/win/Guid.h"

class StreamReader;
class StreamWriter;
class CArchive;

class OvGuid {
public:
  OvGuid();  // the nil identifier
  OvGuid(const GUID& guid);
  OvGuid(const GUID* guid);  // null gives the nil identifier
  // The standard 36-character form without braces; anything else gives the
  // nil identifier.
  explicit OvGuid(const char* text);
  // Read the 16-byte record; failures raise StreamException.
  explicit OvGuid(StreamReader& reader);
  explicit OvGuid(std::istream& stream);

  static OvGuid NewID();

  // The 36-character form, lower case, no braces.
  CString ToString() const;
  void Empty();
  bool IsEmpty() const;

  void Read(StreamReader& reader);
  void Read(std::istream& stream);
  void Write(StreamWriter& writer) const;
  void Write(std::ostream& stream) const;

  operator GUID*() { return &m_guid; }
  operator const GUID*() const { return &m_guid; }

  friend bool operator==(const OvGuid& a, const OvGuid& b) { return OvUuidCompare(&a.m_guid, &b.m_guid) == 0; }
  friend bool operator!=(const OvGuid& a, const OvGuid& b) { return OvUuidCompare(&a.m_guid, &b.m_guid) != 0; }
  friend bool operator<(const OvGuid& a, const OvGuid& b) { return OvUuidCompare(&a.m_guid, &b.m_guid) < 0; }
  friend bool operator<=(const OvGuid& a, const OvGuid& b) { return OvUuidCompare(&a.m_guid, &b.m_guid) <= 0; }
  friend bool operator>(const OvGuid& a, const OvGuid& b) { return OvUuidCompare(&a.m_guid, &b.m_guid) > 0; }
  friend bool operator>=(const OvGuid& a, const OvGuid& b) { return OvUuidCompare(&a.m_guid, &b.m_guid) >= 0; }

private:
  GUID m_guid;
};

// The 16-byte record through the class library's archives.
CArchive& operator<<(CArchive& archive, const GUID& guid);
CArchive& operator>>(CArchive& archive, GUID& guid);
