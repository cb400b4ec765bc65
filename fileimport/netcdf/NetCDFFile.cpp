/*
 * Picks a reader for a netCDF selection from the global attributes of its first file, then passes
 * sizing, reading and messages on to that reader. Open has to come first, because it creates the
 * inner reader and copies its status into this object. Until then the sizes are -1 and Read fails.
 * The factory applies a looser test than Open, so that damaged files also reach a reader and get a
 * message.
 */
#include "fileimport/netcdf/NetCDFFile.h"

#include <fstream>

#include "fileimport/netcdf/AndiFileReader.h"
#include "fileimport/netcdf/MvaCDFFileReader.h"
#include "fileimport/netcdf/NetCDFHandle.h"
#include "platform/classlib/AppModule.h"
#include "platform/classlib/CString.h"
#include "utilities/files/OvFile.h"

NetCDFFile::NetCDFFile() = default;
NetCDFFile::~NetCDFFile() = default;

bool NetCDFFile::IsNetCDFFile(const char* path) { return NetCDFHandle(path).IsOpen(); }

int NetCDFFile::GetTemplateKind(const char* path) {
  NetCDFHandle handle(path);
  if (!handle.IsOpen()) return KindNotNetCDF;
  // The first match wins, so a file carrying several of these attributes is treated as MVACDF
  // before AIA, and as AIA before mass spectrometry.
  if (handle.HasAttribute(-1, "mva_template_revision")) return KindMvaCDF;
  if (handle.HasAttribute(-1, "aia_template_revision")) return KindAia;
  if (handle.HasAttribute(-1, "ms_template_revision")) return KindMassSpectrometry;
  return KindUnknown;
}

int NetCDFFile::Open(bool read, const char* path, OvImportOpenOptions* options) {
  // A failure sticks: once a status is set, Open and Read hand it back without touching the files.
  if (m_nStatus) return m_nStatus;
  if (!read) return m_nStatus = StatusWrongMode;
  m_paths.clear();
  if (path) OvFile::GetFileNames(path, m_paths);
  // Only the first name decides the kind; the inner reader still receives the whole path buffer
  // and so sees the complete selection.
  m_kind = m_paths.empty() ? KindNotNetCDF : GetTemplateKind(m_paths.front().c_str());
  m_inner.reset();
  switch (m_kind) {
    case KindNotNetCDF: return m_nStatus = StatusNotNetCDF;
    // This reader checks its files in the constructor, so it needs no Open call; the chromatogram
    // reader below does. Either way the outcome is fetched through GetStatus.
    case KindMvaCDF: m_inner = std::make_unique<MvaCDFFileReader>(path); break;
    case KindAia: {
      auto andi = std::make_unique<AndiFileReader>();
      andi->Open(read, path, options);
      m_inner = std::move(andi);
      break;
    }
    // Mass spectrometry and unknown templates both end without a reader and share one status;
    // m_kind is what later tells their messages apart.
    default: break;
  }
  return m_nStatus = m_inner ? m_inner->GetStatus() : StatusUnknownTemplate;
}

int NetCDFFile::Read(ReadSpreadSheetData* sink) {
  if (m_nStatus) return m_nStatus;
  if (!m_inner) return m_nStatus = StatusUnknownTemplate;
  return m_nStatus = m_inner->Read(sink);
}

int NetCDFFile::GetNumCols() { return m_inner ? m_inner->GetNumCols() : -1; }

int NetCDFFile::GetNumRows() { return m_inner ? m_inner->GetNumRows() : -1; }

const char* NetCDFFile::GetWarningMessage() { return m_inner ? m_inner->GetWarningMessage() : ""; }

void NetCDFFile::GetErrorMessage(char* buffer, unsigned size) {
  const std::string application = static_cast<const char*>(OvGetAppName());
  std::string text;
  switch (m_nStatus) {
    case StatusUnknownTemplate:
      text = m_kind == KindMassSpectrometry
                 ? "This NetCDF file contains the raw data from one GcMS run. Such files cannot be imported by " +
                       application + ". Please see Q576 in the knowledge base for further information."
                 : "The NetCDF template used to create this file is not recognized by " + application + ".";
      break;
    case StatusNotNetCDF: text = "The file does not seem to be a valid NetCDF file."; break;
    case StatusOk:
    case StatusWrongMode:
    case StatusAbortedByUser: SpreadsheetFile::GetErrorMessage(buffer, size); return;
    // Other codes belong to the inner reader. Its MVACDF codes start at 2064, clear of 2048 and
    // 2049 used here.
    default:
      if (m_inner) {
        m_inner->GetErrorMessage(buffer, size);
        return;
      }
      text = "No further information is available.";
  }
  CopyText(buffer, size, text.c_str());
}

NetCDFFileFactory::NetCDFFileFactory()
    : SprFileFactory("NetCDF Files", "NetCDF Files (*.nc; *.cdf) (MVACDF, ANDI)", nullptr, 2, ".nc\0.cdf\0", false,
                     true, true, true, false) {}

SprFileFactory::MyKindOfFile NetCDFFileFactory::IsMyKindOfFile(const char* path) {
  std::vector<std::string> paths;
  if (path) OvFile::GetFileNames(path, paths);
  if (paths.empty()) return NotThisFormat;
  if (NetCDFFile::IsNetCDFFile(paths.front().c_str())) return Certainly;
  // A classic or 64-bit-offset file the library cannot open (cut short,
  // overwritten in its header) is still a netCDF file: its reader then
  // says why it cannot be read, where no reader would say nothing.
  char magic[4] = {};
  std::ifstream in(paths.front(), std::ios::binary);
  // Version byte 5 is let through here although NetCDFHandle opens only 1 and 2, so such a file is
  // offered as Likely and Open then answers StatusNotNetCDF.
  const bool classic = in.read(magic, 4) && magic[0] == 'C' && magic[1] == 'D' && magic[2] == 'F' &&
                       (magic[3] == 1 || magic[3] == 2 || magic[3] == 5);
  return classic ? Likely : NotThisFormat;
}

SpreadsheetFile* NetCDFFileFactory::NewSpreadsheetFile() { return new NetCDFFile; }
