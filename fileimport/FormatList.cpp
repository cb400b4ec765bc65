/*
 * Builds one static factory object per format when the function first runs. The function does
 * nothing with them afterwards, so whatever enters a factory in the list happens while it is
 * constructed, and the order of the declarations decides the order of the list. A later call
 * builds nothing new.
 */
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
#include "fileimport/matlab/MatFile.h"
#include "fileimport/netcdf/NetCDFFile.h"
#include "fileimport/nsas/NsasFile.h"
#include "fileimport/opus/BrukerOPUS.h"
#include "fileimport/sieve/ThermoSIEVEFile.h"
#include "fileimport/spc/GalacticSPCFile.h"
#include "fileimport/unscrambler/UnscramblerFile.h"

void RegisterFileImportFormats() {
  // The order is the format positions of the plug-in interface, the order of
  // the dialogs' entries and the meaning of the stored default file type.
  static BrimroseFileFactory brimrose;
  static BrooksideFileFileFactory brookside;
  static BrooksideXMLFactory brooksideXml;
  static BrukerOPUSFileFactory brukerOpus;
  static ChemStationFileFactory chemStation;
  // This is the sixth object built. A new factory declared above it would make it the seventh and
  // shift the formats below as well, so a number stored earlier would then name another format.
  static CsvFileFactory csv;
  static DiffFileOEMFactory difOem;
  static Excel2007FileFactory excel2007;
  static ExcelFileFactory excel;
  static GalacticSPCFileFactory galacticSpc;
  static JCAMPFileFactory jcamp;
  static LotusFileFactory lotus;
  static MatFileFactory matlab;
  static PemloFileFactory pemlo;
  static NetCDFFileFactory netCdf;
  static NsasFileFactory nsas;
  static TextFileFactory text;
  static ThermoSIEVEFileFactory thermoSieve;
  static UnscramblerFileFactory unscrambler;
}
