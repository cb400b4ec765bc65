/*
 * Opens application packages, reads their templates and icons, and keeps the usable ones in a
 * registry under running ids. CopyApplications sets the registry's folder, brings in shipped
 * packages unless the profile shows that this was done for the present program file, and ends with
 * Reload. Reload opens the packages in the folder, whose constructor loads the templates at once,
 * and then numbers packages and templates together with their icons. Ids and pointers from the
 * Find methods hold only until the next Reload, which empties the package list.
 */
#include "app/templates/ApplicationPackage.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "app/templates/PackageArchive.h"
#include "app/templates/SectionHelpers.h"
#include "app/templates/TemplateFiles.h"
#include "app/templates/TemplateNames.h"
#include "platform/window/CWinApp.h"
#include "utilities/config/XMLSection.h"
#include "utilities/files/OvPath.h"
#include "utilities/log/Log.h"

#ifndef OZ_PROGRAM_DATA_FOLDER
#define OZ_PROGRAM_DATA_FOLDER "../share/ozmira"
#endif

namespace {

bool IsTemplateEntry(const std::string& name) {
  const CString extension = OvGetFileExtension(name.c_str());
  for (const char* page : {"htm", "html", "oztemplate", "mht", "mhtml"})
    if (extension.CompareNoCase(page) == 0) return true;
  return false;
}

CString LowerText(const char* text) {
  CString lower(text);
  lower.MakeLower();
  return lower;
}

void LogPackage(const char* function, const CString& message) {
  Log::WriteMessage("ApplicationRegistry", function, message, Log::Warning);
}

// Seconds and nanoseconds since 1970 as 100 ns steps since 1601.
std::int64_t ToFileTime(std::int64_t seconds, long nanoseconds) {
  // 11644473600 is the number of seconds from 1601 to 1970. Second 1 with 250 ns gives
  // 116444736010000002, as the division drops what is below 100 ns.
  return (seconds + 11644473600LL) * 10000000LL + nanoseconds / 100;
}

// The lowest byte comes first whatever the machine's byte order: 0x0102 is stored as 02 01 and six
// zero bytes. FileTimeFromBytes reads the same order back.
std::vector<std::uint8_t> FileTimeBytes(std::int64_t value) {
  std::vector<std::uint8_t> bytes(8);
  for (int n = 0; n < 8; ++n) bytes[static_cast<std::size_t>(n)] = static_cast<std::uint8_t>((static_cast<std::uint64_t>(value) >> (8 * n)) & 0xff);
  return bytes;
}

// Reads exactly eight bytes without looking at the size, so the caller has to check it first, as
// CopyApplications does.
std::int64_t FileTimeFromBytes(const std::vector<std::uint8_t>& bytes) {
  std::uint64_t value = 0;
  for (int n = 7; n >= 0; --n) value = (value << 8) | bytes[static_cast<std::size_t>(n)];
  return static_cast<std::int64_t>(value);
}

// Returns a reference to the pointer itself, so that SetApplicationProfileStore can assign through
// the call.
ApplicationProfileStore*& ProfileStoreOverride() {
  static ApplicationProfileStore* store = nullptr;
  return store;
}

// The folder of the program's installed data (share/ozmira beside bin).
CString ProgramDataFolder(const CString& programFolder) {
  if (programFolder.IsEmpty()) return CString();
  // With the default folder, /opt/ozmira/bin becomes /opt/ozmira/share/ozmira. The ".." is
  // resolved in the text alone, without asking the file system.
  return CString((std::filesystem::path(programFolder.GetString()) / OZ_PROGRAM_DATA_FOLDER).lexically_normal().string());
}

// Asks Linux for the running executable. An empty result has no file time, so CopyApplications
// then copies without consulting the profile.
CString ProgramPath() {
  std::error_code error;
  const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? CString() : CString(path.string());
}

}  // namespace

// Null and the empty text count as blank. The cast matters because isspace is undefined for
// negative char values.
bool IsBlankText(const char* text) {
  for (; text && *text; ++text)
    if (!std::isspace(static_cast<unsigned char>(*text))) return false;
  return true;
}

// ---------------------------------------------------------------------------

CString ApplicationTemplate::GetObjective() const {
  const CString label = GetTemplateObjectiveLabel(OvGetFileTitle(file));
  if ((label == "PLS" || label == "OPLS") && useOPLS) return "PLS/OPLS";
  if (label == "PLS-DA" && useOPLS) return "PLS-DA/OPLS-DA";
  return label;
}

// The file name decides first; the template's own flags are asked only when the name gives no
// type, and 17 is the answer when none of them is set.
int ApplicationTemplate::GetModelType() const {
  bool batch = false;
  int type = 0;
  if (GetModelTypeFromTemplateName(file, batch, type)) return type;
  if (IsPLS()) return 2;
  if (IsOPLS()) return 8;
  if (IsPLSDA()) return 82;
  if (IsOPLSDA()) return 88;
  return 17;
}

// The underscores on both sides keep the types apart: "_pls_" is found neither in "_opls_" nor in
// "_plsda_". With useOPLS set, a "_pls_" file fits type 8 as well as type 2, and a "_plsda_" file
// fits 88 as well as 82.
bool ApplicationTemplate::FitsModelType(int modelType) const {
  const CString lower = LowerText(file);
  switch (modelType) {
    case 2: return lower.Find("_pls_") >= 0;
    case 8: return lower.Find("_opls_") >= 0 || (useOPLS && lower.Find("_pls_") >= 0);
    case 17: return lower.Find("_pca_") >= 0;
    case 82: return lower.Find("_plsda_") >= 0;
    case 88: return lower.Find("_oplsda_") >= 0 || (useOPLS && lower.Find("_plsda_") >= 0);
    case 255: return true;
    default: return false;
  }
}

int ApplicationTemplate::GetRank(const ApplicationTemplate& t) {
  const CString label = t.GetObjective();
  if (label == "PCA") return 0;
  if (label == "PLS/OPLS") return 1;
  if (label == "PLS-DA") return 2;
  return 3;
}

// False means only that the text is no XML. XML without an "ApplicationSettings" section gives
// true and an empty template list, which makes Load look through the package's entries instead.
bool ApplicationSettings::Read(const std::string& text) {
  std::unique_ptr<XMLSection> xml(XMLSection::CreateXMLSectionFromString(text.c_str()));
  if (!xml) return false;
  templates.clear();
  if (!xml->ChangeSubSection("ApplicationSettings")) return true;
  xml->ReadKey("Name", name);
  xml->ReadKey("Description", description);
  xml->ReadKey("Icon", icon);
  if (SectionPtr list = ChildSection(xml.get(), "Templates")) {
    // Template sections are numbered from 1. One without a "File" key is dropped, since the file
    // is what the package later reads the template from.
    const int count = list->NumSubSections("Template");
    for (int n = 1; n <= count; ++n) {
      SectionPtr child = ChildSection(list.get(), "Template", n);
      if (!child) continue;
      ApplicationTemplate t;
      child->ReadKey("File", t.file);
      child->ReadKey("Icon", t.icon);
      child->ReadKey("Objective", t.objective);
      child->ReadKey("ToolTip", t.toolTip);
      if (!t.file.IsEmpty()) templates.push_back(t);
    }
  }
  if (SectionPtr page = ChildSection(xml.get(), "CreateProjectPage")) page->ReadKey("Path", createProjectPage);
  return true;
}

// ---------------------------------------------------------------------------

ApplicationPackage::ApplicationPackage(const char* file) : path(file) {
  // A refused archive leaves a null pointer and its reason in refusal; Load then returns at once,
  // and callers find out through IsOpen.
  std::string why;
  archive = PackageArchive::Open(file, &why);
  refusal = why.c_str();
  Load();
}

bool ApplicationPackage::IsOpen() const { return archive != nullptr; }

bool ApplicationPackage::Load() {
  templates.clear();
  brokenSettings = false;
  if (!archive) return false;
  try {
    const std::vector<std::string> entries = archive->GetEntryNames();
    const CString title = OvGetFileTitle(path);
    bool settingsRead = false;
    // Only the first XML entry in the archive's order is taken as the settings; later ones are not
    // looked at.
    for (const std::string& entry : entries) {
      if (OvGetFileExtension(entry.c_str()).CompareNoCase("xml") != 0) continue;
      std::string text;
      archive->ReadEntry(entry, text);
      // Keeps the text up to the first zero byte, or all of it when there is none, because find
      // then returns npos.
      text = text.substr(0, text.find('\0'));
      settingsRead = settings.Read(text);
      if (!settingsRead) {
        // Sets this case apart from a package that has no settings entry: the registry skips a
        // broken one, while the other still gets its templates from the entries.
        brokenSettings = true;
        return false;
      }
      break;
    }
    if (settingsRead) {
      templates = settings.templates;
      for (ApplicationTemplate& t : templates) {
        // The application and name are set after ReadFromString, so they come from the package's
        // file title and the template's file name whatever the text holds.
        t.ReadFromString(ReadEntryText(t.file));
        t.application = title;
        t.name = OvGetFileTitle(t.file);
      }
    }
    // Reached without a settings entry and also when the settings list no templates. The settings'
    // own order is kept above, while templates found here are sorted by rank.
    if (templates.empty()) {
      for (const std::string& entry : entries) {
        if (!IsTemplateEntry(entry)) continue;
        ApplicationTemplate t;
        t.file = entry.c_str();
        t.ReadFromString(ReadEntryText(entry.c_str()));
        t.application = title;
        t.name = OvGetFileTitle(entry.c_str());
        templates.push_back(t);
      }
      // A stable sort leaves templates of equal rank in the order of the archive's entries.
      std::stable_sort(templates.begin(), templates.end(), [](const ApplicationTemplate& a, const ApplicationTemplate& b) {
        return ApplicationTemplate::GetRank(a) < ApplicationTemplate::GetRank(b);
      });
    }
  } catch (const std::exception&) {
    return false;
  }
  return !templates.empty();
}

CString ApplicationPackage::GetName() const { return settings.name.IsEmpty() ? OvGetFileTitle(path) : settings.name; }

std::string ApplicationPackage::ReadEntryText(const char* entry) const {
  std::string bytes;
  if (!archive || !archive->ReadEntry(entry, bytes)) return std::string();
  return bytes;
}

std::string ApplicationPackage::ReadEntryText(std::size_t templateIndex) const {
  return templateIndex < templates.size() ? ReadEntryText(templates[templateIndex].file) : std::string();
}

PackagePicture ApplicationPackage::LoadPicture(const CString& entry) const {
  PackagePicture picture;
  std::string bytes;
  // An empty name, a closed archive, an entry that cannot be read and bytes that do not decode as
  // PNG all end in the default picture.
  if (!entry.IsEmpty() && archive && archive->ReadEntry(entry.str(), bytes) && DecodePngPicture(bytes, picture))
    return picture;
  return LoadDefaultPackagePicture();
}

PackagePicture ApplicationPackage::LoadIcon() const { return LoadPicture(settings.icon); }

PackagePicture ApplicationPackage::LoadTemplateIcon(std::size_t index) const {
  return index < templates.size() ? LoadPicture(templates[index].icon) : LoadDefaultPackagePicture();
}

// The first template with this file name wins, ignoring case. Without a match the result is an
// empty picture, not the default one that LoadTemplateIcon gives for a bad index.
PackagePicture ApplicationPackage::LoadTemplateIconByFile(const char* file) const {
  for (std::size_t n = 0; n < templates.size(); ++n)
    if (templates[n].file.CompareNoCase(file) == 0) return LoadTemplateIcon(n);
  return PackagePicture();
}

std::vector<ApplicationTemplate> ApplicationPackage::GetTemplatesForModelType(int modelType) const {
  // The low four bits carry the method and the range 80 to 95 marks the discriminant types: 82
  // gives 2 and 88 gives 8, both discriminant, while 17 gives 1.
  const int base = modelType & 0xF;
  const bool da = modelType >= 80 && modelType <= 95;
  std::vector<ApplicationTemplate> taken;
  std::vector<CString> labels;
  for (const ApplicationTemplate& t : templates) {
    CString label = GetTemplateObjectiveLabel(t.file);
    if (label.IsEmpty()) label = t.GetObjectiveName();
    bool take = false;
    if (da)
      take = label.Find("DA") >= 0;
    else if (base == 2 || base == 4 || base == 8)
      // "PLS" is inside "PLS-DA" and "OPLS-DA" too: a regression model is
      // not offered the report of a discriminant one.
      take = label.Find("PLS") >= 0 && label.Find("DA") < 0;
    else
      take = label == "PCA";
    if (take) {
      taken.push_back(t);
      labels.push_back(label);
    }
  }
  // A single match is returned even if it is of the other kind, so type 8 still gets a lone "PLS"
  // template. Base 1 is not narrowed either.
  if (taken.size() <= 1 || base == 1) return taken;
  std::vector<ApplicationTemplate> opls, rest;
  // For type 88 with "PLS-DA" and "OPLS-DA" templates both are taken above, and only the OPLS one
  // is returned; type 82 gets the other. If the preferred group is empty, the other group is
  // returned.
  for (std::size_t n = 0; n < taken.size(); ++n) (labels[n].Find("OPLS") >= 0 ? opls : rest).push_back(taken[n]);
  if (base == 4 || base == 8) return opls.empty() ? rest : opls;
  return rest.empty() ? opls : rest;
}

// ---------------------------------------------------------------------------

ApplicationRegistry& ApplicationRegistry::Instance() {
  static ApplicationRegistry registry;
  return registry;
}

// The folder must be set before the call. With an empty one the registry is left without packages
// and icons, and false is returned.
bool ApplicationRegistry::Reload() {
  packages.clear();
  imageManager.RemoveAll();
  if (!LoadFolder()) return false;
  return LoadIcons();
}

bool ApplicationRegistry::LoadFolder() {
  if (folder.IsEmpty()) return false;
  // Sorted by name, so that ids do not depend on the file system's order.
  std::vector<std::filesystem::path> files;
  std::error_code error;
  // The error_code forms keep the iterator from throwing. A folder that cannot be read ends the
  // loop at once and counts as having no packages, so the method still returns true.
  for (std::filesystem::directory_iterator it(folder.str(), error), end; !error && it != end; it.increment(error)) {
    std::error_code kind;
    if (it->is_directory(kind)) continue;
    if (OvGetFileExtension(it->path().c_str()).CompareNoCase("ozapplication") == 0) files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    ApplicationPackage package(file.c_str());
    if (!package.IsOpen()) {
      LogPackage("LoadFolder", "Skipped " + CString(file.string()) + ": " + package.GetRefusal() + ".");
      continue;
    }
    if (package.HasBrokenSettings()) {
      LogPackage("LoadFolder", "Skipped " + CString(file.string()) + ": its settings are not XML.");
      continue;
    }
    packages.push_back(package);
  }
  return true;
}

bool ApplicationRegistry::LoadIcons() {
  imageManager.RemoveAll();
  // One counter serves packages and templates, so no id is used twice in the image manager. A
  // package with two templates gets 1 and they get 2 and 3; the next package starts at 4.
  int id = 1;
  for (ApplicationPackage& package : packages) {
    package.id = id;
    imageManager.SetIcon(id++, package.LoadIcon());
    for (ApplicationTemplate& t : package.templates) {
      imageManager.SetIcon(id, package.LoadTemplateIconByFile(t.file));
      t.commandId = id++;
    }
  }
  return true;
}

// The pointer is into the registry's own list. Null means that no package has the id.
ApplicationPackage* ApplicationRegistry::FindById(int id) {
  for (ApplicationPackage& package : packages)
    if (package.id == id) return &package;
  return nullptr;
}

// GetName prefers the name in the settings and falls back on the file title, so a package can be
// found here under a name that its file does not have.
ApplicationPackage* ApplicationRegistry::FindByName(const char* name) {
  for (ApplicationPackage& package : packages)
    if (package.GetName().CompareNoCase(name) == 0) return &package;
  return nullptr;
}

// Goes by the file title alone, so a name in the settings does not change which package is the
// default.
ApplicationPackage* ApplicationRegistry::FindDefault() {
  for (ApplicationPackage& package : packages)
    if (OvGetFileTitle(package.GetPath()).CompareNoCase("default") == 0) return &package;
  return nullptr;
}

ApplicationPackage* ApplicationRegistry::FindByTemplateId(int id) {
  for (ApplicationPackage& package : packages)
    for (const ApplicationTemplate& t : package.templates)
      if (t.commandId == id) return &package;
  return nullptr;
}

// ---------------------------------------------------------------------------

bool InMemoryProfileStore::GetProfileBinary(const char* section, const char* entry, std::vector<std::uint8_t>& value) {
  // The section and entry are joined with a backslash into one key, the same way as in
  // WriteProfileBinary.
  const auto it = values.find(CString(section) + "\\" + entry);
  if (it == values.end()) return false;
  value = it->second;
  return true;
}

bool InMemoryProfileStore::WriteProfileBinary(const char* section, const char* entry,
                                              const std::vector<std::uint8_t>& value) {
  values[CString(section) + "\\" + entry] = value;
  return true;
}

bool WinAppProfileStore::GetProfileBinary(const char* section, const char* entry, std::vector<std::uint8_t>& value) {
  CWinApp* app = AfxGetApp();
  LPBYTE data = nullptr;
  UINT bytes = 0;
  if (app == nullptr || !app->GetProfileBinary(section, entry, &data, &bytes)) return false;
  value.assign(data, data + bytes);
  // The application object hands over an array that the caller must free, so it is released once
  // its bytes are copied.
  delete[] data;
  return true;
}

bool WinAppProfileStore::WriteProfileBinary(const char* section, const char* entry,
                                            const std::vector<std::uint8_t>& value) {
  CWinApp* app = AfxGetApp();
  // The application object takes a pointer to writable bytes, hence the copy of the const value.
  std::vector<std::uint8_t> bytes = value;
  return app != nullptr &&
         app->WriteProfileBinary(section, entry, bytes.data(), static_cast<UINT>(bytes.size())) != FALSE;
}

ApplicationProfileStore& GetApplicationProfileStore() {
  // A store that was set explicitly comes before both built-in ones.
  if (ProfileStoreOverride()) return *ProfileStoreOverride();
  // The program's values outlast the run in its profile, so that the copy
  // runs once per build; without an application object they last the run.
  static WinAppProfileStore profile;
  static InMemoryProfileStore memory;
  if (AfxGetApp() != nullptr) return profile;
  return memory;
}

// The store is not owned and must live as long as it is set; null goes back to the built-in
// choice.
void SetApplicationProfileStore(ApplicationProfileStore* store) { ProfileStoreOverride() = store; }

// On failure fileTime keeps its old value. The time is that of the last modification.
bool GetFileTime64(const char* file, std::int64_t& fileTime) {
  struct stat status;
  if (::stat(file, &status) != 0) return false;
  fileTime = ToFileTime(static_cast<std::int64_t>(status.st_mtim.tv_sec), status.st_mtim.tv_nsec);
  return true;
}

void CopyApplications(ApplicationRegistry& registry, const char* folder) {
  CopyApplications(registry, folder, ProgramPath());
}

void CopyApplications(ApplicationRegistry& registry, const char* folder, const char* programPath) {
  // Set before anything else, because Reload reads the folder on both ways out.
  registry.folder = folder;
  std::int64_t programTime = 0;
  if (GetFileTime64(programPath, programTime)) {
    ApplicationProfileStore& profile = GetApplicationProfileStore();
    std::vector<std::uint8_t> stored;
    // The stored time must have its full eight bytes and be no older than the program file. A
    // stored 500 skips the copy for a program time of 500, but not for 600.
    const bool skip = profile.GetProfileBinary("Settings", "CopyApplications", stored) && stored.size() == 8 &&
                      FileTimeFromBytes(stored) >= programTime;
    profile.WriteProfileBinary("Settings", "CopyApplications", FileTimeBytes(programTime));
    if (skip) {
      registry.Reload();
      return;
    }
  }
  // The program's own folder, then its data folder, where an installation
  // puts the packages it ships: a package in both comes from the data
  // folder only when that copy is newer.
  const CString programFolder = OvGetDirectory(programPath);
  for (const CString& shipped :
       {OvPathAppend(programFolder, "Applications"), OvPathAppend(ProgramDataFolder(programFolder), "Applications")}) {
    std::error_code error;
    for (std::filesystem::directory_iterator it(shipped.str(), error), end; !error && it != end; it.increment(error)) {
      if (OvGetFileExtension(it->path().c_str()).CompareNoCase("ozapplication") != 0) continue;
      const CString target = OvPathAppend(folder, it->path().filename().c_str());
      std::int64_t sourceTime = 0, targetTime = 0;
      // Copies when the target has no readable time, when the source has none, or when the source
      // is newer. With equal times the target stays, so a package that was changed later in the
      // folder is not replaced.
      const bool copy = !GetFileTime64(target, targetTime) || !GetFileTime64(it->path().c_str(), sourceTime) ||
                        sourceTime > targetTime;
      // A failed copy is logged and the loop goes on with the next package.
      if (copy && !OvCopyFile(it->path().c_str(), target, false))
        LogPackage("CopyApplications", "Could not copy " + CString(it->path().string()) + ".");
    }
  }
  registry.Reload();
}

ApplicationPackage::Kind ApplicationPackage::GetKind() const {
  bool spectral = false;
  for (const ApplicationTemplate& t : templates) {
    // One batch template settles the kind at once, even after spectral ones. Filters are only
    // noted, since a later template may still be a batch one; a package without templates is
    // General.
    if (!t.batchImportSettings.batchColumn.IsEmpty() || t.GetObjective() == "Batch") return Batch;
    spectral = spectral || !t.filterSettings.filters.empty();
  }
  return spectral ? Spectral : General;
}
