#pragma once
// Brookside 2.6 XML documents (an FDCRequest): the logistics of one
// chamber's processing, a trend with one data set per wafer whose intervals
// name row ranges of raw-data tables, and those tables as text. The reader
// walks the document into records and cuts every interval's rows out of its
// table into one sheet: wafer, interval, time and the variables.
//
// No outside resource is ever fetched for a document: its DTD and entities
// resolve to the three built-in DTDs or to nothing, and entity expansion is
// capped.
#include <list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <xercesc/util/XercesDefs.hpp>

#include "fileimport/SprFileFactory.h"
#include "fileimport/SpreadsheetFile.h"
#include "platform/classlib/CString.h"

XERCES_CPP_NAMESPACE_BEGIN
class InputSource;
class DOMDocument;
class DOMNode;
XERCES_CPP_NAMESPACE_END

class BrooksideXML : public SpreadsheetFile {
public:
  enum BrooksideXMLStatus {
    StatusSAXError = 160,
    StatusDOMError = 161,
    StatusXMLError = 162,
    StatusRawDataError = 163,
    StatusUnknownError = 164,
    StatusWalkError = 165,
    StatusOpenedForWriting = 166,
  };
  enum AttributeType {
    APCSystemNameID,
    MessageSequenceIdentifier,
    FDCModel,
    RecipeID,
    ControlJobID,
    EquipmentID,
    ToolType,
    ResourceID,
    TopicName,
    ChamberRecipe,
    TrendName,
    AttributeCount
  };
  enum WaferAttributeType {
    LotID,
    SlotID,
    RawDataName,
    RouteID,
    ProductID,
    OperationNumber,
    OperationName,
    OperationPassCount,
    PriorityClass,
    LineCode,
    JobClass,
    QualityCode,
    WaferAttributeCount
  };
  struct SumData {
    CString name, statName, value;
  };
  struct RecipeParameter {
    CString name;
    float value = 0, lowerLimit = 0, upperLimit = 0;
    bool useCurrentValue = false;
  };
  struct IntervalInfo {
    CString name, number;
    int fromRow = 0, toRow = 0;
    float duration = 0;
    CString startTime;
    std::list<SumData> sumData;
    bool skip = false;
    std::list<RecipeParameter> recipeParameters;
  };
  struct WaferInfo {
    CString waferId, tableWaferId;
    std::vector<IntervalInfo> intervals;
    CString attributes[WaferAttributeCount];
  };

  BrooksideXML();
  BrooksideXML(const BrooksideXML& other);
  BrooksideXML& operator=(const BrooksideXML& other);
  ~BrooksideXML() override;

  void Close() override {}
  void GetErrorMessage(char* buffer, unsigned size) override;
  const char* GetWarningMessage() override;
  int Open(bool read, const char* path, OvImportOpenOptions* options) override;
  // A zero-terminated document in memory; name stands for it in messages.
  int Open(const char* text, const char* name);
  int Read(ReadSpreadSheetData* sink) override;

  // A document that the built-in DTDs validate: 0, else 3.
  static int IsMyKindOfFile(const char* path);
  // The built-in DTD texts, by the name a document refers to them with.
  static const char* BuiltInDTD(const char* name);

  // Wafers and intervals 1-based; positions out of range are the caller's error.
  int SizeWafer() const { return static_cast<int>(m_wafers.size()); }
  const CString& GetWaferID(int wafer) const;
  const CString& GetWaferAttribute(int wafer, WaferAttributeType type) const;
  int SizePhases(int wafer) const;
  const CString& GetPhaseName(int wafer, int interval) const;
  const CString& GetPhaseNumber(int wafer, int interval) const;
  const CString& GetPhaseStartTime(int wafer, int interval) const;
  float GetPhaseDuration(int wafer, int interval) const;
  void GetPhaseFromTo(int wafer, int interval, int& from, int& to) const;
  const std::list<SumData>& GetSumData(int wafer, int interval) const;
  const std::list<RecipeParameter>& GetRecipeParameterList(int wafer, int interval) const;
  const CString& GetAttribute(AttributeType type) const { return m_attributes[type]; }
  bool IsApstat() const { return m_bApstat; }
  // Names the raw-data column that fills the phase column; null or empty
  // clears it. Open clears it too, so set it after Open.
  void SetPhaseID(const char* id) { m_phaseId = id ? id : ""; }

protected:
  int EstablishSize() override;

private:
  class BufferReader;
  struct NoCaseLess {
    bool operator()(const CString& a, const CString& b) const;
  };

  void Clear();
  int Parse(XERCES_CPP_NAMESPACE::InputSource& source);
  void ReadDOM(XERCES_CPP_NAMESPACE::DOMDocument* document);
  bool InitNextBuffer(BufferReader& reader, int& variableCount, std::list<std::pair<int, int>>& columns,
                      const char* rawDataName, int& phaseColumn);
  int ReadRows(ReadSpreadSheetData* sink);

  std::string m_detail;
  std::string m_warnings;
  std::vector<WaferInfo> m_wafers;
  std::map<CString, std::string, NoCaseLess> m_rawData;
  CString m_attributes[AttributeCount];
  std::map<CString, int, NoCaseLess> m_variables;
  CString m_phaseId;
  bool m_bApstat = false;
};

class BrooksideXMLFactory : public SprFileFactory {
public:
  BrooksideXMLFactory();
  MyKindOfFile IsMyKindOfFile(const char* path) override;
  SpreadsheetFile* NewSpreadsheetFile() override;
};
