// Loads arbitrary bytes as a received project's audit-trail stream, checks
// its signatures, records and signs a session on top and writes the trail
// back. Nothing may crash, hang or read outside files; a trail that cannot be
// read is reported (silently here) and started afresh.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "utilities/audit/AuditTrail.h"
#include "utilities/audit/AuditTrailWrapper.h"
#include "utilities/streamsource/OvStreamSource.h"
#include "fuzz/record_fuzz_support.h"

namespace {

// One stream, read from memory; nothing is written anywhere.
class BytesSource : public OvStreamSource {
public:
  explicit BytesSource(std::string bytes) : m_bytes(std::move(bytes)) {}
  void DeleteSource(const char*) const override {}
  bool StreamExists(const char*) const override { return true; }
  std::istream* GetIStream(const char*) const override { return new std::istringstream(m_bytes); }
  std::iostream* GetIOStream(const char*) const override { return nullptr; }
  bool CleanUp() override { return false; }
  OvStreamSource* GetStreamSource(const char*) const override { return nullptr; }
  std::iostream* GetTempIOStream(const char*) const override { return nullptr; }
  std::ostream* GetTempOStream(const char*) const override { return nullptr; }
  std::ostream* GetOStream(const char*) const override { return new std::ostringstream(); }
  const char* GetFirstStreamName() const override { return nullptr; }
  const char* GetNextStreamName() const override { return nullptr; }
  const char* GetStreamFileName() const override { return "fuzz"; }
  CString GetSourceFileName() const override { return CString("fuzz"); }
  bool IsReadOnly() const override { return false; }

private:
  std::string m_bytes;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::WriteSeedsIfAsked([] {
    BytesSource source("");
    AuditTrailPtr trail(new AuditTrail(&source, "/fuzz/", "tarvoaudit.xml", "fuzz", nullptr));
    trail->GetAuditTrailSettings().SetLogEvents(1);
    trail->BeginSessionAndVerifySignature();
    AuditTrailWrapper wrapper(trail);
    wrapper.AddEvent("created", "a value", nullptr);
    trail->EndSession();
    std::ostringstream out;
    trail->Save(out);
    return std::vector<std::string>{out.str()};
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  BytesSource source(std::string(reinterpret_cast<const char*>(data), size));
  AuditTrailPtr trail(new AuditTrail(&source, "/fuzz/", "tarvoaudit.xml", "fuzz", nullptr));
  trail->GetAuditTrailSettings().SetLogEvents(1);
  trail->LoadAndUpdateLogEventsFromData();
  trail->IsEmpty();
  trail->BeginSessionAndVerifySignature();
  AuditTrailWrapper wrapper(trail);
  wrapper.PushSubTrail();
  wrapper.AddEvent("inner", "a\r\nb", nullptr);
  wrapper.PopSubTrail("outer", nullptr);
  trail->SetProject("renamed");
  trail->EndSessionAndSave();
  std::ostringstream out;
  trail->Save(out);
  return 0;
}
