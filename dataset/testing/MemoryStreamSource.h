/*
 * Keeps named byte strings in two maps, one for project streams and one for temporary ones, and
 * hands out standard streams over them. Readers work on a copy of the stored bytes, and writers
 * fill a buffer of their own that replaces the map entry on deletion. The source must therefore
 * outlive the writers it gives out, and of two open writers to one name the one deleted last wins.
 */
#pragma once
// A source of named streams kept in memory, for tests of code that reads and
// writes project streams. An output stream's bytes reach the source when the
// stream is deleted, as with the file-backed sources.
#include <istream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>

#include "utilities/streamsource/OvStreamSource.h"

class MemoryStreamSource : public OvStreamSource {
public:
  typedef std::map<std::string, std::string> StreamMap;

  MemoryStreamSource() = default;

  void DeleteSource(const char* name) const override { m_streams.erase(name); }
  bool StreamExists(const char* name) const override { return m_streams.count(name) != 0; }
  std::istream* GetIStream(const char* name) const override {
    auto found = m_streams.find(name);
    if (found == m_streams.end()) return nullptr;
    return new std::istringstream(found->second, std::ios::binary);
  }
  // The write position starts at the beginning, so writing "XY" over a stored "abcdef" commits
  // "XYcdef".
  std::iostream* GetIOStream(const char* name) const override {
    auto found = m_streams.find(name);
    if (found == m_streams.end()) return nullptr;
    return new CommittingStream(m_streams, name, found->second);
  }
  bool CleanUp() override { return false; }
  OvStreamSource* GetStreamSource(const char*) const override { return nullptr; }
  // Creates an empty entry for an unknown name, where GetIOStream gives null.
  std::iostream* GetTempIOStream(const char* name) const override {
    return new CommittingStream(m_tempStreams, name, m_tempStreams[name]);
  }
  std::ostream* GetTempOStream(const char* name) const override {
    return new CommittingStream(m_tempStreams, name, std::string());
  }
  // Null when read-only, so callers test the pointer, as FileProject::SaveDataSet does.
  std::ostream* GetOStream(const char* name) const override {
    if (m_readOnly) return nullptr;
    return new CommittingStream(m_streams, name, std::string());
  }
  const char* GetFirstStreamName() const override {
    m_next = m_streams.begin();
    return GetNextStreamName();
  }
  // The returned pointer belongs to the map's key and holds until that stream is erased.
  const char* GetNextStreamName() const override {
    if (m_next == m_streams.end()) return nullptr;
    const char* name = m_next->first.c_str();
    ++m_next;
    return name;
  }
  const char* GetStreamFileName() const override { return ""; }
  CString GetSourceFileName() const override { return CString(); }
  bool IsReadOnly() const override { return m_readOnly; }

  // Direct access for tests: the bytes of every stream.
  StreamMap& Streams() { return m_streams; }
  const StreamMap& Streams() const { return m_streams; }
  void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }

private:
  // Hands its content to the map when deleted.
  class CommittingStream : public std::stringstream {
  public:
    CommittingStream(StreamMap& target, std::string name, const std::string& content)
        : std::stringstream(content, std::ios::in | std::ios::out | std::ios::binary),
          m_target(target),
          m_name(std::move(name)) {}
    // The base stringstream is still alive here, so str() gives the full buffer.
    ~CommittingStream() override { m_target[m_name] = str(); }

  private:
    StreamMap& m_target;
    std::string m_name;
  };

  mutable StreamMap m_streams;
  mutable StreamMap m_tempStreams;
  mutable StreamMap::const_iterator m_next = m_streams.end();
  bool m_readOnly = false;
};
