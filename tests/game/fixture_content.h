// SPDX-License-Identifier: MIT
#pragma once
// Tests that load maps and scenes from tests/fixtures/game: a fresh engine reading that folder as its
// content, and the real content folder back afterwards.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Paths.h"

class FixtureContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        bn::Engine::reset();
        saved_ = bn::Paths::contentRoot();
        bn::Paths::setContentRoot(std::string(BN_SOURCE_DIR) + "/tests/fixtures/game");
    }
    void TearDown() override {
        bn::Engine::reset();
        bn::Paths::setContentRoot(saved_);
    }

private:
    std::string saved_;
};
