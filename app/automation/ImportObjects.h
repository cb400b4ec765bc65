#pragma once
// The import object (a name, observation ID columns, variable ID rows and a
// matrix of data, all as text) and the template-settings object (the role
// of each variable, a group column and the model type), and the conversion
// of both into the in-memory spreadsheet that project creation reads.
#include <memory>
#include <string>
#include <vector>

#include "app/automation/AutomationFrame.h"

class OzmiraSpreadSheet;
struct AutomationTemplateSettings;

namespace OzCOM {

class StringVector;

class Import : public AutomationObject {
public:
  static constexpr ObjectKind kKind = ObjectKind::Import;
  Import();
  void SetName(const std::string& name) { m_name = name; }
  const std::string& Name() const { return m_name; }

  HRESULT AddObservationNames(BSTR label, IDispatch* names);
  HRESULT AddVariableNames(BSTR label, IDispatch* names);
  HRESULT AddDataMatrix(IDispatch* matrix);

  // Whether the contents can be laid out as one table: S_OK, or
  // E_SIZE_MISSMATCH for a data row of another length than the first, or
  // E_INDEX_OUT_OF_BOUNDS for an ID column longer than the data rows or an
  // ID row longer than the data columns. Checked before any sheet is made.
  HRESULT CheckShape() const;

  std::vector<std::string> observationLabels;
  std::vector<std::vector<std::string>> observationColumns;
  std::vector<std::string> variableLabels;
  std::vector<std::vector<std::string>> variableRows;
  std::vector<std::vector<std::string>> dataRows;

protected:
  HRESULT InvokeMember(const AutomationMember& member, const VARIANT* args, VARIANT* result) override;

private:
  // What the object holds once the label and a copy of names are added.
  std::size_t AddedListBytes(BSTR label, const StringVector& names) const;
  std::string m_name;
  std::size_t m_dataBytes = 0;  // of dataRows
};

class TemplateSettings : public AutomationObject {
public:
  static constexpr ObjectKind kKind = ObjectKind::TemplateSettings;
  TemplateSettings();
  // E_INDEX_OUT_OF_BOUNDS, with nothing changed, below 1.
  HRESULT SetVariableType(long index, long type);
  HRESULT SetGroupIndex(long index, long group);
  // Runs outside the method frame.
  HRESULT SetModelType(long modelType);

  // What project creation takes from these settings.
  AutomationTemplateSettings ToCreationSettings() const;

  long observationLabelIndex = -1;
  long variableDataIndex = -1;
  long modelType = 0;
  std::vector<int> variableTypes;

protected:
  HRESULT InvokeMember(const AutomationMember& member, const VARIANT* args, VARIANT* result) override;
};

// Lays the import out as a spreadsheet (ID columns first, then the data;
// ID rows first, then the data rows) with its column and row kinds, the
// kinds of the data columns from the settings when given (whose type list
// is made as long as there are data columns). Throws Exception ("No
// dataset.", "No variable names set.", "No observation names set.").
std::unique_ptr<OzmiraSpreadSheet> BuildImportSpreadsheet(const Import& import, TemplateSettings* settings);

// The text a data cell holding a real -99 is stored as, so that it is not
// read as the missing value; other texts are kept as they are.
std::string NormaliseImportCell(const std::string& text, const char* notAvailableText);

}  // namespace OzCOM
