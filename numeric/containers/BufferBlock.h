#pragma once
// One allocation holding the element buffers of many data vectors. A tall
// table made or copied by blocks of rows takes one allocation per block
// instead of one per row; freeing is one atomic count per row and one free
// per block. The block goes with the last of its buffers, whichever thread
// lets go of it.
//
// A vector marks a buffer in a block with kOffset as its alignment offset.
// Each buffer is laid out as a vector's own: slot 1 on a 16-byte boundary,
// slot 0 just before it; the block's address sits in the 16 bytes in front
// of slot 1, so a buffer alone finds its block.
#include <cstddef>

class NCBufferBlock {
public:
  static constexpr int kOffset = -1;

  // Bytes a buffer of n elements of elementSize bytes takes in a block.
  static std::size_t Room(int n, std::size_t elementSize);

  // A block of room bytes (the sum of its buffers' Room; none for 0);
  // throws std::bad_alloc. The maker's own hold ends with this object.
  explicit NCBufferBlock(std::size_t room);
  ~NCBufferBlock();
  NCBufferBlock(const NCBufferBlock&) = delete;
  NCBufferBlock& operator=(const NCBufferBlock&) = delete;

  // The next buffer, for n elements: the address of its slot 0. It holds
  // the block until Release. The caller keeps within the room it asked for.
  template <typename T>
  T* Carve(int n) {
    return static_cast<T*>(CarveBytes(n, sizeof(T)));
  }

  // The holder of the buffer whose slot 0 is at slot0 lets go of it.
  static void Release(void* slot0, std::size_t elementSize);

private:
  struct Head;
  static void Drop(Head* head);
  void* CarveBytes(int n, std::size_t elementSize);

  Head* m_head = nullptr;
  char* m_next = nullptr;
  char* m_end = nullptr;
};
