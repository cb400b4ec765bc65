// Writes the seed files of the compound-file fuzz targets with the
// project's own writer: small files of the shapes real projects have (one
// and several streams, chains of several blocks, a second directory block,
// freed blocks, an enciphered file). Run once with the corpus folder:
//   build-fuzz/bin/make_compound_seeds fuzz/corpus/compound_open_fuzz
#include <cstdio>
#include <istream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "streams/compound/CompoundFile.h"

namespace {

std::string SeedBytes(std::size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  unsigned state = seed * 2654435761u + 1;
  for (char& c : bytes) {
    state = state * 1103515245u + 12345u;
    c = static_cast<char>(state >> 24);
  }
  return bytes;
}

bool WriteSeed(const std::string& path, const std::vector<std::pair<std::string, std::string>>& streams,
               const std::vector<std::string>& deleted, const char* password) {
  std::remove(path.c_str());
  CompoundFile file;
  if (file.Open(path.c_str(), OvStreamE::ReadWrite) != OvStreamE::Ok) return false;
  for (const auto& [name, bytes] : streams) {
    std::unique_ptr<std::iostream> out(file.GetIOStream(name.c_str(), "wb"));
    if (!out) return false;
    out->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  for (const std::string& name : deleted) file.DeleteCFFile(name.c_str());
  if (password && file.Encrypt(password) != OvStreamE::Ok) return false;
  return file.Close() == OvStreamE::Ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  bool ok = true;
  ok &= WriteSeed(folder + "/one-stream.otp", {{"a", "stream a"}}, {}, nullptr);
  ok &= WriteSeed(folder + "/three-streams.otp",
                  {{"dataset", SeedBytes(2500, 1)}, {"settings.xml", "<s a=\"1\"/>"}, {"b", SeedBytes(10, 2)}}, {},
                  nullptr);
  ok &= WriteSeed(folder + "/second-directory-block.otp",
                  {{"a", "a"}, {"b", SeedBytes(1003, 3)}, {"c", SeedBytes(1004, 4)}, {"d", "d"}, {"e", "e"}}, {},
                  nullptr);
  ok &= WriteSeed(folder + "/freed-blocks.otp",
                  {{"gone", SeedBytes(4000, 5)}, {"kept", SeedBytes(1500, 6)}, {"tarvoaudit.xml", "<AuditTrail/>"}},
                  {"gone"}, nullptr);
  ok &= WriteSeed(folder + "/enciphered.otp", {{"a", SeedBytes(1200, 7)}, {"b", "b"}}, {}, "fuzz");
  ok &= WriteSeed(folder + "/empty-stream.otp", {{"empty", ""}, {"x", SeedBytes(3, 8)}}, {}, nullptr);
  return ok ? 0 : 1;
}
