#pragma once
// The file order dialog as a model without a window: one row per data file
// (name and size), a selection, and moving the selected row up or down. The
// window layer shows it inside its ImportUserInterface::SortFiles; the
// paths in their new order are what it answers.
#include <string>
#include <vector>

class SortFilesDialog {
public:
  struct Row {
    std::string path;
    std::string name;  // without folder
    std::string size;  // bytes; empty when the file is not found
  };

  explicit SortFilesDialog(const std::vector<std::string>& paths);

  const std::vector<Row>& GetRows() const { return m_rows; }
  // -1: nothing selected.
  void Select(int row);
  int GetSelection() const { return m_selection; }
  bool CanMoveUp() const;
  bool CanMoveDown() const;
  // Move the selected row one place; it stays selected.
  void MoveUp();
  void MoveDown();
  // The name column's header sort: without regard to case, runs of digits
  // by value; the selection is cleared.
  void SortByName(bool ascending);
  // The size column's header sort, by bytes; a file not found counts as
  // smaller than any; rows of one size keep their order.
  void SortBySize(bool ascending);
  std::vector<std::string> GetPaths() const;

private:
  std::vector<Row> m_rows;
  int m_selection = -1;
};
