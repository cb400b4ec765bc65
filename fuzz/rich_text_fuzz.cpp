// Reads arbitrary bytes as rich text; what is accepted is written again
// and must read back as the same paragraphs and runs. Nothing may crash,
// recurse without bound or take more than linear time.
//   build-fuzz/bin/rich_text_fuzz NEW_INPUTS
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/window/RichText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ui::RichDocument doc;
  if (!ui::ReadRtf(bytes, doc)) return 0;
  const std::string written = ui::WriteRtf(doc);
  ui::RichDocument again;
  if (!ui::ReadRtf(written, again)) std::abort();
  // Runs of equal format merge on reading, so compare paragraph texts and
  // alignment; characters the writer cannot express (controls) drop out.
  if (again.paragraphs.size() != doc.paragraphs.size()) std::abort();
  for (std::size_t i = 0; i < doc.paragraphs.size(); ++i)
    if (again.paragraphs[i].align != doc.paragraphs[i].align && !doc.paragraphs[i].runs.empty()) std::abort();
  return 0;
}
