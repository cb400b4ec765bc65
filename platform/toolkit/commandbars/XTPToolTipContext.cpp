/*
 * Turns the text of a control or tool into what a tooltip shows, and packs it for a window's tool
 * lookup. In the markup style the text is parsed, its tree is flattened into paragraphs of lines,
 * and these are joined as plain text; in the other styles it passes unchanged.
 * FilterToolTipMessage hands the thread's tip a reader that does this conversion for one window.
 */
#include "platform/toolkit/commandbars/XTPToolTipContext.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/toolkit/Markup.h"
#include "platform/toolkit/commandbars/XTPControl.h"
#include "platform/window/CToolTipCtrl.h"

CXTPToolTipContext::CXTPToolTipContext() = default;
CXTPToolTipContext::~CXTPToolTipContext() = default;

void CXTPToolTipContext::SetStyle(int style) {
  m_style = style >= xtpToolTipStandard && style <= xtpToolTipMarkup ? static_cast<XTPToolTipStyle>(style)
                                                                      : xtpToolTipStandard;
}

CString CXTPToolTipContext::GetTipText(const CXTPControl& control) const {
  CString tip = control.GetTooltip().IsEmpty() ? control.GetCaption() : control.GetTooltip();
  // Done before the description is added, so ampersands in the description stay.
  tip.Remove('&');
  if (m_titleAndDescription && !control.GetDescription().IsEmpty()) tip += "\n" + control.GetDescription();
  return tip;
}

namespace {

// The text of a markup tree: runs append their words, a LineBreak ends
// the line, and each TextBlock is a paragraph of its own; empty lines are
// left out.
struct TipParagraphs {
  std::vector<std::vector<std::string>> blocks;
  std::string line;
  // The test looks at the end of the line built so far, so white space also collapses across runs:
  // "a " followed by " b" gives "a b".
  void Word(const std::string& text) {
    for (char ch : text) {
      const bool space = ch == ' ' || ch == '\n' || ch == '\t' || ch == '\r';
      if (!space) line += ch;
      else if (!line.empty() && line.back() != ' ') line += ' ';
    }
  }
  // A line of nothing but blanks adds nothing, so two LineBreaks in a row leave no empty line.
  void EndLine() {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (!line.empty()) {
      // Words may come before the first TextBlock, when no paragraph is open yet.
      if (blocks.empty()) blocks.emplace_back();
      blocks.back().push_back(line);
    }
    line.clear();
  }
  void Walk(const CXTPMarkupUIElement& e) {
    const bool block = e.GetType() == "TextBlock";
    // An empty last paragraph, such as the one a finished block leaves behind, is reused.
    if (block && !blocks.empty() && !blocks.back().empty()) blocks.emplace_back();
    if (e.GetType() == "LineBreak") return EndLine();
    if (e.GetType() == "Run") Word(e.GetText().empty() ? e.GetAttribute("Text").str() : e.GetText());
    if (block && e.GetChildren().empty()) Word(e.GetAttribute("Text").str());
    for (const auto& child : e.GetChildren()) Walk(*child);
    if (block) {
      EndLine();
      blocks.emplace_back();
    }
  }
};

}  // namespace

CString CXTPToolTipContext::GetDisplayText(const CString& text) const {
  if (m_style != xtpToolTipMarkup) return text;
  CXTPMarkupContext context;
  const std::unique_ptr<CXTPMarkupUIElement> root = context.Parse(text);
  if (!root) return text;
  TipParagraphs tip;
  tip.Walk(*root);
  // Words after the last LineBreak or TextBlock are still in the pending line and would be lost
  // without this.
  tip.EndLine();
  std::string out;
  for (const std::vector<std::string>& block : tip.blocks) {
    if (block.empty()) continue;
    if (!out.empty()) out += "\n\n";
    // Paragraphs {a, b} and {c} come out as "a\nb\n\nc".
    for (std::size_t i = 0; i < block.size(); ++i) out += (i ? "\n" : "") + block[i];
  }
  return out.c_str();
}

void CXTPToolTipContext::FilterToolTipMessage(CWnd* window, const MSG* msg) {
  CToolTipCtrl* tip = OvGetThreadToolTip();
  if (window == nullptr || msg == nullptr || tip == nullptr) return;
  if (m_style != xtpToolTipMarkup) {
    // Takes back the reader set while the style was markup.
    tip->SetTextReader(window->GetSafeHwnd(), nullptr);
    return;
  }
  // The reader keeps no pointer to this context: the tip may outlive it.
  tip->SetTextReader(window->GetSafeHwnd(), [](const CString& text) {
    CXTPToolTipContext markup;
    markup.SetStyle(xtpToolTipMarkup);
    return markup.GetDisplayText(text);
  });
}

INT_PTR CXTPToolTipContext::FillInToolInfo(TOOLINFO* info, HWND window, CRect rect, INT_PTR hit, const CString& text) {
  if (info == nullptr) return hit;
  info->uFlags = TTF_IDISHWND;
  info->hwnd = window;
  info->uId = reinterpret_cast<UINT_PTR>(window);
  info->rect = rect;
  // The tip machinery frees the text with free().
  const std::size_t n = static_cast<std::size_t>(text.GetLength());
  auto* copy = static_cast<char*>(std::malloc(n + 1));
  if (copy != nullptr) {
    std::memcpy(copy, static_cast<LPCTSTR>(text), n);
    copy[n] = '\0';
  }
  // Null when the allocation failed.
  info->lpszText = copy;
  return hit;
}

INT_PTR CXTPToolTipContext::FillInToolInfo(TOOLINFO* info, HWND window, CRect rect, INT_PTR hit, const CString& title,
                                           const CString& description) {
  return FillInToolInfo(info, window, rect, hit, description.IsEmpty() ? title : title + "\n" + description);
}
