#include <gtest/gtest.h>

#include "host/acting_identity.h"
#include "support/run_program.h"

using namespace dvbullet;

namespace {

// Names come from the system's own list of accounts, read line by line:
// its first line, one further on, and an id it does not list.
TEST(AccountName, AsTheSystemListsTheAccount) {
    EXPECT_EQ(AccountName(0), "root");
    EXPECT_EQ(AccountName(static_cast<std::uint32_t>(UnprivilegedUid())), "nobody");
    EXPECT_EQ(AccountName(4000000000U), "user 4000000000");
}

}  // namespace
