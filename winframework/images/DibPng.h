#pragma once
// Writing a packed device-independent bitmap (header, masks, colour table,
// rows) as a PNG file through libpng: 1, 4, 8, 16, 24 and 32 bits per pixel,
// colour tables, bit-field masks, run-length compression, top-down and
// bottom-up rows. Every header count and size is checked against the sizes
// the caller gives before a pixel is read.
#include <cstddef>
#include <string>

struct BITMAPINFOHEADER;

namespace DibPng {

constexpr const char* kVersionText = "3.0.1";
constexpr int kVersion = 30001;

enum Result {
  Success = 0,
  UnknownError = 1,
  IncompatibleVersion = 2,
  NoMemory = 3,
  Unsupported = 4,
  LibpngError = 5,
  InvalidBmp = 6,
  InvalidPng = 7,
  ReadFailed = 8,
  WriteFailed = 9,
};

// The standard message of a result code.
const char* ResultMessage(int result);

struct WriteJob {
  std::string outputPath;
  const BITMAPINFOHEADER* header = nullptr;
  // Bytes available at header (header, masks, colour table and, without a
  // pixel address, the rows); 0 when unknown.
  std::size_t dibSize = 0;
  // The rows, when they are not right after the colour table.
  const void* pixels = nullptr;
  std::size_t pixelSize = 0;
  bool interlace = false;
  std::string software;  // empty: no "Software" text chunk
  bool gammaLabel = true;
  double fileGamma = 0.45455;
  bool alpha = false;  // 32-bit DIBs: the fourth byte as alpha
  // After the run: the precise message, or the result's standard one.
  std::string message;
};

// Runs the job; the result code, with job.message set.
int Write(WriteJob& job);

// The request record of the simple write entry (its size field first).
struct WriteRequest {
  unsigned size;
  unsigned flags;  // bit 0 interlace, bit 1 no gamma label, bit 4 alpha
  const char* outputPath;
  const BITMAPINFOHEADER* header;
  std::size_t dibSize;
  const void* pixels;
  std::size_t pixelSize;
  const char* software;
  char* message;  // 100 characters, or null
};
// Checks request.size against sizeof(WriteRequest) (else 2, nothing done).
int WriteSimple(const WriteRequest& request);

}  // namespace DibPng
