#include "app/automation/ProjectBinding.h"

#include <map>

#include <boost/signals2/connection.hpp>

#include "app/core/CurrentDocument.h"
#include "app/document/OzmiraDoc.h"
#include "app/project/OzmiraProject.h"

namespace OzCOM {

// One per opening of a project, shared by every object bound to it; told
// by the project's closing signal that the opening is over.
struct ProjectBinding::Life {
  OzmiraProject* project = nullptr;
  bool closed = false;
  boost::signals2::scoped_connection closing;
};

namespace {

// The opening each open project is in, while some object is bound to it;
// never destroyed, as a project may still close while the program ends.
std::map<OzmiraProject*, std::weak_ptr<ProjectBinding::Life>>& Lives() {
  static auto* lives = new std::map<OzmiraProject*, std::weak_ptr<ProjectBinding::Life>>();
  return *lives;
}

}  // namespace

OzmiraProject* OpenDocumentProject() {
  OzmiraDoc* document = GetCurrentDocument(false);
  OzmiraProject* project = document != nullptr ? document->GetProject() : nullptr;
  return project != nullptr && project->GetProject() != nullptr ? project : nullptr;
}

ProjectBinding ProjectBinding::ToOpenProject() {
  ProjectBinding binding;
  OzmiraProject* project = OpenDocumentProject();
  if (project == nullptr) return binding;
  auto& lives = Lives();
  // An opening whose objects were all released before its project closed
  // is over for the table too: its entry (and the block its weak pointer
  // holds) would stay for good, one for every project opened and let go.
  std::erase_if(lives, [](const auto& entry) { return entry.second.expired(); });
  if (const auto found = lives.find(project); found != lives.end()) binding.m_life = found->second.lock();
  if (!binding.m_life) {
    auto life = std::make_shared<Life>();
    life->project = project;
    Life* raw = life.get();
    life->closing = project->ConnectClosing([raw] {
      raw->closed = true;
      auto& all = Lives();
      if (const auto at = all.find(raw->project); at != all.end() && at->second.lock().get() == raw) all.erase(at);
    });
    lives[project] = life;
    binding.m_life = std::move(life);
  }
  return binding;
}

OzmiraProject* ProjectBinding::OpenProject() const {
  if (!m_life || m_life->closed) return nullptr;
  OzmiraProject* open = OpenDocumentProject();
  return open == m_life->project ? open : nullptr;
}

}  // namespace OzCOM
