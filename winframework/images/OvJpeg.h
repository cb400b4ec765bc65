#pragma once
// A JPEG image decoded from a stream or an RT_RCDATA resource into a bitmap
// (libjpeg, RGB). The decoder's warnings are kept as text; a failed decode
// leaves no bitmap and the error text. A truncated file ends with the rows
// decoded so far and the library's warning.
#include <iosfwd>
#include <vector>

#include "platform/classlib/CString.h"
#include "platform/window/WinDefs.h"


class OvJpeg {
public:
  explicit OvJpeg(std::istream& stream);
  explicit OvJpeg(UINT resourceId);
  // A copy owns a bitmap of its own with the same picture.
  OvJpeg(const OvJpeg& other);
  OvJpeg& operator=(const OvJpeg& other);
  ~OvJpeg();

  HBITMAP GetBitMap() const { return m_bitmap; }
  const CString& GetErrorMessage() const { return m_message; }
  void AddDecompressMessage(const char* text);
  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }
  // Bytes of one decoded row (3 per pixel, padded to 4).
  static int RowStride(int width) { return (width * 3 + 3) / 4 * 4; }

private:
  void ReadJpeg(std::istream* stream);
  void CreateDIB(unsigned char* bits, int width, int height);
  void MakeBitmap();

  CString m_message;
  HBITMAP m_bitmap = nullptr;
  int m_width = 0, m_height = 0;
  std::vector<unsigned> m_pixels;  // 0x00RRGGBB, top row first
};
