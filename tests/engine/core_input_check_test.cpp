// SPDX-License-Identifier: MIT

// Checks at the door: bounded JSON depth with line and column, finite numbers in range, 32-bit
// integers, time code that survives huge values, and warnings that no log switch silences.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/InputCheck.h"
#include "engine/core/Log.h"
#include "engine/core/Oscillator.h"
#include "engine/core/Serialize.h"

using namespace bn;
using nlohmann::json;

namespace {

// Feeds the JSON parser, the number converters, the field setter, the engine's clock and the log
// with values at and just past their limits, and checks both the refusal and what it leaves
// untouched. Most tests walk a table of cases, with SCOPED_TRACE naming the row that failed;
// nested builds the bracket text for the depth rows. The fixture resets the engine before and
// after its tests, so objects made by one do not reach the next.
std::string nested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']');
}

TEST(ParseJson, RefusesDeepNestingAndNamesLineAndColumnWithoutEchoingBytes) {
    struct Case {
        const char* what;
        std::string text;
        bool ok;
        // Position the error must name, counted from 1. Accepted rows leave both at 0, and they
        // are not compared.
        std::size_t line, column;
        const char* message;  // part of the message (empty: none expected)
    };
    // The expected column is that of the first bracket past the limit: after 64 allowed ones,
    // column 65. In the row with "id" the object uses one level and six characters, so 63 arrays
    // fit in columns 7 to 69 and the next one, at column 70, is refused.
    const Case cases[] = {
        {"deepest accepted", nested(kMaxJsonDepth), true, 0, 0, ""},
        {"one level too deep", nested(kMaxJsonDepth + 1), false, 1, static_cast<std::size_t>(kMaxJsonDepth) + 1,
         "nested deeper than 64 levels"},
        {"100000 levels", "{\"id\":" + nested(100000) + "}", false, 1, 70, "nested deeper than 64"},
        {"objects count too", std::string("{\"a\":") + std::string(70, '{'), false, 1, 69, "nested deeper"},
        {"brackets inside strings are text", "[\"" + std::string(200, '[') + "\\\"[\"]", true, 0, 0, ""},
        {"syntax error on line 3", "{\n  \"a\": 1,\n  \"b\": x\n}", false, 3, 8, "syntax error"},
        {"raw bytes are not echoed", "{\"a\": \xff\x01\x1b[2J}", false, 1, 7, "syntax error"},
        {"number beyond double", "[1e400]", false, 1, 1, "number overflow"},
        {"empty text", "", false, 1, 1, "unexpected end of input"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        json out;
        JsonError e = parseJson(c.text, out);
        EXPECT_EQ(!e, c.ok) << e.text();
        if (c.ok) continue;
        EXPECT_TRUE(out.is_null()) << "nothing half-built is handed back";
        EXPECT_EQ(e.line, c.line) << e.text();
        EXPECT_EQ(e.column, c.column) << e.text();
        EXPECT_NE(e.message.find(c.message), std::string::npos) << e.text();
        // nlohmann's syntax errors quote the bytes they stopped at after the words "last read", so
        // finding them would mean that input leaks into the message.
        EXPECT_EQ(e.message.find("last read"), std::string::npos) << e.text();
        // The loop variable is unsigned so that a byte such as 0xff is compared, and printed, as
        // 255 and not as a negative number.
        for (unsigned char ch : e.text())
            EXPECT_TRUE(ch >= 0x20 && ch < 0x7f) << "byte " << int(ch) << " in " << e.text();
        EXPECT_EQ(e.text().rfind("line " + std::to_string(c.line) + ", column " + std::to_string(c.column) + ": ", 0),
                  0u);
    }
}

TEST(NumberChecks, FiniteFloatsAndThirtyTwoBitIntegersOnly) {
    struct Case {
        const char* json;
        bool isFloat, isInt;
    };
    // The two targets have different limits. A float takes numbers up to about 3.4e38, so even the
    // largest unsigned 64-bit value converts, with rounding, while the integer side refuses 0.5
    // and stops at 2147483647 and -2147483648.
    const Case cases[] = {
        {"0.5", true, false},
        {"3.4e38", true, false},
        {"1e39", false, false},
        {"-1e39", false, false},
        {"1e300", false, false},
        {"2147483647", true, true},
        {"-2147483648", true, true},
        {"2147483648", true, false},
        {"-2147483649", true, false},
        {"99999999999999", true, false},
        {"18446744073709551615", true, false},
        {"\"1\"", false, false},
        {"true", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const json v = json::parse(c.json);
        // -7 is a marker that no case contains, so a refused conversion that still wrote its
        // target would show.
        float f = -7;
        std::int32_t i = -7;
        EXPECT_EQ(jsonToFloat(v, f), c.isFloat);
        EXPECT_EQ(jsonToInt32(v, i), c.isInt);
        if (!c.isInt) {
            EXPECT_EQ(i, -7) << "a refused value leaves the target alone";
        }
        if (c.isFloat) {
            EXPECT_TRUE(std::isfinite(f));
        }
    }
    // An empty text means in range. NaN gets its own check because ordered comparisons with it are
    // false, so a plain test for too small or too large would let it pass.
    EXPECT_EQ(checkRange(5, 0, 10), "");
    EXPECT_EQ(checkRange(1e39, 0, 100), "must be a number from 0 to 100, got 1e+39");
    EXPECT_EQ(checkRange(std::nan(""), 0, 100), "must be a number from 0 to 100, got nan");
    EXPECT_EQ(checkRange(-std::numeric_limits<double>::infinity(), 0, 1), "must be a number from 0 to 1, got -inf");
}

class HugeValues : public ::testing::Test {
protected:
    void SetUp() override { Engine::reset(); }
    void TearDown() override { Engine::reset(); }
};

TEST_F(HugeValues, SceneFieldsRefuseValuesTheirTypeCannotHold) {
    GameObject* g = GameObject::create("Mover");
    auto* o = g->addComponent<Oscillator>();
    const ClassInfo& ci = *o->classInfo();
    // No case below sets a reference, so a resolver that finds nothing is enough.
    PathResolver none = [](const std::string&) -> GameObject* { return nullptr; };
    struct Case {
        const char* field;
        const char* value;
        const char* error;  // empty: accepted
    };
    // 4294967296 is 2 to the 32nd: cut to its low 32 bits it would read as 0, so a silent
    // truncation would look like a valid count. The accepted 12 comes after the refused values and
    // is what the final check expects.
    const Case cases[] = {
        {"period", "1e39", "not a finite float"},
        {"period", "2.5", ""},
        {"swings", "4294967296", "beyond 32 bits"},
        {"swings", "99999999999999", "beyond 32 bits"},
        {"swings", "12", ""},
        {"axis", "[1e39, 0, 0]", "expected an array"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value);
        const float periodBefore = o->period;
        // The result of findField is dereferenced unchecked, so a case must name a registered
        // field.
        std::string err = setField(*o, *ci.findField(c.field), json::parse(c.value), none);
        if (*c.error) {
            EXPECT_NE(err.find(c.error), std::string::npos) << err;
            // For the swings and axis rows this also shows that a refusal does not touch a
            // neighbouring field.
            EXPECT_EQ(o->period, periodBefore);
        } else {
            EXPECT_EQ(err, "");
        }
    }
    EXPECT_EQ(o->swings, 12);
    EXPECT_TRUE(std::isfinite(o->axis.x));
}

TEST_F(HugeValues, TimeScaleFrameLengthAndOscillatorStayUsable) {
    GameObject* g = GameObject::create("Mover");
    auto* o = g->addComponent<Oscillator>();
    o->period = 1e-30f;  // would need ~1e28 turns of a one-period loop per frame
    struct Scale {
        float set, expect;
    };
    // NaN goes to 0 like a negative value. A clamp built on comparisons can let it through, and a
    // single NaN would spoil the running clock for good.
    const Scale scales[] = {{std::numeric_limits<float>::infinity(), Time::kMaxTimeScale},
                            {1e30f, Time::kMaxTimeScale},
                            {std::nanf(""), 0},
                            {-3, 0},
                            {2, 2}};
    for (const auto& s : scales) {
        Time::setTimeScale(s.set);
        EXPECT_EQ(Time::timeScale(), s.expect) << s.set;
    }
    Time::setTimeScale(1e30f);
    // A normal frame comes first, so the oscillator has something to count. The bad lengths follow
    // and must not ruin the time already built up, since a sum that has become NaN or infinite
    // does not recover.
    for (double delta : {1.0 / 60, std::numeric_limits<double>::infinity(), std::nan(""), -1.0, 1e308})
        Engine::get().tick(delta);
    EXPECT_TRUE(std::isfinite(Time::state().time));
    EXPECT_TRUE(std::isfinite(Time::state().realtime));
    EXPECT_GT(o->swings, 0);
    EXPECT_TRUE(std::isfinite(g->transform()->localPosition().x));
    o->period = 2;
    // The count was above 0 a moment ago; the check for 0 swings after the loop relies on this
    // restart.
    o->Reset();
    Time::setTimeScale(1);
    // 30 frames of 1/60 s make 0.5 s, a quarter of the 2 s period: x is expected near 1 and no
    // swing has been counted yet.
    for (int i = 0; i < 30; ++i) Engine::get().tick(1.0 / 60);
    EXPECT_EQ(o->swings, 0);
    EXPECT_NEAR(g->transform()->localPosition().x, 1.f, 0.02f) << "still swings normally";
}

TEST(LogSwitch, SilencesDevelopmentTextsButNeverWarningsOrErrors) {
    LogCapture log;
    Log::setEnabled(false);
    Log::info("development text");
    Log::warn("write of {} failed", "QASettings.ini");
    Log::error("broken");
    // The switch outlives this test, so it is turned back on; otherwise later tests would lose
    // their info lines.
    Log::setEnabled(true);
    EXPECT_FALSE(log.contains("development text"));
    EXPECT_TRUE(log.contains("write of QASettings.ini failed"));
    EXPECT_TRUE(log.contains("broken"));
}

}  // namespace
