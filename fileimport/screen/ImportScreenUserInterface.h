#pragma once
// The import's questions and notices on screen: the system's message box,
// the information dialog, the details dialog, the select-item dialogs, the
// file order dialog, the "Text Import Wizard", the database query and the
// progress window, with profile values in the application's profile. The program installs it
// together with its window backend; without a screen the headless answers
// of ImportUserInterface stay.
#include <memory>
#include <string>
#include <vector>

#include "fileimport/ImportUserInterface.h"

class ImportScreenUserInterface : public ImportUserInterface {
public:
  // Dialog templates of the file order dialog and the wizard's page.
  static constexpr unsigned kSortFilesTemplate = 14031;
  static constexpr unsigned kDelimiterPageTemplate = 14028;

  // Installs the one screen interface and the instrument readers' one (the
  // previous ones are kept to be put back by Uninstall).
  static void InstallOnScreen();
  static void Uninstall();

  int MessageBox(CWnd* parent, const char* text, const char* caption, unsigned type) override;
  int InfoDialog(CWnd* parent, const char* title, const char* text, bool okCancel, bool cancelDefault) override;
  void DetailsDialog(CWnd* parent, const char* message, const char* details, const char* title) override;
  int ChooseItem(const char* title, const char* text, const char* heading,
                 const std::vector<std::string>& items) override;
  bool SortFiles(std::vector<std::string>& paths, bool& dontShowAgain) override;
  bool TextImportWizard(TextFile& reader, std::string& delimiter, bool& ignoreConsecutive) override;
  std::unique_ptr<ImportProgress> CreateProgress(CWnd* parent, const char* text, float minimum,
                                                 float maximum) override;
  int GetProfileInt(const char* section, const char* key, int defaultValue) override;
  void WriteProfileInt(const char* section, const char* key, int value) override;
  std::string GetPluginFolder() override;
  bool ChooseItems(const char* title, const char* text, const char* heading, const std::vector<std::string>& items,
                   const std::vector<std::string>& options, std::vector<int>& checked, int& option) override;
  bool AskDatabaseQuery(CWnd* parent, const std::vector<std::string>& sources,
                        const std::function<bool(const std::string& connection, const std::string& sql)>& run) override;

  static void RegisterTemplates();
};
