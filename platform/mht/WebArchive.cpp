/*
 * Packs an HTML page and the local files it refers to into one multipart/related archive, unpacks
 * such an archive into a page and a folder of parts, and rewrites the root page inside an archive.
 * Packing collects references from the serialised page and gives each file a location that the
 * same reference resolves to. Unpacking builds the whole result in memory, with references turned
 * to the new file names, before it writes anything. Editing locates the root's body as a byte
 * range, splices the new body in and parses the outcome again. Failures return false and put a
 * message in the optional error string.
 */
#include "platform/mht/WebArchive.h"

#include <fcntl.h>
#include <gmime/gmime.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "platform/html/HtmlAddress.h"
#include "platform/html/HtmlDocument.h"
#include "platform/html/LibxmlHtmlDocument.h"

namespace {

namespace fs = std::filesystem;

// A null error pointer is allowed and drops the text; EditMhtRootPage passes one for its second
// parse, where it sets a message of its own.
void SetMhtError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

void EnsureGMime() {
  // GMime has to be initialised before its other calls, so each public path that reaches the
  // library passes through here first. The flag makes threads that arrive together wait for the
  // one initialisation.
  static std::once_flag once;
  std::call_once(once, [] { g_mime_init(); });
}

// GObject references released at the end of a scope.
template <typename T>
struct GObjectRef {
  // Takes over the reference it is given and adds none. Only new objects belong in it: a pointer
  // borrowed from a message or multipart would be released once too often. Copying is deleted
  // because two holders would release the same reference twice.
  T* p = nullptr;
  explicit GObjectRef(T* object = nullptr) : p(object) {}
  GObjectRef(const GObjectRef&) = delete;
  GObjectRef& operator=(const GObjectRef&) = delete;
  ~GObjectRef() {
    if (p) g_object_unref(p);
  }
  T* get() const { return p; }
};

// ---- addresses -------------------------------------------------------------

// The local path a page's reference names, or "" when it names none (a web
// address, "data:", "cid:", an anchor, a Windows drive).
std::string LocalPathOfReference(const std::string& reference, const std::string& baseFolder) {
  std::string ref = reference;
  std::replace(ref.begin(), ref.end(), '\\', '/');  // pages written on Windows
  ref = HtmlWithoutFragmentAndQuery(ref);
  // A reference such as "#top" or "?page=2" is empty by now; it points into the page itself and
  // names no file.
  if (ref.empty()) return "";
  const std::string scheme = HtmlAddressScheme(ref);
  if (scheme == "file") {
    std::string rest = ref.substr(5);
    if (rest.rfind("//", 0) == 0) {
      const std::size_t slash = rest.find('/', 2);
      const std::string host = rest.substr(2, slash == std::string::npos ? std::string::npos : slash - 2);
      if (!host.empty() && host != "localhost") return "";
      rest = slash == std::string::npos ? "/" : rest.substr(slash);
    }
    return HtmlRemoveDotSegments(HtmlPercentDecode(rest));
  }
  if (!scheme.empty()) return "";
  const std::string path = HtmlPercentDecode(ref);
  // A relative reference is taken from the base folder, and dot segments go last: "../x.png" below
  // "/a/b" becomes "/a/b/../x.png" and then "/a/x.png".
  return HtmlRemoveDotSegments(path[0] == '/' ? path : baseFolder + "/" + path);
}

// The root's location in archives this module writes. Browsers do not take
// the pictures of an archive's page from parts with "file:" locations, so the
// page stands at a web address that can never be fetched (".invalid" is
// reserved), below which the base folder's own path keeps references that
// climb out of it ("../x.png") distinct.
std::string ArchiveRootLocation(const std::string& folder) {
  std::string absolute = fs::absolute(folder.empty() ? "." : folder).lexically_normal().string();
  if (absolute.empty() || absolute.back() != '/') absolute += '/';
  return "http://archive.invalid" + HtmlPercentEncodePath(absolute) + "index.htm";
}

std::string LowerCase(std::string s) {
  // The lambda takes an unsigned char because tolower is undefined for the negative values a plain
  // char can have. The change is made byte by byte, so it is meant for ASCII names such as
  // extensions and charsets.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

void MediaTypeOfFile(const std::string& path, std::string& type, std::string& subtype) {
  static const std::map<std::string, std::pair<const char*, const char*>> types = {
      {"png", {"image", "png"}},      {"jpg", {"image", "jpeg"}},   {"jpeg", {"image", "jpeg"}},
      {"gif", {"image", "gif"}},      {"bmp", {"image", "bmp"}},    {"svg", {"image", "svg+xml"}},
      {"ico", {"image", "x-icon"}},   {"webp", {"image", "webp"}},  {"css", {"text", "css"}},
      {"htm", {"text", "html"}},      {"html", {"text", "html"}},   {"js", {"text", "javascript"}},
      {"oztemplate", {"text", "html"}}};
  // The extension comes with its dot, which is cut off before the lookup: "A.PNG" gives "png". A
  // file without an extension or with one not in the table becomes application/octet-stream.
  std::string extension = fs::path(path).extension().string();
  if (!extension.empty()) extension = LowerCase(extension.substr(1));
  const auto found = types.find(extension);
  type = found == types.end() ? "application" : found->second.first;
  subtype = found == types.end() ? "octet-stream" : found->second.second;
}

// The references of a page to other files: any element's "src" and
// "background", a LINK's "href".
template <typename Visit>
void ForEachPartReference(HtmlDocument& doc, Visit visit) {
  // The visitor may rewrite the attribute it is handed, as UnpackArchive does. The length is read
  // once before the walk, so a visitor that adds or removes elements would upset the indexes.
  const auto all = doc.All();
  for (long i = 0, n = all ? all->Length() : 0; i < n; ++i) {
    const HtmlElementPtr element = all->Item(i);
    if (!element) continue;
    for (const wchar_t* name : {L"src", L"background", L"href"}) {
      // An A element's "href" is a place to go to, not a piece of the page, so following it here
      // would pull linked documents into the archive.
      if (std::wstring(name) == L"href" && element->TagName() != L"LINK") continue;
      std::wstring value;
      if (element->GetAttribute(name, value) && !value.empty()) visit(*element, name, HtmlUtf8FromWide(value));
    }
  }
}

bool ReadBoundedFile(const std::string& path, std::size_t maxBytes, std::string& bytes) {
  struct stat st {};
  // The size is checked before any memory is taken for the content, and folders, pipes and devices
  // are turned away because their size says nothing about what a read would give.
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || std::size_t(st.st_size) > maxBytes) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::size_t(st.st_size), '\0');
  in.read(bytes.data(), std::streamsize(bytes.size()));
  // A file that shrank after the size was taken gives fewer bytes and counts as unreadable. An
  // empty file succeeds with empty bytes.
  return std::size_t(in.gcount()) == bytes.size();
}

// ---- writing files ---------------------------------------------------------

// Writes bytes to a fresh temporary name in the folder and renames it over
// the name: a reader never sees half a file, a failure leaves an earlier
// file as it was, and a symbolic link at the name is replaced, never
// followed.
bool WriteFileAtomicallyAt(int folderFd, const std::string& name,
                           const std::string& bytes) {
  // The name carries the process number and the attempt. A leftover or a parallel writer's file
  // under the same name makes the exclusive create fail with EEXIST, and the next number is tried;
  // any other error ends the search at once.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string temporary = "." + name + ".mhttmp" + std::to_string(::getpid()) + "_" + std::to_string(attempt);
    const int fd = ::openat(folderFd, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    std::size_t done = 0;
    bool ok = true;
    while (done < bytes.size()) {
      // A write may take only part of the data or be interrupted by a signal, so the loop
      // continues from the count already written.
      const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        ok = false;
        break;
      }
      done += std::size_t(n);
    }
    // The close stands first in the condition so that the descriptor is released even after a
    // failed write. Its own result counts too, since some file systems report a write error only
    // then.
    ok = ::close(fd) == 0 && ok;
    // Both names are relative to the same open folder, which keeps the rename within one file
    // system, where it replaces the old file in a single step.
    if (ok && ::renameat(folderFd, temporary.c_str(), folderFd, name.c_str()) == 0) return true;
    ::unlinkat(folderFd, temporary.c_str(), 0);
    return false;
  }
  return false;
}

// Owns one descriptor, with -1 for none. It must not be copied, since both copies would close the
// same number.
struct FolderFd {
  int fd = -1;
  ~FolderFd() {
    if (fd >= 0) ::close(fd);
  }
};

bool OpenFolder(const std::string& path, FolderFd& folder) {
  // An empty path means the current folder, which is what the parent path of a bare name like
  // "page.mht" gives. O_NOFOLLOW makes the open fail when the last element of the path is a
  // symbolic link; links earlier in the path are still followed.
  folder.fd = ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  return folder.fd >= 0;
}

// ---- part names ------------------------------------------------------------

// A plain file name from a part's location or identifier: its last path
// element keeping only letters and digits (of any script), ".", "_", "-"
// and inner spaces, so that "bild \xc3\xb6 1.png" keeps its name; "" when
// nothing usable is left.
std::string PlainPartName(const std::string& address) {
  // The fragment is cut before decoding, so an escaped "#" stays in the text. The last slash is
  // looked for after decoding, so an escaped slash separates as well: "x/a%2Fb.png" gives "b.png".
  std::string text = HtmlPercentDecode(HtmlWithoutFragmentAndQuery(address));
  std::replace(text.begin(), text.end(), '\\', '/');
  const std::size_t slash = text.rfind('/');
  if (slash != std::string::npos) text = text.substr(slash + 1);
  // Bytes that are no UTF-8 (an old archive's Latin-1) name nothing.
  gchar* valid = g_utf8_make_valid(text.data(), gssize(text.size()));
  // Bytes that were not valid arrive here as the replacement character, which is no letter or
  // digit and drops out with the other signs.
  std::string name;
  for (const gchar* at = valid; *at; at = g_utf8_next_char(at)) {
    const gunichar c = g_utf8_get_char(at);
    const bool ascii = c < 0x80;
    if ((ascii && (std::isalnum(int(c)) || c == '.' || c == '_' || c == '-' || c == ' ')) ||
        (!ascii && g_unichar_isalnum(c)))
      name.append(at, std::size_t(g_utf8_next_char(at) - at));
  }
  g_free(valid);
  const std::size_t first = name.find_first_not_of(' '), last = name.find_last_not_of(' ');
  name = first == std::string::npos ? std::string() : name.substr(first, last - first + 1);
  // Names made of dots alone, such as "." and "..", mean folders and not files. An empty name
  // passes the same test and is returned as "".
  if (std::all_of(name.begin(), name.end(), [](char c) { return c == '.'; })) return "";
  return name;
}

// Names are compared without regard to ASCII case, so that two parts do not overwrite each other
// on a file system that ignores it. After "a.png", a wanted "A.png" becomes "A_2.png" and a second
// "A.png" becomes "A_3.png".
std::string UniquePartName(const std::string& wanted, std::set<std::string>& taken) {
  std::string base = wanted, extension;
  const std::size_t dot = wanted.rfind('.');
  // A dot at the very start is not an extension: a second ".css" becomes ".css_2", not "_2.css".
  if (dot != std::string::npos && dot > 0) {
    base = wanted.substr(0, dot);
    extension = wanted.substr(dot);
  }
  std::string name = wanted;
  for (int counter = 2; taken.count(LowerCase(name)); ++counter) name = base + "_" + std::to_string(counter) + extension;
  taken.insert(LowerCase(name));
  return name;
}

// ---- reading archives ------------------------------------------------------

struct ArchivePart {
  // Borrowed, so the list must not be used after the message is released. The content has been
  // copied out and decoded into bytes; fileName is filled in later and stays empty for the root.
  GMimeObject* object = nullptr;  // owned by the message
  std::string location, contentId, bytes, fileName;
};

std::string HeaderText(GMimeObject* object, const char* name) {
  const char* value = g_mime_object_get_header(object, name);
  std::string text = value ? value : "";
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

// GMime gives the identifier without its angle brackets, which is why RootObject strips them from
// "start" before it compares.
std::string ContentIdOf(GMimeObject* object) {
  const char* id = g_mime_object_get_content_id(object);
  return id ? id : "";
}

// The leaf parts in order, refusing what lies beyond the bounds.
bool CollectParts(GMimeObject* object, int depth, const MhtLimits& limits, std::vector<ArchivePart>& parts,
                  std::string* error) {
  if (GMIME_IS_MULTIPART(object)) {
    // The top object has depth 0. With maxNesting 1, a multipart holding plain parts passes, while
    // a multipart inside it has depth 1 and is refused. The check also bounds the recursion.
    if (depth >= limits.maxNesting) {
      SetMhtError(error, "The archive nests its parts too deeply.");
      return false;
    }
    GMimeMultipart* multipart = GMIME_MULTIPART(object);
    for (int i = 0, n = g_mime_multipart_get_count(multipart); i < n; ++i)
      if (!CollectParts(g_mime_multipart_get_part(multipart, i), depth + 1, limits, parts, error)) return false;
    return true;
  }
  // Only leaves count towards the limit, and the check comes before the content is decoded and
  // copied.
  if (parts.size() >= limits.maxParts) {
    SetMhtError(error, "The archive has too many parts.");
    return false;
  }
  ArchivePart part;
  part.object = object;
  part.location = HeaderText(object, "Content-Location");
  part.contentId = ContentIdOf(object);
  // A leaf that is no GMimePart, such as an embedded message, keeps its place in the list with
  // empty bytes.
  if (GMIME_IS_PART(object)) {
    GMimeDataWrapper* content = g_mime_part_get_content(GMIME_PART(object));
    if (content) {
      GObjectRef<GMimeStream> memory(g_mime_stream_mem_new());
      // Writing the wrapper out undoes the transfer encoding. The byte array belongs to the memory
      // stream, so its content is copied before the stream goes.
      g_mime_data_wrapper_write_to_stream(content, memory.get());
      GByteArray* array = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(memory.get()));
      if (array) part.bytes.assign(reinterpret_cast<const char*>(array->data), array->len);
    }
  }
  parts.push_back(std::move(part));
  return true;
}

// What a part's location and a page's reference are matched by: the address
// resolved against the root's, without fragment and query, and with its
// escapes decoded, since writers differ in what they escape ("bild 1.png"
// in a header, "bild%201.png" in the page).
std::string AddressKey(const std::string& rootLocation, const std::string& address) {
  return HtmlPercentDecode(HtmlWithoutFragmentAndQuery(HtmlResolveAddress(rootLocation, address)));
}

// The root object of the message: the part the multipart's "start"
// parameter names, else its first part.
GMimeObject* RootObject(GMimeObject* top) {
  GMimeObject* object = top;
  // The root may sit several levels down, for example in a multipart/related that is the first
  // part of a multipart/mixed. Each level is decided by its own "start" parameter, and an empty
  // multipart on the way gives null.
  while (object && GMIME_IS_MULTIPART(object)) {
    GMimeMultipart* multipart = GMIME_MULTIPART(object);
    if (g_mime_multipart_get_count(multipart) == 0) return nullptr;
    GMimeObject* chosen = nullptr;
    if (const char* start = g_mime_object_get_content_type_parameter(object, "start")) {
      std::string id = start;
      if (id.size() >= 2 && id.front() == '<' && id.back() == '>') id = id.substr(1, id.size() - 2);
      for (int i = 0, n = g_mime_multipart_get_count(multipart); i < n && !chosen; ++i)
        if (ContentIdOf(g_mime_multipart_get_part(multipart, i)) == id) chosen = g_mime_multipart_get_part(multipart, i);
    }
    // A "start" that matches no part is treated like a missing one.
    object = chosen ? chosen : g_mime_multipart_get_part(multipart, 0);
  }
  return object;
}

// PageInRootCharset makes the same choices for the way back. A charset treated differently in only
// one of the two would come out of an edit with the wrong bytes.
std::string RootTextAsUtf8(GMimeObject* root, const std::string& bytes) {
  GMimeContentType* type = g_mime_object_get_content_type(root);
  const char* charset = type ? g_mime_content_type_get_parameter(type, "charset") : nullptr;
  if (!charset) return bytes;
  const std::string name = LowerCase(charset);
  if (name == "utf-8" || name == "utf8" || name == "us-ascii") return bytes;
  gsize written = 0;
  gchar* converted = g_convert(bytes.data(), gssize(bytes.size()), "UTF-8", charset, nullptr, &written, nullptr);
  if (!converted) return bytes;  // the HTML layer guesses from the page itself
  std::string text(converted, written);
  g_free(converted);
  return text;
}

bool UnpackArchive(const std::string& archive, const std::string& targetFolder, const std::string& htmlFileName,
                   const std::string& partsFolderName, std::string* error, const MhtLimits& limits) {
  // UnpackMhtText arrives here with text whose size nobody has checked yet.
  if (archive.size() > limits.maxBytes) {
    SetMhtError(error, "The archive is too large.");
    return false;
  }
  EnsureGMime();
  GObjectRef<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(archive.data(), archive.size()));
  GObjectRef<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
  g_mime_parser_set_format(parser.get(), GMIME_FORMAT_MESSAGE);
  GObjectRef<GMimeMessage> message(g_mime_parser_construct_message(parser.get(), nullptr));
  // Borrowed from the message, as are the part objects found below it, so the message has to live
  // until the end of the function.
  GMimeObject* top = message.get() ? g_mime_message_get_mime_part(message.get()) : nullptr;
  if (!top) {
    SetMhtError(error, "The file is not a web archive.");
    return false;
  }
  std::vector<ArchivePart> parts;
  if (!CollectParts(top, 0, limits, parts, error)) return false;
  GMimeObject* rootObject = RootObject(top);
  GMimeContentType* rootType = rootObject ? g_mime_object_get_content_type(rootObject) : nullptr;
  if (!rootType || !g_mime_content_type_is_type(rootType, "text", "html")) {
    SetMhtError(error, "The archive holds no HTML page.");
    return false;
  }
  // Both walks hand out the same borrowed objects, so comparing pointers finds the root among the
  // leaves.
  const auto rootPart = std::find_if(parts.begin(), parts.end(), [&](const ArchivePart& p) { return p.object == rootObject; });
  if (rootPart == parts.end()) {
    SetMhtError(error, "The archive holds no HTML page.");
    return false;
  }
  std::string parseError;
  std::unique_ptr<HtmlDocument> page = ParseHtmlDocument(RootTextAsUtf8(rootObject, rootPart->bytes), &parseError);
  if (!page) {
    SetMhtError(error, "The archive's page cannot be read: " + parseError);
    return false;
  }
  const std::string rootLocation = rootPart->location;

  // Names and lookup keys of the other parts.
  std::set<std::string> taken;
  // Points into the parts vector, which must not grow or be reordered from here on.
  std::map<std::string, const ArchivePart*> byAddress;
  for (ArchivePart& part : parts) {
    if (&part == &*rootPart) continue;
    // The location gives the best name, then the Content-ID, then a fixed word: two parts with
    // neither become "part" and "part_2".
    std::string wanted = PlainPartName(part.location);
    if (wanted.empty()) wanted = PlainPartName(part.contentId);
    if (wanted.empty()) wanted = "part";
    part.fileName = UniquePartName(wanted, taken);
    if (!part.location.empty()) {
      // The part is filed under its resolved address and also under its location as written, which
      // still matches when page and header use the same text that does not resolve alike. emplace
      // keeps the first entry, so of two parts with one address the earlier wins.
      byAddress.emplace(AddressKey(rootLocation, part.location), &part);
      byAddress.emplace(HtmlPercentDecode(part.location), &part);
    }
    if (!part.contentId.empty()) byAddress.emplace("cid:" + part.contentId, &part);
  }
  // The folder name becomes part of an address in the page and needs escaping there; on disk it is
  // used as given. "page files" is written as "page%20files/".
  const std::string partsReference = HtmlPercentEncodePath(partsFolderName) + "/";
  ForEachPartReference(*page, [&](HtmlElement& element, const wchar_t* name, const std::string& reference) {
    const ArchivePart* part = nullptr;
    const std::string scheme = HtmlAddressScheme(reference);
    if (scheme == "cid") {
      const auto found = byAddress.find("cid:" + reference.substr(4));
      if (found != byAddress.end()) part = found->second;
    } else {
      auto found = byAddress.find(AddressKey(rootLocation, reference));
      if (found == byAddress.end()) found = byAddress.find(HtmlPercentDecode(reference));
      if (found != byAddress.end()) part = found->second;
    }
    // A reference without a matching part, such as a link to a web picture, stays as it was.
    if (part) element.SetAttribute(name, HtmlWideFromUtf8(partsReference + HtmlPercentEncodePath(part->fileName)));
  });
  const std::string pageBytes = page->Serialize();

  // Everything is known: now write, and take back what was written when a
  // write fails.
  FolderFd target;
  if (!OpenFolder(targetFolder, target)) {
    SetMhtError(error, "The folder " + targetFolder + " cannot be written.");
    return false;
  }
  // The list includes the root, so more than one entry means there are files for the parts folder.
  // An archive with a page alone makes no folder.
  const bool hasParts = parts.size() > 1;
  bool madeFolder = false;
  FolderFd partsFolder;
  std::vector<std::string> written;
  // Removes the files first because a folder can only be removed when empty. A folder that existed
  // before the call is left standing.
  auto undo = [&] {
    for (const std::string& name : written) ::unlinkat(partsFolder.fd, name.c_str(), 0);
    if (madeFolder) ::unlinkat(target.fd, partsFolderName.c_str(), AT_REMOVEDIR);
  };
  if (hasParts) {
    // A failed mkdirat is not yet an error, since the folder may exist already; the openat after
    // it decides. It refuses a symbolic link in the folder's place.
    if (::mkdirat(target.fd, partsFolderName.c_str(), 0755) == 0) madeFolder = true;
    partsFolder.fd = ::openat(target.fd, partsFolderName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (partsFolder.fd < 0) {
      undo();
      SetMhtError(error, "The folder " + partsFolderName + " cannot be made.");
      return false;
    }
    for (const ArchivePart& part : parts) {
      if (&part == &*rootPart) continue;
      if (!WriteFileAtomicallyAt(partsFolder.fd, part.fileName, part.bytes)) {
        undo();
        SetMhtError(error, "The file " + part.fileName + " cannot be written.");
        return false;
      }
      written.push_back(part.fileName);
    }
  }
  // The page goes last, so it only appears under its name once the parts it refers to are in
  // place.
  if (!WriteFileAtomicallyAt(target.fd, htmlFileName, pageBytes)) {
    undo();
    SetMhtError(error, "The file " + htmlFileName + " cannot be written.");
    return false;
  }
  return true;
}

}  // namespace

// The archive string is assigned only at the very end, so a failure leaves the caller's value
// alone.
bool HtmlToMht(const std::string& html, const std::string& baseFolder, std::string& archive, std::string* error,
               const MhtLimits& limits) {
  std::string parseError;
  std::unique_ptr<HtmlDocument> page = ParseHtmlDocument(html, &parseError);
  if (!page) {
    SetMhtError(error, "The page cannot be read: " + parseError);
    return false;
  }
  EnsureGMime();
  const std::string rootLocation = ArchiveRootLocation(baseFolder);
  // The same absolute folder that went into the root's location, now as a plain path: one serves
  // to name the parts, the other to read their files.
  const std::string folder = fs::absolute(baseFolder.empty() ? "." : baseFolder).lexically_normal().string();

  // The page's bytes as they are: a text part would pick a "best" charset
  // of its own and convert them.
  const std::string pageText = page->Serialize();
  // The references as the archived page writes them: the serialiser escapes
  // spaces and other letters ("bild%20%C3%B6.png"), and a browser looks a
  // part up by the reference resolved against the root's location, so each
  // part's location is made from that same text. Read back from the
  // serialised page, they stay plain ASCII, which no header encodes.
  std::unique_ptr<HtmlDocument> archived = ParseHtmlDocument(pageText, &parseError);
  if (!archived) {
    SetMhtError(error, "The page cannot be read: " + parseError);
    return false;
  }

  struct Embedded {
    std::string location, path;
  };
  std::vector<Embedded> embedded;
  std::set<std::string> seen;
  ForEachPartReference(*archived, [&](HtmlElement&, const wchar_t*, const std::string& reference) {
    const std::string path = LocalPathOfReference(reference, folder);
    if (path.empty()) return;
    std::string location = reference;
    std::replace(location.begin(), location.end(), '\\', '/');
    location = HtmlWithoutFragmentAndQuery(HtmlResolveAddress(rootLocation, location));
    // One part serves all references to the same address: "a.png" and "a.png#x" both lose their
    // fragment and meet in one location.
    if (seen.insert(location).second) embedded.push_back({location, path});
  });

  GObjectRef<GMimeMultipart> related(g_mime_multipart_new_with_subtype("related"));
  // The multipart/related format carries the root's media type in this parameter.
  g_mime_object_set_content_type_parameter(GMIME_OBJECT(related.get()), "type", "text/html");

  GObjectRef<GMimePart> root(g_mime_part_new_with_type("text", "html"));
  g_mime_object_set_content_type_parameter(GMIME_OBJECT(root.get()), "charset", "utf-8");
  GObjectRef<GMimeStream> rootBody(g_mime_stream_mem_new_with_buffer(pageText.data(), pageText.size()));
  // DEFAULT says that the stream holds plain, unencoded bytes. The encoding set on the part is the
  // one applied when the archive is written.
  GObjectRef<GMimeDataWrapper> rootContent(
      g_mime_data_wrapper_new_with_stream(rootBody.get(), GMIME_CONTENT_ENCODING_DEFAULT));
  g_mime_part_set_content(root.get(), rootContent.get());
  g_mime_part_set_content_encoding(root.get(), GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE);
  g_mime_part_set_content_location(root.get(), rootLocation.c_str());
  // The root must be added before the files: no "start" parameter is written, so a reader takes
  // the first part as the page.
  g_mime_multipart_add(related.get(), GMIME_OBJECT(root.get()));

  // Twice the page's size is set aside for its encoded text. With a limit of 1000000 and a page of
  // 100000 bytes, 800000 remain and a first file may have 600000. The comparison keeps the
  // unsigned subtraction from wrapping when the page alone uses up the limit.
  std::size_t budget = limits.maxBytes > pageText.size() * 2 ? limits.maxBytes - pageText.size() * 2 : 0;
  // Starts at one for the root, so the archive stays within the part count that CollectParts
  // accepts under the same limits.
  std::size_t count = 1;
  for (const Embedded& item : embedded) {
    std::string bytes;
    // base64 takes a third more; what does not fit stays a reference.
    if (count >= limits.maxParts || !ReadBoundedFile(item.path, budget * 3 / 4, bytes)) continue;
    // Charges the base64 size and 256 bytes for headers and line breaks. For the 600000-byte file
    // that is 800256, more than the 800000 left, and min brings the budget to 0 where a plain
    // subtraction would wrap.
    budget -= std::min(budget, bytes.size() * 4 / 3 + 256);
    ++count;
    std::string type, subtype;
    MediaTypeOfFile(item.path, type, subtype);
    GObjectRef<GMimePart> part(g_mime_part_new_with_type(type.c_str(), subtype.c_str()));
    GObjectRef<GMimeStream> body(g_mime_stream_mem_new_with_buffer(bytes.data(), bytes.size()));
    GObjectRef<GMimeDataWrapper> content(g_mime_data_wrapper_new_with_stream(body.get(), GMIME_CONTENT_ENCODING_DEFAULT));
    g_mime_part_set_content(part.get(), content.get());
    g_mime_part_set_content_encoding(part.get(), GMIME_CONTENT_ENCODING_BASE64);
    g_mime_part_set_content_location(part.get(), item.location.c_str());
    g_mime_multipart_add(related.get(), GMIME_OBJECT(part.get()));
  }

  GObjectRef<GMimeStream> out(g_mime_stream_mem_new());
  GMimeFormatOptions* options = g_mime_format_options_new();
  g_mime_format_options_set_newline_format(options, GMIME_NEWLINE_FORMAT_DOS);
  // The multipart is written by itself and not as part of a message, so this message header has to
  // be put in front by hand.
  g_mime_stream_write_string(out.get(), "MIME-Version: 1.0\r\n");
  const ssize_t n = g_mime_object_write_to_stream(GMIME_OBJECT(related.get()), options, out.get());
  g_mime_format_options_free(options);
  GByteArray* array = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(out.get()));
  if (n < 0 || !array) {
    SetMhtError(error, "The archive could not be written.");
    return false;
  }
  archive.assign(reinterpret_cast<const char*>(array->data), array->len);
  return true;
}

bool SaveHtmlAsMhtFile(const std::string& html, const std::string& baseFolder, const std::string& path,
                       std::string* error, const MhtLimits& limits) {
  std::string archive;
  // The archive is complete in memory before the folder is opened, so a page that cannot be packed
  // leaves an existing file untouched.
  if (!HtmlToMht(html, baseFolder, archive, error, limits)) return false;
  const fs::path target(path);
  const std::string folder = target.parent_path().string();
  FolderFd folderFd;
  if (!OpenFolder(folder, folderFd) ||
      !WriteFileAtomicallyAt(folderFd.fd, target.filename().string(), archive)) {
    SetMhtError(error, "The file " + path + " cannot be written.");
    return false;
  }
  return true;
}

bool UnpackMhtFile(const std::string& archivePath, const std::string& targetFolder, const std::string& htmlFileName,
                   const std::string& partsFolderName, std::string* error, const MhtLimits& limits) {
  std::string archive;
  // The limit is applied to the file's size before its content is loaded.
  if (!ReadBoundedFile(archivePath, limits.maxBytes, archive)) {
    SetMhtError(error, "The archive " + archivePath + " cannot be read or is too large.");
    return false;
  }
  return UnpackArchive(archive, targetFolder, htmlFileName, partsFolderName, error, limits);
}

bool UnpackMhtText(const std::string& archiveText, const std::string& targetFolder, const std::string& htmlFileName,
                   const std::string& partsFolderName, std::string* error, const MhtLimits& limits) {
  return UnpackArchive(archiveText, targetFolder, htmlFileName, partsFolderName, error, limits);
}

namespace {

// The root's body as the archive holds it, and where: the parser keeps each
// part's content as a window on the archive text it was given.
struct RootBody {
  GMimeObject* object = nullptr;
  // A half-open range in the archive's own, still encoded text. Its length therefore differs from
  // that of bytes, and only the range may be used for splicing.
  std::size_t begin = 0, end = 0;
  std::string bytes;  // decoded from the transfer encoding
};

bool FindRootBody(GMimeMessage* message, RootBody& body, std::string* error) {
  GMimeObject* top = message ? g_mime_message_get_mime_part(message) : nullptr;
  GMimeObject* root = top ? RootObject(top) : nullptr;
  GMimeContentType* type = root ? g_mime_object_get_content_type(root) : nullptr;
  if (!type || !GMIME_IS_PART(root) || !g_mime_content_type_is_type(type, "text", "html")) {
    SetMhtError(error, "The archive holds no HTML page.");
    return false;
  }
  GMimeDataWrapper* content = g_mime_part_get_content(GMIME_PART(root));
  GMimeStream* window = content ? g_mime_data_wrapper_get_stream(content) : nullptr;
  // A stream without a known end has a negative bound_end. Without both bounds there is no range
  // to replace, so such a body is refused.
  if (!window || window->bound_start < 0 || window->bound_end < window->bound_start) {
    SetMhtError(error, "The archive's page cannot be rewritten in place.");
    return false;
  }
  body.object = root;
  body.begin = std::size_t(window->bound_start);
  body.end = std::size_t(window->bound_end);
  GObjectRef<GMimeStream> memory(g_mime_stream_mem_new());
  g_mime_data_wrapper_write_to_stream(content, memory.get());
  GByteArray* array = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(memory.get()));
  if (array) body.bytes.assign(reinterpret_cast<const char*>(array->data), array->len);
  return true;
}

// Returns a new reference that the caller has to release, or null when nothing could be parsed.
GMimeMessage* ParseArchive(GMimeStream* stream) {
  GObjectRef<GMimeParser> parser(g_mime_parser_new_with_stream(stream));
  g_mime_parser_set_format(parser.get(), GMIME_FORMAT_MESSAGE);
  // Keeps the parts' content on the given stream, so that the bounds FindRootBody reads are
  // offsets in the archive text and not in a separate copy.
  g_mime_parser_set_persist_stream(parser.get(), TRUE);
  return g_mime_parser_construct_message(parser.get(), nullptr);
}

// The UTF-8 page back in the root's charset. RootTextAsUtf8 reads UTF-8,
// US-ASCII and a charset the converter cannot read as they stand, and they
// are written so.
bool PageInRootCharset(GMimeObject* root, const std::string& original, const std::string& page, std::string& bytes,
                       std::string* error) {
  GMimeContentType* type = g_mime_object_get_content_type(root);
  const char* charset = type ? g_mime_content_type_get_parameter(type, "charset") : nullptr;
  bytes = page;
  if (!charset) return true;
  const std::string name = LowerCase(charset);
  if (name == "utf-8" || name == "utf8" || name == "us-ascii") return true;
  gsize written = 0;
  // Repeats the conversion made on reading, just to learn whether it worked. If it did not, the
  // edit was given the raw bytes, and converting them now would change text that never was UTF-8.
  gchar* readable = g_convert(original.data(), gssize(original.size()), "UTF-8", charset, nullptr, &written, nullptr);
  if (!readable) return true;
  g_free(readable);
  gchar* converted = g_convert(page.data(), gssize(page.size()), charset, "UTF-8", nullptr, &written, nullptr);
  // Stops here when the charset has no place for a character, for example a Chinese letter added
  // to an ISO-8859-1 page.
  if (!converted) {
    SetMhtError(error, std::string("The page holds characters its charset ") + charset + " cannot hold.");
    return false;
  }
  bytes.assign(converted, written);
  g_free(converted);
  return true;
}

// The body in the root's transfer encoding, with the archive's line ends.
std::string EncodeBody(GMimeObject* root, const std::string& bytes, bool dosLines) {
  const GMimeContentEncoding encoding = g_mime_part_get_content_encoding(GMIME_PART(root));
  // The other encodings, such as 7bit and 8bit, store the bytes as they are, so the page goes in
  // without any change, line ends included.
  if (encoding != GMIME_CONTENT_ENCODING_BASE64 && encoding != GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE &&
      encoding != GMIME_CONTENT_ENCODING_UUENCODE)
    return bytes;
  // Quoted-printable keeps the text's line breaks as the archive's own: the
  // encoder breaks lines at line feeds and would write each carriage
  // return as "=0D".
  std::string text = bytes;
  // "a\r\nb" goes to the encoder as "a\nb", and the loop at the end restores the carriage return.
  // A lone carriage return stays. Base64 and uuencode are left out because they must give back
  // each byte exactly.
  if (dosLines && encoding == GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE) {
    std::string unix;
    for (std::size_t i = 0; i < text.size(); ++i)
      if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) unix += text[i];
    text.swap(unix);
  }
  GMimeEncoding state;
  g_mime_encoding_init_encode(&state, encoding);
  std::string encoded(g_mime_encoding_outlen(&state, text.size()) + 16, '\0');
  // The flush encodes the whole text in one go and also writes what the encoder would hold back
  // for more input, such as base64 padding.
  const std::size_t n = g_mime_encoding_flush(&state, text.data(), text.size(), encoded.data());
  encoded.resize(n);
  if (!dosLines) return encoded;
  std::string lines;
  // The encoders end their lines with a bare line feed, so putting a carriage return before each
  // one gives the archive's line ends without doubling any.
  for (char c : encoded) {
    if (c == '\n') lines += '\r';
    lines += c;
  }
  return lines;
}

}  // namespace

// Text outside the root's body is copied byte for byte, so headers, boundaries and the other parts
// stay exactly as they were. The callback gets the page as UTF-8 and returns false to give up;
// result is set only on success.
bool EditMhtRootPage(const std::string& archive, const std::function<bool(std::string& page)>& edit,
                     std::string& result, std::string* error, const MhtLimits& limits) {
  if (archive.size() > limits.maxBytes) {
    SetMhtError(error, "The archive is too large.");
    return false;
  }
  EnsureGMime();
  GObjectRef<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(archive.data(), archive.size()));
  GObjectRef<GMimeMessage> message(ParseArchive(stream.get()));
  RootBody root;
  if (!FindRootBody(message.get(), root, error)) return false;
  if (root.end > archive.size()) {
    SetMhtError(error, "The archive's page cannot be rewritten in place.");
    return false;
  }
  std::string page = RootTextAsUtf8(root.object, root.bytes);
  if (!edit(page)) {
    SetMhtError(error, "The page was not changed.");
    return false;
  }
  std::string bytes;
  if (!PageInRootCharset(root.object, root.bytes, page, bytes, error)) return false;
  // A single CRLF anywhere marks the whole archive as one with DOS line ends.
  const bool dosLines = archive.find("\r\n") != std::string::npos;
  // If the body covers bytes 500 to 900 and the new one encodes to 450 bytes, what followed at 900
  // now follows at 950.
  std::string rebuilt = archive.substr(0, root.begin) + EncodeBody(root.object, bytes, dosLines) + archive.substr(root.end);

  // The new archive must give back the new page from the same root; a
  // layout the window cannot be spliced into is refused, not written.
  GObjectRef<GMimeStream> check(g_mime_stream_mem_new_with_buffer(rebuilt.data(), rebuilt.size()));
  GObjectRef<GMimeMessage> reparsed(ParseArchive(check.get()));
  RootBody again;
  // The start must be the same, since nothing before it changed; the end may move with the new
  // length. Comparing the decoded bytes catches, for example, a page line that reads as a part
  // boundary and cuts the body short.
  if (!FindRootBody(reparsed.get(), again, nullptr) || again.begin != root.begin || again.bytes != bytes) {
    SetMhtError(error, "The archive's page cannot be rewritten in place.");
    return false;
  }
  result = std::move(rebuilt);
  return true;
}
