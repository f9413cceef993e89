/*
 * Checks that the share folder found at run time holds content.
 */
#include <gtest/gtest.h>

#include "core/Environment.h"

TEST(Environment, FindsTheContentBesideTheProgram) {
    EXPECT_TRUE(exists(pitfold::Environment::ShareFolder() / "content"));
}
