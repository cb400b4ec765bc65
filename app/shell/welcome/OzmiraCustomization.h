#pragma once
// The customisation package ("*.appconfig", a zip archive beside the
// program or in the user's application-data folder): the program's name,
// its welcome page, replacements of the default report templates, the
// pictures the welcome page and the ribbon's application button use, and
// the window icon. Read once at start-up; a package that cannot be read is
// reported once and ignored, and the program keeps its own texts.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/templates/PackagePicture.h"
#include "platform/classlib/CString.h"

class CXTPCommandBars;

// The first image of an icon file, checked against the file's size.
struct CustomizationIcon {
  int width = 0;
  int height = 0;
  int bitCount = 0;
  std::string data;  // the image's bitmap header, colour table and bits
};

class OzmiraCustomization {
public:
  static OzmiraCustomization& Instance();

  // Finds the package beside the program, else in the application-data
  // folder, and reads it.
  void Read();
  // The same with the two folders given.
  void Read(const CString& programFolder, const CString& appDataFolder);

  CString GetApplicationName() const { return m_applicationName; }
  // The package's page when it parses as markup, else the built-in page;
  // "$(AppName)" and the package's picture names are filled in.
  CString GetWelcomePage() const { return m_welcomePage; }
  // The HTML of the package's replacement of a built-in default template
  // (147 PCA, 148 PLS, 145 OPLS, 150 PLS-DA, 146 OPLS-DA); "" when none.
  CString GetDefaultTemplate(int resourceNumber) const;
  const CString& GetPackagePath() const { return m_packagePath; }
  // The package's PNG pictures by their numbers (1, 2, ... in entry order).
  const std::map<int, PackagePicture>& GetImages() const { return m_images; }
  // "file://<entry>" -> the picture's number in decimal.
  const std::map<CString, CString>& GetImageMap() const { return m_imageMap; }
  // The application button's picture of the package; false when none.
  bool GetApplicationButtonImage(PackagePicture& picture) const;
  // The package's icon; false without one or when the icon file is damaged
  // (what was wrong is then reported once).
  bool GetApplicationIcon(CustomizationIcon& icon) const;
  // Gives the ribbon's application button the package's picture (132 and 128).
  void SetApplicationButtonImage(CXTPCommandBars* bars) const;
  // The problems met while reading, for the one report of a damaged package.
  const std::vector<CString>& GetProblems() const { return m_problems; }

  // Back to the state before Read (tests).
  void Reset();

  // The built-in welcome page, with its named parts (see WelcomeView).
  static const char* BuiltInWelcomePage();
  // An icon file's first image; false with why when the file is damaged.
  static bool ParseIconFile(const std::string& bytes, CustomizationIcon& icon, CString& why);
  // The picture of such an image as premultiplied ARGB rows, top row
  // first: a PNG image, or a bitmap of 1, 4, 8, 16, 24 or 32 bits a pixel
  // with its transparency mask, its bits plain, run-length encoded (4 and 8
  // bits) or packed by channel masks (16 and 32 bits). False for any other
  // kind or bits shorter than the picture.
  static bool DecodeIconPicture(const CustomizationIcon& icon, std::vector<std::uint32_t>& argb, int& width,
                                int& height);

private:
  OzmiraCustomization() = default;
  void ReadPackage();
  void Report(const CString& problem) const;

  CString m_welcomePage;
  std::map<int, PackagePicture> m_images;
  std::map<CString, CString> m_imageMap;
  std::map<int, CString> m_defaultTemplates;
  CString m_packagePath;
  CString m_applicationName;
  mutable std::vector<CString> m_problems;
  mutable bool m_reported = false;
};
