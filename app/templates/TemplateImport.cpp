#include "app/templates/TemplateImport.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "app/templates/TemplateRegistry.h"
#include "app/templates/TemplatesFolder.h"
#include "platform/classlib/Utf8Append.h"
#include "platform/mht/WebArchive.h"
#include "platform/win/MessageBox.h"
#include "reportgen/TextFile.h"
#include "utilities/files/OvFile.h"
#include "utilities/files/OvPath.h"
#include "utilities/system/OvSystemInfo.h"

namespace {

int TimAsk(const CString& text, UINT type) { return OvMessageBox(nullptr, text, OvSystemInfo::GetApplicationName(), type); }

bool TimHasExtension(const char* path, const char* extension) {
  return OvGetFileExtension(path ? path : "").CompareNoCase(extension) == 0;
}

// Writes a UTF-16 or UTF-32 page as UTF-8 with its byte-order mark.
bool TimConvertToUtf8(const CString& source, const CString& destination) {
  CTextFileRead in(source);
  if (!in.IsOpen()) return false;
  std::string all;
  if (!in.Read(all, "\r\n")) return false;
  CTextFileWrite out(destination, CTextFileBase::TE_UTF8);
  if (!out.IsOpen()) return false;
  out.Write(all.c_str());
  return out.Close();
}

void TimAppendUtf8(std::string& out, std::uint32_t c) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
  utf8::AppendCodePoint(out, c);
}

// The text reader knows no UTF-32: such a page is decoded here and written
// as UTF-8 with its byte-order mark.
bool TimConvertUtf32ToUtf8(const CString& source, const CString& destination, bool bigEndian) {
  std::ifstream in(source.GetString(), std::ios::binary);
  if (!in) return false;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string text = "\xEF\xBB\xBF";
  for (size_t i = 4; i + 4 <= bytes.size(); i += 4) {
    const auto b = [&](size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + k])); };
    const std::uint32_t c = bigEndian ? (b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3))
                                      : (b(3) << 24 | b(2) << 16 | b(1) << 8 | b(0));
    TimAppendUtf8(text, c);
  }
  std::ofstream out(destination.GetString(), std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out << text;
  out.flush();
  return static_cast<bool>(out);
}

bool TimUnpackArchive(const CString& source, const CString& destination, const char* folder) {
  const CString title = OvGetFileTitle(destination);
  return UnpackMhtFile(source.GetString(), folder, (title + ".oztemplate").GetString(),
                       (title + "_files").GetString());
}

}  // namespace

int ImportTemplateFile(const char* path, bool isApplication) {
  const CString folder = GetTemplatesFolder();
  if (folder.IsEmpty()) return 2;
  const CString source(path ? path : "");
  const CString destination = OvPathAppend(folder, OvGetFileName(source));
  if (OvFile::FileExists(destination)) {
    if (OvGetCanonicalPath(source).CompareNoCase(OvGetCanonicalPath(destination)) == 0) return 2;
    CString question;
    if (isApplication)
      question.Format("The application '%s' already exists. Do you want to replace it?",
                      OvGetFileTitle(source).GetString());
    else
      question.Format("The template '%s' already exists. Do you want to replace it?",
                      OvGetFileName(destination).GetString());
    if (TimAsk(question, MB_YESNO | MB_ICONINFORMATION) != IDYES) return 3;
  }
  return OvCopyFile(source, destination, false) ? 0 : 1;
}

std::vector<TemplateImportItem> MakeTemplateImportItems(const std::vector<CString>& files, const char* folder) {
  std::vector<TemplateImportItem> items;
  for (const CString& file : files) {
    TemplateImportItem item;
    item.sourcePath = file;
    CString name = OvGetFileName(file);
    const bool application = TimHasExtension(file, "ozapplication");
    if (!application) {
      name = OvFile::SetFileExtension(name, "oztemplate");
      if (OvFile::GetEncoding(file, true) == OvFile::EncodingUnknown) {
        item.disabled = true;
        item.import = false;
        item.comment = "This file cannot be used as a template.";
      }
    }
    item.targetPath = OvPathAppend(folder ? folder : "", name);
    if (!item.disabled && OvFile::FileExists(item.targetPath)) {
      item.import = false;
      if (OvComparePaths(file, item.targetPath)) {
        item.disabled = true;
        item.comment = "This template already exists in the template directory.";
      } else {
        item.comment = "This template already exists";
        if (!OvCanCreateFile(item.targetPath)) {
          item.comment += " and could not be overwritten";
          item.disabled = true;
        }
      }
    }
    items.push_back(item);
  }
  return items;
}

bool ImportTemplateItem(const TemplateImportItem& item, const char* folder) {
  const CString& source = item.sourcePath;
  if (TimHasExtension(source, "ozapplication")) return OvCopyFile(source, item.targetPath, false);
  const OvFile::ETextFileEncoding encoding = OvFile::GetEncoding(source, true);
  if (encoding == OvFile::EncodingUnknown) return false;
  if (TimHasExtension(source, "mht") || TimHasExtension(source, "mhtml"))
    return TimUnpackArchive(source, item.targetPath, folder);
  if (encoding == OvFile::EncodingUtf32BE || encoding == OvFile::EncodingUtf32LE)
    return TimConvertUtf32ToUtf8(source, item.targetPath, encoding == OvFile::EncodingUtf32BE);
  if (encoding >= OvFile::EncodingUtf16BE) return TimConvertToUtf8(source, item.targetPath);
  return OvCopyFile(source, item.targetPath, false);
}

void ImportTemplateFiles(const std::vector<CString>& files) {
  const CString folder = GetTemplatesFolder();
  if (folder.IsEmpty()) return;
  std::vector<TemplateImportItem> items = MakeTemplateImportItems(files, folder);
  ImportTemplatesDlg dialog(items);
  if (dialog.DoModal() != IDOK) return;
  CString failures;
  int imported = 0;
  for (const TemplateImportItem& item : items) {
    if (!item.import || item.disabled) continue;
    if (ImportTemplateItem(item, folder)) ++imported;
    else failures += OvGetFileName(item.sourcePath) + "\n";
  }
  if (!failures.IsEmpty()) {
    TimAsk("The following files could not be imported as templates:\n\n" + failures, MB_OK | MB_ICONWARNING);
    return;
  }
  GetTemplateChangeHandler().registry.Reload();
  TimAsk(imported == 1 ? "Your template is now imported and ready to be used."
                       : "Your templates are now imported and ready to be used.",
         MB_OK | MB_ICONINFORMATION);
}
