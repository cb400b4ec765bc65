#pragma once
// The block selector of a workset and its pipes.
struct BlockE {
  enum Block { XBlock = 0, YBlock = 1, NoBlock = 2 };
};
