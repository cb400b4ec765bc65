/*
 * Pins down that a stream error keeps its text and its dynamic type when it is copied, cloned,
 * thrown, assigned or nested in another exception.
 */
#include <gtest/gtest.h>

#include <memory>

#include "utilities/streamsource/OvStreamError.h"

TEST(StreamSourceError, CarriesItsMessageThroughCopiesClonesAndBaseHandlers) {
  struct Case {
    OvStreamError error;
    const char* message;
  } cases[] = {{OvStreamError(), ""},
               {OvStreamError("Entry 3 of NCDataMatrix is missing"), "Entry 3 of NCDataMatrix is missing"},
               {OvStreamError("100% %s %d"), "100% %s %d"}};
  for (const Case& c : cases) {
    EXPECT_STREQ(c.error.Why(), c.message);
    std::unique_ptr<OvStreamError> clone(c.error.Clone());
    EXPECT_STREQ(clone->Why(), c.message);
    // Cloning through the base reference must not slice: the cast below succeeds only if Clone is
    // virtual and overridden.
    std::unique_ptr<Exception> asBase(static_cast<const Exception&>(c.error).Clone());
    EXPECT_NE(dynamic_cast<OvStreamError*>(asBase.get()), nullptr);
    try {
      throw c.error;
    } catch (const Exception& caught) {
      EXPECT_NE(dynamic_cast<const OvStreamError*>(&caught), nullptr);
      EXPECT_STREQ(caught.Why(), c.message);
    }
    OvStreamError assigned;
    assigned = c.error;
    EXPECT_STREQ(assigned.Why(), c.message);
  }
}

TEST(StreamSourceError, KeepsTheChainWhenWrappedByAnotherLayer) {
  // The inner error is a temporary that ends with this statement, so the checks below rely on the
  // outer exception holding its own clone.
  Exception outer("Could not read the project", OvStreamError("Stream \"Project\" is cut short"));
  EXPECT_STREQ(outer.RecursiveWhy(), "Could not read the project\nStream \"Project\" is cut short");
  EXPECT_NE(dynamic_cast<const OvStreamError*>(outer.GetInnerException()), nullptr);
}
