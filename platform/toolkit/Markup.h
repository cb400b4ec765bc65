#pragma once
// The toolkit's markup: a small XAML-like page language (Page, Border,
// Grid with rows and columns, StackPanel, WrapPanel, TextBlock with Run,
// Bold, Italic, Underline, LineBreak and Hyperlink, Image), parsed by
// CXTPMarkupContext into a tree of elements that measure themselves
// against a width, arrange into a rectangle and draw through CDC.
// Only the listed elements and attributes are taken: anything else is a
// parse error naming its line. No DTD, no entities beyond the five
// predefined ones, nothing fetched; nesting and size are bounded.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/classlib/CString.h"
#include "platform/window/WinDefs.h"

class CDC;

class CXTPMarkupUIElement {
public:
  explicit CXTPMarkupUIElement(std::string type) : m_type(std::move(type)) {}
  virtual ~CXTPMarkupUIElement() = default;
  CXTPMarkupUIElement(const CXTPMarkupUIElement&) = delete;
  CXTPMarkupUIElement& operator=(const CXTPMarkupUIElement&) = delete;

  const std::string& GetType() const { return m_type; }
  CString GetName() const { return GetAttribute("Name"); }
  // The attribute as written; empty when not given.
  CString GetAttribute(const std::string& name) const;
  bool HasAttribute(const std::string& name) const { return m_attributes.count(name) != 0; }
  // Changes an attribute after parsing (pages filled in by their view:
  // "Visibility" "Collapsed" takes the element out of the layout, "Hidden"
  // keeps its room but shows nothing); the value is taken as given.
  void SetAttribute(const std::string& name, const CString& value);
  // The element's content becomes one Run of text (a hyperlink's caption).
  void SetContentText(const CString& text);
  const std::vector<std::unique_ptr<CXTPMarkupUIElement>>& GetChildren() const { return m_children; }
  CXTPMarkupUIElement* GetParent() const { return m_parent; }
  // A Run's text (and the text directly inside a TextBlock or Hyperlink).
  const std::string& GetText() const { return m_text; }
  // The element's rectangle after Arrange, without its margin.
  CRect GetRect() const { return m_rect; }
  // A hyperlink's text pieces, one rectangle per line it covers.
  const std::vector<CRect>& GetTextRects() const { return m_textRects; }
  // The desired size from the last Measure, margin included.
  CSize GetDesiredSize() const { return m_desired; }
  CXTPMarkupUIElement* FindName(const CString& name);

private:
  friend class CXTPMarkupContext;
  friend struct MarkupLayout;
  std::string m_type;
  std::map<std::string, std::string> m_attributes;
  std::vector<std::unique_ptr<CXTPMarkupUIElement>> m_children;
  CXTPMarkupUIElement* m_parent = nullptr;
  std::string m_text;
  CRect m_rect;
  CSize m_desired;
  std::vector<CRect> m_textRects;
  // Text layout of a TextBlock: pieces with their styles.
  struct Piece {
    std::string text;
    CRect rect;
    int fontSize;
    bool bold, italic, underline;
    COLORREF colour;
    CXTPMarkupUIElement* link;
  };
  std::vector<Piece> m_pieces;
};

// A picture the page's Image elements name: by number (the image manager's
// id written in decimal) or by any other source text.
struct CXTPMarkupImage {
  CSize size;
  HBITMAP bitmap = nullptr;  // may be null: the image's box is kept empty
};

class CXTPMarkupContext {
public:
  CXTPMarkupContext();
  virtual ~CXTPMarkupContext();

  // Null on an error; GetLastError then says what and on which line.
  std::unique_ptr<CXTPMarkupUIElement> Parse(const CString& markup);
  const CString& GetLastError() const { return m_error; }

  void SetImage(const CString& source, CXTPMarkupImage image) { m_images[source.str()] = image; }
  void SetImageManager(const std::map<int, CXTPMarkupImage>& images);
  const CXTPMarkupImage* FindImage(const std::string& source) const;

  // Layout: measure against the available size (a width of -1: as wide as
  // the content), then arrange into a rectangle.
  CSize Measure(CXTPMarkupUIElement& root, CSize available);
  void Arrange(CXTPMarkupUIElement& root, CRect rect);
  void Render(CDC& dc, CXTPMarkupUIElement& root);
  // Measure, arrange in rect and render.
  void RenderIn(CDC& dc, CXTPMarkupUIElement& root, CRect rect);

  // A click at point: raises the hyperlink event for the hyperlink under
  // it (OnHyperlinkClick, then the handler); false when there is none.
  bool Click(CXTPMarkupUIElement& root, CPoint point);
  void SetHyperlinkClickHandler(std::function<void(CXTPMarkupUIElement& link)> handler) {
    m_onLink = std::move(handler);
  }

  static constexpr std::size_t kMaxMarkupBytes = std::size_t(4) << 20;
  static constexpr int kMaxDepth = 128;
  static constexpr std::size_t kMaxElements = 100000;

protected:
  virtual void OnHyperlinkClick(CXTPMarkupUIElement& link) { (void)link; }

private:
  std::map<std::string, CXTPMarkupImage> m_images;
  std::function<void(CXTPMarkupUIElement&)> m_onLink;
  CString m_error;
};
