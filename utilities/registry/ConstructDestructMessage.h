#pragma once
// The process-wide object registry: objects announce their creation and
// destruction, are found again by class, and broadcast messages about their
// changes to the listeners of their class.
//
// Message 1 is sent when an object is created, 2 when it is destroyed; the
// sending classes use single bits from 4 upwards for their own messages, so
// that one listener mask can select several.
#include <cstdint>

class SyncClass;
class ConstructDestructMessage;

// The identity of one registered class. Compared by address, never by name.
class ClassID {
public:
  explicit ClassID(const char* className) : name(className) {}
  ClassID(const ClassID&) = default;
  ClassID& operator=(const ClassID&) = default;
  const char* GetName() const { return name; }

private:
  const char* name;  // not copied, not owned
};

// What every listener receives with a message.
struct ConstructDestructMessageWrapper {
  ConstructDestructMessage* sender;
  std::int32_t value;  // the message's parameter
  SyncClass* sync;     // null when the change needs no agreement
};

class ConstructDestructMessage {
public:
  enum { MessageCreated = 1, MessageDestroyed = 2 };

  ConstructDestructMessage();
  // A copy takes the class and cached kind only: it is not live and has no
  // listener entries until it announces itself.
  ConstructDestructMessage(const ConstructDestructMessage& other);
  ConstructDestructMessage& operator=(const ConstructDestructMessage& other);
  virtual ~ConstructDestructMessage();

  // Registers the complete object: found by class from now on, and
  // message 1 goes to the listeners of its class.
  virtual void IAmCreated();
  // Leaves the registry: no more messages, not found, no message 2.
  virtual void IAmAnonymous();
  // The class chain: level 0 is the most derived class, each level above
  // one base further, ending with the root class at every higher level.
  virtual ClassID* IsClass(int level) const;
  // Receives a message sent by an object of a class this object listens to;
  // pass on what is not handled.
  virtual void CDMessage(int message, ClassID* senderClass, ConstructDestructMessageWrapper* wrapper);
  // A kind code; the base gives the value cached at creation.
  virtual std::uint32_t IAm();

  // Registers listener for the messages in mask sent by objects whose class
  // is exactly senderClass; a second registration adds to the mask.
  void IWantToKnow(ClassID* senderClass, ConstructDestructMessage* listener, std::uint32_t mask);

  static ClassID* GetClassID();
  static ConstructDestructMessage* GetFirstCD(ClassID* wanted);
  static ConstructDestructMessage* GetNextCD(ClassID* wanted, ConstructDestructMessage* current);
  static int GetNumberOfCD(ClassID* wanted);

protected:
  void BroadCast(std::uint32_t message, std::int32_t value, SyncClass* sync);

private:
  void CheckForWaiting(ClassID* senderClass, std::uint32_t message, std::int32_t value, SyncClass* sync);
  void LeaveRegistry();

  ClassID* classID;
  std::uint32_t cachedIAm;
};

// Enumeration of live objects of a class and of the classes derived from
// it; the root class finds every live object. The order is not meaningful.
ConstructDestructMessage* FindFirstObject(ClassID* wanted);
ConstructDestructMessage* FindNextObject(ClassID* wanted, ConstructDestructMessage* current);
int GetNumberOfObjects(ClassID* wanted);
