#include "fileimport/FormatList.h"

#include "fileimport/CsvFile.h"
#include "fileimport/DIFFile.h"
#include "fileimport/TextFile.h"
#include "fileimport/chemstation/ChemStationFile.h"
#include "fileimport/excel/Excel2007File.h"
#include "fileimport/excel/ExcelFile.h"
#include "fileimport/jcamp/JCAMPFile.h"
#include "fileimport/lotus/LotusFile.h"
#include "fileimport/matlab/MatFile.h"
#include "fileimport/netcdf/NetCDFFile.h"
#include "fileimport/opus/BrukerOPUS.h"
#include "fileimport/spc/GalacticSPCFile.h"

namespace {

// A format whose reader has not been built yet: it keeps its row of the
// table, so that positions and the stored default file type never shift,
// recognises no file and answers every operation with status 1.
class PendingFormatFile : public SpreadsheetFile {
public:
  void GetErrorMessage(char* buffer, unsigned size) override { SpreadsheetFile::GetErrorMessage(buffer, size); }
  int Open(bool, const char*, OvImportOpenOptions*) override { return m_nStatus = StatusNotImplemented; }
  int Read(ReadSpreadSheetData*) override { return m_nStatus = StatusNotImplemented; }

protected:
  int EstablishSize() override { return m_nStatus = StatusNotImplemented; }
};

class PendingFormatFactory : public SprFileFactory {
public:
  using SprFileFactory::SprFileFactory;
  MyKindOfFile IsMyKindOfFile(const char*) override { return NotThisFormat; }
  SpreadsheetFile* NewSpreadsheetFile() override { return new PendingFormatFile; }
};

}  // namespace

void RegisterFileImportFormats() {
  // The order is the format positions of the plug-in interface, the order of
  // the dialogs' entries and the meaning of the stored default file type.
  static PendingFormatFactory brimrose("Brimrose File", "Brimrose Files (*.dat)", nullptr, 1, ".dat\0", false, true,
                                       false, true, false);
  static PendingFormatFactory brookside("Brookside File", "Brookside Files (*.trn; *.pkg)", nullptr, 2,
                                        ".trn\0.pkg\0", false, true, false, true, false);
  static PendingFormatFactory brooksideXml("Brookside Ver. 2.6 XML File", "Brookside Ver. 2.6 XML Files (*.xml)",
                                           nullptr, 1, ".xml\0", false, true, true, true, false);
  static BrukerOPUSFileFactory brukerOpus;
  static ChemStationFileFactory chemStation;
  static CsvFileFactory csv;
  static DiffFileOEMFactory difOem;
  static Excel2007FileFactory excel2007;
  static ExcelFileFactory excel;
  static GalacticSPCFileFactory galacticSpc;
  static JCAMPFileFactory jcamp;
  static LotusFileFactory lotus;
  static MatFileFactory matlab;
  static PendingFormatFactory pemlo("Pemlo File", "Pemlo Files (*.mip; *.dat)", nullptr, 2, ".mip\0.dat\0", false,
                                    true, false, true, false);
  static NetCDFFileFactory netCdf;
  static PendingFormatFactory nsas("NSAS File", "NSAS Files (*.da)", nullptr, 1, ".da\0", false, true, false, true,
                                   false);
  static TextFileFactory text;
  static PendingFormatFactory thermoSieve("Thermo SIEVE File", "Thermo SIEVE Files (*.txt)",
                                          "Thermo SIEVE File (*.txt)", 1, ".txt\0", false, true, false, true, true);
  static PendingFormatFactory unscrambler("Unscrambler File", "Unscrambler Files (*.uns; *.inp)", nullptr, 2,
                                          ".uns\0.inp\0", false, true, false, true, false);
}
