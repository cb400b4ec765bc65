#pragma once
// The help window: shows the topics HtmlHelp resolves (platform/window/
// HtmlHelp.h) in an HTML view whose pages come from the help book itself
// (a compiled help file, or a guide written as HTML pages in a folder).
// Links inside the book load their page from it; web links are not fetched
// but handed to the desktop's browser (ShellExecute); nothing else is
// followed. Beside the view, three panes: the contents (the book's
// sections as a tree), the index (its terms, with a field that finds the
// first term beginning with what is typed) and the search (the sections
// holding every word asked for). Choosing an entry shows its section.
// Installed as the help viewer by the toolkit backend (or a test):
// OvHtmlHelpWindow::Install.
#include <memory>
#include <string>

#include "platform/window/HtmlHelp.h"

class CWnd;
class HtmlView;
class OvHelpBook;
class OvHtmlHelpFrame;

class OvHtmlHelpWindow : public OvHtmlHelpViewer {
public:
  OvHtmlHelpWindow();
  ~OvHtmlHelpWindow() override;
  OvHtmlHelpWindow(const OvHtmlHelpWindow&) = delete;
  OvHtmlHelpWindow& operator=(const OvHtmlHelpWindow&) = delete;

  // Makes the process's help window the viewer (once); Uninstall puts the
  // previous one back and closes the window.
  static void Install();
  static void Uninstall();
  static OvHtmlHelpWindow* Installed();

  // The panes, in the order of their tabs, and their controls' ids.
  enum Pane { kContents = 0, kIndex = 1, kSearch = 2 };
  static constexpr int kPaneTabsId = 1001;
  static constexpr int kContentsTreeId = 1002;
  static constexpr int kIndexEditId = 1003;
  static constexpr int kIndexListId = 1004;
  static constexpr int kSearchEditId = 1005;
  static constexpr int kSearchButtonId = 1006;
  static constexpr int kSearchListId = 1007;

  HWND Show(const OvHtmlHelpRequest& request) override;
  void CloseAll() override;

  // The window and its view while shown (null otherwise); the file and
  // object shown ("/topics/a.htm") with the section's anchor, if any.
  CWnd* Frame() const;
  HtmlView* View() const;
  const std::string& File() const { return m_file; }
  const std::string& Page() const { return m_page; }
  const std::string& Anchor() const { return m_anchor; }
  const OvHelpBook& Book() const { return *m_book; }

  // Loads object of the open book (a link's target, "page#anchor" for a
  // place in it); false when the book has no such page.
  bool ShowPage(const std::string& object);
  // Brings a pane to the front, as a click on its tab does.
  void ShowPane(int pane);
  int CurrentPane() const;

private:
  bool EnsureWindow();
  void FillPanes();

  std::unique_ptr<OvHtmlHelpFrame> m_frame;
  std::unique_ptr<OvHelpBook> m_book;
  std::string m_file;
  std::string m_page;
  std::string m_anchor;
};
