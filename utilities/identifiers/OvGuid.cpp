/*
 * Holds a GUID as a value and moves it between text, streams and archives. Every stream path,
 * whether reader, standard stream or archive, ends in ReadRecord or WriteRecord, so the 16-byte
 * record is defined in that one pair. Creating, comparing and formatting are left to the OvUuid
 * functions.
 */
#include "utilities/identifiers/OvGuid.h"

#include <cstring>
#include <istream>
#include <ostream>

#include "platform/classlib/CArchive.h"
#include "utilities/typedstream/StreamReader.h"
#include "utilities/typedstream/StreamWriter.h"

namespace {

// The field order and widths must mirror WriteRecord, or stored identifiers would read back
// changed.
void ReadRecord(StreamReader& reader, GUID& guid) {
  GUID read;
  read.Data1 = reader.ReadUInt32();
  read.Data2 = reader.ReadUInt16();
  read.Data3 = reader.ReadUInt16();
  reader.ReadUInt8Vector(read.Data4, 8);
  guid = read;  // nothing changes when the record is cut short
}

// Goes field by field: 4 + 2 + 2 + 8 = 16 bytes. An identifier starting 00112233-4455 is stored as
// 33 22 11 00 55 44.
void WriteRecord(StreamWriter& writer, const GUID& guid) {
  writer.WriteUInt32(guid.Data1);
  writer.WriteUInt16(guid.Data2);
  writer.WriteUInt16(guid.Data3);
  writer.WriteUInt8Vector(guid.Data4, 8);
}

}  // namespace

OvGuid::OvGuid() { Empty(); }

OvGuid::OvGuid(const GUID& guid) : m_guid(guid) {}

OvGuid::OvGuid(const GUID* guid) {
  if (guid)
    m_guid = *guid;
  else
    Empty();
}

// m_guid is not preset here, so the nil value for malformed text comes from OvUuidFromString.
OvGuid::OvGuid(const char* text) { OvUuidFromString(text, &m_guid); }

OvGuid::OvGuid(StreamReader& reader) {
  Empty();
  Read(reader);
}

OvGuid::OvGuid(std::istream& stream) {
  Empty();
  Read(stream);
}

OvGuid OvGuid::NewID() {
  OvGuid id;
  OvUuidCreate(&id.m_guid);
  return id;
}

CString OvGuid::ToString() const {
  // 36 characters and the terminating zero.
  char text[37];
  OvUuidToString(&m_guid, text);
  return CString(text);
}

void OvGuid::Empty() { std::memset(&m_guid, 0, sizeof m_guid); }

bool OvGuid::IsEmpty() const {
  static const GUID nil{};
  return OvUuidCompare(&m_guid, &nil) == 0;
}

void OvGuid::Read(StreamReader& reader) { ReadRecord(reader, m_guid); }

void OvGuid::Read(std::istream& stream) {
  StreamReader reader(stream);
  ReadRecord(reader, m_guid);
}

void OvGuid::Write(StreamWriter& writer) const { WriteRecord(writer, m_guid); }

void OvGuid::Write(std::ostream& stream) const {
  StreamWriter writer(stream);
  WriteRecord(writer, m_guid);
}

CArchive& operator<<(CArchive& archive, const GUID& guid) {
  StreamWriter writer(archive);
  WriteRecord(writer, guid);
  return archive;
}

CArchive& operator>>(CArchive& archive, GUID& guid) {
  StreamReader reader(archive);
  ReadRecord(reader, guid);
  return archive;
}
