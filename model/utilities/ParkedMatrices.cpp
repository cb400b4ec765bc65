#include "model/utilities/ParkedMatrices.h"

#include <ext/stdio_filebuf.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <istream>
#include <mutex>
#include <ostream>
#include <string>

#include "numeric/containers/NCDataMatrix.h"
#include "streams/persist/BytesAtOffset.h"
#include "utilities/files/OvPath.h"

namespace {

std::atomic<std::size_t> parkingCells{std::size_t{1} << 19};

}  // namespace

// The unnamed file: made in the temporary folder and unlinked at once, so
// that nothing is left behind whichever way the program ends.
class ParkedMatrices::ScratchFile {
public:
  static std::shared_ptr<ScratchFile> Make() {
    std::string pattern = std::string(OvGetTempFolder().GetString()) + "/ozparkXXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return nullptr;
    ::unlink(pattern.c_str());
    return std::shared_ptr<ScratchFile>(new ScratchFile(fd));
  }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;
  // The buffer closes the file.
  ~ScratchFile() = default;

  std::int64_t Write(const NCDataMatrix<float>& m) {
    std::lock_guard<std::mutex> lock(mutex);
    stream.clear();
    stream.seekp(0, std::ios::end);
    const std::streamoff at = stream.tellp();
    if (at < 0) return -1;
    stream << m;
    stream.flush();
    if (!stream.good()) {
      stream.clear();
      return -1;
    }
    return static_cast<std::int64_t>(at);
  }

  std::int64_t WriteBytes(const char* bytes, std::size_t size) {
    std::lock_guard<std::mutex> lock(mutex);
    stream.clear();
    stream.seekp(0, std::ios::end);
    const std::streamoff at = stream.tellp();
    if (at < 0) return -1;
    stream.write(bytes, static_cast<std::streamsize>(size));
    stream.flush();
    if (!stream.good()) {
      stream.clear();
      return -1;
    }
    return static_cast<std::int64_t>(at);
  }

  bool ReadBytes(std::int64_t at, std::size_t size, std::string& bytes) {
    std::lock_guard<std::mutex> lock(mutex);
    stream.clear();
    bytes.resize(size);
    const bool good = static_cast<bool>(stream.seekg(static_cast<std::streamoff>(at))) &&
                      static_cast<bool>(stream.read(bytes.data(), static_cast<std::streamsize>(size)));
    stream.clear();
    return good;
  }

  bool Read(std::int64_t at, NCDataMatrix<float>& m) {
    std::lock_guard<std::mutex> lock(mutex);
    stream.clear();
    stream.seekg(static_cast<std::streamoff>(at));
    NCDataMatrix<float> read;
    stream >> read;
    const bool good = !stream.fail();
    stream.clear();
    if (good) m.swap(read);
    return good;
  }

private:
  explicit ScratchFile(int fd)
      : buffer(fd, std::ios::in | std::ios::out | std::ios::binary, 1 << 16), stream(&buffer) {}

  std::mutex mutex;
  __gnu_cxx::stdio_filebuf<char> buffer;
  std::iostream stream;
};

ParkedMatrices::ParkedMatrices() = default;
ParkedMatrices::ParkedMatrices(const ParkedMatrices& other) = default;
ParkedMatrices& ParkedMatrices::operator=(const ParkedMatrices& other) = default;
ParkedMatrices::~ParkedMatrices() = default;

bool ParkedMatrices::Park(std::size_t index, NCDataMatrix<float>& m) {
  const std::size_t cells = static_cast<std::size_t>(m.SizeRows()) * static_cast<std::size_t>(m.SizeColumns());
  if (cells == 0 || cells < parkingCells.load()) return false;
  if (!file) file = ScratchFile::Make();
  if (!file) return false;
  const std::int64_t at = file->Write(m);
  if (at < 0) return false;
  if (places.size() <= index) places.resize(index + 1);
  places[index] = Place{at, -1, 0};
  NCDataMatrix<float>().swap(m);
  return true;
}

bool ParkedMatrices::Keep(std::size_t index, const char* record, std::size_t size, std::int64_t position) {
  if (size == 0 || position < 0) return false;
  if (!file) file = ScratchFile::Make();
  if (!file) return false;
  const std::int64_t at = file->WriteBytes(record, size);
  if (at < 0) return false;
  if (places.size() <= index) places.resize(index + 1);
  places[index] = Place{at, position, size};
  return true;
}

bool ParkedMatrices::IsParked(std::size_t index) const { return index < places.size() && places[index].at >= 0; }

bool ParkedMatrices::Bring(std::size_t index, NCDataMatrix<float>& m) {
  if (!IsParked(index)) return false;
  const bool read = Read(index, m);
  if (!read) NCDataMatrix<float>().swap(m);
  places[index] = Place{};
  return read;
}

bool ParkedMatrices::Read(std::size_t index, NCDataMatrix<float>& m) const {
  if (!IsParked(index) || !file) return false;
  const Place& place = places[index];
  if (place.stood < 0) return file->Read(place.at, m);
  // A kept record reads where it stood: its directories hold positions of
  // that stream.
  std::string bytes;
  if (!file->ReadBytes(place.at, place.size, bytes)) return false;
  BytesAtOffset view(bytes.data(), bytes.size(), static_cast<std::streamoff>(place.stood));
  std::istream in(&view);
  NCDataMatrix<float> read;
  in >> read;
  if (in.fail()) return false;
  m.swap(read);
  return true;
}

void ParkedMatrices::Forget() { places.clear(); }

std::size_t ParkedMatrices::GetParkingCells() { return parkingCells.load(); }

void ParkedMatrices::SetParkingCells(std::size_t cells) { parkingCells.store(cells); }
