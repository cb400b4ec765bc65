#pragma once
// Application packages (".ozapplication"): zip archives that bundle the
// report templates of one kind of analysis with a name, a description,
// pictures and the create-project page to use, and the process-wide
// registry of the packages installed in the user's templates folder.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/templates/PackagePicture.h"
#include "app/templates/TemplateConfiguration.h"
#include "platform/classlib/CString.h"

class PackageArchive;

class ApplicationTemplate : public TemplateConfiguration {
public:
  CString GetObjective() const;
  int GetModelType() const;
  bool FitsModelType(int modelType) const;
  // The order of discovered templates: "PCA" first, then "PLS/OPLS", then
  // "PLS-DA" before everything else.
  static int GetRank(const ApplicationTemplate& t);

  CString file;
  CString objective;
  CString toolTip;
  CString icon;
  int commandId = -1;
};

struct ApplicationSettings {
  CString name;
  CString description;
  CString icon = "application.png";
  CString createProjectPage;
  std::vector<ApplicationTemplate> templates;

  // False when the text is no XML document.
  bool Read(const std::string& text);
};

class ApplicationPackage {
public:
  // Opens the archive and loads it; IsOpen tells whether it is a zip.
  explicit ApplicationPackage(const char* path);

  bool IsOpen() const;
  // True when the package ends with at least one template. A package whose
  // settings are no XML loads no templates.
  bool Load();
  bool HasBrokenSettings() const { return brokenSettings; }
  // Why the archive was not opened ("not a zip archive", or an entry the
  // zip library cannot take); empty when it was.
  const CString& GetRefusal() const { return refusal; }
  CString GetName() const;
  CString GetDescription() const { return settings.description; }
  CString GetPath() const { return path; }
  PackagePicture LoadIcon() const;
  PackagePicture LoadTemplateIcon(std::size_t index) const;
  // Empty picture when no template has that file.
  PackagePicture LoadTemplateIconByFile(const char* file) const;
  std::string ReadEntryText(const char* entry) const;
  std::string ReadEntryText(std::size_t templateIndex) const;
  std::vector<ApplicationTemplate> GetTemplatesForModelType(int modelType) const;
  // What kind of data the package is for, read from its templates (a
  // package's settings do not say): batch when a template is a batch
  // template (its batch column, or the "_batch" marker of its file), else
  // spectral when a template filters spectra, else general.
  enum Kind : int { General = 0, Spectral = 1, Batch = 2 };
  Kind GetKind() const;

  int id = -1;
  ApplicationSettings settings;
  std::vector<ApplicationTemplate> templates;

private:
  PackagePicture LoadPicture(const CString& entry) const;

  CString path;
  std::shared_ptr<PackageArchive> archive;
  CString refusal;
  bool brokenSettings = false;
};

class ApplicationRegistry {
public:
  static ApplicationRegistry& Instance();

  bool Reload();
  bool LoadFolder();
  bool LoadIcons();
  ApplicationPackage* FindById(int id);
  ApplicationPackage* FindByName(const char* name);
  ApplicationPackage* FindDefault();
  ApplicationPackage* FindByTemplateId(int id);
  PackageImageManager* CreateImageManagerCopy() const { return new PackageImageManager(imageManager); }

  CString folder;
  std::vector<ApplicationPackage> packages;
  PackageImageManager imageManager;
};

// The per-user profile values "CopyApplications" is kept in: the
// application object's profile while there is one (WinAppProfileStore),
// else memory for the run; SetApplicationProfileStore puts another store in
// their place.
class ApplicationProfileStore {
public:
  virtual ~ApplicationProfileStore() = default;
  virtual bool GetProfileBinary(const char* section, const char* entry, std::vector<std::uint8_t>& value) = 0;
  virtual bool WriteProfileBinary(const char* section, const char* entry, const std::vector<std::uint8_t>& value) = 0;
};

class InMemoryProfileStore : public ApplicationProfileStore {
public:
  bool GetProfileBinary(const char* section, const char* entry, std::vector<std::uint8_t>& value) override;
  bool WriteProfileBinary(const char* section, const char* entry, const std::vector<std::uint8_t>& value) override;

private:
  // Keyed "section\entry": a pair of CString would compare the texts'
  // addresses under C++20's three-way comparison.
  std::map<CString, std::vector<std::uint8_t>> values;
};

// The application object's profile (CWinApp::GetProfileBinary and
// WriteProfileBinary): the per-user profile that outlasts the run. Without
// an application object nothing is read or kept.
class WinAppProfileStore : public ApplicationProfileStore {
public:
  bool GetProfileBinary(const char* section, const char* entry, std::vector<std::uint8_t>& value) override;
  bool WriteProfileBinary(const char* section, const char* entry, const std::vector<std::uint8_t>& value) override;
};

ApplicationProfileStore& GetApplicationProfileStore();
// Null restores the default stores. The store must outlive its use.
void SetApplicationProfileStore(ApplicationProfileStore* store);

// A file's modification time as the platform's 64-bit file time (100 ns
// steps since 1601); false when its status cannot be read.
bool GetFileTime64(const char* path, std::int64_t& fileTime);

// At start-up: packages of the "Applications" folders of the program's
// folder and of its data folder (where `cmake --install` puts them) that
// are newer than the user's copies are copied into folder, once per
// program build, then the registry is reloaded.
void CopyApplications(ApplicationRegistry& registry, const char* folder);
// The same with the program's path given (tests).
void CopyApplications(ApplicationRegistry& registry, const char* folder, const char* programPath);

bool IsBlankText(const char* text);
