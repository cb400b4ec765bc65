// The actions that automation clients add to the task pane of a kind of plot
// or list. The automation server fills the registry and sets the click
// callback that fires the client's Clicked(id); the pane lists the actions
// of the active view's kind and reports the clicks.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct CustomAction {
  int Id = 0;
  std::string Text;
};

class CustomActionRegistry {
public:
  typedef std::function<void(int id)> ClickCallback;

  // The program's registry; user-interface thread only.
  static CustomActionRegistry& Instance();

  // Adds an action to the plots of kind `plotKind` (the automation
  // interface's plot kind name, e.g. "ScoresPlot"); an id already listed for
  // that kind replaces its text.
  void AddAction(const std::string& plotKind, int id, const std::string& text);
  void RemoveAction(const std::string& plotKind, int id);
  void Clear();
  std::vector<CustomAction> GetActions(const std::string& plotKind) const;
  // The caption of the pane's group; "Custom Actions" until a client sets one.
  void SetGroupName(const std::string& name) { groupName_ = name; }
  const std::string& GetGroupName() const { return groupName_; }

  void SetClickCallback(ClickCallback callback) { click_ = std::move(callback); }
  // Fires the callback once for a listed id; false when no action has it
  // or nobody listens.
  bool Click(int id) const;

private:
  struct Entry {
    std::string Kind;
    CustomAction Action;
  };
  std::vector<Entry> entries_;
  std::string groupName_ = "Custom Actions";
  ClickCallback click_;
};
