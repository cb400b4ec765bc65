/*
 * Opens a help book from a CHM file, a folder or a single HTML page, and builds its sections,
 * index and search from the pages. Open picks a Source and the default topic, then ReadPages works
 * through a queue of pages and ReadPage cuts each one into sections at its headings. Index entries
 * and search results name a section by its position in m_sections, so that vector must keep its
 * order once filled. BookPageName brings page names to one form, such as "/a.htm", before a Source
 * is asked for them.
 */
#include "platform/help/HelpBook.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <system_error>
#include <utility>

#include "platform/html/HtmlAddress.h"
#include "platform/html/HtmlDocument.h"
#include "platform/html/LibxmlHtmlDocument.h"
#include "platform/win/ChmFile.h"

namespace fs = std::filesystem;

namespace {

// 64 MiB, the largest file a folder book loads; a file of exactly this size is still read.
constexpr std::uintmax_t kMaxPageBytes = std::uintmax_t(64) << 20;

// Changes ASCII letters only, whatever the locale, so the bytes of other UTF-8 characters pass
// through intact.
std::string BookLower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

bool BookIsPageName(const std::string& name) {
  const std::string lower = BookLower(name);
  auto ends = [&](const char* suffix) {
    const std::string s(suffix);
    return lower.size() >= s.size() && lower.compare(lower.size() - s.size(), s.size(), s) == 0;
  };
  return ends(".htm") || ends(".html");
}

// "a.htm", "\\a.htm", "/x/../a.htm" -> "/a.htm"; empty when the name leads
// above the book's root.
std::string BookPageName(const std::string& name) {
  std::string slashed = name;
  std::replace(slashed.begin(), slashed.end(), '\\', '/');
  while (!slashed.empty() && slashed.front() == '/') slashed.erase(slashed.begin());
  if (slashed.empty()) return std::string();
  // Works on the text alone, without touching the disk. The path must be relative here:
  // "x/../../a.htm" then becomes "../a.htm" and is refused below, whereas with a leading slash the
  // surplus ".." would silently vanish.
  const fs::path normal = fs::path(slashed).lexically_normal();
  if (normal.empty() || *normal.begin() == "..") return std::string();
  return "/" + normal.generic_string();
}

// Converts to UTF-8 and folds whitespace: "  a \n b " becomes "a b". A blank is only remembered
// until the next visible character arrives, so none is left at either end.
std::string BookFold(const std::wstring& wide) {
  const std::string text = HtmlUtf8FromWide(wide);
  std::string out;
  bool space = false;
  for (char c : text) {
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f') {
      space = !out.empty();
      continue;
    }
    if (space) out += ' ';
    space = false;
    out += c;
  }
  return out;
}

std::string BookTag(const HtmlElement& element) { return BookLower(HtmlUtf8FromWide(element.TagName())); }

// Expects a lower-case tag. Gives 1 to 3 for h1 to h3 and 0 for the rest, so h4 to h6 start no
// section and count as ordinary text.
int BookHeadingLevel(const std::string& tag) {
  if (tag.size() == 2 && tag[0] == 'h' && tag[1] >= '1' && tag[1] <= '3') return tag[1] - '0';
  return 0;
}

// Looks at all descendants but not at the element itself. ReadPage uses it to tell a block it can
// take whole from one it must split.
bool BookHoldsHeading(const HtmlElement& element) {
  for (const HtmlElementPtr& child : element.Children())
    if (child && (BookHeadingLevel(BookTag(*child)) != 0 || BookHoldsHeading(*child))) return true;
  return false;
}

void BookAppend(std::string& text, const std::string& more) {
  if (more.empty()) return;
  if (!text.empty()) text += ' ';
  text += more;
}

// The words of a query: runs of ASCII letters and digits and of bytes of
// other UTF-8 characters, lower case.
std::vector<std::string> BookWords(const std::string& query) {
  std::vector<std::string> words;
  std::string word;
  for (char c : BookLower(query)) {
    // char may be signed, in which case bytes from 0x80 up would compare as negative and break
    // words at accented letters.
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u >= 0x80) {
      word += c;
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

// Counts without overlap, so "aa" occurs once in "aaa". The needle must not be empty, or the
// position would not advance and the loop would not end; BookWords yields no empty words.
std::size_t BookCount(const std::string& haystack, const std::string& needle) {
  std::size_t count = 0;
  for (std::size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + needle.size()))
    ++count;
  return count;
}

}  // namespace

// Where the pages of an open book come from. ReadPages starts from Listed and lets FollowsLinks
// decide whether links lead it to more pages.
class OvHelpBook::Source {
public:
  virtual ~Source() = default;
  virtual bool Read(const std::string& page, std::string& bytes) const = 0;
  virtual bool Has(const std::string& page) const = 0;
  // The pages the panes read besides those the links lead to.
  virtual std::vector<std::string> Listed() const = 0;
  virtual bool FollowsLinks() const = 0;
};

// The archive can name its contents, so the pages come from that list and links are not followed.
class OvHelpBook::ChmSource : public OvHelpBook::Source {
public:
  OvChmFile chm;
  bool Read(const std::string& page, std::string& bytes) const override { return chm.Read(page, bytes); }
  bool Has(const std::string& page) const override { return chm.Has(page); }
  std::vector<std::string> Listed() const override {
    std::vector<std::string> pages;
    for (const std::string& name : chm.Names())
      if (BookIsPageName(name)) pages.push_back(name);
    return pages;
  }
  bool FollowsLinks() const override { return false; }
};

// Pages are found by following links from the default topic, so Listed is empty. A file that no
// link reaches gets no section, though Read can still fetch it by name.
class OvHelpBook::FolderSource : public OvHelpBook::Source {
public:
  fs::path root;  // canonical

  // The file of page inside the folder; empty when it leads out of it
  // (through "..", or a link to elsewhere) or is no regular file.
  fs::path File(const std::string& page) const {
    const std::string name = BookPageName(page);
    if (name.empty()) return fs::path();
    std::error_code ec;
    // Resolves symbolic links before the comparison below. A missing file is no error at this
    // point; the regular-file test turns it away.
    const fs::path file = fs::weakly_canonical(root / name.substr(1), ec);
    if (ec || !fs::is_regular_file(file, ec)) return fs::path();
    // The added slash keeps out folders whose names merely begin alike: with root /books/a, the
    // file /books/ab/x.htm does not start with "/books/a/".
    const std::string inside = file.generic_string(), folder = root.generic_string() + "/";
    if (inside.compare(0, folder.size(), folder) != 0) return fs::path();
    return file;
  }
  bool Read(const std::string& page, std::string& bytes) const override {
    const fs::path file = File(page);
    std::error_code ec;
    if (file.empty() || fs::file_size(file, ec) > kMaxPageBytes || ec) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
  }
  bool Has(const std::string& page) const override { return !File(page).empty(); }
  std::vector<std::string> Listed() const override { return {}; }
  bool FollowsLinks() const override { return true; }
};

OvHelpBook::OvHelpBook() = default;
OvHelpBook::~OvHelpBook() = default;

bool OvHelpBook::IsOpen() const { return m_source != nullptr; }

// The index holds positions in m_sections, so the two are emptied together.
void OvHelpBook::Close() {
  m_source.reset();
  m_path.clear();
  m_defaultTopic.clear();
  m_title.clear();
  m_pages.clear();
  m_sections.clear();
  m_index.clear();
}

// The previous book is closed first, so a failed call leaves none open. A folder needs an
// index.html or index.htm, the former preferred; a single page makes its parent folder the root
// and itself the default topic. Other paths are tried as CHM. Pages that cannot be read do not
// make the call fail.
bool OvHelpBook::Open(const std::string& path) {
  Close();
  std::error_code ec;
  const fs::path given(path);
  if (fs::is_directory(given, ec) || (BookIsPageName(path) && fs::is_regular_file(given, ec))) {
    auto folder = std::make_unique<FolderSource>();
    const bool isFolder = fs::is_directory(given, ec);
    // A bare name such as "a.htm" has an empty parent path, so the current folder stands in for
    // it.
    folder->root = fs::canonical(isFolder ? given : given.parent_path().empty() ? fs::path(".") : given.parent_path(), ec);
    if (ec) return false;
    if (isFolder) {
      for (const char* name : {"/index.html", "/index.htm"})
        if (folder->Has(name)) {
          m_defaultTopic = name;
          break;
        }
    } else {
      m_defaultTopic = "/" + given.filename().string();
    }
    if (m_defaultTopic.empty()) return false;
    m_source = std::move(folder);
  } else {
    auto chm = std::make_unique<ChmSource>();
    if (!chm->chm.Open(path)) return false;
    m_defaultTopic = chm->chm.DefaultTopic();
    // ReadPage compares the default topic with names from BookPageName, which begin with a slash.
    if (!m_defaultTopic.empty() && m_defaultTopic[0] != '/') m_defaultTopic.insert(m_defaultTopic.begin(), '/');
    m_title = chm->chm.Title();
    m_source = std::move(chm);
  }
  m_path = path;
  ReadPages();
  return true;
}

bool OvHelpBook::Read(const std::string& name, std::string& bytes) const {
  if (!m_source) return false;
  const std::string page = BookPageName(name);
  return !page.empty() && m_source->Read(page, bytes);
}

bool OvHelpBook::Has(const std::string& name) const {
  if (!m_source) return false;
  const std::string page = BookPageName(name);
  return !page.empty() && m_source->Has(page);
}

// Needs m_source and m_defaultTopic set. The default topic is queued first, so its sections come
// first, followed by the listed pages and those found through links.
void OvHelpBook::ReadPages() {
  std::vector<std::string> queue;
  std::set<std::string> seen;
  auto add = [&](const std::string& name) {
    const std::string page = BookPageName(name);
    if (!page.empty() && BookIsPageName(page) && seen.insert(page).second) queue.push_back(page);
  };
  if (!m_defaultTopic.empty()) add(m_defaultTopic);
  for (const std::string& page : m_source->Listed()) add(page);
  // A link is followed at most once; the queue grows only by pages not yet
  // seen, so a book's cycle of links ends.
  for (std::size_t i = 0; i < queue.size(); ++i) {
    // A copy, because add may grow the queue further down and move its strings.
    const std::string page = queue[i];
    std::string bytes;
    if (!m_source->Read(page, bytes)) continue;
    m_pages.push_back(page);
    ReadPage(page, bytes);
    if (!m_source->FollowsLinks()) continue;
    std::unique_ptr<HtmlDocument> document = ParseHtmlDocument(bytes);
    if (!document) continue;
    const auto links = document->All()->Tags(L"a");
    // Keeps the last slash: from "/x/a.htm" comes "/x/", so a link to "../b.htm" turns into
    // "/x/../b.htm", which add reduces to "/b.htm".
    const std::string folder = page.substr(0, page.rfind('/') + 1);
    for (long n = 0; n < links->Length(); ++n) {
      std::wstring href;
      const HtmlElementPtr link = links->Item(n);
      if (!link || !link->GetAttribute(L"href", href)) continue;
      const std::string address = HtmlUtf8FromWide(href);
      // Passes over links within the page, those with a scheme and those that begin with a host,
      // since none of them names another page of the book.
      if (address.empty() || address[0] == '#' || !HtmlAddressScheme(address).empty() ||
          address.compare(0, 2, "//") == 0)
        continue;
      // The fragment and query are cut before decoding, so that an escaped %23 in a file name is
      // not taken for the start of a fragment.
      const std::string target = HtmlPercentDecode(HtmlWithoutFragmentAndQuery(address));
      if (!target.empty()) add(target[0] == '/' ? target : folder + target);
    }
  }
  // Being stable, the sort leaves terms that differ only in case in the order they were added. It
  // has to precede unique, which compares neighbours only; a term found in two sections keeps an
  // entry for both.
  std::stable_sort(m_index.begin(), m_index.end(), [](const OvHelpIndexEntry& a, const OvHelpIndexEntry& b) {
    return BookLower(a.term) < BookLower(b.term);
  });
  m_index.erase(std::unique(m_index.begin(), m_index.end(),
                            [](const OvHelpIndexEntry& a, const OvHelpIndexEntry& b) {
                              return a.section == b.section && BookLower(a.term) == BookLower(b.term);
                            }),
                m_index.end());
}

// Text goes to the section of the latest heading. What comes before the first heading waits in
// lead and leadTerms and joins the first section at the end. A page that parses yields at least
// one section.
void OvHelpBook::ReadPage(const std::string& name, const std::string& bytes) {
  std::unique_ptr<HtmlDocument> document = ParseHtmlDocument(bytes);
  if (!document) return;
  const std::string pageTitle = BookFold(document->Title());
  if (name == m_defaultTopic && m_title.empty()) m_title = pageTitle;
  // Sections from this position on belong to this page, so a size above it means that a heading
  // has been met.
  const std::size_t first = m_sections.size();
  std::string lead;  // text before the page's first heading
  std::vector<std::string> leadTerms;

  // The reference may point into m_sections and does not outlive the next push_back, so it is
  // fetched anew for each use.
  auto current = [&]() -> std::string& { return m_sections.size() > first ? m_sections.back().text : lead; };
  auto addTerm = [&](const std::string& term) {
    if (term.empty()) return;
    if (m_sections.size() > first) m_index.push_back({term, m_sections.size() - 1});
    else leadTerms.push_back(term);
  };
  // The definitions inside a block of text.
  std::function<void(const HtmlElement&)> terms = [&](const HtmlElement& element) {
    for (const HtmlElementPtr& child : element.Children()) {
      if (!child) continue;
      // A dfn is taken whole, so another one nested in it adds no term of its own.
      if (BookTag(*child) == "dfn") addTerm(BookFold(child->InnerText()));
      else terms(*child);
    }
  };
  // A heading opens a section, a block with headings inside is entered so that they can split it,
  // and other elements are taken whole, with their text and terms.
  std::function<void(const HtmlElement&)> walk = [&](const HtmlElement& element) {
    for (const HtmlElementPtr& child : element.Children()) {
      if (!child) continue;
      const std::string tag = BookTag(*child);
      if (tag == "script" || tag == "style" || tag == "head") continue;
      if (const int level = BookHeadingLevel(tag)) {
        OvHelpSection section;
        section.title = BookFold(child->InnerText());
        section.level = level;
        section.page = name;
        std::wstring id;
        if (child->GetAttribute(L"id", id)) section.anchor = HtmlUtf8FromWide(id);
        // A heading without text, for instance one around a picture, borrows the page title or,
        // failing that, the file name without its slash.
        if (section.title.empty()) section.title = pageTitle.empty() ? name.substr(1) : pageTitle;
        m_sections.push_back(std::move(section));
        // The title is read back from m_sections because section has just been moved from.
        m_index.push_back({m_sections.back().title, m_sections.size() - 1});
        continue;
      }
      if (BookHoldsHeading(*child)) {
        walk(*child);
        continue;
      }
      BookAppend(current(), BookFold(child->InnerText()));
      // terms looks only below the element it is given, so a child that is itself a dfn is handled
      // here.
      if (tag == "dfn") addTerm(BookFold(child->InnerText()));
      else terms(*child);
    }
  };
  if (HtmlElementPtr body = document->Body()) walk(*body);

  if (m_sections.size() == first) {
    // A page without headings is one section named by its title.
    OvHelpSection section;
    section.title = pageTitle.empty() ? name.substr(1) : pageTitle;
    section.page = name;
    m_sections.push_back(std::move(section));
    m_index.push_back({m_sections.back().title, m_sections.size() - 1});
  }
  // Restores the page's order: lead "intro" and text "body" give "intro body". On a page without
  // headings, lead becomes the whole text.
  std::string& opening = m_sections[first].text;
  if (!lead.empty()) opening = opening.empty() ? lead : lead + " " + opening;
  for (const std::string& term : leadTerms) m_index.push_back({term, first});
}

// A section is found only if each word occurs in its title or text. Words match inside longer
// ones, so "port" finds "report". A title hit counts 10 and a text hit 1: one in the title and
// three in the text make 13. A query without words finds nothing.
std::vector<std::size_t> OvHelpBook::Search(const std::string& query) const {
  const std::vector<std::string> words = BookWords(query);
  if (words.empty()) return {};
  std::vector<std::pair<std::size_t, std::size_t>> found;  // (score, section)
  for (std::size_t i = 0; i < m_sections.size(); ++i) {
    const std::string title = BookLower(m_sections[i].title), text = BookLower(m_sections[i].text);
    std::size_t score = 0;
    bool all = true;
    for (const std::string& word : words) {
      const std::size_t hits = 10 * BookCount(title, word) + BookCount(text, word);
      if (hits == 0) {
        all = false;
        break;
      }
      score += hits;
    }
    if (all) found.emplace_back(score, i);
  }
  // Highest score first; sections with equal scores stay in book order.
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<std::size_t> sections;
  for (const auto& f : found) sections.push_back(f.second);
  return sections;
}
