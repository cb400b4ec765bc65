#pragma once
// What the plot views' picture files and copies share: the picture formats
// and size choices of the copy dialog with their texts, the options of the
// last copy, the clipboard's file list block, the private folder of the
// copies' picture files, and the Save-As dialog of plot pictures.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class CWnd;
struct HWND__;
typedef HWND__* HWND;

namespace OvPlot {

// The picture formats of copies (bit values; a set is their or).
namespace OvPictureFormatEnum {
enum PictureFormat { BMP = 1, EMF = 2, JPEG = 4, PNG = 8, EPS = 16 };
// Exact text lookup; any other text gives BMP.
PictureFormat FromString(const std::string& text);
// The display text; empty for a value not in the table.
std::string ToString(PictureFormat format);
// The formats in table order.
const std::vector<PictureFormat>& All();
}  // namespace OvPictureFormatEnum

// The size choices of the copy dialog: 0 "Custom", 1 "640x480", 2
// "800x600", 3 "1024x768", 4 "Original size".
namespace OvPictureSizeEnum {
int FromString(const std::string& text);  // 4 for any other text
std::string ToString(int choice);         // empty for another value
constexpr int kCount = 5;
}  // namespace OvPictureSizeEnum

// The options of one kind of plot view's copies, kept while the program runs.
class CopyPictureOptions {
public:
  OvPictureFormatEnum::PictureFormat GetFormat() const { return m_format; }
  void SetFormat(OvPictureFormatEnum::PictureFormat format) { m_format = format; }
  int GetSizeChoice() const { return m_choice; }
  void SetSizeChoice(int choice) { m_choice = choice; }
  bool GetKeepAspectRatio() const { return m_keepAspect; }
  void SetKeepAspectRatio(bool keep) { m_keepAspect = keep; }
  // The size of the current choice.
  int GetWidth() const;
  int GetHeight() const;
  // Sets the custom size and chooses it.
  void SetCustomSize(int width, int height);
  void SetOriginalSize(int width, int height);
  int GetOriginalWidth() const { return m_originalWidth; }
  int GetOriginalHeight() const { return m_originalHeight; }

private:
  OvPictureFormatEnum::PictureFormat m_format = OvPictureFormatEnum::BMP;
  int m_choice = 4;
  int m_originalWidth = 0, m_originalHeight = 0;
  int m_customWidth = 0, m_customHeight = 0;
  bool m_keepAspect = false;
};

// The clipboard's list of dropped files: a 20-byte DROPFILES header whose
// list starts at 20, then the 8-bit names each with its zero, zero-filled
// to a multiple of 32 bytes (the fill ends the list).
class DropFileList {
public:
  void AddFile(const std::string& name);
  const unsigned char* GetBuffer();
  std::size_t GetSize();
  // The same names as a text/uri-list ("file://" URIs, CR LF after each).
  std::string GetUriList() const;

private:
  void Build();
  std::vector<std::string> m_files;
  std::vector<unsigned char> m_block;
};

// The folder of the copies' picture files, private to the user:
// The copies' folder of this process: a 0700 folder made for it in
// $XDG_RUNTIME_DIR when that is a folder, else in the temporary folder.
// Empty when none can be made. It goes with its files when the process
// ends (or at RemoveCopyPictureFolder).
std::string CopyPictureFolder();
// Removes the copies' folder with the pictures in it; the next copy makes
// a new one.
void RemoveCopyPictureFolder();
// Empties the clipboard and puts path on it as a file list (the DROPFILES
// block and text/uri-list); false when the clipboard cannot be opened or
// takes no list.
bool PutFileOnClipboard(HWND window, const std::string& path);
// Makes name in the private folder a new, empty regular file of the user
// (whatever stood there is removed first, links are not followed) and
// returns its path; empty when that fails.
std::string PrepareCopyPictureFile(const std::string& name);
// Runs copy with view drawn at width x height: the view is hidden, resized
// (not moved, activated or restacked), copied, resized back and shown as it
// was. A size that is not positive or is the client size copies as it is.
bool CopyPlotAtSize(CWnd& view, int width, int height, const std::function<bool()>& copy);
// The Copy command of a plot view: the options take the view's client size,
// the copy dialog (when it is to be shown and there is one) may change them
// or cancel, then copy runs for the chosen format at the chosen size and a
// failure is told in a message box.
using CopyOptionsDialog = bool (*)(CopyPictureOptions& options, bool& show, int formats, CWnd* parent);
void RunCopyCommand(CWnd& view, CopyPictureOptions& options, bool& showDialog, CopyOptionsDialog dialog, int formats,
                    const std::function<bool(OvPictureFormatEnum::PictureFormat)>& copy);

}  // namespace OvPlot

namespace glguiutilities {
// The Save-As filter of a set of formats (bits 1 bmp, 64 emf, 2 jpg, 4 png,
// 8 eps, 16 svg, 32 svgz) and the default extension of its first entry.
std::string SavePlotFilter(int formats, std::string* defaultExtension);
// The proposed file name: the frame title with '/' and ':' as spaces.
std::string SavePlotInitialName(const std::string& frameTitle);
// The chosen path, or empty when the user cancels.
std::string GetSavePlotFileName(CWnd* view, int formats);
}  // namespace glguiutilities
