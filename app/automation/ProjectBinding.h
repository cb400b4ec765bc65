#pragma once
// Which project an automation object works on: the project open in the
// program's document when the object was bound. Once that project closes
// the binding never holds again, not even for a project opened later at the
// same address or from the same file, so an object of a closed project is
// refused instead of answering with the data of whatever project is open.
#include <memory>

class OzmiraProject;

namespace OzCOM {

// The project open in the program's document; null without one.
OzmiraProject* OpenDocumentProject();

class ProjectBinding {
public:
  // Bound to nothing.
  ProjectBinding() = default;
  // Bound to the project open now; bound to nothing when none is.
  static ProjectBinding ToOpenProject();

  bool IsBound() const { return m_life != nullptr; }
  // The project bound to while it is still the one open in the document;
  // null once it closed (or when bound to nothing).
  OzmiraProject* OpenProject() const;

  struct Life;

private:
  std::shared_ptr<Life> m_life;
};

}  // namespace OzCOM
