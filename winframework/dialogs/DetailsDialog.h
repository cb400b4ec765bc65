#pragma once
// A short message beside an icon with a Details button that unfolds a
// read-only box holding a longer technical text. While MuteDetailsDialog is
// muted, the texts go to its listeners instead of the screen.
#include <functional>
#include <memory>

#include "platform/classlib/CString.h"
#include "winframework/dialogs/OvDialog.h"
#include "winframework/dialogs/StockIconStatic.h"

void DetailsDialog(const char* message, const char* details, unsigned int type);
void DetailsDialog(const char* message, const char* details, const char* caption, unsigned int type);
void DetailsDialog(CWnd* parent, const char* message, const char* details, const char* caption, unsigned int type);

class MuteDetailsDialog {
public:
  using Listener = std::function<void(const char* message, const char* details, const char* caption)>;
  static MuteDetailsDialog* Instance();
  void Mute(bool mute) { m_muted = mute; }
  bool IsMuted() const { return m_muted; }
  // Connects a listener; the returned number disconnects it.
  int Connect(Listener listener);
  void Disconnect(int connection);
  void operator()(const char* message, const char* details, const char* caption);

private:
  MuteDetailsDialog();
  ~MuteDetailsDialog();
  struct Signal;
  std::unique_ptr<Signal> m_signal;
  bool m_muted = false;
};

// The dialog itself; it shows itself modally from its constructor.
class DetailsDialogClass : public OvDialog {
public:
  DetailsDialogClass(CWnd* parent, const char* message, const char* details, const char* caption, unsigned int type);
  static constexpr UINT kIconId = 13066;
  static constexpr UINT kMessageId = 13043;
  static constexpr UINT kDetailsButtonId = 13042;
  static constexpr UINT kDetailsEditId = 13041;
  bool IsCollapsed() const { return m_collapsed; }
  unsigned int GetIconKind() const { return m_type; }
  StockIconStatic& IconControl() { return m_icon; }

protected:
  BOOL OnInitDialog() override;
  void OnDetails();
  void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

private:
  bool m_collapsed = false;
  CString m_message;
  CString m_details;
  CString m_caption;
  unsigned int m_type;
  CRect m_folded;
  CRect m_expanded;
  CRect m_foldedMin;
  CRect m_unfoldedMin;
  bool m_initialised = false;
  StockIconStatic m_icon;
};
