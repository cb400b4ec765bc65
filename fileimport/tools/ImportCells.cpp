// Prints the cells of a data file as the import reads them: one line per
// cell that holds something, "column<TAB>row<TAB>text". The format is
// detected unless given as a 1-based registry position. With --write it
// reads FILE and writes the table to OUT in the format of OUT's extension.
// The instrument readers' dialogs take scripted answers: --choose gives the
// 0-based lines chosen where files, blocks or a matrix are chosen (the
// first of them where one is chosen), --series the row
// of the interpolation dialog, --cancel cancels each of them; without these
// the presets apply (the spectral wizard's defaults, every file or block,
// the first series).
//
//   ozimportcells [--choose I,J,...] [--series N] [--cancel] FILE [POSITION]
//   ozimportcells --write OUT FILE
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fileimport/ImportHelper.h"
#include "fileimport/MemorySpreadsheetData.h"
#include "fileimport/SparseExtent.h"
#include "fileimport/jcamp/JcampSelectorDialog.h"
#include "fileimport/spectral/SpectralImportUserInterface.h"
#include "utilities/Exception.h"

namespace {

class ScriptedInstrumentAnswers : public SpectralImportUserInterface {
public:
  bool RunWizard(const char*, USDImportWiz&, USDImportWiz2&) override { return !cancel; }
  bool ChooseItems(const char*, const char*, const char*, const std::vector<std::string>&,
                   std::vector<int>& selected) override {
    if (chooseGiven) selected = choose;
    return !cancel;
  }
  bool ChooseOne(const char*, const char*, const char*, const std::vector<std::string>&, int& selected) override {
    if (chooseGiven && !choose.empty()) selected = choose.front();
    return !cancel;
  }
  bool ChooseSeries(JcampSelectorDialog& dialog) override {
    if (series >= 0) dialog.SelectRow(series);
    return !cancel;
  }
  std::vector<int> choose;
  bool chooseGiven = false;
  int series = -1;
  bool cancel = false;
};

}  // namespace

int main(int argc, char** argv) {
  ScriptedInstrumentAnswers answers;
  std::vector<char*> rest{argv[0]};
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--choose" && i + 1 < argc) {
      answers.chooseGiven = true;
      std::string list = argv[++i];
      for (std::size_t start = 0; start <= list.size();) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        if (comma > start) answers.choose.push_back(std::atoi(list.substr(start, comma - start).c_str()));
        start = comma + 1;
      }
    } else if (option == "--series" && i + 1 < argc) {
      answers.series = std::atoi(argv[++i]);
    } else if (option == "--cancel") {
      answers.cancel = true;
    } else {
      rest.push_back(argv[i]);
    }
  }
  SpectralImportUserInterface::Install(&answers);
  argc = static_cast<int>(rest.size());
  argv = rest.data();
  const bool write = argc == 4 && std::string(argv[1]) == "--write";
  if (argc < 2 || (argc > 3 && !write)) {
    std::fprintf(stderr, "usage: %s [--choose I,J,...] [--series N] [--cancel] FILE [POSITION] | --write OUT FILE\n",
                 argv[0]);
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
    // The cells are walked over the rectangle they span, not over the
    // extent the file claims, and only when the program's import would take
    // that rectangle too.
    int columns = 0, rows = 0;
    table.ExtentOfStoredCells(columns, rows);
    const long long present = static_cast<long long>(table.StoredCells());
    if (SparseExtent::IsTooSparse(static_cast<long long>(columns) * rows, present)) {
      std::fprintf(stderr, "%s: %s\n", path.c_str(),
                   SparseExtent::Refusal(table.GetNumberOfColumns(), table.GetNumberOfRows(), present).c_str());
      return 1;
    }
    for (int row = 1; row <= rows; ++row)
      for (int column = 1; column <= columns; ++column)
        if (table.IsSet(column, row))
          std::printf("%d\t%d\t%s\n", column, row, table.Text(column, row).c_str());
  } catch (const Exception& error) {
    std::fprintf(stderr, "%s\n", error.RecursiveWhy().GetString());
    return 1;
  }
  return 0;
}
