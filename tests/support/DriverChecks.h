#pragma once
// Every driver action in a test is checked: a user could not have done what
// the driver refused, and the test says why.
#include <gtest/gtest.h>

#include "host/ui/detail/UIDriver.h"

#define ASSERT_DONE(action)                                      \
    do {                                                         \
        const ::uidriver::Result bmDriverResult = (action);      \
        ASSERT_TRUE(bmDriverResult) << bmDriverResult.Problem(); \
    } while (0)

#define EXPECT_DONE(action)                                      \
    do {                                                         \
        const ::uidriver::Result bmDriverResult = (action);      \
        EXPECT_TRUE(bmDriverResult) << bmDriverResult.Problem(); \
    } while (0)

// The driver refused the action, for a reason that contains `why`.
#define EXPECT_REFUSED(action, why)                                                                   \
    do {                                                                                              \
        const ::uidriver::Result bmDriverResult = (action);                                           \
        EXPECT_FALSE(bmDriverResult);                                                                 \
        EXPECT_NE(bmDriverResult.Problem().find(why), std::string::npos) << bmDriverResult.Problem(); \
    } while (0)
