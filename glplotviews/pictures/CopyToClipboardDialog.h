#pragma once
// "Copy to clipboard": the format and size of a plot copy, with the
// aspect ratio kept on request and the choice not to ask again.
#include "glplotviews/pictures/PictureFormats.h"
#include "winframework/dialogs/OvDialog.h"

class CopyToClipboardDialog : public OvDialog {
public:
  static constexpr UINT kTemplateId = 15123;
  static constexpr UINT kFormatId = 15124, kDoNotShowId = 15125, kSizeId = 15126, kWidthId = 15127,
                        kHeightId = 15128, kKeepAspectId = 15129;

  CopyToClipboardDialog(OvPlot::CopyPictureOptions* options, bool* showDialog, int formats, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;

  // Runs the dialog for the 3D view's copies (GLPlot3DView::SetCopyDialog).
  static bool Run(OvPlot::CopyPictureOptions& options, bool& show, int formats, CWnd* parent);

protected:
  void OnSizeChoice();
  void OnWidthChange();
  void OnHeightChange();
  void OnKeepAspect();
  DECLARE_MESSAGE_MAP()

private:
  void WriteSize(int width, int height);
  int ReadNumber(UINT id, int fallback) const;
  bool KeepAspect() const;

  OvPlot::CopyPictureOptions* m_options;
  bool* m_showDialog;
  int m_formats;
  int m_baseWidth = 0, m_baseHeight = 0;
  bool m_writing = false;
};
