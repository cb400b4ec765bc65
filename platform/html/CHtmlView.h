#pragma once
// The class library's HTML view over HtmlView: navigation with the
// browser's argument lists, resources by number or name, the navigation
// handlers in the class library's form, and the edit and print commands.
// Post data and headers are accepted and ignored: pages come from memory,
// resources and local files only, which take neither.
#include <vector>

#include "platform/html/HtmlView.h"

// The bytes a navigation would post (always empty here).
class CByteArray {
public:
  INT_PTR GetSize() const { return static_cast<INT_PTR>(m_bytes.size()); }
  BYTE* GetData() { return m_bytes.data(); }
  void SetSize(INT_PTR size) { m_bytes.resize(size < 0 ? 0 : static_cast<std::size_t>(size)); }
  BYTE& operator[](INT_PTR i) { return m_bytes.at(static_cast<std::size_t>(i)); }

private:
  std::vector<BYTE> m_bytes;
};

class CHtmlView : public HtmlView {
public:
  void Navigate(LPCTSTR url, DWORD flags = 0, LPCTSTR targetFrame = nullptr, LPCTSTR headers = nullptr,
                void* postData = nullptr, DWORD postDataLength = 0);
  void Navigate2(LPCTSTR url, DWORD flags = 0, LPCTSTR targetFrame = nullptr, LPCTSTR headers = nullptr,
                 void* postData = nullptr, DWORD postDataLength = 0);
  BOOL LoadFromResource(UINT resourceId) { return HtmlView::LoadFromResource(resourceId) ? TRUE : FALSE; }
  // "#123" names a resource by number.
  BOOL LoadFromResource(LPCTSTR resource);

  // The selection's text to the clipboard as "Text".
  void OnEditCopy();
  // HtmlView::PrintPage.
  void OnFilePrint() { PrintPage(); }

protected:
  virtual void OnBeforeNavigate2(LPCTSTR url, DWORD flags, LPCTSTR targetFrame, CByteArray& postData, LPCTSTR headers,
                                 BOOL* cancel);
  virtual void OnDocumentComplete(LPCTSTR url);
  virtual void OnNavigateComplete2(LPCTSTR url);

private:
  void OnBeforeNavigate2(const CString& url, bool& cancel) final;
  void OnDocumentComplete(const CString& url) final;
  void OnNavigateComplete2(const CString& url) final;
};
