#pragma once
// The process-wide registry of series-type prototypes, sorted by id (byte by
// byte, a prefix first; among equal ids the one added last first). It is
// filled once at start-up and only read afterwards. The numbering series
// "Num" stands beside it: reached through GetNumVector, never an entry.
#include <cstddef>
#include <vector>

#include "project/seriestypes/ProjectVector.h"

class ModelInfo;
class ProjectVectorHandler;

// Adds a prototype while the families register (Init calls it; a type that
// sets its members itself calls it at the end of its constructor). Never
// goes through Instance(), which is what runs the registration.
void RegisterPrototype(const ProjectVector* prototype);

class ProjectVectorHandler {
public:
  class Iterator {
  public:
    Iterator() = default;
    // Throws InvalidOperationException at end() or on a default iterator.
    const ProjectVector* operator*() const;
    const ProjectVector* operator->() const { return **this; }
    Iterator& operator++();
    Iterator operator++(int);
    bool operator==(const Iterator& other) const { return position == other.position && owner == other.owner; }
    bool operator!=(const Iterator& other) const { return !(*this == other); }

  private:
    friend class ProjectVectorHandler;
    Iterator(const ProjectVectorHandler* owner, std::size_t position) : owner(owner), position(position) {}
    const ProjectVectorHandler* owner = nullptr;
    std::size_t position = 0;
  };

  // Created, empty, on the first call; the families register on it from
  // one start-up routine before the first caller gets it.
  static ProjectVectorHandler* Instance();

  ProjectVectorHandler(const ProjectVectorHandler& other) = default;
  ProjectVectorHandler& operator=(const ProjectVectorHandler& other) = default;
  ~ProjectVectorHandler();

  // Inserts before every entry with an equal id; checks nothing.
  void Add(const ProjectVector* prototype);
  // The first entry with that id and vector type whose data type shares a
  // bit with dataType and whose model-type mask is 0 or, with a model,
  // shares a bit with the model's type; end() when none does.
  Iterator Find(const char* id, ProjectVector::VectorTypeEnum vectorType, ProjectVector::DataTypeEnum dataType,
                const ModelInfo* model) const;
  Iterator begin() const { return Iterator(this, 0); }
  Iterator end() const { return Iterator(this, entries.size()); }
  std::size_t Size() const { return entries.size(); }

  // "Num" of that vector type (2 to 6); vector type 1 for any other value.
  const ProjectVector* GetNumVector(int vectorType) const;
  bool IsNumVector(const char* id) const;

private:
  friend void RegisterPrototype(const ProjectVector* prototype);
  ProjectVectorHandler() = default;
  // The registry of Instance() as it is being filled: the start-up routine
  // registers on it before Instance() hands it out.
  static ProjectVectorHandler& Storage();

  std::vector<const ProjectVector*> entries;
};
