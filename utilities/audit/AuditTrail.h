#pragma once
// The live audit trail of one project: it loads the trail's XML document from
// the project's stream source or from a file of its own, opens a session when
// work on the project starts, records events, ends the session with its
// signature, checks the signatures of earlier sessions and writes the
// document back. Created without storage it serves as a sub-trail that
// collects the events of one compound operation.
//
// Listeners of the class "AuditTrail" learn of changes through broadcasts:
// 4 a session was begun, 8 an event was added (stored trails only), 16 the
// session was ended, 32 the project name was written into the open session,
// 64 the trail became the current instance or a caller announced a change.
#include <functional>
#include <iosfwd>
#include <memory>

#include "platform/classlib/CString.h"
#include "utilities/audit/AuditTrailSettings.h"
#include "utilities/registry/ConstructDestructMessage.h"

class AuditTrailDocument;
class ConfigurationSection;
class OvStreamSource;

enum AuditTrailCallbackType {
  // A session being begun asks the receiver to put the extended user
  // information into the trail's settings.
  ExtendedUserInfoRequest = 0,
};

class AuditTrail : public ConstructDestructMessage {
public:
  enum Message {
    MessageSessionBegun = 4,
    MessageEventAdded = 8,
    MessageSessionEnded = 16,
    MessageProjectChanged = 32,
    MessageChanged = 64,
  };

  typedef std::function<void(AuditTrail*, AuditTrailCallbackType)> Callback;

  // No storage: settings from the section (owned, may be null), then event
  // logging forced on. A new document.
  explicit AuditTrail(ConfigurationSection* section = nullptr);
  // File form on path ("/" or "\" separators). A new document.
  AuditTrail(const char* path, const char* projectName, ConfigurationSection* section);
  // Stream form: the trail is the stream streamName of source (not owned);
  // folder is where the source keeps its files. A new document.
  AuditTrail(OvStreamSource* source, const char* folder, const char* streamName, const char* projectName,
             ConfigurationSection* section);
  AuditTrail(const AuditTrail&) = delete;
  AuditTrail& operator=(const AuditTrail&) = delete;
  // Neither ends the open session nor saves: unsaved changes are discarded.
  ~AuditTrail() override;

  // Sets the source (also when null), the names and the folder; the section
  // only when not null (the settings reload from it).
  void Init(OvStreamSource* source, const char* trailName, const char* projectName, const char* folder,
            ConfigurationSection* section);
  // The same, but each argument replaces the current value only when it is
  // not null.
  void UpdateConfiguration(OvStreamSource* source, const char* trailName, const char* projectName,
                           const char* folder, ConfigurationSection* section);

  AuditTrailSettings& GetAuditTrailSettings() { return m_settings; }

  static ClassID* GetClassID();
  ClassID* IsClass(int level) const override;

  static AuditTrail* GetInstance();
  // A non-null trail broadcasts 64 before it becomes the current instance.
  static void SetInstance(AuditTrail* trail);
  static void SetCallback(Callback callback);

  // ---- Sessions and events ----
  virtual void BeginSession();
  virtual void EndSession();
  // text and details are zero-terminated; details and subTrail may be null.
  // With a sub-trail, the "Events" of its open session are copied into the
  // new event.
  virtual void AddEvent(const char* text, const char* details, AuditTrail* subTrail);
  // EndSession, then Save; the result of Save.
  bool EndSessionAndSave();
  // BeginSession, then VerifySignature; a failure is also told to the user.
  // True when every earlier session verified.
  bool BeginSessionAndVerifySignature();
  // True when event logging is off or every closed session verifies.
  // Otherwise the message goes into *message (when given) and is recorded as
  // an event of the open session; the stored sessions stay as they are.
  bool VerifySignature(CString* message);
  // Writes name into the open session's "Project" (event logging on);
  // otherwise it is kept for the next session. Null does nothing.
  void SetProject(const char* name);

  // ---- Storage and state ----
  // Reads the stored document. A trail that cannot be read is reported to
  // the user and replaced in memory by a new one whose session records that
  // it was cleared; the unreadable stored copy is left as it is until the
  // trail is saved.
  void Load();
  // Load, then switches event logging on unless the last stored session
  // ends with an event saying that the trail was turned off.
  void LoadAndUpdateLogEventsFromData();
  // Writes the document to its stream or file; true when it was written in
  // full, which clears the modified flag. False when the target cannot be
  // opened or written (a trail without storage has no target).
  bool Save();
  // Writes the document to stream; the modified flag is not touched.
  bool Save(std::ostream& stream);
  // Writes the document to the file at path and copies the stylesheet
  // "audit_trail.xsl" from beside the trail's file to beside path. The
  // result tells whether the document was written; the stylesheet is a
  // convenience for viewing and its copy is not checked.
  bool SaveAs(const char* path);
  // Deletes the stored trail, starts a new document and records in a new
  // session that the trail was cleared.
  void Clear();
  // False only when a document read from storage has sessions.
  bool IsEmpty() const;
  bool IsModified() const { return m_modified; }
  bool IsFileMissing() const { return m_fileMissing; }
  // Stream form: the source's folder joined with the stream name; file
  // form: the path.
  CString GetFileName() const;
  void BroadCastChange();

protected:
  // The open session's signature when current is set, else the closed
  // session at index, or the last closed one for a negative index; empty
  // when there is no such session.
  CString ComputeSessionSignature(bool current, int index) const;
  // Removes a "CheckSum" that is the last child of the open session.
  void DeleteCheckSum();

private:
  // Replaces the document by a new one, opens a session and records that
  // the trail was cleared.
  void StartAfresh();
  bool WriteDocument(std::ostream& stream) const;
  bool WriteFile(const char* path) const;

  std::unique_ptr<AuditTrailDocument> m_document;
  CString m_trailName;
  CString m_projectName;
  bool m_modified;
  AuditTrailSettings m_settings;
  OvStreamSource* m_source;
  CString m_folder;
  bool m_fileMissing;
};
