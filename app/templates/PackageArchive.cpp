#include "app/templates/PackageArchive.h"

#include <exception>
#include <istream>
#include <memory>

// zipios++ puts "using namespace std" into its headers: they stay in this file.
#include <zipios++/zipfile.h>
#include <zipios++/ziphead.h>
#include <zipios++/zipinputstream.h>

namespace {

// Entries larger than this are no templates or pictures.
constexpr std::uint32_t kMaxEntrySize = 64u << 20;

class ZipPackageArchive : public PackageArchive {
public:
  explicit ZipPackageArchive(const std::string& file) : path(file), zip(file) {}

  bool IsValid() const { return zip.isValid(); }

  std::vector<std::string> GetEntryNames() const override {
    std::vector<std::string> names;
    for (const zipios::EntryPointer& entry : zip.entries())
      if (entry && !entry->isDirectory()) names.push_back(entry->getName());
    return names;
  }

  bool ReadEntry(const std::string& name, std::string& bytes) const override {
    try {
      zipios::ConstEntryPointer entry = zip.getEntry(name, zipios::FileCollection::MATCH);
      const auto* central = dynamic_cast<const zipios::ZipCDirEntry*>(entry.get());
      if (!central || !entry->isValid() || entry->getSize() > kMaxEntrySize) return false;
      // The entry is read from its local header, whose place the central
      // directory gives: the library's own lookup by name hands out the
      // entry after the one asked for.
      auto stream = std::make_unique<zipios::ZipInputStream>(path, central->getLocalHeaderOffset());
      stream->exceptions(std::ios::goodbit);
      bytes.assign(entry->getSize(), '\0');
      stream->read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      bytes.resize(static_cast<std::size_t>(stream->gcount()));
      return true;
    } catch (const std::exception&) {
      return false;
    }
  }

private:
  std::string path;
  mutable zipios::ZipFile zip;
};

}  // namespace

std::shared_ptr<PackageArchive> PackageArchive::Open(const std::string& path) {
  try {
    auto archive = std::make_shared<ZipPackageArchive>(path);
    return archive->IsValid() ? archive : nullptr;
  } catch (const std::exception&) {
    return nullptr;
  }
}
