// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include "engine/core/Application.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // The tests are written against a development build, whatever the configuration built: the
    // cases of release behaviour set it off themselves.
    bn::Application::setDevelopmentBuildDefault(true);
    return RUN_ALL_TESTS();
}
