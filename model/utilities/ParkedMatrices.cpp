#include "model/utilities/ParkedMatrices.h"

#include <ext/stdio_filebuf.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <istream>
#include <mutex>
#include <ostream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "numeric/containers/NCDataMatrix.h"
#include "streams/persist/BytesAtOffset.h"
#include "numeric/containers/ThreadingControl.h"
#include "utilities/files/OvPath.h"

namespace {

std::atomic<std::size_t> parkingCells{std::size_t{1} << 19};

// The cells of m in storage of their own: nothing of it is shared with m.
NCDataMatrix<float> ParkedStorageOf(const NCDataMatrix<float>& m) {
  std::vector<const float*> rows(static_cast<std::size_t>(m.SizeRows()));
  for (int i = 1; i <= m.SizeRows(); ++i) rows[static_cast<std::size_t>(i) - 1] = m[i].GetVector();
  return NCDataMatrix<float>::FromRows(m.SizeColumns(), rows);
}

}  // namespace

// An entry on its way to the file. The writer takes its matrix and lets go
// of it once the record is in the file; a record the file refuses leaves the
// matrix here.
struct ParkedMatrices::Entry {
  std::mutex mutex;
  std::condition_variable settled;
  bool done = false;
  std::int64_t at = -1;     // where the record starts once written; -1: kept here
  std::int64_t stood = -1;  // for a kept record: where it stood in its stream
  std::size_t size = 0;     // for a kept record: its bytes
  NCDataMatrix<float> matrix;

  // Waits for the writer; then the caller may read at and matrix.
  void Wait() {
    std::unique_lock<std::mutex> lock(mutex);
    settled.wait(lock, [this] { return done; });
  }
};

// The unnamed file: made in the temporary folder and unlinked at once, so
// that nothing is left behind whichever way the program ends. Its writer
// thread takes the entries in the order they were parked.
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
  // Entries still waiting have no reader left: they are not written. The
  // buffer closes the file.
  ~ScratchFile() {
    {
      std::lock_guard<std::mutex> lock(queueMutex);
      stopping = true;
    }
    if (writer.joinable()) writer.join();
  }

  // The writer runs while entries wait, and ends when none is left (a
  // model kept open for days holds no idle thread).
  void Queue(const std::shared_ptr<Entry>& entry) {
    {
      std::lock_guard<std::mutex> lock(queueMutex);
      queue.push_back(entry);
      if (writing) return;
      if (writer.joinable()) writer.join();  // it has ended: it let go of the lock
      try {
        writer = std::thread([this] { WriteQueued(); });
        writing = true;
        return;
      } catch (const std::system_error&) {
        // No thread to be had: the entry, alone in the queue, is written
        // here.
        queue.clear();
      }
    }
    Settle(*entry);
  }

  std::int64_t WriteBytes(const char* bytes, std::size_t size) {
    return Append([bytes, size](std::ostream& out) { out.write(bytes, static_cast<std::streamsize>(size)); });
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

  std::int64_t Write(const NCDataMatrix<float>& m) {
    return Append([&m](std::ostream& out) { out << m; });
  }

  // A record put at the file's end: where it starts, or -1 when the file
  // refused it.
  template <typename Put>
  std::int64_t Append(const Put& put) {
    std::lock_guard<std::mutex> lock(mutex);
    stream.clear();
    stream.seekp(0, std::ios::end);
    const std::streamoff at = stream.tellp();
    if (at < 0) return -1;
    put(stream);
    stream.flush();
    if (!stream.good()) {
      stream.clear();
      return -1;
    }
    return static_cast<std::int64_t>(at);
  }

  void WriteQueued() {
    // The fit's own jobs keep the thread team: the records are formed here
    // alone.
    const NCMultiThreading::ThreadingControl::SerialScope serial;
    for (;;) {
      std::shared_ptr<Entry> entry;
      {
        std::lock_guard<std::mutex> lock(queueMutex);
        if (stopping || queue.empty()) {
          writing = false;
          return;
        }
        entry = std::move(queue.front());
        queue.pop_front();
      }
      Settle(*entry);
    }
  }

  // The entry written, and its readers told where it went.
  void Settle(Entry& entry) {
    const std::int64_t at = Write(entry.matrix);
    NCDataMatrix<float> written;
    {
      std::lock_guard<std::mutex> lock(entry.mutex);
      entry.at = at;
      entry.done = true;
      if (at >= 0) written.swap(entry.matrix);
    }
    entry.settled.notify_all();
  }

  std::mutex mutex;  // the stream
  __gnu_cxx::stdio_filebuf<char> buffer;
  std::iostream stream;
  std::mutex queueMutex;
  std::deque<std::shared_ptr<Entry>> queue;
  bool writing = false;
  bool stopping = false;
  std::thread writer;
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
  auto entry = std::make_shared<Entry>();
  // The writer's matrix shares no storage with the owner's copies of it,
  // whose use counts only one thread may change: a matrix that is the only
  // holder of its storage goes over as it is, otherwise the writer gets a
  // copy (for a moment, the set twice in memory).
  if (m.TakeStorageAlone()) {
    entry->matrix.swap(m);
  } else {
    entry->matrix = ParkedStorageOf(m);
    NCDataMatrix<float>().swap(m);
  }
  if (entries.size() <= index) entries.resize(index + 1);
  entries[index] = entry;
  file->Queue(entry);
  return true;
}

bool ParkedMatrices::Keep(std::size_t index, const char* record, std::size_t size, std::int64_t position) {
  if (size == 0 || position < 0) return false;
  if (!file) file = ScratchFile::Make();
  if (!file) return false;
  const std::int64_t at = file->WriteBytes(record, size);
  if (at < 0) return false;
  auto entry = std::make_shared<Entry>();
  entry->done = true;
  entry->at = at;
  entry->stood = position;
  entry->size = size;
  if (entries.size() <= index) entries.resize(index + 1);
  entries[index] = entry;
  return true;
}

bool ParkedMatrices::IsParked(std::size_t index) const { return index < entries.size() && entries[index]; }

void ParkedMatrices::WaitWritten(std::size_t index) const {
  if (IsParked(index)) entries[index]->Wait();
}

bool ParkedMatrices::Bring(std::size_t index, NCDataMatrix<float>& m) {
  if (!IsParked(index)) return false;
  const bool read = Read(index, m);
  if (!read) NCDataMatrix<float>().swap(m);
  entries[index].reset();
  return read;
}

bool ParkedMatrices::Read(std::size_t index, NCDataMatrix<float>& m) const {
  if (!IsParked(index) || !file) return false;
  Entry& entry = *entries[index];
  entry.Wait();
  if (entry.at >= 0 && entry.stood < 0) return file->Read(entry.at, m);
  if (entry.at >= 0) {
    // A kept record reads where it stood: its directories hold positions of
    // that stream.
    std::string bytes;
    if (!file->ReadBytes(entry.at, entry.size, bytes)) return false;
    BytesAtOffset view(bytes.data(), bytes.size(), static_cast<std::streamoff>(entry.stood));
    std::istream in(&view);
    NCDataMatrix<float> read;
    in >> read;
    if (in.fail()) return false;
    m.swap(read);
    return true;
  }
  // Kept in memory: the file refused it.
  NCDataMatrix<float> copy = ParkedStorageOf(entry.matrix);
  m.swap(copy);
  return true;
}

void ParkedMatrices::Forget() { entries.clear(); }

std::size_t ParkedMatrices::GetParkingCells() { return parkingCells.load(); }

void ParkedMatrices::SetParkingCells(std::size_t cells) { parkingCells.store(cells); }
