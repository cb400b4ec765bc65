// The automation objects called in process through the dispatch core, as a
// client on the bus reaches them: by member name, with the arguments in
// the member's order and an HRESULT back.
#include <gtest/gtest.h>

#include "app/taskpane/CustomActions.h"

#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <filesystem>
#include <unistd.h>

#include "app/automation/AutomationFrame.h"
#include "app/automation/AutomationServer.h"
#include "app/automation/AutomationTypes.h"
#include "app/automation/ImportObjects.h"
#include "app/automation/OzmiraObject.h"
#include "app/automation/ProjectObject.h"
#include "app/automation/ResultObjects.h"
#include "app/automation/Vectors.h"
#include "app/projectdata/OzProjectData.h"
#include "app/sheet/OzmiraSpreadSheet.h"
#include "app/shell/ShellObjectHooks.h"
#include "app/tests/shell/templates/OpenDocumentFixture.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/lists/NCVariables.h"
#include "project/core/NCProject.h"
#include "utilities/identifiers/GetUniqueID.h"
#include "platform/automation/ConnectionPoint.h"
#include "platform/automation/MemoryBudget.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Registry.h"
#include "utilities/Exception.h"

namespace {

using OzCOM::Ozmira;
using OzCOM::Import;
using OzCOM::TemplateSettings;
using OzCOM::Project;
using OzCOM::StringVector;
using OzCOM::FloatVector;
using OzCOM::IntVector;
using OzCOM::StringMatrix;
using OzCOM::PlotListAction;
using OzCOM::Lookup;
using OzCOM::BuildImportSpreadsheet;
using OzCOM::NormaliseImportCell;
using OzCOM::OzmiraType;
using OzCOM::OzmiraEventsType;
using OzCOM::StringVectorType;
using OzCOM::StringMatrixType;
using OzCOM::ImportType;
using OzCOM::ProjectType;
using OzCOM::ResultDataType;
using OzCOM::ProjectDataType;
using OzCOM::Classes;
using OzCOM::E_INTERNAL_UNKNOWN;
using OzCOM::E_INDEX_OUT_OF_BOUNDS;
using OzCOM::E_NULL_POINTER;
using OzCOM::E_INVALID_OBJECT_USED;
using OzCOM::E_NO_FILE;
using OzCOM::E_INVALID_TEMPLATE;
using OzCOM::E_SIZE_MISSMATCH;
using OzCOM::E_PROJECT_NOT_READY;
using OzCOM::AC_SCORES;
using OzCOM::AC_LOADINGS;
using OzCOM::VART_CONTINUOUS_Y;
using OzCOM::VART_CONTINUOUS_X;
using OzCOM::GI_OBS_LABEL_INDEX;
using OzCOM::GI_VAR_DATA_INDEX;

// VT_I4 carries 32 bits, so a 64-bit long is cut to its low half. That leaves the bit pattern of
// an error code as it was, and the largest size passed here, 1 << 30, fits.
VARIANT LongArg(long value) {
  VARIANT v;
  v.vt = VT_I4, v.lVal = std::int32_t(value);
  return v;
}
VARIANT FloatArg(float value) {
  VARIANT v;
  v.vt = VT_R4, v.fltVal = value;
  return v;
}
// The VARIANT borrows the characters and nothing is copied, so the text must live until the call
// has returned. The cast only satisfies the non-const type of bstrVal; a null text goes through as
// a null string, which one of the tests relies on.
VARIANT TextArg(const char* text) {
  VARIANT v;
  v.vt = VT_BSTR, v.bstrVal = const_cast<char*>(text);
  return v;
}
// No reference is added: the caller keeps its own and must hold it for the length of the call. A
// null object still travels as VT_DISPATCH, which is how the tests pass an argument left out.
VARIANT ObjectArg(IDispatch* object) {
  VARIANT v;
  v.vt = VT_DISPATCH, v.pdispVal = object;
  return v;
}

// An object reference that releases at the end of its scope.
struct Ref {
  IDispatch* p = nullptr;
  Ref() = default;
  // Takes over the reference it is given without adding one, so the result of Make or
  // Reply::Object can go straight in. An object wrapped here must not be released by hand as well.
  explicit Ref(IDispatch* object) : p(object) {}
  // A copy would release the same reference a second time, so copying is ruled out; where
  // references are kept in a container, the tests hold them through unique_ptr.
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  ~Ref() {
    // Null is allowed, so the result of a creation that was refused can be wrapped as well.
    if (p) p->Release();
  }
  IDispatch* operator->() const { return p; }
};

// The outcome of one call: its HRESULT and the value it returned. The value means something only
// for the type the member returns, so tests look at hr first wherever a failure is possible.
struct Reply {
  HRESULT hr;
  VariantHolder value;
  // Reads the integer field without looking at the type tag, so it is for members that return a
  // long.
  long Long() const { return value.value.lVal; }
  // Anything but a non-null string reads as "", so an empty text alone does not tell a failed call
  // from one that returned an empty string.
  std::string Text() const { return value.value.vt == VT_BSTR && value.value.bstrVal ? value.value.bstrVal : ""; }
  // Hands the returned object over (the caller releases it).
  IDispatch* Object() {
    IDispatch* object = value.value.vt == VT_DISPATCH ? value.value.pdispVal : nullptr;
    // Marking the value empty stops the holder from treating the object as still its own, as the
    // reference now belongs to the caller. A second call of Object() therefore gives null.
    value.value.vt = VT_EMPTY;
    return object;
  }
};

// The arguments are copied into a vector because the elements of an initializer_list are const,
// while the dispatch call takes a pointer it may write through. They stand in the member's own
// order, first parameter first.
Reply Call(IDispatch* object, const char* name, std::initializer_list<VARIANT> args = {}) {
  Reply reply;
  std::vector<VARIANT> list(args);
  reply.hr = InvokeByName(object, name, list.data(), unsigned(list.size()), &reply.value.value);
  return reply;
}

// Every test starts with a fresh application object and silent mode, so
// that no failure waits on a box.
class AutomationObjectsTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Custom actions are kept for the whole class, not in one application object, so those of an
    // earlier test would still be listed without this.
    Ozmira::ResetActions();
    // The newest application object is the current one. This one has to exist before any object is
    // made through it, and it stays current until a test creates another.
    app.p = new Ozmira();
    ASSERT_EQ(Call(app.p, "SetSilentMode", {LongArg(1)}).hr, S_OK);
  }
  // Creates an object through the application object and hands its reference to the caller,
  // normally into a Ref. A failure is recorded but does not stop the test, and the result is then
  // null.
  IDispatch* Make(const char* method, std::initializer_list<VARIANT> args) {
    Reply reply = Call(app.p, method, args);
    EXPECT_EQ(reply.hr, S_OK) << method;
    return reply.Object();
  }
  // A string vector holding texts.
  IDispatch* Strings(const std::vector<std::string>& texts) {
    // The size is fixed at creation, then each cell is written at its position. Positions count
    // from 1, hence i + 1 below; the caller owns the vector returned.
    IDispatch* vector = Make("CreateStringVector", {LongArg(long(texts.size()))});
    for (std::size_t i = 0; i < texts.size(); ++i)
      EXPECT_EQ(Call(vector, "SetData", {LongArg(long(i + 1)), TextArg(texts[i].c_str())}).hr, S_OK);
    return vector;
  }
  // The width is taken from the first row, so rows must not be empty and its rows should be
  // equally long: a longer row would fail on its extra cells, and a shorter one would leave cells
  // unwritten.
  IDispatch* Matrix(const std::vector<std::vector<std::string>>& rows) {
    IDispatch* matrix = Make("CreateStringMatrix", {LongArg(long(rows.size())), LongArg(long(rows[0].size()))});
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t c = 0; c < rows[r].size(); ++c)
        EXPECT_EQ(Call(matrix, "SetData", {LongArg(long(r + 1)), LongArg(long(c + 1)), TextArg(rows[r][c].c_str())}).hr,
                  S_OK);
    return matrix;
  }
  // Released after the test's own references, because the fixture outlives the locals of the test
  // body.
  Ref app;
};

// Pins the order of the members as well as their names. Dispatch ids are numbered from 0x60020000
// by position, so inserting or moving a member renumbers those after it and breaks clients that
// call by id.
TEST_F(AutomationObjectsTest, TypeTableListsMembersInOrderWithTheirDispatchIds) {
  const struct {
    const AutomationInterface& type;
    const char* first;
    const char* last;
    std::size_t count;
  } cases[] = {
      {OzmiraType(), "SetSilentMode", "SetActionGroupName", 15},
      {StringVectorType(), "GetSize", "SetData", 3},
      {StringMatrixType(), "GetNumberOfRows", "SetData", 4},
      {ImportType(), "AddObservationNames", "AddDataMatrix", 3},
      {ProjectType(), "AddPredictionSet", "GetProjectData", 7},
      {ResultDataType(), "GetNumberOfLists", "GetValueID", 6},
      {ProjectDataType(), "GetName", "SetFromToIndexes", 8},
  };
  for (const auto& c : cases) {
    // Stops here on a wrong count, because the loop below indexes the members up to that count.
    ASSERT_EQ(c.type.members.size(), c.count) << c.type.name;
    EXPECT_STREQ(c.type.members.front().name, c.first);
    EXPECT_STREQ(c.type.members.back().name, c.last);
    for (std::size_t n = 0; n < c.count; ++n) EXPECT_EQ(c.type.members[n].dispid, DISPID(0x60020000 + n));
  }
  // 0x6002000B is position 11 counted from 0, so CreateProject is the twelfth member.
  EXPECT_EQ(OzmiraType().FindByName("CreateProject")->dispid, DISPID(0x6002000B));
  // The events interface is numbered apart from the others: its first member has id 0, not one
  // from the 0x60020000 range.
  EXPECT_EQ(OzmiraEventsType().members.at(0).dispid, 0);
  EXPECT_EQ(Classes().size(), 10u);
}

TEST_F(AutomationObjectsTest, ErrorDescriptionsOfEveryCodeAndUnknownOnes) {
  const struct {
    HRESULT code;
    const char* text;
  } cases[] = {
      {E_INTERNAL_UNKNOWN, "Unknown internal error. Check GetLastError() for more information"},
      {E_INDEX_OUT_OF_BOUNDS, "One of the arguments given is out of bounds"},
      {E_NULL_POINTER, "One of the arguments are null"},
      {E_INVALID_OBJECT_USED, "This object is not valid any more"},
      {E_NO_FILE, "The file can not be found/opened"},
      {E_INVALID_TEMPLATE, "The template can not be found/opened"},
      {E_SIZE_MISSMATCH, "The size of a vector/matrix does not match the expected size"},
      {E_PROJECT_NOT_READY, "The project creation is not completed"},
      {0, "Unknown error code"},
      {E_FAIL, "Unknown error code"},
      {HRESULT(0x80041000u), "Unknown error code"},
      {HRESULT(0x80041002u), "Unknown error code"},
  };
  for (const auto& c : cases) {
    Reply reply = Call(app.p, "GetErrorDescription", {LongArg(c.code)});
    // Asking about an unknown code is not an error: the call succeeds and the text says that the
    // code is unknown. Success (0) and the general E_FAIL count as unknown too.
    EXPECT_EQ(reply.hr, S_OK);
    EXPECT_EQ(reply.Text(), c.text) << std::hex << c.code;
  }
}

// Sizes and positions at their edges. A vector may have size 0 but not a negative one, while a
// matrix needs at least one row and one column. Positions run from 1 to n.
TEST_F(AutomationObjectsTest, VectorAndMatrixCreationAndBounds) {
  EXPECT_EQ(Call(app.p, "CreateStringVector", {LongArg(-1)}).hr, E_FAIL);
  EXPECT_EQ(Call(app.p, "CreateIntegerVector", {LongArg(-1)}).hr, E_FAIL);
  EXPECT_EQ(Call(app.p, "CreateStringMatrix", {LongArg(0), LongArg(5)}).hr, E_FAIL);
  EXPECT_EQ(Call(app.p, "CreateStringMatrix", {LongArg(5), LongArg(0)}).hr, E_FAIL);
  EXPECT_EQ(Call(app.p, "CreateStringMatrix", {LongArg(1 << 20), LongArg(1 << 20)}).hr, E_OUTOFMEMORY)
      << "refused before anything is allocated";
  // The one live object is the fixture's application object. The count covers the process, so an
  // object leaked by an earlier test would show here too.
  EXPECT_EQ(DispatchObject::LiveObjects(), 1) << "failed creations leave no object behind";

  Ref empty(Make("CreateStringVector", {LongArg(0)}));
  EXPECT_EQ(Call(empty.p, "GetSize").Long(), 0);
  // With size 0 there is no valid position, so even 1 is out of bounds.
  EXPECT_EQ(Call(empty.p, "GetData", {LongArg(1)}).hr, E_INDEX_OUT_OF_BOUNDS);

  Ref strings(Make("CreateStringVector", {LongArg(3)}));
  Ref floats(Make("CreateFloatVector", {LongArg(3)}));
  Ref ints(Make("CreateIntegerVector", {LongArg(3)}));
  Ref matrix(Make("CreateStringMatrix", {LongArg(2), LongArg(3)}));
  // The three vector classes share the same bounds: with size 3, positions 0 and 4 are refused and
  // 3 is accepted.
  for (IDispatch* vector : {strings.p, floats.p, ints.p}) {
    EXPECT_EQ(Call(vector, "GetData", {LongArg(0)}).hr, E_INDEX_OUT_OF_BOUNDS);
    EXPECT_EQ(Call(vector, "GetData", {LongArg(4)}).hr, E_INDEX_OUT_OF_BOUNDS);
    EXPECT_EQ(Call(vector, "GetData", {LongArg(3)}).hr, S_OK) << "position n is the last";
  }
  EXPECT_EQ(Call(strings.p, "SetData", {LongArg(2), TextArg("b")}).hr, S_OK);
  EXPECT_EQ(Call(strings.p, "SetData", {LongArg(1), TextArg(nullptr)}).hr, S_OK) << "null is the empty string";
  EXPECT_EQ(Call(strings.p, "GetData", {LongArg(2)}).Text(), "b");
  // An integer cell that was never written reads -99, as a float cell does.
  EXPECT_EQ(Call(ints.p, "GetData", {LongArg(1)}).Long(), -99);
  EXPECT_EQ(Call(matrix.p, "GetNumberOfRows").Long(), 2);
  EXPECT_EQ(Call(matrix.p, "GetNumberOfColumns").Long(), 3);
  // Each pair breaks one bound of the 2 by 3 matrix and keeps the other index valid: row 0, column
  // 0, row 3, column 4. A check missing on one side cannot hide behind the other.
  for (auto [row, col] : {std::pair{0, 1}, {1, 0}, {3, 1}, {1, 4}})
    EXPECT_EQ(Call(matrix.p, "GetData", {LongArg(row), LongArg(col)}).hr, E_INDEX_OUT_OF_BOUNDS) << row << "," << col;
  EXPECT_EQ(Call(matrix.p, "SetData", {LongArg(2), LongArg(3), TextArg("x")}).hr, S_OK);
  EXPECT_EQ(Call(matrix.p, "GetData", {LongArg(2), LongArg(3)}).Text(), "x");
}

// The count has to follow each write, in both directions. It is 3 for a new vector, whose cells
// hold -99, 2 once position 2 holds 2.5, and 3 again when -99 is written back: a written -99
// counts as missing like an untouched cell.
TEST_F(AutomationObjectsTest, FloatVectorKeepsItsMissingCount) {
  Ref floats(Make("CreateFloatVector", {LongArg(3)}));
  // Lookup gives the C++ object behind a dispatch pointer, or null if the pointer is not an object
  // of that class. It lets the test read state that the bus does not offer.
  auto* vector = Lookup<FloatVector>(floats.p);
  ASSERT_NE(vector, nullptr);
  EXPECT_EQ(vector->MissingCount(), 3u);
  VariantHolder value;
  EXPECT_FLOAT_EQ(Call(floats.p, "GetData", {LongArg(2)}).value.value.fltVal, -99.0f);
  EXPECT_EQ(Call(floats.p, "SetData", {LongArg(2), FloatArg(2.5f)}).hr, S_OK);
  EXPECT_EQ(vector->MissingCount(), 2u);
  EXPECT_EQ(Call(floats.p, "SetData", {LongArg(2), FloatArg(-99.0f)}).hr, S_OK);
  EXPECT_EQ(vector->MissingCount(), 3u);
}

// Objects built directly, without a size, must answer each call with an error and not touch
// storage they do not have. The codes differ by class and member: the size of a float vector gives
// E_INTERNAL_UNKNOWN, while writing to it, or asking an integer vector for its size, gives E_FAIL.
TEST_F(AutomationObjectsTest, ObjectsMadeByTheirClassFactoryHaveNoStorage) {
  Ref strings(new StringVector());
  Ref floats(new FloatVector());
  Ref ints(new IntVector());
  Ref matrix(new StringMatrix());
  EXPECT_EQ(Call(strings.p, "GetSize").hr, E_INTERNAL_UNKNOWN);
  EXPECT_EQ(Call(floats.p, "GetSize").hr, E_INTERNAL_UNKNOWN);
  EXPECT_EQ(Call(floats.p, "SetData", {LongArg(1), FloatArg(1)}).hr, E_FAIL);
  EXPECT_EQ(Call(ints.p, "GetSize").hr, E_FAIL);
  EXPECT_EQ(Call(matrix.p, "GetNumberOfRows").hr, E_INTERNAL_UNKNOWN);
}

// Small bounds for one test, the usual ones again after it.
struct SmallMemoryBounds {
  // These initialisers run before the constructor's body, so they save the bounds in force before
  // SetBounds replaces them.
  std::size_t object = AutomationMemory::ObjectBound(), client = AutomationMemory::ClientBound();
  SmallMemoryBounds(std::size_t objectBytes, std::size_t clientBytes) {
    AutomationMemory::SetBounds(objectBytes, clientBytes);
  }
  // The bounds belong to the whole process. Restoring them in the destructor covers a test that
  // returns early from a failed ASSERT as well.
  ~SmallMemoryBounds() { AutomationMemory::SetBounds(object, client); }
};

TEST_F(AutomationObjectsTest, ObjectsAreBoundedInBytesAndGiveThemBack) {
  // The account may already hold something, such as the application object, so the later checks
  // compare with this figure and not with zero.
  const std::size_t start = AutomationMemory::CurrentAccount()->Held();
  {
    // 65,536 bytes for one object and 131,072 for the client. Declared first in the block, so the
    // usual bounds return only after the objects below have been released.
    SmallMemoryBounds bounds(64 << 10, 128 << 10);
    // A string costs its own 32 bytes even when empty: cells are weighed
    // as bytes, not counted.
    const struct {
      const char* method;
      std::vector<long> sizes;
      HRESULT hr;
    } cases[] = {
        {"CreateStringVector", {3000}, E_OUTOFMEMORY},
        {"CreateStringVector", {1000}, S_OK},
        {"CreateFloatVector", {20000}, E_OUTOFMEMORY},
        {"CreateIntegerVector", {10000}, S_OK},
        {"CreateStringMatrix", {64, 64}, E_OUTOFMEMORY},
        {"CreateStringMatrix", {1 << 30, 1 << 30}, E_OUTOFMEMORY},
        {"CreateStringMatrix", {16, 64}, S_OK},
    };
    // Against 65,536 bytes: 3000 strings of 32 bytes are 96,000 and refused, 1000 are 32,000 and
    // fit; 20,000 floats of 4 bytes are 80,000 and refused; 64 by 64 strings are 131,072 and
    // refused, 16 by 64 are 32,768 and fit. The matrix of 2^30 by 2^30 would need 2^65 bytes, more
    // than a 64-bit size can hold, so a plain product would wrap around and look small.
    for (const auto& c : cases) {
      std::vector<VARIANT> args;
      for (long size : c.sizes) args.push_back(LongArg(size));
      // Done by hand instead of through Call, because the number of arguments varies from case to
      // case and an initializer_list cannot be built at run time.
      Reply reply;
      reply.hr = InvokeByName(app.p, c.method, args.data(), unsigned(args.size()), &reply.value.value);
      // Releases the object at the end of each round, so the cases do not add up towards the
      // client's bound and each is judged by its own size.
      Ref made(reply.Object());
      EXPECT_EQ(reply.hr, c.hr) << c.method << " " << c.sizes.front();
      EXPECT_EQ(made.p != nullptr, c.hr == S_OK);
    }
    EXPECT_EQ(AutomationMemory::CurrentAccount()->Held(), start) << "what went is given back";

    // Three matrices of 33 kB fit the client, a fourth does not.
    std::vector<std::unique_ptr<Ref>> held;
    // The cells of one such matrix take 32,768 bytes. Four times that is already the client's
    // whole 131,072, with nothing left for what the objects weigh beyond their cells.
    for (int i = 0; i < 3; ++i) held.push_back(std::make_unique<Ref>(Make("CreateStringMatrix", {LongArg(16), LongArg(64)})));
    EXPECT_EQ(Call(app.p, "CreateStringMatrix", {LongArg(16), LongArg(64)}).hr, E_OUTOFMEMORY);
    // Makes room for one more matrix, created below. The client then holds three again, and the
    // copy the import would take has the place of the fourth.
    held.pop_back();
    // A copy weighs what it copies: the import holds the matrix's bytes too.
    Ref matrix(Make("CreateStringMatrix", {LongArg(16), LongArg(64)}));
    Ref import(Make("CreateImport", {TextArg("i")}));
    EXPECT_EQ(Call(import.p, "AddDataMatrix", {ObjectArg(matrix.p)}).hr, E_OUTOFMEMORY);
    held.clear();
    // The same call that was just refused now succeeds, so the refusal left the import usable.
    EXPECT_EQ(Call(import.p, "AddDataMatrix", {ObjectArg(matrix.p)}).hr, S_OK);
    EXPECT_GE(Lookup<Import>(import.p)->HeldByteCount(), Lookup<StringMatrix>(matrix.p)->HeldByteCount());

    // Texts grow an object: refused past its bound, with the cell as it was.
    Ref strings(Make("CreateStringVector", {LongArg(10)}));
    // 40,000 and 30,000 characters fit one at a time, but together they pass the 65,536 bytes of
    // one object.
    const std::string long1(40000, 'a'), long2(30000, 'b');
    EXPECT_EQ(Call(strings.p, "SetData", {LongArg(1), TextArg(long1.c_str())}).hr, S_OK);
    EXPECT_EQ(Call(strings.p, "SetData", {LongArg(2), TextArg(long2.c_str())}).hr, E_OUTOFMEMORY);
    EXPECT_EQ(Call(strings.p, "GetData", {LongArg(2)}).Text(), "");
    // Replacing a text gives back the bytes of the old one. With "short" in cell 1, the 30,000
    // characters refused a moment ago fit.
    EXPECT_EQ(Call(strings.p, "SetData", {LongArg(1), TextArg("short")}).hr, S_OK);
    EXPECT_EQ(Call(strings.p, "SetData", {LongArg(2), TextArg(long2.c_str())}).hr, S_OK) << "a shorter text gave room";
  }
  // Checked outside the block, once its objects are gone: bytes taken by copies and by texts
  // written later must come back, not just those counted at creation.
  EXPECT_EQ(AutomationMemory::CurrentAccount()->Held(), start);
}

// A sink that counts the Clicked events it hears.
class ClickSink : public DispatchObject {
public:
  // Describes itself with the events interface, so that a connection point can call it as it would
  // a client's sink.
  ClickSink() : DispatchObject(OzmiraEventsType()) {}
  // The ids in the order they arrived, repeats included, so that a click delivered twice shows.
  std::vector<long> heard;

protected:
  HRESULT InvokeMember(const AutomationMember&, const VARIANT* args, VARIANT*) override {
    // Records the first argument whichever member is called. Clicked carries the id there as a
    // long.
    heard.push_back(args[0].lVal);
    return S_OK;
  }
};

// Two rules: which calls keep or clear the last error, and what an application object may still do
// once a newer one exists.
TEST_F(AutomationObjectsTest, LastErrorAndTheCurrentApplicationObject) {
  Ref import(Make("CreateImport", {TextArg("data")}));
  // An incomplete import fails in the conversion, with the message kept.
  EXPECT_EQ(Call(app.p, "CreateProject", {TextArg("/nonexistent/p.otp"), TextArg("[ Generic Template ]"),
                                          ObjectArg(import.p), ObjectArg(nullptr)})
                .hr,
            E_INTERNAL_UNKNOWN);
  // The import has neither names nor data, and the missing data is what gets reported. Reading the
  // message twice shows that reading does not use it up.
  EXPECT_EQ(Call(app.p, "GetLastError").Text(), "No dataset.");
  EXPECT_EQ(Call(app.p, "GetLastError").Text(), "No dataset.") << "GetLastError leaves the record";
  EXPECT_EQ(Call(app.p, "CreateStringVector", {LongArg(-1)}).hr, E_FAIL);
  EXPECT_EQ(Call(app.p, "GetLastError").Text(), "") << "a failed check clears it";

  // Fails once more to put a message on record, since the refused vector creation has just cleared
  // it.
  EXPECT_EQ(Call(app.p, "CreateProject", {TextArg("/nonexistent/p.otp"), TextArg("[ Generic Template ]"),
                                          ObjectArg(import.p), ObjectArg(nullptr)})
                .hr,
            E_INTERNAL_UNKNOWN);
  EXPECT_EQ(Call(app.p, "SetSilentMode", {LongArg(1)}).hr, S_OK);
  EXPECT_EQ(Call(app.p, "GetLastError").Text(), "") << "silent mode clears the record";

  // Creating a second application object makes it the current one. The first is then refused when
  // it makes objects or adds actions, but can still set silent mode, report its last error and
  // describe codes.
  Ref second(new Ozmira());
  EXPECT_EQ(Call(app.p, "CreateImport", {TextArg("x")}).hr, E_INVALID_OBJECT_USED);
  EXPECT_EQ(Call(app.p, "AddPlotListAction", {TextArg("a"), LongArg(1), LongArg(AC_SCORES)}).hr,
            E_INVALID_OBJECT_USED);
  EXPECT_EQ(Call(app.p, "SetSilentMode", {LongArg(1)}).hr, S_OK);
  EXPECT_EQ(Call(app.p, "GetLastError").hr, S_OK);
  EXPECT_EQ(Call(app.p, "GetErrorDescription", {LongArg(0)}).hr, S_OK);
  EXPECT_EQ(Call(second.p, "CreateImport", {TextArg("x")}).hr, S_OK);
}

// Follows an action from the call that adds it to the client's event. Two stores are involved: the
// application object's list keeps repeats, while the task pane's registry keeps one entry per id,
// so the same action added twice counts 2 in one and 1 in the other.
TEST_F(AutomationObjectsTest, PlotListActionsAndTheClickedEvent) {
  // The default name, which also shows that the reset in SetUp undid any name set by an earlier
  // test.
  EXPECT_EQ(Ozmira::GetActionGroupName(), "Custom Actions");
  EXPECT_EQ(Call(app.p, "AddPlotListAction", {TextArg("Send to LIMS"), LongArg(7), LongArg(AC_SCORES)}).hr, S_OK);
  EXPECT_EQ(Call(app.p, "AddPlotListAction", {TextArg("Send to LIMS"), LongArg(7), LongArg(AC_SCORES)}).hr, S_OK);
  EXPECT_EQ(Call(app.p, "AddPlotListAction", {TextArg("Weights"), LongArg(3), LongArg(AC_LOADINGS)}).hr, S_OK);
  // -21 would reach the pane's own command that renames a prediction set.
  EXPECT_EQ(Call(app.p, "AddPlotListAction", {TextArg("Bad"), LongArg(-21), LongArg(AC_SCORES)}).hr,
            E_INDEX_OUT_OF_BOUNDS);
  EXPECT_EQ(Call(app.p, "SetActionGroupName", {TextArg("LIMS")}).hr, S_OK);
  EXPECT_EQ(Ozmira::GetActionGroupName(), "LIMS");
  const std::vector<PlotListAction> scores = Ozmira::GetPlotListActions(AC_SCORES);
  ASSERT_EQ(scores.size(), 2u) << "duplicates are kept";
  EXPECT_EQ(scores[0].caption, "Send to LIMS");
  EXPECT_EQ(scores[0].messageId, 7);
  ASSERT_EQ(Ozmira::GetPlotListActions(AC_LOADINGS).size(), 1u);

  // Held by a plain pointer that owns the first reference; it is released at the end of the test,
  // after the connection is closed.
  auto* sink = new ClickSink();
  std::uint32_t cookie = 0;
  ASSERT_EQ(app->GetConnectionPoint()->Advise(sink, &cookie), S_OK);
  // Delivery is synchronous: the sink has recorded the id by the time this returns, so it can be
  // checked at once.
  EXPECT_EQ(Ozmira::FireClicked(7), S_OK);
  EXPECT_EQ(sink->heard, std::vector<long>{7});
  // The task pane of a scores plot lists the action and its click reaches
  // the client once.
  CustomActionRegistry& pane = CustomActionRegistry::Instance();
  EXPECT_EQ(pane.GetGroupName(), "LIMS");
  ASSERT_EQ(pane.GetActions("ScoresPlot").size(), 1u) << "an id listed again replaces its text";
  EXPECT_EQ(pane.GetActions("ScoresPlot")[0].Text, "Send to LIMS");
  ASSERT_EQ(pane.GetActions("LoadingsPlot").size(), 1u);
  // The click in the pane takes the same way out to the sink as the event fired directly above, so
  // the list becomes 7, 7.
  EXPECT_TRUE(pane.Click(7));
  EXPECT_EQ(sink->heard, (std::vector<long>{7, 7}));
  // Back to a single 7, so that a size of 1 below means that no further event arrived.
  sink->heard.clear();
  sink->heard.push_back(7);
  // A newer application object takes the events over.
  {
    Ref second(new Ozmira());
    // Firing succeeds although nobody listens to the new object. The sink is still connected to
    // the first one and must hear nothing.
    EXPECT_EQ(Ozmira::FireClicked(7), S_OK);
    EXPECT_EQ(sink->heard.size(), 1u);
  }
  // Releasing the second object does not make the first current again, so there is nowhere to send
  // the event.
  EXPECT_EQ(Ozmira::FireClicked(7), E_FAIL) << "no current application object";
  // Ends the connection before the test drops its reference, so the connection point is not left
  // with a sink that has gone.
  app->GetConnectionPoint()->Unadvise(cookie);
  sink->Release();
}

// An object argument can be wrong in three ways: foreign to this server, of another of its
// classes, or null. The first two give E_INVALID_OBJECT_USED and null gives E_NULL_POINTER;
// treating the pointer as the expected class unasked would read memory of the wrong shape.
TEST_F(AutomationObjectsTest, ObjectArgumentsAreLookedUpNotCast) {
  Ref import(Make("CreateImport", {TextArg("data")}));
  Ref matrix(Make("CreateStringMatrix", {LongArg(1), LongArg(1)}));
  Ref settings(Make("CreateTemplateSettings", {}));
  auto* stranger = new ClickSink();  // an IDispatch that is no object of this server
  EXPECT_EQ(Call(import.p, "AddObservationNames", {TextArg("Obs"), ObjectArg(stranger)}).hr, E_INVALID_OBJECT_USED);
  EXPECT_EQ(Call(import.p, "AddObservationNames", {TextArg("Obs"), ObjectArg(matrix.p)}).hr, E_INVALID_OBJECT_USED)
      << "an object of the wrong class";
  EXPECT_EQ(Call(import.p, "AddObservationNames", {TextArg("Obs"), ObjectArg(nullptr)}).hr, E_NULL_POINTER);
  EXPECT_EQ(Call(import.p, "AddDataMatrix", {ObjectArg(settings.p)}).hr, E_INVALID_OBJECT_USED);
  EXPECT_EQ(Call(app.p, "CreateProject", {TextArg("/nonexistent/p.otp"), TextArg(""), ObjectArg(stranger),
                                          ObjectArg(nullptr)})
                .hr,
            E_INVALID_OBJECT_USED);
  // The settings argument may be null, but if an object is given it must be template settings:
  // here a matrix stands in its place and is refused.
  EXPECT_EQ(Call(app.p, "CreateProject", {TextArg("/nonexistent/p.otp"), TextArg(""), ObjectArg(import.p),
                                          ObjectArg(matrix.p)})
                .hr,
            E_INVALID_OBJECT_USED);
  EXPECT_EQ(Call(app.p, "CreateProject", {TextArg("/nonexistent/p.otp"), TextArg(""), ObjectArg(nullptr),
                                          ObjectArg(nullptr)})
                .hr,
            E_NULL_POINTER);
  stranger->Release();
}

// The layout for one label of each kind: the variable names form the first row, the observation
// names the first column, and the observation label fills the corner. Two observations and two
// variables therefore make a sheet of 3 by 3.
TEST_F(AutomationObjectsTest, ImportLaysOutTheSpreadsheet) {
  Ref import(Make("CreateImport", {TextArg("data")}));
  Ref obs(Strings({"A", "B"}));
  Ref vars(Strings({"x1", "x2"}));
  Ref data(Matrix({{"1", "2"}, {"3", "-99"}}));
  EXPECT_EQ(Call(import.p, "AddObservationNames", {TextArg("Obs"), ObjectArg(obs.p)}).hr, S_OK);
  EXPECT_EQ(Call(import.p, "AddVariableNames", {TextArg("Var"), ObjectArg(vars.p)}).hr, S_OK);
  EXPECT_EQ(Call(import.p, "AddDataMatrix", {ObjectArg(data.p)}).hr, S_OK);
  // Later changes to the vectors do not reach the import.
  EXPECT_EQ(Call(obs.p, "SetData", {LongArg(1), TextArg("changed")}).hr, S_OK);

  // Null settings are allowed and give the plain column types checked below: 0x100 for the
  // identifier column and 0x1 for each data column.
  std::unique_ptr<OzmiraSpreadSheet> sheet = BuildImportSpreadsheet(*Lookup<Import>(import.p), nullptr);
  ASSERT_EQ(sheet->ColumnCount(), 3);
  ASSERT_EQ(sheet->RowCount(), 3);
  // The last cell was given as -99 and is stored as -99.000100, a number that no longer equals the
  // -99 that float vectors count as missing. The "A" shows that the change made to the vector
  // afterwards did not get through.
  const char* expected[3][3] = {{"Obs", "x1", "x2"}, {"A", "1", "2"}, {"B", "3", "-99.000100"}};
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(sheet->GetStringValue(c, r), expected[r - 1][c - 1]) << c << "," << r;
  EXPECT_EQ(sheet->mColumnTypes, (std::vector<int>{0x100, 0x1, 0x1}));
  EXPECT_EQ(sheet->mRowTypes, (std::vector<int>{0x1, 0x2, 0x2}));
}

TEST_F(AutomationObjectsTest, ImportCellsOtherThanMinus99AreKept) {
  const struct {
    const char* text;
    const char* stored;
  } cases[] = {{"-99", "-99.000100"}, {" -99.0 ", "-99.000100"}, {"-9.9e1", "-99.000100"}, {"N/A", "N/A"},
               {"", ""},            {"abc", "abc"},              {"-99.5", "-99.5"},     {"-98.999", "-98.999"}};
  // The comparison is by value, not by spelling: " -99.0 " and "-9.9e1" are both -99 and are
  // rewritten. Near values such as -98.999, and texts that are no number, come back unchanged.
  for (const auto& c : cases) EXPECT_EQ(NormaliseImportCell(c.text, "N/A"), c.stored) << c.text;
}

TEST_F(AutomationObjectsTest, ImportsThatCannotBeLaidOutAreRefusedFirst) {
  const struct {
    std::vector<std::string> obs;
    std::vector<std::string> vars;
    std::vector<std::vector<std::string>> rows;
    HRESULT code;
  } cases[] = {
      {{"A", "B", "C"}, {"x1", "x2"}, {{"1", "2"}, {"3", "4"}}, E_INDEX_OUT_OF_BOUNDS},  // ID column beyond the rows
      {{"A", "B"}, {"x1", "x2", "x3"}, {{"1", "2"}, {"3", "4"}}, E_INDEX_OUT_OF_BOUNDS},  // ID row beyond the columns
  };
  // Three names against two rows, then three names against two columns. Both give the same code,
  // so the cases differ only in the direction that goes wrong.
  for (const auto& c : cases) {
    Ref import(Make("CreateImport", {TextArg("data")}));
    Ref obs(Strings(c.obs));
    Ref vars(Strings(c.vars));
    Ref data(Matrix(c.rows));
    Call(import.p, "AddObservationNames", {TextArg("Obs"), ObjectArg(obs.p)});
    Call(import.p, "AddVariableNames", {TextArg("Var"), ObjectArg(vars.p)});
    Call(import.p, "AddDataMatrix", {ObjectArg(data.p)});
    // The folder of this path does not exist either. Getting the code for the shape shows that the
    // import is checked before the file is reached.
    EXPECT_EQ(Call(app.p, "CreateProject", {TextArg("/nonexistent/p.otp"), TextArg("[ Generic Template ]"),
                                            ObjectArg(import.p), ObjectArg(nullptr)})
                  .hr,
              c.code);
  }
  // A ragged table cannot come from a matrix; the import refuses one all the same.
  Ref raggedRef(new Import());
  Import& ragged = *Lookup<Import>(raggedRef.p);
  // Filled in directly, past the Add methods: a first row of two cells and a second of one.
  ragged.dataRows = {{"1", "2"}, {"3"}};
  EXPECT_EQ(ragged.CheckShape(), E_SIZE_MISSMATCH);
}

// A project path that names a folder (with or without a closing
// separator, written with either slash) names no project file: the call is
// refused with its reason, and nothing is written into the folder.
TEST_F(AutomationObjectsTest, AFolderPathIsRefusedWithItsReason) {
  // A writable array, because mkdtemp puts the folder's final name over the X characters.
  char name[] = "/tmp/ozautomationfolderXXXXXX";
  const std::string folder = ::mkdtemp(name);
  // The import is complete and its shape is right, so the path is the only thing left to refuse.
  Ref obs(Strings({"A", "B", "C"}));
  Ref vars(Strings({"x1", "x2"}));
  Ref data(Matrix({{"1", "2"}, {"3", "5"}, {"4", "7"}}));
  Ref import(Make("CreateImport", {TextArg("data")}));
  Call(import.p, "AddObservationNames", {TextArg("Obs"), ObjectArg(obs.p)});
  Call(import.p, "AddVariableNames", {TextArg("Var"), ObjectArg(vars.p)});
  Call(import.p, "AddDataMatrix", {ObjectArg(data.p)});
  std::string backslashed = folder + "\\";
  for (const std::string& path : {folder + "/", folder, backslashed, folder + "/."}) {
    SCOPED_TRACE(path);
    Reply made = Call(app.p, "CreateProject", {TextArg(path.c_str()), TextArg("[ Generic Template ]"),
                                               ObjectArg(import.p), ObjectArg(nullptr)});
    EXPECT_EQ(made.hr, E_NO_FILE);
    // Takes whatever object came back, so that one returned by mistake is released as well as
    // reported by the next check.
    Ref none(made.Object());
    EXPECT_EQ(none.p, nullptr);
    const std::string why = Call(app.p, "GetLastError").Text();
    EXPECT_NE(why.find("names a folder, not a project file"), std::string::npos) << why;
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder)) << "no hidden .otp in the folder";
  std::filesystem::remove_all(folder);
}

TEST_F(AutomationObjectsTest, IncompleteImportsNameWhatIsMissing) {
  // Built directly so that its fields can be filled one at a time, stopping at each incomplete
  // state.
  Ref importRef(new Import());
  Import& import = *Lookup<Import>(importRef.p);
  import.observationLabels = {"Obs"}, import.observationColumns = {{"A"}};
  EXPECT_THROW(
      try { BuildImportSpreadsheet(import, nullptr); } catch (const Exception& e) {
        // The text is checked in this inner catch and the exception thrown on, because
        // EXPECT_THROW looks only at the type and has to see it arrive.
        EXPECT_EQ(std::string(e.Why()), "No dataset.");
        throw;
      },
      Exception);
  import.dataRows = {{"1"}};
  try {
    BuildImportSpreadsheet(import, nullptr);
    // Reached only if nothing was thrown, which would otherwise let the test pass without a check.
    ADD_FAILURE();
  } catch (const Exception& e) {
    // With data in place, the next missing part is named. The data is asked for first, which is
    // why the message above was about the dataset.
    EXPECT_EQ(std::string(e.Why()), "No variable names set.");
  }
}

// Follows positions through three numberings: variable positions count data columns, the
// observation-label index counts identifier columns, and the sheet puts the identifier columns in
// front of the data. All three start at 1.
TEST_F(AutomationObjectsTest, TemplateSettingsMarkTheColumns) {
  Ref settingsRef(Make("CreateTemplateSettings", {}));
  IDispatch* settings = settingsRef.p;
  EXPECT_EQ(Call(settings, "SetVariableType", {LongArg(0), LongArg(VART_CONTINUOUS_Y)}).hr, E_INDEX_OUT_OF_BOUNDS);
  EXPECT_EQ(Call(settings, "SetVariableType", {LongArg(5), LongArg(VART_CONTINUOUS_X)}).hr, S_OK);
  EXPECT_EQ(Call(settings, "SetVariableType", {LongArg(3), LongArg(VART_CONTINUOUS_Y)}).hr, S_OK);
  TemplateSettings* object = Lookup<TemplateSettings>(settings);
  // Setting position 5 stretched the list to five, and setting position 3 then cut it to three.
  // The 5s stand at positions 1 and 2, which were never set; the 1 is the Y role.
  EXPECT_EQ(object->variableTypes, (std::vector<int>{5, 5, 1})) << "setting position 3 drops 4 and 5";
  // Position 1 is refused for the observation label, while 2 is accepted further down.
  EXPECT_EQ(Call(settings, "SetGroupIndex", {LongArg(1), LongArg(GI_OBS_LABEL_INDEX)}).hr, E_FAIL);
  EXPECT_EQ(Call(settings, "SetGroupIndex", {LongArg(2), LongArg(GI_VAR_DATA_INDEX)}).hr, S_OK);

  Ref importRef(new Import());
  Import& import = *Lookup<Import>(importRef.p);
  import.observationLabels = {"Obs"}, import.observationColumns = {{"A", "B"}};
  import.variableLabels = {"Var"}, import.variableRows = {{"a", "b", "c", "d", "e"}};
  import.dataRows = {{"1", "2", "3", "4", "5"}, {"6", "7", "8", "9", "0"}};
  std::unique_ptr<OzmiraSpreadSheet> sheet = BuildImportSpreadsheet(import, object);
  // Laying out the sheet changes the settings object: its list is padded with 5 until it covers
  // the five data columns.
  EXPECT_EQ(object->variableTypes, (std::vector<int>{5, 5, 1, 5, 5})) << "made as long as the data columns";
  // One identifier column comes first, so data column n is sheet column n + 1. Variable-data index
  // 2 marks sheet column 3 with 0x200, the Y role at position 3 gives 0x2 in column 4, and the
  // rest get 0x8000.
  EXPECT_EQ(sheet->mColumnTypes, (std::vector<int>{0x100, 0x8000, 0x200, 0x2, 0x8000, 0x8000}));

  // A role or model type outside its enumeration is refused at the call
  // and changes nothing: stored, it would quietly make the variable an X
  // or the model a PCA model in the project the client goes on to make.
  EXPECT_EQ(Call(settings, "SetVariableType", {LongArg(2), LongArg(OzCOM::VART_NOT_SET + 1)}).hr, E_INVALIDARG);
  EXPECT_EQ(Call(settings, "SetVariableType", {LongArg(2), LongArg(-1)}).hr, E_INVALIDARG);
  // An accepted call for position 2 would have cut the list to two entries, so the full five show
  // that the refused calls stopped before touching it.
  EXPECT_EQ(object->variableTypes, (std::vector<int>{5, 5, 1, 5, 5}));
  EXPECT_EQ(Call(settings, "SetModelType", {LongArg(OzCOM::MT_OPLS)}).hr, S_OK);
  EXPECT_EQ(Call(settings, "SetModelType", {LongArg(OzCOM::MT_OPLS + 1)}).hr, E_INVALIDARG);
  EXPECT_EQ(Call(settings, "SetModelType", {LongArg(-1)}).hr, E_INVALIDARG);
  EXPECT_EQ(object->modelType, OzCOM::MT_OPLS);
  // The observation-label index counts among the identifier columns: one
  // past them marks no column (neither a data column nor beyond the sheet),
  // and, as it is set, the variable-data index marks none either.
  EXPECT_EQ(Call(settings, "SetGroupIndex", {LongArg(2), LongArg(GI_OBS_LABEL_INDEX)}).hr, S_OK);
  sheet = BuildImportSpreadsheet(import, object);
  // Compared with the first sheet, 0x200 is gone from column 3 and no 0x400 has appeared. The Y
  // role in column 4 does not depend on either index.
  EXPECT_EQ(sheet->mColumnTypes, (std::vector<int>{0x100, 0x8000, 0x8000, 0x2, 0x8000, 0x8000}));
  import.observationLabels = {"Obs", "Batch"}, import.observationColumns = {{"A", "B"}, {"1", "1"}};
  sheet = BuildImportSpreadsheet(import, object);
  // With a second identifier column, index 2 finds "Batch" in sheet column 2 and marks it 0x400.
  // The data moves one column to the right, so the Y role at position 3 is now in column 5.
  EXPECT_EQ(sheet->mColumnTypes, (std::vector<int>{0x100, 0x400, 0x8000, 0x8000, 0x2, 0x8000, 0x8000}));
}

// Reads the unnamed default value of a key. A key that cannot be read gives "<missing>", a text
// that no expected value equals, so one comparison covers absent and wrong entries alike.
std::string ClassesRootText(const std::string& key) {
  char buffer[256] = {};
  LONG size = sizeof buffer;
  if (RegQueryValue(HKEY_CLASSES_ROOT, key.c_str(), buffer, &size) != ERROR_SUCCESS) return "<missing>";
  return buffer;
}

// Every member's documentation is its declaration: its own name, then each
// parameter the bus carries under the same name, in order; the events too.
TEST(AutomationTypesTest, EachMembersHelpDeclaresItsOwnParameters) {
  std::vector<const AutomationInterface*> types = OzCOM::AllInterfaces();
  // The events interface is not part of AllInterfaces, so it is added to get the same checks.
  types.push_back(&OzCOM::OzmiraEventsType());
  for (const AutomationInterface* type : types) {
    EXPECT_EQ(type->help, std::string(type->name) + " Interface");
    for (const AutomationMember& member : type->members) {
      const std::string& help = member.help;
      ASSERT_EQ(help.rfind(std::string(member.name) + "(", 0), 0u) << type->name << " " << member.name << ": " << help;
      // Carried from one parameter to the next, so each name is searched for from where the last
      // was found. Names in the wrong order are therefore not found.
      std::size_t at = 0;
      for (const AutomationParam& param : member.in) {
        at = help.find(std::string(" ") + param.name, at);
        EXPECT_NE(at, std::string::npos) << type->name << "." << member.name << " " << param.name;
        if (at == std::string::npos) break;
        // The nearest opening bracket before the name must be the one of "[in]". If another
        // attribute stood between them, the two searches would end at different places.
        EXPECT_EQ(help.rfind("[in]", at), help.rfind('[', at)) << type->name << "." << member.name << " " << param.name;
      }
      EXPECT_EQ(help.back(), ')') << help;
    }
  }
}

TEST(AutomationRegistrationTest, ClassKeysAreWrittenAndRemoved) {
  char name[] = "/tmp/ozautomationregXXXXXX";
  const std::string folder = ::mkdtemp(name);
  // Sends the registry store to a folder of the test's own before any key is written, so the keys
  // go there.
  OvRegistryStore::SetFolder(folder);
  std::string error;
  ASSERT_TRUE(OzCOM::WriteClassKeys(&error)) << error;
  const struct {
    const char* key;
    const char* value;
  } cases[] = {
      {"Ozmira.StringVector.1", "StringVector Object"},
      {"Ozmira.StringVector.1\\CLSID", "{9AF8C492-33B5-4CE2-BA45-204F23AE51FB}"},
      {"Ozmira.Ozmira\\CurVer", "Ozmira.Ozmira.1"},
      {"CLSID\\{6EFB97FE-27D4-4CDD-A052-165AB60DBF2F}", "Ozmira Object"},
      {"CLSID\\{6EFB97FE-27D4-4CDD-A052-165AB60DBF2F}\\ProgID", "Ozmira.Ozmira.1"},
      {"CLSID\\{6EFB97FE-27D4-4CDD-A052-165AB60DBF2F}\\VersionIndependentProgID", "Ozmira.Ozmira"},
      {"CLSID\\{52878705-2263-4415-858C-B0F14C6E43F7}\\TypeLib", "{A37B1B03-77B2-4CD7-9278-BF611DCD3003}"},
  };
  for (const auto& c : cases) EXPECT_EQ(ClassesRootText(c.key), c.value) << c.key;
  // Named values: the server's threading model and the module the class
  // belongs to.
  const auto named = [](const std::string& key, const char* name) -> std::string {
    HKEY handle = nullptr;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return "<missing>";
    char buffer[256] = {};
    DWORD size = sizeof buffer, type = 0;
    const LSTATUS status = RegQueryValueEx(handle, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    // Closed before the result is looked at, so the handle is freed whether or not the value was
    // there.
    RegCloseKey(handle);
    return status == ERROR_SUCCESS ? std::string(buffer) : "<missing>";
  };
  for (const char* clsid : {"{6EFB97FE-27D4-4CDD-A052-165AB60DBF2F}", "{52878705-2263-4415-858C-B0F14C6E43F7}"}) {
    const std::string key = std::string("CLSID\\") + clsid;
    EXPECT_EQ(named(key + "\\LocalServer32", "ThreadingModel"), "apartment") << clsid;
    EXPECT_EQ(named(key, "AppID"), "{C37D61F8-5B31-4B34-8A90-3AF012860B68}") << clsid;
  }
  OzCOM::RemoveClassKeys();
  EXPECT_EQ(ClassesRootText("Ozmira.StringVector.1"), "<missing>");
  // Turns the store away from the temporary folder before that folder is deleted, so that later
  // tests do not use it.
  OvRegistryStore::SetFolder("");
  std::filesystem::remove_all(folder);
}

// The box handler is a plain function pointer and cannot capture anything, so the count has to be
// global. Each part of the test sets it back to 0.
int g_boxesShown = 0;
int CountingBox(CWnd*, const char*, const char*, UINT) {
  ++g_boxesShown;
  // Answers No on purpose: silent mode answers a Yes/No box with Yes, so the answer alone tells
  // who gave it.
  return IDNO;
}

// In silent mode no box of a call reaches the screen: it is answered by its
// default, and its text is what GetLastError reports.
TEST_F(AutomationObjectsTest, SilentCallsAnswerTheirBoxesThemselves) {
  const OvMessageBoxHandler previous = OvSetMessageBoxHandler(&CountingBox);
  g_boxesShown = 0;
  int answer = 0;
  // Stands for the work of a member that stops to ask something. RunFramed runs it the way a call
  // is run, with boxes handled according to silent mode.
  const auto askingWork = [&]() -> HRESULT {
    answer = OvMessageBox(nullptr, "Replace the file?", "Ozmira", MB_YESNO);
    return S_OK;
  };
  EXPECT_EQ(OzCOM::RunFramed(askingWork), S_OK);
  EXPECT_EQ(answer, IDYES);
  EXPECT_EQ(g_boxesShown, 0);
  EXPECT_EQ(Call(app.p, "GetLastError").Text(), "Replace the file?");
  EXPECT_EQ(OvMessageBox(nullptr, "outside a call", "Ozmira", MB_YESNO), IDNO) << "the handler is back after the call";

  ASSERT_EQ(Call(app.p, "SetSilentMode", {LongArg(0)}).hr, S_OK);
  g_boxesShown = 0;
  EXPECT_EQ(OzCOM::RunFramed(askingWork), S_OK);
  // The same work now gets the handler's No and not the silent Yes, so the question did reach the
  // box.
  EXPECT_EQ(answer, IDNO);
  EXPECT_EQ(g_boxesShown, 1) << "out of silent mode the box is shown";
  OvSetMessageBoxHandler(previous);
}

TEST_F(AutomationObjectsTest, ProjectsWithoutAnOpenDocument) {
  EXPECT_EQ(Call(app.p, "OpenProject", {TextArg("/nonexistent/none.otp"), TextArg("")}).hr, E_NO_FILE);
  Ref project(new Project());
  // Two conditions are checked in order: the project object must be the current one, and a project
  // must be open. This one fails the first, and after MakeCurrent it fails the second with a
  // different code.
  EXPECT_EQ(Call(project.p, "GetProjectDataNames").hr, E_INVALID_OBJECT_USED) << "never handed out as current";
  Lookup<Project>(project.p)->MakeCurrent();
  EXPECT_EQ(Call(project.p, "GetProjectDataNames").hr, E_PROJECT_NOT_READY);
}

// The automation server's import into a project that a run opened whose
// identifiers start where those of the run that made the project did (a
// server started a moment after the project was made): the new set's
// observations get identifiers of their own, each naming an observation of
// the list.
class AutomationOpenedProjectTest : public opendocumenttest::OpenDocumentTest {};

TEST_F(AutomationOpenedProjectTest, APredictionSetAddedAMomentLaterHasIdentifiersOfItsOwn) {
  const std::string path = PathOf("pls.otp");
  // Read before the documents are closed, because the document pointer is no longer valid
  // afterwards.
  const unsigned long madeAt = document->GetProject()->GetProject()->GetProjectID();
  app->CloseAllDocuments(FALSE);
  // Sets the identifier counter back to where it stood when the project was made. New identifiers
  // then start in the range the project already uses, and would clash unless opening the project
  // or adding the set steps past those taken.
  SetNextUniqueID(static_cast<DWORD>(madeAt));
  document = dynamic_cast<OzmiraDoc*>(app->OpenDocumentFile(path.c_str()));
  ASSERT_NE(document, nullptr);
  NCProject* core = document->GetProject()->GetProject();
  ASSERT_NE(core, nullptr);
  // Observations and variables go into one set, because a new observation may not take the
  // identifier of either.
  std::set<unsigned long> held;
  for (auto it = core->GetObservations()->begin(); it != core->GetObservations()->end(); ++it) held.insert(it->first);
  for (auto it = core->GetVariables()->begin(); it != core->GetVariables()->end(); ++it) held.insert(it->first);

  Ref server(new Ozmira());
  ASSERT_EQ(Call(server.p, "SetSilentMode", {LongArg(1)}).hr, S_OK);
  Ref import(Call(server.p, "CreateImport", {TextArg("new men")}).Object());
  ASSERT_NE(import.p, nullptr);
  // This fixture comes from the open-document one and lacks the helpers of AutomationObjectsTest,
  // so vectors are built here through the server object.
  const auto strings = [&server](const std::vector<std::string>& texts) {
    IDispatch* vector = Call(server.p, "CreateStringVector", {LongArg(long(texts.size()))}).Object();
    for (std::size_t i = 0; i < texts.size(); ++i)
      EXPECT_EQ(Call(vector, "SetData", {LongArg(long(i + 1)), TextArg(texts[i].c_str())}).hr, S_OK);
    return vector;
  };
  const std::vector<std::vector<std::string>> rows{{"5", "162", "60"}, {"11", "230", "80"}, {"2", "110", "43"}};
  Ref data(Call(server.p, "CreateStringMatrix", {LongArg(3), LongArg(3)}).Object());
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      ASSERT_EQ(
          Call(data.p, "SetData", {LongArg(long(r + 1)), LongArg(long(c + 1)), TextArg(rows[r][c].c_str())}).hr,
          S_OK);
  Ref names(strings({"m21", "m22", "m23"}));
  Ref variables(strings({"Chins", "Situps", "Jumps"}));
  ASSERT_EQ(Call(import.p, "AddObservationNames", {TextArg("Man"), ObjectArg(names.p)}).hr, S_OK);
  ASSERT_EQ(Call(import.p, "AddVariableNames", {TextArg("Var"), ObjectArg(variables.p)}).hr, S_OK);
  ASSERT_EQ(Call(import.p, "AddDataMatrix", {ObjectArg(data.p)}).hr, S_OK);

  // The project is already open in the program, so the object is made directly and declared
  // current, without going through OpenProject.
  Ref project(new Project());
  Lookup<Project>(project.p)->MakeCurrent();
  const Reply added = Call(project.p, "AddPredictionSet", {ObjectArg(import.p)});
  ASSERT_EQ(added.hr, S_OK) << Call(server.p, "GetLastError").Text();
  // The set the project was made from, and the one just added.
  ASSERT_EQ(core->GetNumDataSets(), 2);
  projecttest::DataSetHold set(core->GetDataSet(core->GetDataSetNumber(2)));
  ASSERT_NE(set.Get(), nullptr);
  const NCIntegralVector<unsigned long, 0>& ids = *set->GetObservationIDs();
  ASSERT_EQ(ids.Size(), 3);
  std::set<unsigned long> fresh;
  // The identifier vector counts from 1, so the last valid index is Size() itself.
  for (int i = 1; i <= ids.Size(); ++i) {
    EXPECT_EQ(held.count(ids[i]), 0u) << "observation " << i;
    // insert reports false for a value already present, so this catches two new observations that
    // share an identifier.
    EXPECT_TRUE(fresh.insert(ids[i]).second) << "observation " << i;
    EXPECT_NE(static_cast<const VarObs&>(*core->GetObservations())[ids[i]], nullptr) << "observation " << i;
  }
}

// A result vector asked for by a client: its settings' bounds, its lists
// one per table row, and a result that stays readable after the project
// closed while the request does not.
TEST_F(AutomationOpenedProjectTest, ScoresReadListByListAndOutliveTheProject) {
  // The program's own answer for the current project: the document's.
  InstallShellObjectHooks();
  // Takes the hooks out again even when a failed ASSERT leaves the test early. It is declared
  // before the Refs, so they are released while the hooks are still in place.
  struct Uninstall {
    ~Uninstall() { UninstallShellObjectHooks(); }
  } uninstall;
  Ref server(new Ozmira());
  ASSERT_EQ(Call(server.p, "SetSilentMode", {LongArg(1)}).hr, S_OK);
  Ref project(new Project());
  Lookup<Project>(project.p)->MakeCurrent();
  Ref scores(Call(project.p, "GetProjectData", {TextArg("t")}).Object());
  ASSERT_NE(scores.p, nullptr) << Call(server.p, "GetLastError").Text();
  EXPECT_EQ(Call(scores.p, "GetName").Text(), "t");
  EXPECT_EQ(Call(scores.p, "RequiresSetting", {LongArg(RS_COMPONENT1)}).Long(), 1);
  EXPECT_EQ(Call(scores.p, "RequiresSetting", {LongArg(RS_PREDICTION_SET)}).Long(), 0);
  // A setting number that does not exist is answered with 0, not with an error.
  EXPECT_EQ(Call(scores.p, "RequiresSetting", {LongArg(99)}).Long(), 0);
  // First and last component are both 2, so the request covers a single component and its table
  // has one row.
  EXPECT_EQ(Call(scores.p, "SetComponents", {LongArg(2), LongArg(2)}).hr, S_OK);
  EXPECT_EQ(Call(scores.p, "SetIndex", {LongArg(0)}).hr, S_OK);
  // Index 0 is accepted and negative ones are refused, unlike positions in vectors, which start at
  // 1.
  EXPECT_EQ(Call(scores.p, "SetIndex", {LongArg(-1)}).hr, E_INDEX_OUT_OF_BOUNDS);
  // Checked even though this request has just said that it needs no prediction set.
  EXPECT_EQ(Call(scores.p, "SetPredictionSet", {LongArg(0)}).hr, E_INDEX_OUT_OF_BOUNDS);
  EXPECT_EQ(Call(scores.p, "SetFromToIndexes", {ObjectArg(nullptr), ObjectArg(nullptr)}).hr, S_OK);

  Reply computed = Call(scores.p, "GetData");
  ASSERT_EQ(computed.hr, S_OK) << Call(server.p, "GetLastError").Text();
  Ref result(computed.Object());
  const Reply lists = Call(result.p, "GetNumberOfLists");
  ASSERT_EQ(lists.hr, S_OK);
  ASSERT_EQ(lists.Long(), 1) << "one row: the scores of component 2";
  Ref values(Call(result.p, "GetValues", {LongArg(1)}).Object());
  ASSERT_NE(values.p, nullptr);
  EXPECT_EQ(Call(values.p, "GetSize").Long(), 20) << "one value per observation";
  EXPECT_EQ(Call(result.p, "GetValues", {LongArg(2)}).hr, E_INDEX_OUT_OF_BOUNDS);
  EXPECT_EQ(Call(result.p, "GetValues", {LongArg(0)}).hr, E_INDEX_OUT_OF_BOUNDS);
  EXPECT_EQ(Call(result.p, "GetListInfo", {LongArg(1)}).Text(), "") << "no data source for a request's table";
  // The arguments are list, value and identifier. The list has 20 values, so 21 is the first
  // position past the end.
  EXPECT_EQ(Call(result.p, "GetValueID", {LongArg(1), LongArg(21), LongArg(1)}).hr, E_INDEX_OUT_OF_BOUNDS);
  EXPECT_EQ(Call(result.p, "GetValueID", {LongArg(1), LongArg(1), LongArg(1)}).Text(), "m1")
      << "the first observation's primary identifier";

  app->CloseAllDocuments(FALSE);
  // The close ends the document, so the fixture's pointer to it is cleared.
  document = nullptr;
  // The request needs the open project for each answer, even for its name. The result was computed
  // while the project was open and no longer depends on it.
  EXPECT_EQ(Call(scores.p, "GetName").hr, E_PROJECT_NOT_READY);
  EXPECT_EQ(Call(result.p, "GetNumberOfLists").Long(), 1) << "the result keeps its tables";
  EXPECT_EQ(Call(result.p, "GetValues", {LongArg(1)}).hr, S_OK);
}

}  // namespace
