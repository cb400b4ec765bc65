// Reads arbitrary bytes as an Excel 2007 workbook: no crash, every cell
// inside the size the reader announced, a status of its own list. The
// first byte chooses the input: odd, the bytes are the archive itself;
// even, they are a worksheet part packed with a fixed workbook, shared
// strings and styles into a stored zip, so that the sheet reading is
// reached: an XML part, or with bit 2 set a binary one.
#include <unistd.h>
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "fileimport/excel/Excel2007File.h"
#include "fuzz/import_fuzz_support.h"

namespace {

void PutXlsxFuzzWord(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A zip of stored (uncompressed) parts.
std::string StoredZip(const std::vector<std::pair<std::string, std::string>>& parts) {
  std::string zip, directory;
  for (const auto& [name, data] : parts) {
    const std::uint32_t crc =
        static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
    const std::uint32_t offset = static_cast<std::uint32_t>(zip.size());
    std::string head;
    PutXlsxFuzzWord(head, 20, 2);  // version needed
    PutXlsxFuzzWord(head, 0, 2);   // flags
    PutXlsxFuzzWord(head, 0, 2);   // stored
    PutXlsxFuzzWord(head, 0, 4);   // time and date
    PutXlsxFuzzWord(head, crc, 4);
    PutXlsxFuzzWord(head, static_cast<std::uint32_t>(data.size()), 4);
    PutXlsxFuzzWord(head, static_cast<std::uint32_t>(data.size()), 4);
    PutXlsxFuzzWord(head, static_cast<std::uint32_t>(name.size()), 2);
    PutXlsxFuzzWord(head, 0, 2);
    PutXlsxFuzzWord(zip, 0x04034b50, 4);
    zip += head + name + data;
    PutXlsxFuzzWord(directory, 0x02014b50, 4);
    PutXlsxFuzzWord(directory, 20, 2);
    directory += head;
    PutXlsxFuzzWord(directory, 0, 2);  // comment
    PutXlsxFuzzWord(directory, 0, 2);  // disk
    PutXlsxFuzzWord(directory, 0, 2);  // internal attributes
    PutXlsxFuzzWord(directory, 0, 4);  // external attributes
    PutXlsxFuzzWord(directory, offset, 4);
    directory += name;
  }
  const std::uint32_t at = static_cast<std::uint32_t>(zip.size());
  zip += directory;
  PutXlsxFuzzWord(zip, 0x06054b50, 4);
  PutXlsxFuzzWord(zip, 0, 4);
  PutXlsxFuzzWord(zip, static_cast<std::uint32_t>(parts.size()), 2);
  PutXlsxFuzzWord(zip, static_cast<std::uint32_t>(parts.size()), 2);
  PutXlsxFuzzWord(zip, static_cast<std::uint32_t>(directory.size()), 4);
  PutXlsxFuzzWord(zip, at, 4);
  PutXlsxFuzzWord(zip, 0, 2);
  return zip;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const std::string path = "/tmp/oz-xlsx-fuzz-" + std::to_string(getpid()) + ".xlsx";
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string file = bytes;
  if ((data[0] & 1) == 0 && (data[0] & 4)) {
    // Binary records: type, 7-bit size bytes, data. Two visible sheets,
    // both on the fuzzed part.
    std::string sheet(8, '\0');  // visible, tab id
    for (const char* text : {"rId1", "a"}) {
      PutXlsxFuzzWord(sheet, static_cast<std::uint32_t>(std::strlen(text)), 4);
      for (const char* c = text; *c; ++c) PutXlsxFuzzWord(sheet, static_cast<unsigned char>(*c), 2);
    }
    const std::string bundle = std::string("\x9C\x01", 2) + static_cast<char>(sheet.size()) + sheet;
    const std::string sheetList = std::string("\x8F\x01\x00", 3) + bundle + bundle;
    file = StoredZip({
        {"xl/workbook.bin", sheetList},
        {"xl/_rels/workbook.bin.rels",
         "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"worksheets/sheet1.bin\"/>"
         "</Relationships>"},
        {"xl/sharedStrings.bin", std::string("\x9F\x01\x00\x13\x07\x00\x01\0\0\0a\0\xA0\x01\x00", 15)},
        {"xl/styles.bin", std::string("\xE9\x04\x04\x01\0\0\0\x2F\x04\0\0\x0E\0", 13)},
        {"xl/worksheets/sheet1.bin", bytes},
    });
  } else if ((data[0] & 1) == 0) {
    file = StoredZip({
        {"xl/workbook.xml",
         "<workbook><sheets><sheet name=\"a\" r:id=\"rId1\"/><sheet name=\"b\" r:id=\"rId2\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
         "<Relationship Id=\"rId2\" Type=\"x/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
        {"xl/sharedStrings.xml", "<sst><si><t>a</t></si><si><r><t>b</t></r></si></sst>"},
        {"xl/styles.xml", "<styleSheet><cellXfs><xf numFmtId=\"14\"/><xf numFmtId=\"0\"/></cellXfs></styleSheet>"},
        {"xl/worksheets/sheet1.xml", bytes},
    });
  }
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(file.data(), static_cast<std::streamsize>(file.size()));
  // Both sheets, merged by the first byte's second bit.
  std::string choice = (data[0] & 2) ? "1,0,1" : "0,0,1";
  std::string stored;
  stored.push_back(static_cast<char>(choice.size()));
  stored.push_back('\0');
  stored += choice + std::string("\xFF\xFF\xFF\xFF", 4);
  OvImportOpenOptions options{static_cast<std::int32_t>(stored.size()),
                              reinterpret_cast<unsigned char*>(stored.data())};
  Excel2007File reader;
  const int opened = reader.Open(true, path.c_str(), &options);
  if (opened != 0) {
    if (opened != 1 && (opened < 768 || opened > 771)) std::abort();
    return 0;
  }
  ImportFuzzSink sink;
  const int status = reader.Read(&sink);
  if (status != 0 && (status < 768 || status > 771)) std::abort();
  return 0;
}
