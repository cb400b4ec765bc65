#pragma once
// Writes OLE compound files (structured storage): streams in the root
// storage, each given whole. For tools and tests that make such files.
#include <cstddef>
#include <memory>
#include <string>

class StructuredStorageWriter {
public:
  StructuredStorageWriter();
  ~StructuredStorageWriter();
  StructuredStorageWriter(const StructuredStorageWriter&) = delete;
  StructuredStorageWriter& operator=(const StructuredStorageWriter&) = delete;

  // Creates (or replaces) the file; false when it cannot be created.
  bool Create(const char* path);
  // A stream of the root storage holding bytes; false on failure.
  bool AddStream(const std::string& name, const void* bytes, std::size_t count);
  // Writes the directory and closes the file; false when that fails.
  bool Close();

private:
  struct Parts;
  std::unique_ptr<Parts> m_parts;
};
