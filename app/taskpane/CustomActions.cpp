/*
 * Keeps the actions in one flat list in the order they were added, each identified by its plot
 * kind and id together, and passes a click on a listed id to the callback.
 */
#include "app/taskpane/CustomActions.h"

#include <algorithm>

CustomActionRegistry& CustomActionRegistry::Instance() {
  static CustomActionRegistry registry;
  return registry;
}

void CustomActionRegistry::AddAction(const std::string& plotKind, int id, const std::string& text) {
  for (Entry& e : entries_)
    if (e.Kind == plotKind && e.Action.Id == id) {
      e.Action.Text = text;
      return;
    }
  entries_.push_back({plotKind, {id, text}});
}

void CustomActionRegistry::RemoveAction(const std::string& plotKind, int id) {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [&](const Entry& e) { return e.Kind == plotKind && e.Action.Id == id; }),
                 entries_.end());
}

// The click callback stays set; only the actions and the caption go back to their start values.
void CustomActionRegistry::Clear() {
  entries_.clear();
  groupName_ = "Custom Actions";
}

std::vector<CustomAction> CustomActionRegistry::GetActions(const std::string& plotKind) const {
  std::vector<CustomAction> actions;
  for (const Entry& e : entries_)
    if (e.Kind == plotKind) actions.push_back(e.Action);
  return actions;
}

// The plot kind is not looked at, so an id listed under two kinds still gives one call.
bool CustomActionRegistry::Click(int id) const {
  if (!click_) return false;
  const bool listed =
      std::any_of(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.Action.Id == id; });
  if (!listed) return false;
  click_(id);
  return true;
}
