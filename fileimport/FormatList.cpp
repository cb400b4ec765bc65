#include "fileimport/FormatList.h"

#include "fileimport/CsvFile.h"
#include "fileimport/DIFFile.h"
#include "fileimport/TextFile.h"
#include "fileimport/brimrose/BrimroseFile.h"
#include "fileimport/brookside/BrooksideFile.h"
#include "fileimport/brookside/BrooksideXML.h"
#include "fileimport/chemstation/ChemStationFile.h"
#include "fileimport/doe/PemloFile.h"
#include "fileimport/excel/Excel2007File.h"
#include "fileimport/excel/ExcelFile.h"
#include "fileimport/jcamp/JCAMPFile.h"
#include "fileimport/lotus/LotusFile.h"
#include "fileimport/nsas/NsasFile.h"
#include "fileimport/sieve/ThermoSIEVEFile.h"
#include "fileimport/spc/GalacticSPCFile.h"
#include "fileimport/unscrambler/UnscramblerFile.h"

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
  static BrimroseFileFactory brimrose;
  static BrooksideFileFileFactory brookside;
  static BrooksideXMLFactory brooksideXml;
  static PendingFormatFactory brukerOpus("Bruker OPUS File", "Bruker OPUS File (*.*)", nullptr, 1, ".*\0", false,
                                         true, true, true, false);
  static ChemStationFileFactory chemStation;
  static CsvFileFactory csv;
  static DiffFileOEMFactory difOem;
  static Excel2007FileFactory excel2007;
  static ExcelFileFactory excel;
  static GalacticSPCFileFactory galacticSpc;
  static JCAMPFileFactory jcamp;
  static LotusFileFactory lotus;
  static PendingFormatFactory matlab("Matlab File", "Matlab Files (*.mat)", "Matlab Files (*.mat)", 1, ".mat\0",
                                     true, true, false, false, false);
  static PemloFileFactory pemlo;
  static PendingFormatFactory netCdf("NetCDF Files", "NetCDF Files (*.nc; *.cdf) (MVACDF, ANDI)", nullptr, 2,
                                     ".nc\0.cdf\0", false, true, true, true, false);
  static NsasFileFactory nsas;
  static TextFileFactory text;
  static ThermoSIEVEFileFactory thermoSieve;
  static UnscramblerFileFactory unscrambler;
}
