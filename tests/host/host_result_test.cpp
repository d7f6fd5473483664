#include "host/host_result.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

using namespace dvbullet;

namespace {

HostResult<std::string> Named(int error) {
    if (error != 0) return HostFailure(error);
    return std::string("DVDATA.DAT");
}

}  // namespace

TEST(HostResult, CarriesTheValueOrTheError) {
    const HostResult<std::string> found = Named(0);
    ASSERT_TRUE(found);
    EXPECT_EQ(found.error(), 0);
    EXPECT_EQ(*found, "DVDATA.DAT");
    const HostResult<std::string> missing = Named(ENOENT);
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.error(), ENOENT);
    EXPECT_EQ(missing.status().error(), ENOENT);
    EXPECT_TRUE(HostStatus());
}

// A failure whose number got lost on the way is still a failure.
TEST(HostResult, AFailureWithoutANumberIsNoSuccess) {
    EXPECT_FALSE(HostFailure(0));
    EXPECT_EQ(HostFailure(0).error(), EIO);
    // A success status brings no value for the int, so the result made from it is a failure with
    // EIO rather than a success with nothing in it.
    const HostResult<int> result{HostStatus()};
    EXPECT_FALSE(result);
    EXPECT_EQ(result.error(), EIO);
    errno = EROFS;
    EXPECT_EQ(HostFailureFromErrno().error(), EROFS);
}

// A refusal's reason goes wherever its failure goes: copied, assigned, into
// a result and out again; a reason given later never hides the nearer one.
TEST(HostResult, AReasonTravelsWithItsFailure) {
    const HostStatus refused = HostFailure(EACCES, "a link not followed");
    HostStatus copy = refused;
    EXPECT_EQ(copy.reason(), "a link not followed");
    copy = HostFailure(EIO);
    EXPECT_EQ(copy.reason(), "");
    copy = refused;
    const HostResult<long> result = copy;
    EXPECT_EQ(result.error(), EACCES);
    EXPECT_EQ(result.status().reason(), "a link not followed");
    EXPECT_EQ(WithReason(refused, "the account's refusal").reason(), "a link not followed");
    EXPECT_EQ(WithReason(HostFailure(EPERM), "the account's refusal").reason(), "the account's refusal");
    EXPECT_EQ(WithReason(HostFailure(EPERM), "").reason(), "");
    EXPECT_TRUE(WithReason(HostStatus(), "no failure"));
    EXPECT_EQ(WithReason(HostStatus(), "no failure").reason(), "");
}
