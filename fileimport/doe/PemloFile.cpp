/*
 * Turns each supported input into a text file that TextFile can read. Open hands a file that
 * already is text, unless it is named ".mip", straight to TextFile; for anything else
 * CopyWorksheet first writes the worksheet stream to a temporary file, and TextFile opens that
 * copy. The copy's path and its delete flag are set as soon as the file exists and cleared by
 * RemoveTemporary, which both Close and the destructor call. Failures are kept in m_nStatus, and a
 * status other than zero makes a later Open return at once.
 */
#include "fileimport/doe/PemloFile.h"

#include <strings.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "platform/storage/StructuredStorage.h"
#include "streams/compound/CompoundFile.h"
#include "utilities/files/OvPath.h"

namespace {

// The length is tested first, so the pointer into the text cannot start before its beginning: "a"
// against ".dat" is false without any comparison.
bool PemloEndsWithNoCase(const std::string& text, const char* end) {
  const std::size_t length = std::strlen(end);
  return text.size() >= length && strcasecmp(text.c_str() + text.size() - length, end) == 0;
}

// Writes all of count bytes; false on failure.
bool PemloWriteAll(int descriptor, const char* bytes, std::size_t count) {
  // One write may take fewer bytes than asked, so the loop goes on with the rest. A result of zero
  // counts as a failure too, otherwise the loop could run forever.
  while (count > 0) {
    const ssize_t written = ::write(descriptor, bytes, count);
    if (written <= 0) return false;
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

PemloFile::PemloFile() = default;

PemloFile::~PemloFile() { RemoveTemporary(); }

void PemloFile::RemoveTemporary() {
  if (m_bDeleteTemp && !m_tempPath.empty()) {
    // The error_code overload does not throw, which matters because the destructor comes through
    // here. A copy that is already gone is no error.
    std::error_code error;
    std::filesystem::remove(m_tempPath, error);
  }
  m_bDeleteTemp = false;
  m_tempPath.clear();
}

void PemloFile::Close() {
  // The base class closes first, then the file it was reading is deleted.
  TextFile::Close();
  RemoveTemporary();
}

void PemloFile::GetErrorMessage(char* buffer, unsigned size) {
  switch (m_nStatus) {
    case StatusNoWorksheet: CopyText(buffer, size, "Could not find the worksheet in the file."); return;
    case StatusNotPemlo: CopyText(buffer, size, "The file does not appear to be a valid Pemlo file."); return;
    default: TextFile::GetErrorMessage(buffer, size);
  }
}

int PemloFile::Open(bool read, const char* path, OvImportOpenOptions* options) {
  if (m_nStatus != 0) return m_nStatus;
  if (!read) return m_nStatus = StatusWrongMode;
  const std::string file = path ? path : "";
  // A ".mip" name goes to the container path even when its content looks like text. A project file
  // under another extension gets there too, because it fails the text test.
  if (!PemloEndsWithNoCase(file, ".mip") && TextFile::IsTextFile(file.c_str()))
    return TextFile::Open(true, file.c_str(), options);
  if (CopyWorksheet(file.c_str()) != 0) return m_nStatus;
  return TextFile::Open(true, m_tempPath.c_str(), options);
}

int PemloFile::CopyWorksheet(const char* path) {
  std::error_code error;
  std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  if (error) folder = "/tmp";
  // mkstemp needs the six X at the end and overwrites them with the name it chose, hence a
  // modifiable string.
  std::string pattern = (folder / "tmpXXXXXX").string();
  // mkstemp creates the file for this user only (0600) under a name no one
  // else can take first.
  const int descriptor = mkstemp(pattern.data());
  if (descriptor < 0) return m_nStatus = StatusOpenFailed;
  // Recorded before anything else can fail, so that after an early return below the file is still
  // found and removed.
  m_tempPath = pattern;
  m_bDeleteTemp = true;
  struct DescriptorCloser {
    int fd;
    ~DescriptorCloser() { ::close(fd); }
  } closer{descriptor};

  // The project file is a compound file of named streams; one written as
  // OLE structured storage is read as well.
  CompoundFile compound;
  if (compound.Open(path, OvStreamE::ReadOnly) == OvStreamE::Ok) {
    std::unique_ptr<std::iostream> sheet;
    unsigned long cursor = 0;
    for (const char* name = compound.GetFirstDirName(&cursor); name != nullptr; name = compound.GetNextDirName(&cursor))
      if (std::strlen(name) > 3 && PemloEndsWithNoCase(name, ".dat")) {
        sheet.reset(compound.GetIOStream(name, "rb"));
        break;
      }
    if (!sheet || !*sheet) return m_nStatus = StatusNoWorksheet;
    char block[1024];
    // The last read usually comes up short and sets the fail state, so gcount decides what is
    // written: 2500 bytes arrive as 1024, 1024 and 452.
    while (*sheet) {
      sheet->read(block, sizeof block);
      const std::size_t got = static_cast<std::size_t>(sheet->gcount());
      if (got > 0 && !PemloWriteAll(descriptor, block, got)) return m_nStatus = StatusOpenFailed;
    }
    // A stream that fails before its end is a damaged project file: no part
    // of a worksheet is imported.
    if (sheet->bad()) return m_nStatus = StatusNotPemlo;
    return m_nStatus;
  }
  StructuredStorage storage;
  if (!storage.Open(path)) return m_nStatus = StatusNotPemlo;
  std::unique_ptr<StorageStream> stream;
  for (const std::string& name : storage.ElementNames())
    if (name.size() > 3 && PemloEndsWithNoCase(name, ".dat")) {
      stream = storage.OpenStream(name);
      if (!stream) return m_nStatus = StatusNoWorksheet;
      break;
    }
  if (!stream) return m_nStatus = StatusNoWorksheet;
  const std::int64_t size = stream->Size();
  std::int64_t copied = 0;
  char block[1024];
  // An empty stream skips the loop and leaves an empty copy.
  while (copied < size) {
    const std::size_t got = stream->Read(block, sizeof block);
    // A stream that ends before its size is a damaged project file: no part
    // of a worksheet is imported.
    if (got == 0) return m_nStatus = StatusNotPemlo;
    if (!PemloWriteAll(descriptor, block, got)) return m_nStatus = StatusOpenFailed;
    copied += static_cast<std::int64_t>(got);
  }
  return m_nStatus;
}

PemloFileFactory::PemloFileFactory()
    : SprFileFactory("Pemlo File", "Pemlo Files (*.mip; *.dat)", nullptr, 2, ".mip\0.dat\0", false, true, false, true,
                     false) {}

SprFileFactory::MyKindOfFile PemloFileFactory::IsMyKindOfFile(const char* path) {
  // The extension is enough for ".mip"; other names are judged by whether the content is text.
  if (OvGetFileExtension(path ? path : "").CompareNoCase("mip") == 0) return Likely;
  return ::IsTextFile(path) ? Likely : NotThisFormat;
}

SpreadsheetFile* PemloFileFactory::NewSpreadsheetFile() { return new PemloFile; }
