#pragma once
// What the help window shows and what its panes list: the pages of a
// compiled help file, or of a guide written as HTML pages in a folder; the
// pages' sections (their h1 to h3 headings, in page order) for the
// contents pane; an index of the section titles and of the terms the pages
// define (<dfn>) for the index pane; and a search of the sections' text
// for the search pane.
//
// A folder guide's pages are the default page and every page of the folder
// it links to, directly or through other pages; a name that leads out of
// the folder is no page of it.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

struct OvHelpSection {
  std::string title;
  int level = 1;          // 1 to 3, from h1 to h3
  std::string page;       // "/index.html"
  std::string anchor;     // the heading's id; empty when it has none
  std::string text;       // the text up to the next heading, spaces folded

  // The page with "#anchor" when there is one.
  std::string Target() const { return anchor.empty() ? page : page + "#" + anchor; }
};

struct OvHelpIndexEntry {
  std::string term;
  std::size_t section = 0;  // into Sections()
};

class OvHelpBook {
public:
  OvHelpBook();
  ~OvHelpBook();
  OvHelpBook(const OvHelpBook&) = delete;
  OvHelpBook& operator=(const OvHelpBook&) = delete;

  // path: a compiled help file, a folder (its "index.html" or "index.htm"
  // is the default page) or an HTML page in a folder (the default page).
  // False, with the book closed, when it is none of these.
  bool Open(const std::string& path);
  void Close();
  bool IsOpen() const;
  const std::string& Path() const { return m_path; }

  // A page by name ("/topics/a.htm", "a.htm"); false when the book has no
  // such page or it is too large (64 MiB).
  bool Read(const std::string& name, std::string& bytes) const;
  bool Has(const std::string& name) const;
  // The default page ("/index.html") and the title (the compiled file's,
  // else the default page's <title>).
  const std::string& DefaultTopic() const { return m_defaultTopic; }
  const std::string& Title() const { return m_title; }
  // The pages read for the panes, in their order (the default page first).
  const std::vector<std::string>& Pages() const { return m_pages; }

  const std::vector<OvHelpSection>& Sections() const { return m_sections; }
  // Sorted by term, without regard to case; a term defined in several
  // sections is listed once for each.
  const std::vector<OvHelpIndexEntry>& Index() const { return m_index; }
  // The sections whose title and text hold every word of query (letters
  // and digits, without regard to case), those with the most hits first
  // (a hit in the title counts ten), then in book order. Empty for a query
  // without words.
  std::vector<std::size_t> Search(const std::string& query) const;

private:
  class Source;
  class ChmSource;
  class FolderSource;
  void ReadPages();
  void ReadPage(const std::string& name, const std::string& bytes);

  std::unique_ptr<Source> m_source;
  std::string m_path;
  std::string m_defaultTopic;
  std::string m_title;
  std::vector<std::string> m_pages;
  std::vector<OvHelpSection> m_sections;
  std::vector<OvHelpIndexEntry> m_index;
};
