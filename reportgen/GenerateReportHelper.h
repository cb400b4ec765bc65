#pragma once
// The report generator's hook object: through it the report generator asks
// its host program for everything host-specific (the HTML of each
// placeholder, reset texts, default templates and style sheet, folders) and
// tells it about updates and loading. The host derives its own helper and
// passes the ids it does not handle on to this class. It also holds the
// placeholder catalogues offered for insertion.
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/classlib/CString.h"
#include "reportgen/PlaceholderContainer.h"
#include "reportgen/PlaceholderItem.h"

class CPropertySheet;

struct ReportTemplate {
  CString name;
  CString fileName;  // in the default-templates folder
  unsigned int resourceId = 0;
};

class GenerateReportHelper {
public:
  GenerateReportHelper();
  GenerateReportHelper(const GenerateReportHelper&) = delete;
  GenerateReportHelper& operator=(const GenerateReportHelper&) = delete;
  // Deletes the report files folder with everything in it. Not virtual:
  // the host deletes its helper through its own type.
  ~GenerateReportHelper();

  virtual CString GetDefaultStyleSheet() const;
  // The temporary folder of the report's files ("ReportTmpFiles",
  // "ReportTmpFiles2" ... below the user's temporary folder, made on first
  // use); empty when it cannot be made.
  virtual CString GetFilesDir() const;
  virtual CString GetDefaultTemplateDir() const;
  virtual CString GetCustomTemplateDir() const;
  virtual CString GetDefaultTemplateFileName() const;
  virtual bool GetDefaultTemplateVector(std::vector<CString>& names) const;
  // The user's copy of the template in the default-templates folder, else
  // the "res://" address of the built-in one; empty for an unknown id.
  virtual CString GetDefaultTemplate(unsigned int resourceId) const;
  virtual CString GetDefaultTemplate() const;
  virtual CString GetDefaultFileName() const;
  virtual CString OnUpdatePlaceholder(const PlaceholderItem& item);
  virtual CString OnResetPlaceholder(const PlaceholderItem& item);
  virtual bool OnBeforeInsertPlaceholder(PlaceholderItem& item);
  virtual void OnProperties(PlaceholderItem& item);
  virtual bool HasProperties(const PlaceholderItem* item) const;
  virtual bool OnStartUpdate();
  virtual void OnEndUpdate();
  virtual void OnDocumentComplete();
  virtual void OnViewProperties(CPropertySheet& sheet);

  void AddDefaultTemplate(unsigned int resourceId, const char* name, const char* fileName);
  const std::vector<ReportTemplate>& GetDefaultTemplateVector() const { return m_defaultTemplates; }
  // The caller keeps owning container and keeps it alive as long as the helper.
  void AddPlaceholderContainer(PlaceholderContainer* container);
  const std::vector<PlaceholderContainer*>& GetPlaceholderContainerVector() const { return m_containers; }
  void AddTemplatePlaceholderContainer(unsigned int resourceId);
  void UpdateTemplatePlaceholderContainer();
  void GetCustomTemplateFileNames(std::vector<CString>& names, bool fullPaths) const;

  // The fills of placeholders that moved out of a paragraph before they
  // could be filled, by the placeholder's HTML: the pass that fills them at
  // their new place takes these instead of computing them again (a
  // conditional section predicts a whole set for its fill). Kept for one
  // update of all placeholders.
  void KeepMovedFill(const std::wstring& placeholder, const CString& html);
  bool TakeMovedFill(const std::wstring& placeholder, CString& html);
  bool HasMovedFills() const { return !m_movedFills.empty(); }
  void ForgetMovedFills() { m_movedFills.clear(); }

private:
  std::map<std::wstring, std::deque<CString>> m_movedFills;
  std::vector<PlaceholderContainer*> m_containers;
  PlaceholderContainer m_builtIn;
  PlaceholderContainer m_templates;
  unsigned int m_templateCatalogueId = 0;
  mutable CString m_filesDir;
  std::vector<ReportTemplate> m_defaultTemplates;
};
