#include "app/templates/TemplateNames.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "app/templates/TemplatesFolder.h"
#include "utilities/files/OvFile.h"
#include "utilities/files/OvPath.h"

namespace {

const BuiltInTemplate kBuiltInTemplates[] = {
    {147, "PCA", "default_pca_.oztemplate"},
    {148, "PLS", "default_pls_.oztemplate"},
    {145, "OPLS", "default_opls_.oztemplate"},
    {150, "PLS-DA", "default_plsda_.oztemplate"},
    {146, "OPLS-DA", "default_oplsda_.oztemplate"},
    {149, "Batch PLS", "default_batch_pls_.oztemplate"},
    {200, "Batch", "default_batch_.oztemplate"},
    {144, "No Model", "default_nomodel_.oztemplate"},
    {164, "Unfitted", "default_unfitted_.oztemplate"},
};

const char* const kObjectiveSuffixes[] = {
    "_nir_pca_",     "_nir_pls_",     "_nir_plsda_",     "_nir_opls_",     "_nir_oplsda_",
    "_raman_pca_",   "_raman_pls_",   "_raman_plsda_",   "_raman_opls_",   "_raman_oplsda_",
    "_spectra_pca_", "_spectra_pls_", "_spectra_plsda_", "_spectra_opls_", "_spectra_oplsda_",
    "_pca_",         "_pls_",         "_plsda_",         "_opls_",         "_oplsda_",
    "_batch",
};

CString LowerName(const char* text) {
  CString lower(text);
  lower.MakeLower();
  return lower;
}

}  // namespace

const BuiltInTemplate* GetBuiltInTemplates(int& count) {
  count = static_cast<int>(sizeof(kBuiltInTemplates) / sizeof(kBuiltInTemplates[0]));
  return kBuiltInTemplates;
}

CString BuildDefaultTemplateBaseName(const char* prefix, int modelType, bool batch, bool upperLevel) {
  const char* objective = "pca";
  switch (modelType) {
    case 2: objective = "pls"; break;
    case 4:
    case 8: objective = "opls"; break;
    case 82: objective = "plsda"; break;
    case 88: objective = "oplsda"; break;
    default: break;
  }
  CString name;
  if (!batch)
    name.Format("%s%s_%s_", prefix, "", objective);
  else if (upperLevel)
    name.Format("%s%s_batch_%s_", prefix, "", objective);
  else
    name.Format("%s%s_batch", prefix, "");
  return name;
}

CString GetDefaultTemplateFilePath(const char* prefix, int modelType, bool batch, bool upperLevel) {
  return OvPathAppend(GetTemplatesFolder(), BuildDefaultTemplateBaseName(prefix, modelType, batch, upperLevel) +
                                                ".oztemplate");
}

CString GetCustomDefaultTemplatePath(const char* folder, const char* fileName, const char* application) {
  const CString name = OvGetFileName(fileName != nullptr ? fileName : "");
  CString target = folder != nullptr ? folder : "";
  if (target.IsEmpty() || name.IsEmpty()) return CString();
  if (application != nullptr && *application != '\0') {
    const CString sub = OvPathAppend(target, application);
    std::error_code error;
    std::filesystem::create_directories(sub.GetString(), error);
    if (std::filesystem::is_directory(sub.GetString(), error)) target = sub;
  }
  return OvPathAppend(target, name);
}

CString StripTemplateObjectiveSuffix(const char* pathOrName) {
  CString name = OvGetFileTitle(pathOrName);
  for (const char* suffix : kObjectiveSuffixes) {
    const int at = LowerName(name).Find(suffix);
    if (at >= 0) name = name.Left(at) + name.Mid(at + static_cast<int>(std::char_traits<char>::length(suffix)));
  }
  return name;
}

CString GetTemplateObjectiveLabel(const char* pathOrName) {
  const CString lower = LowerName(pathOrName);
  if (lower.Find("_pca_") >= 0) return "PCA";
  if (lower.Find("_pls_") >= 0) return "PLS";
  if (lower.Find("_opls_") >= 0) return "OPLS";
  if (lower.Find("_plsda_") >= 0) return "PLS-DA";
  if (lower.Find("_oplsda_") >= 0) return "OPLS-DA";
  if (lower.Find("_batch") >= 0) return "Batch";
  return CString();
}

bool GetModelTypeFromTemplateName(const char* pathOrName, bool& batch, int& modelType) {
  const CString lower = LowerName(pathOrName);
  static const struct {
    const char* marker;
    int type;
  } kMarkers[] = {{"_pca_", 17}, {"_pls_", 2}, {"_opls_", 8}, {"_plsda_", 82}, {"_oplsda_", 88}};
  const bool hasBatch = lower.Find("_batch") >= 0;
  for (const auto& marker : kMarkers)
    if (lower.Find(marker.marker) >= 0) {
      modelType = marker.type;
      batch = hasBatch;
      return true;
    }
  if (hasBatch) {
    modelType = 2;
    batch = true;
    return true;
  }
  return false;
}

int GetModelTypeFromResourceId(int resourceId, bool& batch) {
  batch = false;
  switch (resourceId) {
    case 145: return 8;
    case 146: return 88;
    case 150: return 82;
    case 148: return 2;
    case 200: batch = true; return 2;
    default: return 17;
  }
}

int GetDefaultTemplateResourceId(bool batch, int modelType) {
  switch (modelType) {
    case 2:
    case 66: return batch ? 200 : 148;
    case 4:
    case 8: return 145;
    case 82: return 150;
    case 88: return 146;
    default: return 147;
  }
}

bool IsDefaultTemplateOfType(const char* path, int modelType) {
  if (StripTemplateObjectiveSuffix(path).CompareNoCase("default") != 0) return false;
  const CString whole(path);
  switch (modelType) {
    case 255: return true;
    case 2: return whole.Find("_pls_") >= 0;
    case 8: return whole.Find("_opls_") >= 0;
    case 17: return whole.Find("_pca_") >= 0;
    case 82: return whole.Find("_plsda_") >= 0;
    case 88: return whole.Find("_oplsda_") >= 0;
    default: return false;
  }
}

bool GetDefaultTemplatePath(int resourceId, CString& path) {
  const CString folder = GetTemplatesFolder();
  for (const auto& entry : kBuiltInTemplates) {
    if (entry.resourceId != resourceId) continue;
    const CString candidate = OvPathAppend(folder, entry.fileName);
    if (OvFile::FileExists(candidate)) {
      path = candidate;
      return true;
    }
  }
  path.Empty();
  return false;
}

bool HasDefaultTemplateFiles() {
  const CString folder = GetTemplatesFolder();
  for (const auto& entry : kBuiltInTemplates)
    if (OvFile::FileExists(OvPathAppend(folder, entry.fileName))) return true;
  return false;
}

CString GetDefaultTemplateObjective(int resourceId) {
  for (const auto& entry : kBuiltInTemplates)
    if (entry.resourceId == resourceId) return entry.objective;
  return CString();
}

bool IsObservationDefaultTemplate(const char* name, const char* path) {
  const CString title = OvGetFileName(path != nullptr ? path : "");
  for (const int id : {147, 148, 145, 150, 146})
    for (const auto& entry : kBuiltInTemplates)
      if (entry.resourceId == id &&
          (CString(name != nullptr ? name : "").CompareNoCase(entry.objective) == 0 ||
           (!title.IsEmpty() && title.CompareNoCase(entry.fileName) == 0)))
        return true;
  return false;
}

CString ResolveTemplatePath(const char* nameOrPath) {
  if (OvFile::FileExists(nameOrPath)) return nameOrPath;
  CString path = OvPathAppend(GetTemplatesFolder(), nameOrPath);
  if (path.GetLength() < 11 || path.Mid(path.GetLength() - 11).CompareNoCase(".oztemplate") != 0)
    path += ".oztemplate";
  return OvFile::FileExists(path) ? path : CString();
}
