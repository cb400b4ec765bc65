#include "fileimport/SpreadsheetOpenOptions.h"

#include <cstring>

#include "utilities/typedstream/StreamException.h"
#include "utilities/typedstream/StreamReader.h"
#include "utilities/typedstream/StreamWriter.h"

SpreadsheetOpenOptions::SpreadsheetOpenOptions(const OvImportOpenOptions* options) { Reset(options); }

SpreadsheetOpenOptions::SpreadsheetOpenOptions(const SpreadsheetOpenOptions& other) { Reset(other.m_pOptions); }

SpreadsheetOpenOptions::SpreadsheetOpenOptions(StreamReader& reader) { Read(reader); }

SpreadsheetOpenOptions& SpreadsheetOpenOptions::operator=(const SpreadsheetOpenOptions& other) {
  if (this != &other) Reset(other.m_pOptions);
  return *this;
}

SpreadsheetOpenOptions& SpreadsheetOpenOptions::operator=(const OvImportOpenOptions* options) {
  if (options != m_pOptions) Reset(options);
  return *this;
}

SpreadsheetOpenOptions::~SpreadsheetOpenOptions() { Reset(nullptr); }

void SpreadsheetOpenOptions::Reset(const OvImportOpenOptions* options) {
  OvImportOpenOptions* copy = nullptr;
  if (options) {
    copy = new OvImportOpenOptions{0, nullptr};
    CopyOpenOptions(copy, options);
  }
  DeleteOpenOptions(m_pOptions);
  m_pOptions = copy;
}

void SpreadsheetOpenOptions::CopyOpenOptions(OvImportOpenOptions* target, const OvImportOpenOptions* source) {
  if (!target) return;
  const int length = source && source->bytes ? source->length : 0;
  const unsigned char* bytes = source ? source->bytes : nullptr;
  unsigned char* copy = nullptr;
  if (length > 0) {
    copy = new unsigned char[static_cast<std::size_t>(length)];
    std::memcpy(copy, bytes, static_cast<std::size_t>(length));
  }
  // The source's bytes may belong to someone else (a reader that frees them
  // on close): the target only drops its pointer to them.
  target->length = length > 0 ? length : 0;
  target->bytes = copy;
}

void SpreadsheetOpenOptions::FreeOpenOptions(OvImportOpenOptions* options) {
  if (!options) return;
  delete[] options->bytes;
  options->bytes = nullptr;
  options->length = 0;
}

void SpreadsheetOpenOptions::DeleteOpenOptions(OvImportOpenOptions* options) {
  FreeOpenOptions(options);
  delete options;
}

void SpreadsheetOpenOptions::Write(StreamWriter& writer) const {
  writer.WriteBool(m_pOptions != nullptr);
  if (!m_pOptions) return;
  const int length = m_pOptions->bytes ? m_pOptions->length : 0;
  writer.WriteInt32(length);
  if (length > 0) writer.WriteUInt8Vector(m_pOptions->bytes, static_cast<unsigned>(length));
}

void SpreadsheetOpenOptions::Read(StreamReader& reader) {
  Reset(nullptr);
  if (!reader.ReadBool()) return;
  const int length = reader.ReadInt32();
  if (length < 0 || length > kMaxStoredLength) throw StreamException("ReadInt32 failed");
  auto* options = new OvImportOpenOptions{0, nullptr};
  if (length > 0) {
    options->bytes = new unsigned char[static_cast<std::size_t>(length)];
    options->length = length;
    try {
      reader.ReadUInt8Vector(options->bytes, static_cast<unsigned>(length));
    } catch (...) {
      DeleteOpenOptions(options);
      throw;
    }
  }
  m_pOptions = options;
}
