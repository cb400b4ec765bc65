// Prints the cells of a data file as the import reads them: one line per
// cell that holds something, "column<TAB>row<TAB>text". The format is
// detected unless given as a 1-based registry position. With --write it
// reads FILE and writes the table to OUT in the format of OUT's extension.
//
//   ozimportcells FILE [POSITION]
//   ozimportcells --write OUT FILE
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fileimport/ImportHelper.h"
#include "fileimport/MemorySpreadsheetData.h"
#include "utilities/Exception.h"

int main(int argc, char** argv) {
  const bool write = argc == 4 && std::string(argv[1]) == "--write";
  if (argc < 2 || (argc > 3 && !write)) {
    std::fprintf(stderr, "usage: %s FILE [POSITION] | --write OUT FILE\n", argv[0]);
    return 2;
  }
  const std::string path = write ? argv[3] : argv[1];
  std::string buffer = path;
  buffer.push_back('\0');
  buffer.push_back('\0');
  const int position = argc == 3 ? std::atoi(argv[2]) : 1;
  const bool known = argc == 3;
  try {
    ImportHelper helper;
    helper.SetVerboseMode(false, false);
    helper.SetThrowExceptionOnError(true);
    MemorySpreadsheetData table;
    // Without a position the "All Files" filter index asks for detection.
    if (!helper.ReadSpreadsheetFile(buffer.c_str(), known ? position : 1, &table, nullptr, nullptr, known)) {
      std::fprintf(stderr, "%s: the file could not be read\n", path.c_str());
      return 1;
    }
    if (write) {
      if (!helper.WriteSpreadsheetFile(argv[2], 0, &table, nullptr, nullptr)) {
        std::fprintf(stderr, "%s: the file could not be written\n", argv[2]);
        return 1;
      }
      return 0;
    }
    for (int row = 1; row <= table.GetNumberOfRows(); ++row)
      for (int column = 1; column <= table.GetNumberOfColumns(); ++column)
        if (table.IsSet(column, row))
          std::printf("%d\t%d\t%s\n", column, row, table.Text(column, row).c_str());
  } catch (const Exception& error) {
    std::fprintf(stderr, "%s\n", error.RecursiveWhy().GetString());
    return 1;
  }
  return 0;
}
