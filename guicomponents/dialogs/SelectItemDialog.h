#pragma once
// Ready-made dialogs that let the user pick one text, several texts by check
// boxes, or texts with one of up to six options; and the dialog that picks
// an existing class (or phase) name or takes a new one, proposing the next
// free number.
#include <string>
#include <vector>

#include "guicomponents/CheckComboBox.h"
#include "platform/classlib/CString.h"
#include "winframework/controls/OvListCtrl.h"
#include "winframework/dialogs/OvDialog.h"

int OvSingleSelectItemDialog(const char* caption, const char* message, const char* header,
                             const std::vector<std::string>& items, int* selected, bool allowEmpty,
                             CWnd* parent = nullptr);
int OvMultiSelectItemDialog(const char* caption, const char* message, const char* header,
                            const std::vector<std::string>& items, std::vector<int>* checked, bool allowEmpty,
                            CWnd* parent = nullptr);
int OvOptionMultiSelectItemDialog(const char* caption, const char* message, const char* header,
                                  const std::vector<std::string>& items, std::vector<int>* chosen,
                                  const std::vector<std::string>& options, int* option, bool singleSelect,
                                  bool allowEmpty, CWnd* parent = nullptr);

class SelectItemDialog : public OvDialog {
public:
  // checked: rows checked at the start and on OK (check-box mode); selected:
  // the row selected (single-select mode; null in check-box mode).
  SelectItemDialog(UINT templateId, const char* caption, const char* message, const char* header,
                   const std::vector<std::string>& items, std::vector<int>* checked, int* selected,
                   std::vector<std::string> options, int* option, bool singleSelect, bool allowEmpty, CWnd* parent);

  OvListCtrl& GetList() { return m_list; }
  // Whether OK can be pressed now.
  bool CanFinish();
  static const UINT kOptionIds[6];

protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnUpdateOK(CCmdUI* cmdUI);
  void OnDblClk(NMHDR* hdr, LRESULT* result);
  void OnContextMenu(CWnd* window, CPoint point);
  void OnSelectAll();
  void OnUnselectAll();
  void OnComplement();
  void OnSelectMarked();
  void OnUnselectMarked();
  DECLARE_MESSAGE_MAP()

private:
  void SizeToMessage();

  CString m_caption;
  CString m_message;
  CString m_header;
  OvListCtrl m_list;
  const std::vector<std::string>& m_items;
  std::vector<std::string> m_options;
  int* m_option;
  int* m_selected;
  int m_ownSelected = -1;
  std::vector<int>* m_checked;
  bool m_allowEmpty;
  bool m_singleSelect;
};

class SelectNewClassDialog : public OvDialog {
public:
  SelectNewClassDialog(const std::vector<std::string>& names, bool phase, CWnd* parent = nullptr);
  // The chosen or typed name; empty for "No Class".
  const CString& GetSelected() const { return m_selected; }
  OvComboBox& GetCombo() { return m_combo; }

protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

private:
  const std::vector<std::string>& m_names;
  bool m_phase;
  OvComboBox m_combo;
  CString m_selected;
};
