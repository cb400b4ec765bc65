#pragma once
// User-visible texts looked up by string-resource identifier.
#include <cstddef>
#include <mutex>
#include <vector>

#include "platform/win/Module.h"

class LanguageString {
public:
  // The text of string resource id. The pointer belongs to a process-wide
  // cache and stays valid until the process ends; an identifier without a
  // resource gives the empty text. Never null. Safe on any thread.
  static const char* Get(unsigned int id);

  // Chooses the module whose resources Get searches from now on; null goes
  // back to the program's own. Texts already cached stay as they are.
  static void SetResourceInstance(HINSTANCE instance);

private:
  static HINSTANCE mhResourceInstance;
};

class OvLanguageStringSubject;

// A fixed table of language strings, usually a static object of a library.
// Entries stay null until OvLanguageStringVector::Initialize runs; vectors
// built after that are filled by their constructor.
class OvLanguageStringVector {
public:
  // Identifier that leaves its entry null.
  static constexpr unsigned int NullEntry = 0xFFFFFFFFu;
  // Identifier whose entry is the empty text.
  static constexpr unsigned int EmptyEntry = 0xFFFFFFFEu;

  // One or more identifiers: the first is always taken, after it the list
  // ends at the first 0.
  OvLanguageStringVector(unsigned int first, ...);
  // Copies are deep: each vector owns its texts and is registered itself.
  OvLanguageStringVector(const OvLanguageStringVector& other);
  OvLanguageStringVector& operator=(const OvLanguageStringVector& other);
  ~OvLanguageStringVector();

  // Null for entries not filled yet, for null entries and for an index
  // outside the table.
  const char* operator[](int index) const;
  int GetSize() const { return static_cast<int>(m_ids.size()); }

  operator char**() const { return m_texts; }
  operator const char**() const { return const_cast<const char**>(m_texts); }

  // (Re)loads every entry from the resources.
  void Init();
  // Declares the resources ready and fills every registered vector; vectors
  // built later are filled as they are built.
  static void Initialize();

  void Connect(OvLanguageStringSubject* subject) { m_subject = subject; }
  void Disconnect() { m_subject = nullptr; }

private:
  void FreeTexts();
  void Register();

  std::vector<unsigned int> m_ids;
  char** m_texts = nullptr;
  OvLanguageStringSubject* m_subject = nullptr;
};

// Process-wide registry of all language-string vectors.
class OvLanguageStringSubject {
public:
  static OvLanguageStringSubject& Instance();

  // Connects the vector and, once Initialize has run, fills it at once.
  void Add(OvLanguageStringVector* vector);
  void Remove(OvLanguageStringVector* vector);
  // Fills every registered vector and marks the resources ready.
  void InitializeAll();
  bool IsInitialized() const;

private:
  OvLanguageStringSubject() = default;

  mutable std::mutex m_mutex;  // vectors may be built by function-local statics on any thread
  std::vector<OvLanguageStringVector*> m_vectors;
  bool m_initialized = false;
};
