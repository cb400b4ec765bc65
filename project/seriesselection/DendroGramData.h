#pragma once
// A hierarchical clustering held like a series table: the tree, whose leaves
// carry 1-based positions in the column identifiers, a title, and how the
// tree is shown (the order of the children and whether it is mirrored). A
// view reads the leaves through the same column accessors as the columns of
// a series, and asks which nodes of the tree hold a set of selected columns.
//
// The object owns its tree; copies are deep.
#include <list>
#include <memory>

#include "platform/classlib/CString.h"
#include "project/seriestables/ColumnIDs.h"

namespace DendroGram {
class DendroGramNode;
}
class NCProject;

class DendroGramData {
public:
  // Any other value is kept as the sort but leaves the tree as it is.
  enum SortType : int { SortBySize = 0, SortByHeight = 1, SortByIndex = 2 };

  // Takes over the tree as it is (not sorted); the columns are copied, and
  // no columns stand for none. Throws NCError without a tree, after which
  // nothing is owned.
  DendroGramData(const CString& title, DendroGram::DendroGramNode* root, const ColumnIDs* columns);
  DendroGramData(const DendroGramData& other);
  DendroGramData& operator=(const DendroGramData& other);
  ~DendroGramData();

  const DendroGram::DendroGramNode& GetDendroGram() const { return *root; }
  CString GetTitle() const { return title; }
  const ColumnIDs* GetColumnIDs() const { return &columnIDs; }

  int SizeColumns() const { return columnIDs.Size(); }
  int SizeColumnAliases() const { return columnIDs.SizeAliases(); }
  CString GetColumnName(int column, int alias) const { return columnIDs.GetName(column, alias); }
  CString GetColumnIDName(int alias, bool description) const { return columnIDs.GetIDName(alias, description); }
  const ColumnTerm* GetColumnTerm(int column) const { return columnIDs.GetColumnTerm(column); }
  BlockE::Block GetColumnBlock(int column) const { return columnIDs.GetBlock(column); }
  // The variable or observation number; 0 for columns of other kinds.
  unsigned long GetColumnID(int column) const { return columnIDs.GetColumnID(column); }
  int GetColumnClass(int column) const { return columnIDs.GetClassNo(column); }
  bool HasClasses() const { return columnIDs.HasClasses(); }
  int GetModelNumber() const { return columnIDs.GetModelNumber(); }
  ColumnIDs::Source GetNameSource() const { return columnIDs.GetNameSource(); }
  const NCProject* GetProject() const { return columnIDs.GetProject(); }

  SortType GetSort() const { return sort; }
  bool IsMirrored() const { return mirrored; }
  // Reorders the children of every node; a sorted tree is not mirrored.
  void Sort(SortType type);
  // Exchanges the children of every node; a second call restores the tree.
  void MirrorImage();

  // The smallest set of nodes that together hold exactly the leaves of the
  // selected columns that this tree has; empty when it has none of them.
  // The nodes belong to this object's tree and stay valid through sorting
  // and mirroring. The column identifiers are left as they are.
  std::unique_ptr<std::list<const DendroGram::DendroGramNode*>> GetNodes(const ColumnIDs& selected) const;

private:
  struct TreeRelease {
    void operator()(DendroGram::DendroGramNode* node) const;
  };
  using Tree = std::unique_ptr<DendroGram::DendroGramNode, TreeRelease>;

  static Tree CopyTree(const DendroGram::DendroGramNode& node);

  Tree root;
  ColumnIDs columnIDs;
  CString title;
  SortType sort = SortBySize;
  bool mirrored = false;
};
