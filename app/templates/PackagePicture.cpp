/*
 * Decodes PNG bytes to RGBA through libpng's simplified API, draws a 32 by 32 bordered icon in
 * code as the fallback, and looks up pictures by id.
 */
#include "app/templates/PackagePicture.h"

#include <png.h>

bool DecodePngPicture(const std::string& bytes, PackagePicture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
  // Set after the header is read, this makes libpng convert whatever the PNG holds to four bytes a
  // pixel, so PNG_IMAGE_SIZE gives width * height * 4.
  image.format = PNG_FORMAT_RGBA;
  // Pictures are icons; a header that claims a huge picture is refused
  // before memory is taken for it.
  if (image.width == 0 || image.height == 0 || image.width > 4096 || image.height > 4096) {
    png_image_free(&image);
    return false;
  }
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  // The caller's picture is touched only after a full decode, so a false return leaves it as it
  // was.
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.rgba = std::move(pixels);
  picture.isDefault = false;
  return true;
}

PackagePicture LoadDefaultPackagePicture() {
  PackagePicture picture;
  picture.width = 32;
  picture.height = 32;
  picture.rgba.assign(32 * 32 * 4, 0);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      std::uint8_t* p = &picture.rgba[static_cast<std::size_t>((y * 32 + x) * 4)];
      const bool border = x < 2 || y < 2 || x > 29 || y > 29;
      p[0] = border ? 40 : 70;
      p[1] = border ? 90 : 130;
      p[2] = border ? 160 : 200;
      p[3] = 255;
    }
  picture.isDefault = true;
  return picture;
}

// The pointer refers into the map and dangles after RemoveAll.
const PackagePicture* PackageImageManager::GetIcon(int id) const {
  const auto it = pictures.find(id);
  return it == pictures.end() ? nullptr : &it->second;
}
