#pragma once
// The welcome page: the customisation's markup page with links to create
// or open a project, the recent projects, About and Help, and the user's
// background picture. Files dropped on it are opened: one project, or one
// data file, templates, or a jpg picture that becomes the background.
#include "app/core/controls/OvXtpMarkupView.h"

class WelcomeView : public OvXtpMarkupView {
  DECLARE_DYNCREATE(WelcomeView)

public:
  WelcomeView();
  ~WelcomeView() override;

  // The page afresh: the markup, the background picture and the recent
  // files (as many as the page has places for).
  void BuildPage();
  // The background picture of the page: the ".jpg" file of the
  // application-data folder, else the ".png" one; empty when neither is.
  static CString GetBackgroundImagePath();
  // The files of a drop, as the desktop hands them over.
  void DropPaths(const std::vector<CString>& paths);
  // The "Remove background image" menu at point (screen coordinates);
  // nothing without a picture.
  void ShowContextMenu(CPoint point);

  void OnInitialUpdate() override;

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  // The background picture as the page's image of its "file://" source.
  void LoadBackground(const CString& path);
  HBITMAP m_background = nullptr;
};
