#pragma once
// What the import asks of the window layer: messages, the file-type choice,
// the file order, the text import wizard, the progress display, profile
// values and the plug-in folder. The window layer installs its own; until
// then (and in tools and tests) the headless one answers with what a user
// who is not asked gets: message boxes their default button, no file type,
// the files in the order given, the wizard's preset (tab, consecutive
// delimiters kept) and no progress display.
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CWnd;
class ImportProgress;
class TextFile;

class ImportUserInterface {
public:
  ImportUserInterface() = default;
  ImportUserInterface(const ImportUserInterface&) = delete;
  ImportUserInterface& operator=(const ImportUserInterface&) = delete;
  virtual ~ImportUserInterface();

  // The installed interface, else the headless one.
  static ImportUserInterface& Get();
  // Installs `ui` (null: the headless one again) and returns the previous
  // installed one (null when none was). Not owned.
  static ImportUserInterface* Install(ImportUserInterface* ui);

  // A short message in the standard message box; the button pressed.
  virtual int MessageBox(CWnd* parent, const char* text, const char* caption, unsigned type);
  // A long message; okCancel asks for OK and Cancel, cancelDefault makes
  // Cancel the default. IDOK or IDCANCEL.
  virtual int InfoDialog(CWnd* parent, const char* title, const char* text, bool okCancel, bool cancelDefault);
  // A message with an expandable details text and the error icon.
  virtual void DetailsDialog(CWnd* parent, const char* message, const char* details, const char* title);
  // One item of `items`, 0-based; -1 when the user cancels.
  virtual int ChooseItem(const char* title, const char* text, const char* heading,
                         const std::vector<std::string>& items);
  // The file order dialog over full paths; may reorder them. False: cancelled.
  // dontShowAgain receives the state of its check box.
  virtual bool SortFiles(std::vector<std::string>& paths, bool& dontShowAgain);
  // The text import wizard over an open reader. delimiter and
  // ignoreConsecutive come in preset and return the choice. False: cancelled.
  virtual bool TextImportWizard(TextFile& reader, std::string& delimiter, bool& ignoreConsecutive);
  // A progress display; null when there is no screen.
  virtual std::unique_ptr<ImportProgress> CreateProgress(CWnd* parent, const char* text, float minimum,
                                                         float maximum);
  // Per-user profile values.
  virtual int GetProfileInt(const char* section, const char* key, int defaultValue);
  virtual void WriteProfileInt(const char* section, const char* key, int value);
  // The folder of reader plug-ins; empty: none.
  virtual std::string GetPluginFolder();
  // Several items of `items` with check boxes and one of `options` (radio
  // buttons). checked (0-based positions) and option (0-based) come in
  // preset and return the choice. False: cancelled.
  virtual bool ChooseItems(const char* title, const char* text, const char* heading,
                           const std::vector<std::string>& items, const std::vector<std::string>& options,
                           std::vector<int>& checked, int& option);
  // The query of a database import: the user gives a data source (one of
  // sources, the names the driver manager knows, or a connection string)
  // and the SQL text; run takes the connection text and the statement and
  // answers whether the table was written (when not, it has said why and
  // the user may try again). False: the user gave up. Without a screen
  // nobody is asked: false.
  virtual bool AskDatabaseQuery(CWnd* parent, const std::vector<std::string>& sources,
                                const std::function<bool(const std::string& connection, const std::string& sql)>& run);
};
