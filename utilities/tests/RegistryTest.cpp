/*
 * Checks the object registry, through which objects announce their creation and end, broadcast
 * messages to listeners chosen by sender class and bit mask, and are found and counted by class.
 * Table and its relatives act as senders; a Listener records what it gets and can run a handler in
 * the middle of a delivery, which lets a test change the listeners, stop the delivery or throw.
 * The registry is shared by all tests and the counts are absolute, so a test must not leave live
 * objects behind.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/tests/ThreadWait.h"
#include "utilities/Exception.h"
#include "utilities/registry/ConstructDestructMessage.h"
#include "utilities/registry/SyncClass.h"

namespace {

class Table : public ConstructDestructMessage {
public:
  // The address of the static object identifies the class; its text is just a label.
  static ClassID* GetClassID() {
    static ClassID id("TestTable");
    return &id;
  }
  // Level 0 is the class itself and each further level asks the next base, so a SortedTable
  // answers 0, 1 and 2 with SortedTable, Table and ConstructDestructMessage.
  ClassID* IsClass(int level) const override {
    return level == 0 ? GetClassID() : ConstructDestructMessage::IsClass(level - 1);
  }
  std::uint32_t IAm() override { return 77; }
  void Send(std::uint32_t message, std::int32_t value = 0, SyncClass* sync = nullptr) {
    BroadCast(message, value, sync);
  }
};

class SortedTable : public Table {
public:
  static ClassID* GetClassID() {
    static ClassID id("TestSortedTable");
    return &id;
  }
  ClassID* IsClass(int level) const override { return level == 0 ? GetClassID() : Table::IsClass(level - 1); }
};

// A class of its own with the same name as Table: the registry must keep
// them apart.
class NamesakeTable : public ConstructDestructMessage {
public:
  static ClassID* GetClassID() {
    static ClassID id("TestTable");
    return &id;
  }
  ClassID* IsClass(int level) const override {
    return level == 0 ? GetClassID() : ConstructDestructMessage::IsClass(level - 1);
  }
  void Send(std::uint32_t message) { BroadCast(message, 0, nullptr); }
};

// A copy of what the wrapper held during the call. The sender may be gone by the time a test
// looks, so its pointer is then good for comparing only.
struct Received {
  int message;
  ClassID* senderClass;
  ConstructDestructMessage* sender;
  std::int32_t value;
  std::uint32_t senderKind;
};

class Listener : public ConstructDestructMessage {
public:
  void CDMessage(int message, ClassID* senderClass, ConstructDestructMessageWrapper* wrapper) override {
    // The kind is asked for during the delivery, while the sender can still answer. Recording
    // comes before the handler, so a message whose handler throws is kept as well.
    received.push_back({message, senderClass, wrapper->sender, wrapper->value, wrapper->sender->IAm()});
    if (onMessage) onMessage(message, wrapper);
  }
  void Listen(ClassID* senderClass, std::uint32_t mask) { IWantToKnow(senderClass, this, mask); }

  std::vector<Received> received;
  std::function<void(int, ConstructDestructMessageWrapper*)> onMessage;
};

// Delivery order across several listeners.
std::vector<const Listener*> gOrder;

class OrderedListener : public Listener {
public:
  OrderedListener() {
    onMessage = [this](int, ConstructDestructMessageWrapper*) { gOrder.push_back(this); };
  }
};

std::set<ConstructDestructMessage*> AllOfClass(ClassID* id) {
  std::set<ConstructDestructMessage*> found;
  // The last object found marks the position for the next step, so it must stay registered until
  // FindNextObject has been called. The set leaves the order of the objects open.
  for (ConstructDestructMessage* o = FindFirstObject(id); o; o = FindNextObject(id, o)) found.insert(o);
  return found;
}

}  // namespace

TEST(RegistryClassID, NamesAreNotIdentities) {
  EXPECT_STREQ(ConstructDestructMessage::GetClassID()->GetName(), "ConstructDestructMessage");
  EXPECT_STREQ(Table::GetClassID()->GetName(), NamesakeTable::GetClassID()->GetName());
  EXPECT_NE(Table::GetClassID(), NamesakeTable::GetClassID());

  Listener listener;
  listener.Listen(Table::GetClassID(), 8);
  NamesakeTable other;
  other.Send(8);
  EXPECT_TRUE(listener.received.empty());

  SortedTable sorted;
  EXPECT_EQ(sorted.IsClass(0), SortedTable::GetClassID());
  EXPECT_EQ(sorted.IsClass(1), Table::GetClassID());
  EXPECT_EQ(sorted.IsClass(2), ConstructDestructMessage::GetClassID());
  // Beyond the root the answer stays the root class, so a walk up the levels gets no null to stop
  // at.
  EXPECT_EQ(sorted.IsClass(9), ConstructDestructMessage::GetClassID());
}

TEST(RegistryBroadcast, MasksCombineIntoOneEntry) {
  Listener listener;
  listener.Listen(Table::GetClassID(), 8);
  listener.Listen(Table::GetClassID(), 16);
  Table table;
  // A message is delivered when it shares a bit with the combined mask 8 | 16 = 24. So 24 matches
  // twice but arrives once, and 8 | 32 = 40 arrives for its 8 and keeps its full value.
  struct Case {
    std::uint32_t message;
    size_t deliveries;
  } cases[] = {{8, 1}, {16, 1}, {24, 1}, {4, 0}, {32, 0}, {8 | 32, 1}};
  for (const Case& c : cases) {
    listener.received.clear();
    table.Send(c.message, 5);
    EXPECT_EQ(listener.received.size(), c.deliveries) << c.message;
    if (!listener.received.empty()) {
      EXPECT_EQ(listener.received[0].message, static_cast<int>(c.message));
      EXPECT_EQ(listener.received[0].sender, &table);
      EXPECT_EQ(listener.received[0].senderClass, Table::GetClassID());
      EXPECT_EQ(listener.received[0].value, 5);
    }
  }
}

TEST(RegistryBroadcast, CreationAndDestructionAreAnnounced) {
  Listener listener;
  listener.Listen(Table::GetClassID(), ConstructDestructMessage::MessageCreated | ConstructDestructMessage::MessageDestroyed);
  ConstructDestructMessage* address = nullptr;
  {
    auto table = std::make_unique<Table>();
    address = table.get();
    EXPECT_TRUE(listener.received.empty());  // not registered until it says so
    table->IAmCreated();
    ASSERT_EQ(listener.received.size(), 1u);
    EXPECT_EQ(listener.received[0].message, 1);
    EXPECT_EQ(listener.received[0].sender, address);
    EXPECT_EQ(listener.received[0].senderKind, 77u);
  }
  ASSERT_EQ(listener.received.size(), 2u);
  EXPECT_EQ(listener.received[1].message, 2);
  // The object is already destroyed, so its address is only compared.
  EXPECT_EQ(listener.received[1].sender, address);
  EXPECT_EQ(listener.received[1].senderClass, Table::GetClassID());
  // Only the base part is left, but the kind cached at creation is kept.
  EXPECT_EQ(listener.received[1].senderKind, 77u);
}

TEST(RegistryBroadcast, AnonymousObjectsAreSilentAndCopiesStillAnnounceTheirEnd) {
  Listener listener;
  listener.Listen(Table::GetClassID(), 3);
  {
    Table table;
    table.IAmCreated();
    // Going anonymous takes the object out of the count and also suppresses the message its
    // destructor would send.
    table.IAmAnonymous();
    EXPECT_EQ(GetNumberOfObjects(Table::GetClassID()), 0);
  }
  ASSERT_EQ(listener.received.size(), 1u);  // created, but no message 2

  listener.received.clear();
  Table original;
  original.IAmCreated();
  {
    // The copy never calls IAmCreated, yet its destructor sends message 2. The two messages are
    // thus the creation of the original and the end of the copy, and a listener cannot pair them
    // up by number.
    Table copy(original);
    EXPECT_EQ(GetNumberOfObjects(Table::GetClassID()), 1);  // the copy is not live
  }
  ASSERT_EQ(listener.received.size(), 2u);
  EXPECT_EQ(listener.received[1].message, 2);

  // A never-created object that broadcasts gets its class but is not live.
  Table quiet;
  // Sending message 1 by hand does not register the object; the one counted below is the original.
  quiet.Send(1);
  EXPECT_EQ(GetNumberOfObjects(Table::GetClassID()), 1);
}

TEST(RegistryBroadcast, DerivedSendersDoNotReachBaseListenersButAreFound) {
  Listener baseListener, derivedListener;
  baseListener.Listen(Table::GetClassID(), 0xFFFFFFFF);
  derivedListener.Listen(SortedTable::GetClassID(), 0xFFFFFFFF);
  Table table;
  SortedTable sorted;
  table.IAmCreated();
  sorted.IAmCreated();
  // Delivery goes by the exact class of the sender, while finding and counting include derived
  // classes. The base listener therefore hears nothing from sorted, though Table counts 2.
  sorted.Send(64);
  EXPECT_EQ(baseListener.received.size(), 1u);     // only table's creation
  EXPECT_EQ(derivedListener.received.size(), 2u);  // sorted's creation and 64

  EXPECT_EQ(AllOfClass(Table::GetClassID()), (std::set<ConstructDestructMessage*>{&table, &sorted}));
  EXPECT_EQ(AllOfClass(SortedTable::GetClassID()), (std::set<ConstructDestructMessage*>{&sorted}));
  EXPECT_EQ(GetNumberOfObjects(Table::GetClassID()), 2);
  EXPECT_EQ(GetNumberOfObjects(NamesakeTable::GetClassID()), 0);
  EXPECT_EQ(FindFirstObject(NamesakeTable::GetClassID()), nullptr);

  std::set<ConstructDestructMessage*> all = AllOfClass(ConstructDestructMessage::GetClassID());
  // The root class takes in live objects of every class, so the test asks for these two and not
  // for an exact set.
  EXPECT_TRUE(all.count(&table) && all.count(&sorted));
  EXPECT_NE(FindFirstObject(ConstructDestructMessage::GetClassID()), nullptr);
}

TEST(RegistryBroadcast, EnumerationStopsAtAnObjectThatIsGone) {
  auto first = std::make_unique<Table>();
  auto second = std::make_unique<Table>();
  first->IAmCreated();
  second->IAmCreated();
  // Either table may come first, so the one returned is the one destroyed.
  ConstructDestructMessage* current = FindFirstObject(Table::GetClassID());
  ASSERT_NE(current, nullptr);
  (current == first.get() ? first : second).reset();
  // The pointer is stale and serves only as a position the registry no longer knows. The search
  // ends with null although one Table is left, so code that destroys objects while stepping
  // through them can miss some.
  EXPECT_EQ(FindNextObject(Table::GetClassID(), current), nullptr);
  EXPECT_EQ(GetNumberOfObjects(Table::GetClassID()), 1);
}

TEST(RegistryBroadcast, DeliveryFollowsFirstRegistration) {
  OrderedListener a, b, c;
  b.Listen(Table::GetClassID(), 8);
  a.Listen(Table::GetClassID(), 8);
  c.Listen(Table::GetClassID(), 16);
  b.Listen(Table::GetClassID(), 16);  // widens b's entry, keeps its place
  Table table;
  gOrder.clear();
  // The value 24 reaches a by its 8, c by its 16 and b by both, still once each.
  table.Send(8 | 16);
  EXPECT_EQ(gOrder, (std::vector<const Listener*>{&b, &a, &c}));
}

TEST(RegistryBroadcast, HandlersChangingListenersDuringDelivery) {
  Table table;
  Listener first;
  auto doomed = std::make_unique<Listener>();
  auto silenced = std::make_unique<Listener>();
  Listener late;
  // This listener has to register first: its handler can affect only those that are still waiting
  // for the message.
  first.Listen(Table::GetClassID(), 8);
  doomed->Listen(Table::GetClassID(), 8);
  silenced->Listen(Table::GetClassID(), 8);
  first.onMessage = [&](int, ConstructDestructMessageWrapper*) {
    if (doomed) doomed.reset();
    silenced->IAmAnonymous();
    late.Listen(Table::GetClassID(), 8);
  };
  table.Send(8);
  EXPECT_EQ(first.received.size(), 1u);
  EXPECT_TRUE(silenced->received.empty());
  EXPECT_TRUE(late.received.empty());  // registered during the delivery

  // The second broadcast shows what lasts: the newcomer is now served, and the listener that went
  // anonymous has lost its registration for good.
  first.onMessage = nullptr;
  table.Send(8);
  EXPECT_EQ(first.received.size(), 2u);
  EXPECT_EQ(late.received.size(), 1u);
  EXPECT_TRUE(silenced->received.empty());
}

TEST(RegistryBroadcast, AbortedSyncStopsTheDelivery) {
  struct Case {
    bool veto;
    size_t lastListenerGets;
  } cases[] = {{false, 1}, {true, 0}};
  for (const Case& c : cases) {
    Table table;
    Listener first, second;
    first.Listen(Table::GetClassID(), 4);
    second.Listen(Table::GetClassID(), 4);
    first.onMessage = [&](int, ConstructDestructMessageWrapper* wrapper) {
      ASSERT_NE(wrapper->sync, nullptr);
      // The abort is seen before the next listener is served, so second gets nothing, and the
      // sender learns of it from AttemptToSynchronize.
      if (c.veto) wrapper->sync->Abort();
    };
    SyncClass sync("Delete variables");
    table.Send(4, 0, &sync);
    EXPECT_EQ(first.received.size(), 1u);
    EXPECT_EQ(second.received.size(), c.lastListenerGets) << c.veto;
    EXPECT_EQ(sync.AttemptToSynchronize(), !c.veto);
  }
}

TEST(RegistryBroadcast, ListenerExceptionReachesTheSenderAndReleasesTheLock) {
  Table table;
  Listener thrower;
  // The mask includes message 2, so the handler also throws when a Table is destroyed, which the
  // last block relies on.
  thrower.Listen(Table::GetClassID(), 8 | ConstructDestructMessage::MessageDestroyed);
  thrower.onMessage = [](int, ConstructDestructMessageWrapper*) { throw InvalidArgument("bad change"); };
  EXPECT_THROW(table.Send(8), InvalidArgument);

  // Another thread can still use the registry.
  int counted = -1;
  // A second thread is needed because handlers may call the registry from the delivering thread; a
  // lock still held would not show there. If it were held, join would not return.
  std::thread other([&] { counted = GetNumberOfObjects(Table::GetClassID()); });
  other.join();
  EXPECT_EQ(counted, 0);

  // A failing listener of message 2 does not take the process down.
  {
    Table dying;
    // The destructor runs here and its listener throws. An exception that left the destructor
    // would normally end the process, so it has to be stopped on the way.
    dying.IAmCreated();
  }
  thrower.onMessage = nullptr;
}

TEST(RegistryConcurrency, OtherThreadsWaitForAWholeDelivery) {
  Table table;
  table.IAmCreated();
  Listener slow;
  slow.Listen(Table::GetClassID(), 8);
  std::atomic<bool> inHandler{false}, handlerDone{false}, counted{false}, countedAfterHandler{false};
  std::atomic<pid_t> otherThread{0};
  slow.onMessage = [&](int, ConstructDestructMessageWrapper*) {
    inHandler = true;
    // The delivery goes on until the other thread waits for the registry,
    // or has wrongly got in.
    while (otherThread.load() == 0) std::this_thread::yield();
    // The handler holds the delivery open until the other thread is blocked or has counted, so the
    // result does not hang on lucky timing.
    threadwait::UntilBlocked(otherThread.load(), [&] { return counted.load(); });
    handlerDone = true;
  };
  std::thread other([&] {
    while (!inHandler) std::this_thread::yield();
    // The id must be published before the registry call: the handler spins until it sees it, and
    // the call may block until the handler is done.
    otherThread = ::gettid();
    GetNumberOfObjects(Table::GetClassID());
    // Read straight after the call returns, this is true only if the handler had finished by then.
    countedAfterHandler = handlerDone.load();
    counted = true;
  });
  table.Send(8);
  other.join();
  EXPECT_TRUE(countedAfterHandler);
}
