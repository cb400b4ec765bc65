/*
 * Lays out a dialog template in code and turns what is typed into it into a connection text and a
 * one-line SQL statement. The template has to be registered before CDialog gets its id, so the
 * constructor registers it in its base initializer. A source chosen from the list is only copied
 * into the edit field, and OnOK reads that field, never the list. The dialog closes with IDOK only
 * when the run function returns true.
 */
#include "fileimport/database/DatabaseQueryDialog.h"

#include <utility>

#include "fileimport/ImportUserInterface.h"
#include "fileimport/database/OdbcQuery.h"
#include "platform/win/MessageBox.h"
#include "platform/window/DialogTemplate.h"

namespace {

const char kQueryCaption[] = "Import from Database";

void RegisterDatabaseQueryTemplate() {
  // Both the load-time registration and each constructor call come here, so a template that is
  // already registered is left as it is.
  if (ui::DialogTemplates::Find(DatabaseQueryDialog::kTemplateId) != nullptr) return;
  using ui::WidgetKind;
  typedef DatabaseQueryDialog D;
  const DWORD child = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  ui::DialogTemplate t;
  t.id = D::kTemplateId;
  t.caption = kQueryCaption;
  t.rect = CRect(0, 0, 300, 190);
  t.controls = {
      {WidgetKind::Static, IDC_STATIC, "Data sources:", CRect(7, 8, 60, 17)},
      {WidgetKind::ComboBox, D::kSourcesId, "", CRect(62, 6, 293, 90), child | CBS_DROPDOWNLIST},
      {WidgetKind::Static, IDC_STATIC, "Data source name or connection string (Driver=...;Database=...):",
       CRect(7, 24, 293, 33)},
      {WidgetKind::Edit, D::kSourceId, "", CRect(7, 35, 293, 47), child | ES_AUTOHSCROLL},
      {WidgetKind::Static, IDC_STATIC, "Password (optional):", CRect(7, 55, 90, 64)},
      {WidgetKind::Edit, D::kPasswordId, "", CRect(92, 53, 200, 65), child | ES_AUTOHSCROLL | ES_PASSWORD},
      {WidgetKind::Static, IDC_STATIC, "SQL query:", CRect(7, 72, 293, 81)},
      {WidgetKind::Edit, D::kQueryId, "", CRect(7, 83, 293, 160), child | ES_MULTILINE | WS_VSCROLL},
      {WidgetKind::Button, IDOK, "Run Query", CRect(186, 168, 236, 182), child | BS_DEFPUSHBUTTON},
      {WidgetKind::Button, IDCANCEL, "Cancel", CRect(243, 168, 293, 182), child},
  };
  ui::DialogTemplates::Register(t);
}
// Named at load, so that the program can list its templates without making the dialog.
OZ_DIALOG_TEMPLATES_AT_LOAD(&RegisterDatabaseQueryTemplate);

void Tell(CWnd* parent, const char* text) {
  ImportUserInterface::Get().MessageBox(parent, text, kQueryCaption, MB_OK | MB_ICONWARNING);
}

}  // namespace

BEGIN_MESSAGE_MAP(DatabaseQueryDialog, CDialog)
  ON_CBN_SELCHANGE(DatabaseQueryDialog::kSourcesId, &DatabaseQueryDialog::OnSourceChosen)
END_MESSAGE_MAP()

DatabaseQueryDialog::DatabaseQueryDialog(std::vector<std::string> sources, RunQuery run, CWnd* parent)
    : CDialog((RegisterDatabaseQueryTemplate(), kTemplateId), parent),
      m_sources(std::move(sources)),
      m_run(std::move(run)) {}

// With source "sales" and password "a}b" the result is "DSN=sales;PWD={a}}b}".
std::string DatabaseQueryDialog::MakeConnection(const std::string& source, const std::string& password) {
  std::string connection = OdbcQuery::ConnectionFor(source);
  // An empty connection goes back without a PWD part, so that OnOK can still tell that no source
  // was given.
  if (connection.empty() || password.empty()) return connection;
  // In braces the password may hold ";" and "="; a "}" is written twice.
  std::string braced = "{";
  for (const char c : password) {
    braced.push_back(c);
    if (c == '}') braced.push_back('}');
  }
  braced.push_back('}');
  if (connection.back() != ';') connection.push_back(';');
  return connection + "PWD=" + braced;
}

std::string DatabaseQueryDialog::OneLine(const std::string& sql) {
  std::string line;
  for (std::size_t i = 0; i < sql.size(); ++i) {
    const char c = sql[i];
    // The "\r" of a "\r\n" pair is skipped and its "\n" gives the space, so "a\r\nb" becomes "a b"
    // with one space; a lone "\r" or "\n" gives one as well.
    if (c == '\r' && i + 1 < sql.size() && sql[i + 1] == '\n') continue;
    line.push_back(c == '\r' || c == '\n' ? ' ' : c);
  }
  return line;
}

BOOL DatabaseQueryDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  m_sourceList.SubclassDlgItem(kSourcesId, this);
  for (const std::string& name : m_sources) m_sourceList.AddString(name.c_str());
  m_sourceList.EnableWindow(m_sources.empty() ? FALSE : TRUE);
  if (CWnd* source = GetDlgItem(static_cast<int>(kSourceId))) source->SetFocus();
  // The focus is placed here.
  return FALSE;
}

void DatabaseQueryDialog::OnSourceChosen() {
  const int chosen = m_sourceList.GetCurSel();
  // The combo box is created without CBS_SORT, so its index is also the index in m_sources. With
  // nothing chosen the index is negative and the edit field keeps its text.
  if (chosen < 0 || chosen >= static_cast<int>(m_sources.size())) return;
  SetDlgItemText(static_cast<int>(kSourceId), m_sources[static_cast<std::size_t>(chosen)].c_str());
}

std::string DatabaseQueryDialog::ControlText(UINT id) const {
  CString text;
  // A control that is not found reads as empty text, which OnOK treats like a field left blank.
  if (const CWnd* control = GetDlgItem(static_cast<int>(id))) control->GetWindowText(text);
  return text.GetString();
}

void DatabaseQueryDialog::OnOK() {
  const std::string connection = MakeConnection(ControlText(kSourceId), ControlText(kPasswordId));
  if (connection.empty()) {
    Tell(this, "Give the name of a data source or a connection string.");
    return;
  }
  const std::string sql = OneLine(ControlText(kQueryId));
  // Spaces and tabs are enough to test for, because OneLine has already turned line breaks into
  // spaces.
  if (sql.find_first_not_of(" \t") == std::string::npos) {
    Tell(this, "Give the SQL query to run.");
    return;
  }
  // A failed run has told the user why; the dialog stays for a second try.
  if (m_run && m_run(connection, sql)) EndDialog(IDOK);
}
