#pragma once
// The About box of every program on the framework: picture, product title,
// version with the build date, the maker's legal notice and warning, the
// acknowledgement of the libraries in use, and a button that opens the box
// about the maker.
#include <memory>
#include <vector>

#include "platform/window/BasicControls.h"
#include "platform/window/GdiObjects.h"
#include "winframework/dialogs/OvDialog.h"

class AboutDialog : public OvDialog {
public:
  static constexpr UINT kTemplateId = 13101;
  // A null or empty product is the application's name; bitmap 0xFFFFFFFF
  // is 13024.
  AboutDialog(CWnd* parent, const char* product, unsigned int bitmap);
  BOOL OnInitDialog() override;
  // The whole box is white; the title of two products is in its own colour.
  HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind);

  const CString& GetProduct() const { return m_product; }
  unsigned int GetBitmapId() const { return m_bitmapId; }
  // The colour of the title text: the product's own for two product names,
  // else the default (-1).
  static long TitleColor(const CString& title);
  // "Version %s, %s" with the four-part version and the build date.
  static CString VersionLine();

protected:
  void OnAboutMaker();
  DECLARE_MESSAGE_MAP()

private:
  CString m_product;
  unsigned int m_bitmapId;
  CBitmap m_bitmap;
  CBrush m_white;
};

class CHyperLink;

class AboutNordveDialog : public CDialog {
public:
  static constexpr UINT kTemplateId = 13377;
  explicit AboutNordveDialog(CWnd* parent);
  ~AboutNordveDialog() override;
  BOOL OnInitDialog() override;
  // The maker's picture that covers the box (bitmap 13378).
  static constexpr UINT kPictureId = 13378;

private:
  std::vector<std::unique_ptr<CHyperLink>> m_links;
  CBitmap m_picture;
};

// Makes the application's About command show AboutDialog.
void OvInstallAboutDialog();
