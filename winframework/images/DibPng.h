#pragma once
// Writing a packed device-independent bitmap (header, masks, colour table,
// rows) as a PNG file through libpng: 1, 4, 8, 16, 24 and 32 bits per pixel,
// colour tables, bit-field masks, run-length compression, top-down and
// bottom-up rows. Every header count and size is checked against the sizes
// the caller gives before a pixel is read.
//
// And the reverse: a PNG file or memory block read into a DIB (header,
// colour table, bottom-up rows in one block): grey and palette images as
// palette DIBs, RGB as 24 bits, RGBA as 32 bits with its bit-field masks
// when the alpha is kept, else composited over a background.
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


// The DIB's memory: allocation (zero-filled) and release, with user data.
using AllocateFn = void* (*)(std::size_t bytes, void* user);
using ReleaseFn = void (*)(void* block, void* user);
// Zero-filled global memory (a fixed block: its handle is its address).
void* AllocateGlobal(std::size_t bytes, void* user);
void ReleaseGlobal(void* block, void* user);
// Zero-filled memory of a heap (user: the heap; the process has one).
void* AllocateFromHeap(std::size_t bytes, void* heap);
void ReleaseToHeap(void* block, void* heap);

// What a read tells of the PNG file itself.
struct PngDetails {
  int colourType = 0;
  int bitDepth = 0;
  int bitsPerPixel = 0;
  int channels = 0;  // bits per pixel / bit depth
  int interlace = 0;
  double fileGamma = 0.45455;  // sRGB's when the file gives none
  bool hasFileGamma = false;
  unsigned long densityX = 1, densityY = 1;  // 1, 1, 0 when the file gives none
  int densityUnit = 0;
  bool HasDensity() const { return densityUnit != 0 || densityX != 1 || densityY != 1; }
};

struct ReadJob {
  ReadJob() = default;
  ReadJob(const ReadJob&) = delete;
  ReadJob& operator=(const ReadJob&) = delete;
  // Releases a DIB the caller has not taken.
  ~ReadJob();

  // The input: a file, or a memory block (size < 0: unknown).
  std::string inputPath;
  const void* memory = nullptr;
  long long memorySize = -1;
  // What an alpha channel that is not kept is composited over: the file's
  // background when asked for and present, else the custom colour when
  // set, else (255, 128, 0).
  bool useFileBackground = false;
  bool useCustomBackground = false;
  unsigned char customRed = 0, customGreen = 0, customBlue = 0;
  bool gammaCorrection = false;
  double screenGamma = 2.2;
  bool keepAlpha = false;
  // Without an allocation function the DIB comes from the run-time heap.
  AllocateFn allocate = nullptr;
  ReleaseFn release = nullptr;
  void* allocationUser = nullptr;

  // After the run.
  unsigned char* dib = nullptr;
  std::size_t dibSize = 0;
  std::size_t headerSize = 0;  // header, masks and colour table
  unsigned char* pixels = nullptr;
  std::size_t pixelSize = 0;
  int paletteEntries = 0;
  PngDetails details;
  unsigned char backgroundRed = 0, backgroundGreen = 0, backgroundBlue = 0;
  bool hasBackground = false;
  std::string message;

  // Hands the DIB to the caller, who releases it with the job's release.
  unsigned char* TakeDib();
};

// Runs the job; the result code, with job.message set.
int Read(ReadJob& job);

// The simple read entry's record (its size field first). The fields before
// the details are the base record; records that end there get no details.
struct ReadRequest {
  unsigned size;
  // bit 0 the file's background, bit 1 the custom background below, bit 2
  // gamma correction for a screen gamma of 2.2, bit 3 memory of a heap (the
  // given one, else the process's) instead of global memory, bit 4 keep
  // the alpha channel.
  unsigned flags;
  const char* inputPath;
  unsigned char red, green, blue;
  void* heap;
  // Out: the DIB (released with the entry's allocation pair), its size,
  // the rows, the header and palette details.
  unsigned char* dib;
  std::size_t dibSize;
  unsigned char* pixels;
  std::size_t pixelSize;
  std::size_t headerSize;
  int paletteEntries;
  // Out, in records that hold them: the image details.
  PngDetails details;
};
// The smallest record the entry takes (smaller: result 2, nothing done).
constexpr std::size_t kReadRequestBaseSize = offsetof(ReadRequest, details);
int ReadSimple(ReadRequest& request);
// Releases a DIB the simple entry made with these flags and heap.
void ReleaseSimple(unsigned char* dib, unsigned flags, void* heap);

}  // namespace DibPng
