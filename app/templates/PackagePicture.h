#pragma once
// Pictures of application packages: PNG entries decoded to RGBA, kept per
// id until the selection dialog hands them to the window layer's image
// lists.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct PackagePicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, rows top down
  bool isDefault = false;          // the program's own picture

  bool IsEmpty() const { return rgba.empty(); }
};

// False for bytes that are no PNG picture.
bool DecodePngPicture(const std::string& bytes, PackagePicture& picture);
// The program's picture for a package or template without one of its own.
PackagePicture LoadDefaultPackagePicture();

class PackageImageManager {
public:
  void SetIcon(int id, const PackagePicture& picture) { pictures[id] = picture; }
  const PackagePicture* GetIcon(int id) const;
  void RemoveAll() { pictures.clear(); }
  std::size_t GetCount() const { return pictures.size(); }

private:
  std::map<int, PackagePicture> pictures;
};
