#include "app/templates/PackageArchive.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <istream>
#include <memory>
#include <vector>

// zipios++ puts "using namespace std" into its headers: they stay in this file.
#include <zipios++/zipfile.h>
#include <zipios++/ziphead.h>
#include <zipios++/zipinputstream.h>

namespace {

// Entries larger than this are no templates or pictures.
constexpr std::uint32_t kMaxEntrySize = 64u << 20;

std::uint32_t Little(const unsigned char* p, int bytes) {
  std::uint32_t value = 0;
  for (int n = bytes - 1; n >= 0; --n) value = (value << 8) | p[n];
  return value;
}

bool ReadAt(std::ifstream& file, std::uint64_t offset, unsigned char* bytes, std::size_t count) {
  file.clear();
  file.seekg(static_cast<std::streamoff>(offset));
  file.read(reinterpret_cast<char*>(bytes), static_cast<std::streamsize>(count));
  return static_cast<std::size_t>(file.gcount()) == count;
}

enum class EntryNames { Named, Nameless, NoDirectory };

// The zip library asserts on an entry without a name, in the central
// directory or in the local header it reads an entry from, and so ends the
// program: the names are looked at here first, before the library sees the
// file. A file whose central directory cannot be found is left to the
// library, which refuses it as no zip archive.
EntryNames CheckEntryNames(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return EntryNames::NoDirectory;
  file.seekg(0, std::ios::end);
  const std::uint64_t size = static_cast<std::uint64_t>(file.tellg());
  constexpr std::uint64_t kEndRecord = 22, kMaxComment = 0xFFFF;
  if (size < kEndRecord) return EntryNames::NoDirectory;
  const std::uint64_t tail = std::min<std::uint64_t>(size, kEndRecord + kMaxComment);
  std::vector<unsigned char> end(tail);
  if (!ReadAt(file, size - tail, end.data(), end.size())) return EntryNames::NoDirectory;
  std::size_t at = end.size() - kEndRecord + 1;
  do {
    --at;
  } while (at > 0 && Little(&end[at], 4) != 0x06054b50u);
  if (Little(&end[at], 4) != 0x06054b50u) return EntryNames::NoDirectory;
  const std::uint32_t count = Little(&end[at + 10], 2);
  const std::uint64_t directorySize = Little(&end[at + 12], 4);
  std::uint64_t offset = Little(&end[at + 16], 4);
  if (offset + directorySize > size) return EntryNames::NoDirectory;
  for (std::uint32_t n = 0; n < count; ++n) {
    unsigned char header[46];
    if (!ReadAt(file, offset, header, sizeof header) || Little(header, 4) != 0x02014b50u) return EntryNames::NoDirectory;
    const std::uint32_t nameLength = Little(&header[28], 2);
    if (nameLength == 0) return EntryNames::Nameless;
    unsigned char local[30];
    const std::uint64_t localOffset = Little(&header[42], 4);
    if (ReadAt(file, localOffset, local, sizeof local) && Little(local, 4) == 0x04034b50u && Little(&local[26], 2) == 0)
      return EntryNames::Nameless;
    offset += sizeof header + nameLength + Little(&header[30], 2) + Little(&header[32], 2);
  }
  return EntryNames::Named;
}

class ZipPackageArchive : public PackageArchive {
public:
  explicit ZipPackageArchive(const std::string& file) : path(file), zip(file) {}

  bool IsValid() const { return zip.isValid(); }

  std::vector<std::string> GetEntryNames() const override {
    std::vector<std::string> names;
    for (const zipios::EntryPointer& entry : zip.entries())
      if (entry && !entry->getName().empty() && !entry->isDirectory()) names.push_back(entry->getName());
    return names;
  }

  bool ReadEntry(const std::string& name, std::string& bytes) const override {
    if (name.empty()) return false;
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

std::shared_ptr<PackageArchive> PackageArchive::Open(const std::string& path, std::string* refusal) {
  if (CheckEntryNames(path) == EntryNames::Nameless) {
    if (refusal) *refusal = "it holds a zip entry without a name";
    return nullptr;
  }
  try {
    auto archive = std::make_shared<ZipPackageArchive>(path);
    if (archive->IsValid()) return archive;
  } catch (const std::exception&) {
  }
  if (refusal) *refusal = "not a zip archive";
  return nullptr;
}
