/*
 * Reads compound files through libgsf, whose objects are reference counted. Open builds the root
 * object and keeps it in Parts; ElementNames and OpenStream work on that root and give an empty
 * result while there is none. Each opened stream owns a reference to its own element, so it does
 * not depend on the lifetime of Parts.
 */
#include "platform/storage/StructuredStorage.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-utils.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <mutex>

namespace {

// Initialises libgsf once per process, even when several threads open files at the same time.
void EnsureGsf() {
  static std::once_flag once;
  std::call_once(once, [] { gsf_init(); });
}

// A stream element of a compound file, holding its own reference.
class GsfStorageStream : public StorageStream {
public:
  // Takes over the caller's reference without adding one; the destructor gives it back.
  explicit GsfStorageStream(GsfInput* input) : m_input(input) {}
  ~GsfStorageStream() override { g_object_unref(m_input); }
  GsfStorageStream(const GsfStorageStream&) = delete;
  GsfStorageStream& operator=(const GsfStorageStream&) = delete;

  std::size_t Read(void* buffer, std::size_t count) override {
    const gsf_off_t left = gsf_input_remaining(m_input);
    // gsf_input_read delivers the whole amount or fails, so the request is cut to what is left:
    // asking for 100 bytes with 10 remaining reads 10.
    const std::size_t take = left < 0 ? 0 : std::min<std::size_t>(count, static_cast<std::size_t>(left));
    if (take == 0) return 0;
    if (!gsf_input_read(m_input, take, static_cast<guint8*>(buffer))) return 0;
    return take;
  }
  bool Seek(std::int64_t offset, int origin) override {
    const GSeekType type = origin == 0 ? G_SEEK_SET : origin == 1 ? G_SEEK_CUR : G_SEEK_END;
    const std::int64_t base = origin == 0 ? 0 : origin == 1 ? Tell() : Size();
    const std::int64_t target = base + offset;
    // The end itself is a valid position, from which Read returns 0.
    if (target < 0 || target > Size()) return false;
    // gsf_input_seek returns true on an error, hence the negation.
    return !gsf_input_seek(m_input, offset, type);
  }
  std::int64_t Tell() const override { return gsf_input_tell(m_input); }
  std::int64_t Size() const override { return gsf_input_size(m_input); }

private:
  GsfInput* m_input;
};

}  // namespace

struct StructuredStorage::Parts {
  GsfInfile* root = nullptr;
  ~Parts() {
    if (root) g_object_unref(root);
  }
};

bool StructuredStorage::IsStorageFile(const char* path) {
  static const unsigned char signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  std::ifstream in(path ? path : "", std::ios::binary);
  unsigned char head[8] = {};
  in.read(reinterpret_cast<char*>(head), 8);
  // A file that cannot be opened or is shorter than eight bytes fails the count check.
  return in.gcount() == 8 && std::memcmp(head, signature, 8) == 0;
}

StructuredStorage::StructuredStorage() : m_parts(std::make_unique<Parts>()) {}
// Defined here because unique_ptr can delete Parts only where the type is complete.
StructuredStorage::~StructuredStorage() = default;

bool StructuredStorage::Open(const char* path) {
  EnsureGsf();
  // Drops any storage opened earlier, so after a failed Open the object is empty.
  m_parts = std::make_unique<Parts>();
  GError* error = nullptr;
  GsfInput* input = gsf_input_stdio_new(path ? path : "", &error);
  if (!input) {
    if (error) g_error_free(error);
    return false;
  }
  GsfInfile* root = gsf_infile_msole_new(input, &error);
  // The root holds its own reference to the input, so the local one is released whether or not the
  // root was made.
  g_object_unref(input);
  if (!root) {
    if (error) g_error_free(error);
    return false;
  }
  m_parts->root = root;
  return true;
}

std::vector<std::string> StructuredStorage::ElementNames() const {
  std::vector<std::string> names;
  if (!m_parts->root) return names;
  const int count = gsf_infile_num_children(m_parts->root);
  for (int i = 0; i < count; ++i) {
    const char* name = gsf_infile_name_by_index(m_parts->root, i);
    // A missing name becomes an empty string, which keeps positions in the list equal to element
    // indexes.
    names.push_back(name ? name : "");
  }
  return names;
}

std::unique_ptr<StorageStream> StructuredStorage::OpenStream(const std::string& name) const {
  if (!m_parts->root) return nullptr;
  GsfInput* child = gsf_infile_child_by_name(m_parts->root, name.c_str());
  if (!child) return nullptr;
  // A storage element is no stream.
  if (GSF_IS_INFILE(child) && gsf_infile_num_children(GSF_INFILE(child)) >= 0) {
    // No stream object will take over this reference, so it is released here.
    g_object_unref(child);
    return nullptr;
  }
  return std::make_unique<GsfStorageStream>(child);
}
