/*
 * Gives record readers one set of read, seek, tell and error calls over a plain file or over a
 * stream inside a compound file. Constructors report failure through the error state, so it has to
 * be tested after construction. A short read sets that state, and a seek that succeeds resets it.
 */
#include "fileimport/excel/ExcelStream.h"

#include "platform/storage/StructuredStorage.h"

BaseStream::BaseStream(const char* path) : m_file(path ? path : "", std::ios::binary) {
  if (!m_file) m_error = 1;
}

BaseStream::~BaseStream() = default;

std::size_t BaseStream::read(void* buffer, std::size_t count) {
  if (!m_file) return 0;
  m_file.read(static_cast<char*>(buffer), static_cast<std::streamsize>(count));
  const std::size_t got = static_cast<std::size_t>(m_file.gcount());
  if (got < count) m_error = 1;
  return got;
}

void BaseStream::seek(std::int64_t offset, int origin) {
  // A read that reached the end leaves the fail bit set, and seekg does not move while it stands.
  m_file.clear();
  m_error = 0;
  m_file.seekg(offset, origin == 0 ? std::ios::beg : origin == 1 ? std::ios::cur : std::ios::end);
  if (!m_file) m_error = 1;
}

std::uint32_t BaseStream::tell() {
  const std::streamoff position = m_file.tellg();
  return position < 0 ? 0 : static_cast<std::uint32_t>(position);
}

int BaseStream::error() const { return m_error; }

ExcelStgStream::ExcelStgStream(const char* path) {
  StructuredStorage storage;
  if (!storage.Open(path)) {
    m_error = StgNoStorage;
    return;
  }
  // The first match in the storage's own order wins when both names are present.
  for (const std::string& name : storage.ElementNames()) {
    if (name != "Workbook" && name != "Book") continue;
    m_stream = storage.OpenStream(name);
    break;
  }
  if (!m_stream) m_error = StgNoStream;
}

ExcelStgStream::~ExcelStgStream() = default;

std::size_t ExcelStgStream::read(void* buffer, std::size_t count) {
  if (!m_stream) return 0;
  const std::size_t got = m_stream->Read(buffer, count);
  if (got < count) m_error = StgReadFailed;
  return got;
}

void ExcelStgStream::seek(std::int64_t offset, int origin) {
  // An unknown origin is ignored and keeps the current error state.
  if (!m_stream || origin < 0 || origin > 2) return;
  m_error = m_stream->Seek(offset, origin) ? StgGood : StgSeekFailed;
}

std::uint32_t ExcelStgStream::tell() { return m_stream ? static_cast<std::uint32_t>(m_stream->Tell()) : 0; }
