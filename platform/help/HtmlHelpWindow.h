#pragma once
// The help window: shows the topics HtmlHelp resolves (platform/window/
// HtmlHelp.h) in an HTML view whose pages come from the compiled help file
// itself. Links inside the file load their page from it; web links are not
// fetched but handed to the desktop's browser (ShellExecute); nothing else
// is followed. Installed as the help viewer by the toolkit backend (or a
// test): OvHtmlHelpWindow::Install.
#include <memory>
#include <string>

#include "platform/window/HtmlHelp.h"

class CWnd;
class HtmlView;
class OvChmFile;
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

  HWND Show(const OvHtmlHelpRequest& request) override;
  void CloseAll() override;

  // The window and its view while shown (null otherwise); the file and
  // object shown ("/topics/a.htm").
  CWnd* Frame() const;
  HtmlView* View() const;
  const std::string& File() const { return m_file; }
  const std::string& Page() const { return m_page; }

  // Loads object of the open file (a link's target); false when the file
  // has no such page.
  bool ShowPage(const std::string& object);

private:
  bool EnsureWindow();

  std::unique_ptr<OvHtmlHelpFrame> m_frame;
  std::unique_ptr<OvChmFile> m_chm;
  std::string m_file;
  std::string m_page;
};
