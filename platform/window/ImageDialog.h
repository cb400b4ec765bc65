#pragma once
// The HTML editor's picture dialog: the picture's source (typed, or chosen
// with Browse), its alternate text and its alignment. OK without a source
// keeps the dialog open.
#include <vector>

#include "platform/window/CDialog.h"

class CImageDialog : public CDialog {
public:
  enum : UINT { kTemplateId = 9641, kSourceEdit = 1001, kBrowse = 1002, kAltEdit = 1003, kAlignBox = 1004 };
  explicit CImageDialog(CWnd* parent = nullptr);

  CString m_source;
  CString m_alt;
  // Index into Alignments(); 0 is "(not set)".
  int m_align = 0;
  static const std::vector<CString>& Alignments();
  // The "align" attribute's value ("" for the first entry).
  CString GetAlignment() const;

protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnBrowse();
  DECLARE_MESSAGE_MAP()
};
