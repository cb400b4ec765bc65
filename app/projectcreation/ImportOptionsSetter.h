#pragma once
// Installs the import choices of a command-line run (tab-separated text
// with "/t") for every read through ReadSpreadsheetFile while the setter
// lives; the options are cleared again when it goes, unless the run handed
// them on to a later read (Release).
struct OvImportOpenOptions;

class ImportOptionsSetter {
public:
  explicit ImportOptionsSetter(OvImportOpenOptions* options);
  virtual ~ImportOptionsSetter();
  ImportOptionsSetter(const ImportOptionsSetter&) = delete;
  ImportOptionsSetter& operator=(const ImportOptionsSetter&) = delete;

  // Leaves the options in force after the setter is gone.
  void Release() { m_installed = false; }

  // The options of "/t": text split at tabs only.
  static OvImportOpenOptions* TabSeparatedOptions();

private:
  bool m_installed = false;
};
