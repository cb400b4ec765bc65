#include "utilities/strings/LanguageString.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/win/Resources.h"

HINSTANCE LanguageString::mhResourceInstance = nullptr;

namespace {

// Longest text a resource lookup hands out, terminator included.
constexpr std::size_t kResourceBufferSize = 1024;

struct LanguageCache {
  std::mutex mutex;
  std::unordered_map<unsigned int, std::unique_ptr<char[]>> texts;
};

// Never destroyed: static vectors of other libraries may still look texts up
// while the process shuts down.
LanguageCache& Cache() {
  static LanguageCache* cache = new LanguageCache;
  return *cache;
}

char* CopyText(const char* text) {
  const std::size_t length = std::strlen(text);
  char* copy = new char[length + 1];
  std::memcpy(copy, text, length + 1);
  return copy;
}

}  // namespace

const char* LanguageString::Get(unsigned int id) {
  LanguageCache& cache = Cache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  auto found = cache.texts.find(id);
  if (found != cache.texts.end()) return found->second.get();

  // Every module's resources share the one program table, so the chosen
  // module does not narrow the search.
  const char* resource = OvFindStringResource(id);
  std::size_t length = resource ? std::strlen(resource) : 0;
  if (length > kResourceBufferSize - 1) length = kResourceBufferSize - 1;
  std::unique_ptr<char[]> text(new char[length + 1]);
  if (length) std::memcpy(text.get(), resource, length);
  text[length] = '\0';
  const char* result = text.get();
  cache.texts.emplace(id, std::move(text));
  return result;
}

void LanguageString::SetResourceInstance(HINSTANCE instance) {
  LanguageCache& cache = Cache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  mhResourceInstance = instance;
}

// ---------------------------------------------------------------------------

OvLanguageStringVector::OvLanguageStringVector(unsigned int first, ...) {
  m_ids.push_back(first);
  va_list args;
  va_start(args, first);
  for (;;) {
    const unsigned int id = va_arg(args, unsigned int);
    if (id == 0) break;
    m_ids.push_back(id);
  }
  va_end(args);
  m_texts = new char*[m_ids.size()]();
  Register();
}

OvLanguageStringVector::OvLanguageStringVector(const OvLanguageStringVector& other)
    : m_ids(other.m_ids) {
  m_texts = new char*[m_ids.size()]();
  for (std::size_t i = 0; i < m_ids.size(); ++i)
    if (other.m_texts[i]) m_texts[i] = CopyText(other.m_texts[i]);
  Register();
}

OvLanguageStringVector& OvLanguageStringVector::operator=(const OvLanguageStringVector& other) {
  if (this == &other) return *this;
  char** texts = new char*[other.m_ids.size()]();
  try {
    for (std::size_t i = 0; i < other.m_ids.size(); ++i)
      if (other.m_texts[i]) texts[i] = CopyText(other.m_texts[i]);
  } catch (...) {
    for (std::size_t i = 0; i < other.m_ids.size(); ++i) delete[] texts[i];
    delete[] texts;
    throw;
  }
  FreeTexts();
  delete[] m_texts;
  m_texts = texts;
  m_ids = other.m_ids;
  return *this;
}

OvLanguageStringVector::~OvLanguageStringVector() {
  if (m_subject) m_subject->Remove(this);
  m_subject = nullptr;
  FreeTexts();
  delete[] m_texts;
}

void OvLanguageStringVector::Register() {
  OvLanguageStringSubject::Instance().Add(this);
}

void OvLanguageStringVector::FreeTexts() {
  for (std::size_t i = 0; i < m_ids.size(); ++i) {
    delete[] m_texts[i];
    m_texts[i] = nullptr;
  }
}

const char* OvLanguageStringVector::operator[](int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= m_ids.size()) return nullptr;
  return m_texts[index];
}

void OvLanguageStringVector::Init() {
  for (std::size_t i = 0; i < m_ids.size(); ++i) {
    delete[] m_texts[i];
    m_texts[i] = nullptr;
    if (m_ids[i] == NullEntry) continue;
    m_texts[i] = CopyText(m_ids[i] == EmptyEntry ? "" : LanguageString::Get(m_ids[i]));
  }
}

void OvLanguageStringVector::Initialize() { OvLanguageStringSubject::Instance().InitializeAll(); }

// ---------------------------------------------------------------------------

OvLanguageStringSubject& OvLanguageStringSubject::Instance() {
  // Never destroyed: static vectors leave the registry from their own
  // destructors, which may run after any other static is gone.
  static OvLanguageStringSubject* subject = new OvLanguageStringSubject;
  return *subject;
}

void OvLanguageStringSubject::Add(OvLanguageStringVector* vector) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_vectors.push_back(vector);
  vector->Connect(this);
  if (m_initialized) vector->Init();
}

void OvLanguageStringSubject::Remove(OvLanguageStringVector* vector) {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = std::find(m_vectors.begin(), m_vectors.end(), vector);
  if (it != m_vectors.end()) m_vectors.erase(it);
  vector->Disconnect();
}

void OvLanguageStringSubject::InitializeAll() {
  std::lock_guard<std::mutex> lock(m_mutex);
  for (OvLanguageStringVector* vector : m_vectors) vector->Init();
  m_initialized = true;
}

bool OvLanguageStringSubject::IsInitialized() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_initialized;
}
