#pragma once
// The record streams of Excel 97-2003 files: a plain file (BIFF2 to BIFF4
// worksheets and workbooks) or the "Workbook" or "Book" stream of an OLE
// compound file (BIFF5 and BIFF8).
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

class StorageStream;
class StructuredStorage;

class BaseStream {
public:
  BaseStream() = default;
  // A plain file opened for binary input.
  explicit BaseStream(const char* path);
  BaseStream(const BaseStream&) = delete;
  BaseStream& operator=(const BaseStream&) = delete;
  virtual ~BaseStream();

  // The bytes read; fewer than asked means the end or a failure.
  virtual std::size_t read(void* buffer, std::size_t count);
  // origin 0 start, 1 current, 2 end.
  virtual void seek(std::int64_t offset, int origin);
  virtual std::uint32_t tell();
  // 0 when good.
  virtual int error() const;

protected:
  std::ifstream m_file;
  int m_error = 0;
};

class ExcelStgStream : public BaseStream {
public:
  enum StgError { StgGood = 0, StgNoStorage = 1, StgNoStream = 2, StgReadFailed = 3, StgWriteFailed = 4,
                  StgSeekFailed = 6 };
  explicit ExcelStgStream(const char* path);
  ~ExcelStgStream() override;

  std::size_t read(void* buffer, std::size_t count) override;
  void seek(std::int64_t offset, int origin) override;
  std::uint32_t tell() override;
  int error() const override { return m_error; }

private:
  std::unique_ptr<StorageStream> m_stream;
};
