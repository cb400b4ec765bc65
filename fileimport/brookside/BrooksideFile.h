#pragma once
// Brookside trends: a trend file lists, per wafer and phase, which rows of
// which raw-data file belong to it; the reader gathers those rows into one
// table (wafer, phase, time, then the chamber's variables), wafers and
// phases in order. The trend and its raw-data files come through a
// BrooksideFileSource, so a ".trn" with files beside it, a ".pkg" package
// and a caller's buffer are read alike. The same source serves the center
// files of centering values.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fileimport/SprFileFactory.h"
#include "fileimport/SpreadsheetFile.h"
#include "platform/classlib/CString.h"

class BrooksideFileSource;

class BrooksideFile : public SpreadsheetFile {
public:
  enum BrookSideErrors {
    BrooksideCannotOpen = 2816,
    BrooksideNoFileLine = 2817,
    BrooksideNoPhaseColumns = 2818,
    BrooksideDuplicatePhase = 2819,
    BrooksideDifferentChambers = 2821,
    BrooksideUnknownException = 2822,
    BrooksideException = 2823,
    BrooksideNoTimeColumn = 2824,
    BrooksideUnexpectedEnd = 2826,
    BrooksideNotBrookside = 2827,
    BrooksideNotANumber = 2828,
    BrooksideSourceFailed = 2829,
    BrooksideNoData = 2830,
    BrooksideDuplicateIds = 2831,
  };

  BrooksideFile();
  // A copy takes the records and texts but no source: it reads nothing
  // until it is opened itself.
  BrooksideFile(const BrooksideFile& other);
  BrooksideFile& operator=(const BrooksideFile& other);
  // Over a caller's package (or center package) text, which must outlive
  // the reader; name stands for the trend in messages and entry look-ups.
  BrooksideFile(const char* text, const char* name, bool centerPackage);
  ~BrooksideFile() override;

  void Close() override;
  void GetErrorMessage(char* buffer, unsigned size) override;
  const char* GetWarningMessage() override;
  int Open(bool read, const char* path, OvImportOpenOptions* options) override;
  int Read(ReadSpreadSheetData* sink) override;

  // The main entry read as a center file: keys "K1:K2:K3" (one per "$" part
  // of K2) to their value; keys already in the map keep theirs.
  virtual int GetCentering(std::map<CString, float>& centering);
  // The cells after the first of the first "SetPoint" line.
  virtual int GetCentering(CString& first, CString& second, CString& third, float& value);

  // Per accepted trend line.
  const std::vector<CString>& GetDataFileStringVector() const { return m_dataFiles; }
  const std::vector<CString>& GetRecipeStringVector() const { return m_recipes; }
  const std::vector<CString>& GetLotStringVector() const { return m_lots; }
  const std::vector<CString>& GetSlotStringVector() const { return m_slots; }
  const std::vector<CString>& GetOperStringVector() const { return m_operations; }
  const std::vector<int>& GetFromIntVector() const { return m_from; }
  const std::vector<int>& GetToIntVector() const { return m_to; }
  const std::vector<float>& GetTimeFloatVector() const { return m_time; }
  // The 1-based accepted line that first carried the id; 0 when none did.
  int GetIxFromWaferID(CString id) const;
  void SetIsPicky(bool picky) { m_bPicky = picky; }

protected:
  int EstablishSize() override;

private:
  struct NoCaseLess {
    bool operator()(const CString& a, const CString& b) const;
  };
  struct PhaseEntry;

  void ReadTrend(ReadSpreadSheetData* sink);
  void ReadTrendLines(std::istream& trend, const std::vector<int>& phaseColumns,
                      std::vector<PhaseEntry>& entries, std::vector<CString>& duplicated);
  void AssignOutputRows(std::vector<PhaseEntry>& entries, long long& lastRow);
  void ReadRawData(ReadSpreadSheetData* sink, std::vector<PhaseEntry>& entries, int lastRow,
                   std::vector<CString>& variableNames);

  std::string m_path;
  std::string m_detail;
  std::string m_warnings;
  std::unique_ptr<BrooksideFileSource> m_source;
  std::vector<CString> m_dataFiles, m_recipes, m_lots, m_slots, m_operations;
  std::vector<int> m_from, m_to;
  std::vector<float> m_time;
  std::map<CString, int, NoCaseLess> m_waferIndex;
  bool m_bPicky = false;
  std::string m_skipNotes;
  char m_chamber = 0;
  bool m_bChamberSet = false;
};

class BrooksideFileFileFactory : public SprFileFactory {
public:
  BrooksideFileFileFactory();
  MyKindOfFile IsMyKindOfFile(const char* path) override;
  SpreadsheetFile* NewSpreadsheetFile() override;
};
