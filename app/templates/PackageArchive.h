#pragma once
// The zip archive of an application package: the only place that knows
// the zip library.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class PackageArchive {
public:
  // Null when the file is no zip archive or holds an entry the zip library
  // cannot take (one without a name); why goes to refusal when given.
  static std::shared_ptr<PackageArchive> Open(const std::string& path, std::string* refusal = nullptr);
  virtual ~PackageArchive() = default;
  // Entry names in the archive's order.
  virtual std::vector<std::string> GetEntryNames() const = 0;
  // The entry found by its exact name; false when it is missing or cannot
  // be read.
  virtual bool ReadEntry(const std::string& name, std::string& bytes) const = 0;
};
