/*
 * Checks the reference counting of OvPointer with two helpers: one tallies its live instances, the
 * other the calls to its release method. The tests compare these tallies with UseCount after
 * copies, resets and scope ends.
 */
#include <gtest/gtest.h>

#include "utilities/OvPointer.h"

namespace {

struct Counted {
  static int alive;
  Counted() { ++alive; }
  ~Counted() { --alive; }
};
int Counted::alive = 0;

struct UseCounted {
  int decrements = 0;
  void DecrementUseCount() const { ++const_cast<UseCounted*>(this)->decrements; }
};

}  // namespace

TEST(OvPointer, LastOfThreeCopiesDeletesOnce) {
  {
    OvPointer<Counted> a(new Counted);
    OvPointer<Counted> b(a);
    {
      OvPointer<Counted> c = b;
      EXPECT_EQ(a.UseCount(), 3);
    }
    EXPECT_EQ(Counted::alive, 1);
  }
  EXPECT_EQ(Counted::alive, 0);
}

TEST(OvPointer, MemberDeleterCallsDecrementAndDoesNotDelete) {
  // The object is on the stack, so the deleter must not call delete on it. Two owners lead to one
  // decrement, made when the last of them goes.
  UseCounted object;
  {
    OvPointer<const UseCounted, MemberFuncDeleter<const UseCounted>> p(&object);
    OvPointer<const UseCounted, MemberFuncDeleter<const UseCounted>> q(p);
  }
  EXPECT_EQ(object.decrements, 1);
}

TEST(OvPointer, ResetOnSharedPointerLeavesCopyAlone) {
  OvPointer<Counted> a(new Counted);
  OvPointer<Counted> b(a);
  Counted* old = a.Get();
  a.Reset(new Counted);
  EXPECT_EQ(b.Get(), old);
  EXPECT_EQ(b.UseCount(), 1);
  EXPECT_EQ(a.UseCount(), 1);
  EXPECT_EQ(Counted::alive, 2);
  b.Reset();
  EXPECT_EQ(Counted::alive, 1);
  EXPECT_EQ(b.Get(), nullptr);
  a = a;
  EXPECT_EQ(a.UseCount(), 1);
}

TEST(OvPointer, ResetToTheHeldObjectKeepsIt) {
  {
    OvPointer<Counted> alone(new Counted);
    // Reset gets the pointer it already holds: giving up the old object first would destroy the
    // one about to be kept.
    alone.Reset(alone.Get());
    EXPECT_EQ(Counted::alive, 1);
    EXPECT_EQ(alone.UseCount(), 1);

    OvPointer<Counted> copy(alone);
    copy.Reset(copy.Get());
    EXPECT_EQ(Counted::alive, 1);
    EXPECT_EQ(alone.UseCount(), 2);
    EXPECT_EQ(copy.Get(), alone.Get());
  }
  EXPECT_EQ(Counted::alive, 0);
}
