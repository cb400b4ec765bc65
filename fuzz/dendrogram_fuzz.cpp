// Reads arbitrary bytes as a stored dendrogram. Nothing may crash, recurse
// without bound or allocate what a corrupt count claims; a tree that was
// read must have the counts and layout of a tree built in memory, survive
// the walks a caller makes (copy, reorder, list, draw), and write back to a
// record that reads equal. A tree that was not read is released whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <list>
#include <sstream>
#include <string>

#include "numeric/cluster/CreateMergeData.h"
#include "numeric/cluster/DendroGramDrawer.h"
#include "numeric/cluster/DendroGramNode.h"
#include "numeric/cluster/DendroGramNodeLister.h"
#include "fuzz/record_fuzz_support.h"

namespace {

using DendroGram::DendroGramNode;

class NoOutput : public DendroGram::DendroGramDrawOutput {
public:
  void DrawLine(float, float, float, float, const DendroGramNode*) override {}
  void DrawLabel(const std::vector<int>*, float, float) override {}
  bool GetLabelRect(const std::vector<int>*, float, float, float*, float*, float*, float*) override { return false; }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::WriteSeedsIfAsked([] {
    DendroGramNode* root = new DendroGramNode(2.0f, new DendroGramNode(1), new DendroGramNode(
                                                     1.0f, new DendroGramNode(2), new DendroGramNode(3)));
    std::vector<std::string> seeds{fuzzsupport::Written(*root)};
    root->Destroy();
    return seeds;
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream is(std::string(reinterpret_cast<const char*>(data), size));
  DendroGramNode* root = new DendroGramNode();
  is >> *root;
  if (is.fail() || is.bad()) {
    root->Destroy();
    return 0;
  }
  DendroGramNode* copy = new DendroGramNode(*root);
  if (!(*copy == *root)) std::abort();
  copy->SortByIndex();
  copy->MirrorImage();
  std::list<int> items;
  copy->GetLeafs(items);
  DendroGram::DendroGramNodeLister lister(copy);
  NoOutput out;
  DendroGram::DendroGramDrawer(copy).Draw(out, 0, 100, 0, 100);
  NCDataVector<float> heights;
  NCIntegralVector<unsigned long, 0> first, second, merged;
  DendroGram::CreateMergeData(copy, heights, first, second, merged, nullptr, nullptr);
  copy->Destroy();

  std::ostringstream os;
  os << *root;
  std::istringstream again(os.str());
  DendroGramNode* back = new DendroGramNode();
  again >> *back;
  if (!again.good() || !(*back == *root)) std::abort();
  back->Destroy();
  root->Destroy();
  return 0;
}
