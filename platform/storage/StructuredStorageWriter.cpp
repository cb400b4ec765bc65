/*
 * Writes compound files through libgsf: Create opens the output and its root, AddStream adds one
 * finished stream at a time, and Close completes the file. Without a root, before Create or after
 * Close, the other two return false.
 */
#include "platform/storage/StructuredStorageWriter.h"

#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-utils.h>

#include <mutex>

struct StructuredStorageWriter::Parts {
  GsfOutfile* root = nullptr;
  ~Parts() {
    // Finishes a file that was never closed explicitly; the result of that close is lost, so only
    // Close reports a failure.
    if (root) {
      gsf_output_close(GSF_OUTPUT(root));
      g_object_unref(root);
    }
  }
};

StructuredStorageWriter::StructuredStorageWriter() : m_parts(std::make_unique<Parts>()) {}

StructuredStorageWriter::~StructuredStorageWriter() = default;

bool StructuredStorageWriter::Create(const char* path) {
  static std::once_flag once;
  std::call_once(once, [] { gsf_init(); });
  // Finishes any file still open from an earlier Create before the new one is opened.
  m_parts = std::make_unique<Parts>();
  GError* error = nullptr;
  GsfOutput* output = gsf_output_stdio_new(path ? path : "", &error);
  if (!output) {
    if (error) g_error_free(error);
    return false;
  }
  m_parts->root = gsf_outfile_msole_new(output);
  g_object_unref(output);
  return m_parts->root != nullptr;
}

bool StructuredStorageWriter::AddStream(const std::string& name, const void* bytes, std::size_t count) {
  if (!m_parts->root) return false;
  GsfOutput* child = gsf_outfile_new_child(m_parts->root, name.c_str(), FALSE);
  if (!child) return false;
  // An empty stream skips the write, so bytes may be null when count is 0.
  const bool written = count == 0 || gsf_output_write(child, count, static_cast<const guint8*>(bytes));
  // Closed even after a failed write.
  const bool closed = gsf_output_close(child);
  g_object_unref(child);
  return written && closed;
}

bool StructuredStorageWriter::Close() {
  if (!m_parts->root) return false;
  const bool closed = gsf_output_close(GSF_OUTPUT(m_parts->root));
  g_object_unref(m_parts->root);
  // Keeps the destructor of Parts from closing and releasing the root again.
  m_parts->root = nullptr;
  return closed;
}
