#pragma once
// Single-file web archives (".mht"): one MIME "multipart/related" message
// whose root part is an HTML page and whose other parts are the pictures,
// style sheets and frames it refers to. Reports are saved and stored in
// projects this way, and templates may come packed so.
//
// Archives come from other people (shared templates, application packages,
// reports in other people's projects), so reading is bounded and every file
// it writes lies in the folder the caller names: part names are reduced to
// plain file names, absolute and "file:" locations are only names, and
// nothing in an archive is opened, fetched or run.
#include <cstddef>
#include <functional>
#include <string>

struct MhtLimits {
  std::size_t maxBytes = std::size_t(64) << 20;  // archive text, as the HTML layer's page bound
  std::size_t maxParts = 4096;                   // leaf parts of one archive
  int maxNesting = 8;                            // multiparts inside multiparts
};

// The page (UTF-8 HTML) as archive text. Local files the page refers to
// (any element's "src" and "background", a LINK's "href"), relative to
// baseFolder or as "file:" addresses, become parts with the address the
// page uses as their Content-Location and base64 bodies; a file that cannot
// be read stays a reference and does not fail the archive. The root part is
// the page as the HTML layer saves it. The text's first line is
// "MIME-Version: 1.0". False (with error) only when the page cannot be read.
bool HtmlToMht(const std::string& html, const std::string& baseFolder, std::string& archive,
               std::string* error = nullptr, const MhtLimits& limits = MhtLimits());

// HtmlToMht written to path through a temporary file beside it that is then
// renamed over it: a failed conversion or write leaves an earlier file at
// path as it was.
bool SaveHtmlAsMhtFile(const std::string& html, const std::string& baseFolder, const std::string& path,
                       std::string* error = nullptr, const MhtLimits& limits = MhtLimits());

// Unpacks an archive: the root HTML page becomes targetFolder/htmlFileName,
// every other part a file in targetFolder/partsFolderName (made when there
// are parts), and the page's references to the parts (by Content-Location,
// absolute or relative to the root's, or by "cid:") are rewritten to the
// written files. False, with nothing written, for an archive beyond a bound,
// one without a root or whose root is not HTML, or one that cannot be read.
bool UnpackMhtFile(const std::string& archivePath, const std::string& targetFolder,
                   const std::string& htmlFileName, const std::string& partsFolderName,
                   std::string* error = nullptr, const MhtLimits& limits = MhtLimits());
// The same for archive text held in memory (a report stored in a project).
bool UnpackMhtText(const std::string& archiveText, const std::string& targetFolder,
                   const std::string& htmlFileName, const std::string& partsFolderName,
                   std::string* error = nullptr, const MhtLimits& limits = MhtLimits());

// Rewrites an archive's root page in place: edit gets the page as UTF-8
// text (as unpacking reads it) and changes it; its result, turned back into
// the root part's own charset and transfer encoding, replaces the root
// part's body. Every other byte of the archive (its headers, the root's
// headers, the other parts) stays as it was. False, with result untouched,
// when the archive has no HTML root, edit answers false, or the new page
// cannot be written in the root's charset.
bool EditMhtRootPage(const std::string& archive, const std::function<bool(std::string& page)>& edit,
                     std::string& result, std::string* error = nullptr, const MhtLimits& limits = MhtLimits());
