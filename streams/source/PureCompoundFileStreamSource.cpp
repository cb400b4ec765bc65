/*
 * Passes each stream request straight to the compound file handle with an fopen-style mode: "rb"
 * to read, "r+b" to change in place, "wb" to write. The read-only flag is tested before the handle
 * is asked, so deletions then do nothing and the writing getters give null. Both enumeration
 * methods move one cursor, even though they are const, so two interleaved loops over the same
 * source disturb each other.
 */
#include "streams/source/PureCompoundFileStreamSource.h"

#include <iostream>

PureCompoundFileStreamSource::PureCompoundFileStreamSource() = default;

PureCompoundFileStreamSource::PureCompoundFileStreamSource(
    const PureCompoundFileStreamSource& other)
    : CompundFileBase(other), read_only(other.read_only), m_cursor(other.m_cursor) {}

PureCompoundFileStreamSource& PureCompoundFileStreamSource::operator=(
    const PureCompoundFileStreamSource& other) {
  CompundFileBase::operator=(other);
  read_only = other.read_only;
  // Copied by value, so each source then steps through the names by itself.
  m_cursor = other.m_cursor;
  return *this;
}

PureCompoundFileStreamSource::~PureCompoundFileStreamSource() { Close(); }

bool PureCompoundFileStreamSource::Open(const char* path, bool readOnly) {
  // Set before the attempt, so it holds the last requested mode even when the open fails; Close
  // leaves it as it is.
  read_only = readOnly;
  return m_compoundFile.Open(path, readOnly ? OvStreamE::ReadOnly : OvStreamE::ReadWrite) ==
         OvStreamE::Ok;
}

void PureCompoundFileStreamSource::Close() { m_compoundFile.Close(); }

void PureCompoundFileStreamSource::DeleteSource(const char* name) const {
  if (!read_only) m_compoundFile.DeleteCFFile(name);
}

bool PureCompoundFileStreamSource::StreamExists(const char* name) const {
  return m_compoundFile.Exists(name);
}

std::istream* PureCompoundFileStreamSource::GetIStream(const char* name) const {
  return m_compoundFile.GetIOStream(name, "rb");
}

std::iostream* PureCompoundFileStreamSource::GetIOStream(const char* name) const {
  if (read_only) return nullptr;
  return m_compoundFile.GetIOStream(name, "r+b");
}

bool PureCompoundFileStreamSource::CleanUp() { return false; }

// Takes name as the path of another compound file, not as a stream of this one, and opens it with
// this source's read-only flag. Nothing here keeps the new object, so the caller must delete it.
OvStreamSource* PureCompoundFileStreamSource::GetStreamSource(const char* name) const {
  auto* source = new PureCompoundFileStreamSource();
  source->Open(name, read_only);
  return source;
}

// A temporary stream is an ordinary stream of the file here: CleanUp does not remove it, and a
// read-only source gives null.
std::iostream* PureCompoundFileStreamSource::GetTempIOStream(const char* name) const {
  return GetIOStream(name);
}

std::ostream* PureCompoundFileStreamSource::GetTempOStream(const char* name) const {
  return GetOStream(name);
}

std::ostream* PureCompoundFileStreamSource::GetOStream(const char* name) const {
  if (read_only) return nullptr;
  return m_compoundFile.GetIOStream(name, "wb");
}

const char* PureCompoundFileStreamSource::GetFirstStreamName() const {
  return m_compoundFile.GetFirstDirName(&m_cursor);
}

const char* PureCompoundFileStreamSource::GetNextStreamName() const {
  return m_compoundFile.GetNextDirName(&m_cursor);
}

const char* PureCompoundFileStreamSource::GetStreamFileName() const {
  return m_compoundFile.GetCompoundFileName();
}

bool PureCompoundFileStreamSource::IsReadOnly() const { return read_only; }
