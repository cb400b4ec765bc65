#include "worksheet/model/WorksheetTexts.h"
#include "worksheet/export/ListSpreadsheetFileSaver.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <utility>
#include <vector>

#include "fileimport/ImportHelper.h"
#include "platform/window/CWinApp.h"
#include "platform/win/MessageBox.h"
#include "utilities/files/OvFile.h"
#include "winframework/dialogs/OvFileDialog.h"
#include "worksheet/floatstring/B2TDataContainer.h"
#include "worksheet/interface/BaseWorksheetInterface.h"

namespace {


constexpr const char* kSection = "List";
constexpr const char* kFilterKey = "FilterIndex";

// One line of the file, whole, without its line break (LF, CR LF or a final
// CR); false at the end of the file.
bool ReadLine(std::FILE* file, std::string& line) {
  line.clear();
  int c = 0;
  bool any = false;
  while ((c = std::fgetc(file)) != EOF) {
    any = true;
    if (c == '\n') break;
    line.push_back(static_cast<char>(c));
  }
  if (!any) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

// The 1-based filter whose patterns name the path's extension ("*.txt" in
// "*.txt;*.csv"), preferring `chosen`; `chosen` when the path has none or no
// filter names it. A user who types "list.txt" under another format's filter
// asks for a text file, not for "list.txt.dif".
int FilterOfTypedExtension(const std::vector<std::pair<CString, CString>>& filters, const std::string& path,
                           int chosen) {
  const std::size_t dot = path.find_last_of("./");
  if (dot == std::string::npos || path[dot] != '.' || dot + 1 == path.size()) return chosen;
  const std::string wanted = "*" + path.substr(dot);
  auto names = [&](int index) {
    if (index < 1 || index > static_cast<int>(filters.size())) return false;
    std::string list = filters[static_cast<std::size_t>(index - 1)].second.GetString();
    for (std::size_t from = 0; from <= list.size();) {
      std::size_t end = list.find(';', from);
      if (end == std::string::npos) end = list.size();
      std::string one = list.substr(from, end - from);
      one.erase(0, one.find_first_not_of(' '));
      one.erase(one.find_last_not_of(' ') + 1);
      if (one.size() == wanted.size() && strcasecmp(one.c_str(), wanted.c_str()) == 0) return true;
      from = end + 1;
    }
    return false;
  };
  if (names(chosen)) return chosen;
  for (int index = 1; index <= static_cast<int>(filters.size()); ++index)
    if (names(index)) return index;
  return chosen;
}

}  // namespace

bool ListSpreadsheetFileSaver::Save(int filterIndex, const char* fileName, bool askUser, const char* title) {
  VWStoSpreadsheetData data(m_sheet);
  ImportHelper helper;
  if (!askUser && fileName != nullptr && *fileName != 0)
    return helper.WriteSpreadsheetFile(fileName, filterIndex, &data, nullptr, nullptr);

  const bool validName = fileName != nullptr && *fileName != 0 && OvFile::IsValidFileName(fileName);
  ImportDialogData ofn;
  ImportHelper::GetWriteFileData(ofn);
  // The writer's filter list is pairs of zero-ended texts ended by one more
  // zero; the dialog takes "entry|pattern|" pairs.
  std::string filter;
  for (const char* p = ofn.filter; p != nullptr && *p; p += std::strlen(p) + 1) {
    filter += p;
    filter += '|';
  }
  if (!filter.empty()) filter += '|';
  OvFileDialog dialog(OvFileDialog::Export, FALSE, ofn.defaultExtension, validName ? fileName : "sprsheet1",
                      OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter.empty() ? nullptr : filter.c_str());
  const int remembered =
      AfxGetApp() ? static_cast<int>(AfxGetApp()->GetProfileInt(kSection, kFilterKey, 1)) : 1;
  dialog.m_ofn.nFilterIndex = static_cast<DWORD>(filterIndex == -1 ? remembered : filterIndex);
  const CString dialogTitle = title ? title : "";
  if (title != nullptr) dialog.m_ofn.lpstrTitle = dialogTitle;
  if (dialog.DoModal() != IDOK) return true;
  const CString path = dialog.GetPathName();
  const int chosen = FilterOfTypedExtension(dialog.GetFilterEntries(), path.GetString(),
                                            static_cast<int>(dialog.m_ofn.nFilterIndex));
  if (!helper.WriteSpreadsheetFile(path, chosen, &data, nullptr, nullptr)) return false;
  m_fileName = path;
  if (AfxGetApp()) AfxGetApp()->WriteProfileInt(kSection, kFilterKey, chosen);
  return true;
}

bool TextFileListSaverReader::Save(const BaseWorksheetInterface* sheet, const char* path, char delimiter) {
  BaseWorksheetInterface* data = const_cast<BaseWorksheetInterface*>(sheet);
  std::FILE* file = std::fopen(path, "w");
  if (file == nullptr) {
    const int error = errno;
    CString message = LoadWorksheetText(22012, "Could not open '");
    message += path;
    message += LoadWorksheetText(22013, "' for writing.\n");
    message += std::strerror(error);
    OvMessageBox(nullptr, message, nullptr, MB_OK | MB_ICONERROR);
    return false;
  }
  for (int r = 1; r <= data->GetRows(); ++r) {
    int last = data->GetCols();
    while (last >= 1 && data->GetData(last, r).IsEmpty()) --last;
    for (int c = 1; c <= last; ++c) {
      if (c > 1) std::fputc(delimiter, file);
      const CString text = data->GetData(c, r);
      std::fwrite(static_cast<const char*>(text), 1, static_cast<std::size_t>(text.GetLength()), file);
    }
    std::fputc('\n', file);
  }
  const bool failed = std::ferror(file) != 0;
  const int error = errno;
  if (std::fclose(file) != 0 || failed) {
    CString message = LoadWorksheetText(22014, "Error when writing to '");
    message += path;
    message += "'.\n";
    message += std::strerror(error);
    OvMessageBox(nullptr, message, nullptr, MB_OK | MB_ICONERROR);
    return false;
  }
  return true;
}

bool TextFileListSaverReader::Read(BaseWorksheetInterface* sheet, const char* path, char delimiter) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  // Whole lines and whole fields, however long: the sheet is sized from
  // what was read and filled from the same lines.
  std::vector<std::vector<std::string>> lines;
  std::string line;
  std::size_t widest = 0;
  while (ReadLine(file, line)) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
      const std::size_t at = line.find(delimiter, start);
      if (at == std::string::npos) {
        fields.emplace_back(line, start);
        break;
      }
      fields.emplace_back(line, start, at - start);
      start = at + 1;
    }
    widest = std::max(widest, fields.size());
    lines.push_back(std::move(fields));
  }
  std::fclose(file);
  if (lines.empty()) return false;
  sheet->ResetOff();
  sheet->ClearSpreadsheet();
  sheet->SetSize(static_cast<int>(widest), static_cast<int>(lines.size()));
  for (std::size_t r = 0; r < lines.size(); ++r)
    for (std::size_t c = 0; c < lines[r].size(); ++c)
      sheet->SetCellValue(static_cast<int>(c + 1), static_cast<int>(r + 1), lines[r][c].c_str());
  sheet->ResetOn();
  return true;
}
