#pragma once
// Read access to OLE compound files (structured storage): whether a file is
// one, the names of the root storage's elements, and one stream of it read
// and positioned like a file.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class StorageStream {
public:
  virtual ~StorageStream() = default;
  // The bytes read, fewer only at the stream's end or on an error.
  virtual std::size_t Read(void* buffer, std::size_t count) = 0;
  // origin 0 start, 1 current, 2 end; false when the position is outside.
  virtual bool Seek(std::int64_t offset, int origin) = 0;
  virtual std::int64_t Tell() const = 0;
  virtual std::int64_t Size() const = 0;
};

class StructuredStorage {
public:
  // Whether the file starts with the compound-file signature.
  static bool IsStorageFile(const char* path);

  StructuredStorage();
  ~StructuredStorage();
  StructuredStorage(const StructuredStorage&) = delete;
  StructuredStorage& operator=(const StructuredStorage&) = delete;

  // Opens the file for reading; false when it is no readable compound file.
  bool Open(const char* path);
  // The names of the root storage's elements in directory order.
  std::vector<std::string> ElementNames() const;
  // The stream element `name` of the root storage; null when there is none
  // or it is a storage. The stream stays valid after the storage is closed.
  std::unique_ptr<StorageStream> OpenStream(const std::string& name) const;

private:
  struct Parts;
  std::unique_ptr<Parts> m_parts;
};
