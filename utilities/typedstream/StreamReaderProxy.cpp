/*
 * Forwards typed reads to a StreamReader if there is one and otherwise hands back the caller's
 * default. The choice rests on a single pointer fixed at construction or assignment, and the proxy
 * does not own what it points to. The default stands in for a missing entry only: a read that
 * fails on a present one still raises.
 */
#include "utilities/typedstream/StreamReaderProxy.h"

#include <new>

#include "utilities/typedstream/StreamDirectory.h"
#include "utilities/typedstream/StreamReader.h"

StreamReaderProxy::StreamReaderProxy() : m_reader(nullptr) {}
StreamReaderProxy::StreamReaderProxy(StreamReader* reader) : m_reader(reader) {}
// Proxies of one directory share its reader, so finish reading through one before making the next.
// If a proxy for entry 1 is made after one for entry 0, both then read from entry 1.
StreamReaderProxy::StreamReaderProxy(StreamDirectoryReader& directory, unsigned index)
    : m_reader(directory.GetStream(index, std::nothrow)) {}

bool StreamReaderProxy::ReadBool(bool d) const { return m_reader ? m_reader->ReadBool() : d; }
char StreamReaderProxy::ReadChar(char d) const { return m_reader ? m_reader->ReadChar() : d; }
char StreamReaderProxy::ReadInt8(char d) const { return m_reader ? m_reader->ReadInt8() : d; }
unsigned char StreamReaderProxy::ReadUInt8(unsigned char d) const { return m_reader ? m_reader->ReadUInt8() : d; }
short StreamReaderProxy::ReadInt16(short d) const { return m_reader ? m_reader->ReadInt16() : d; }
unsigned short StreamReaderProxy::ReadUInt16(unsigned short d) const { return m_reader ? m_reader->ReadUInt16() : d; }
int StreamReaderProxy::ReadInt32(int d) const { return m_reader ? m_reader->ReadInt32() : d; }
std::uint32_t StreamReaderProxy::ReadUInt32(std::uint32_t d) const { return m_reader ? m_reader->ReadUInt32() : d; }
std::int64_t StreamReaderProxy::ReadInt64(std::int64_t d) const { return m_reader ? m_reader->ReadInt64() : d; }
std::uint64_t StreamReaderProxy::ReadUInt64(std::uint64_t d) const { return m_reader ? m_reader->ReadUInt64() : d; }
float StreamReaderProxy::ReadFloat(float d) const { return m_reader ? m_reader->ReadFloat() : d; }
double StreamReaderProxy::ReadDouble(double d) const { return m_reader ? m_reader->ReadDouble() : d; }
CString StreamReaderProxy::ReadString(const CString& d) const { return m_reader ? m_reader->ReadString() : d; }
std::string StreamReaderProxy::ReadStdString(const std::string& d) const {
  return m_reader ? m_reader->ReadStdString() : d;
}
