#pragma once
// A compiled help file (".chm"), read through chmlib: its pages by name,
// its default topic and title, and its context map (context number ->
// page). Nothing in the file is run; pages are bytes for the help window.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class OvChmFile {
public:
  OvChmFile();
  ~OvChmFile();
  OvChmFile(const OvChmFile&) = delete;
  OvChmFile& operator=(const OvChmFile&) = delete;

  // False, with the file closed, when path is no compiled help file.
  bool Open(const std::string& path);
  void Close();
  bool IsOpen() const;
  const std::string& GetPath() const { return m_path; }

  // The page named name ("index.htm", "/topics/a.htm"; "\" as "/"); false
  // when the file has no such object. Objects above a size limit
  // (64 MiB) are refused.
  bool Read(const std::string& name, std::string& bytes) const;
  bool Has(const std::string& name) const;
  // Every object's name (with a leading "/"), in the file's order.
  std::vector<std::string> Names() const;

  // The default topic and title from the file's system record; empty when
  // it gives none.
  const std::string& DefaultTopic() const { return m_defaultTopic; }
  const std::string& Title() const { return m_title; }
  // The page of a context number, as an object name; empty when the map
  // has no such number or it names no page of the file.
  std::string TopicOfContext(std::uint32_t context) const;
  const std::map<std::uint32_t, std::string>& ContextMap() const { return m_contexts; }

private:
  void ReadSystem();
  void ReadContextMap();
  std::string FindObject(const std::string& stored) const;

  struct Handle;
  std::unique_ptr<Handle> m_handle;
  std::string m_path;
  std::string m_defaultTopic;
  std::string m_title;
  std::map<std::uint32_t, std::string> m_contexts;
};
