/*
 * Checks that a host call's result holds either a value with error 0 or a failure with an errno
 * number, and that success and failure are never confused.
 */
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
