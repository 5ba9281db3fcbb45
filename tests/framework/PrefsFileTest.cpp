// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <limits>
#include <optional>

#include "FrameworkTestSupport.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "framework/core/PrefsFile.h"
#include "framework/core/PrefsTool.h"

using kesto::DateTime;
using kesto::PrefsFile;
namespace prefs = kesto::prefs;

namespace {

// The result of readWholeFile is dropped, so a file that can't be read fails no check here; it
// shows up as a text mismatch in the calling test.
std::string readFile(const std::filesystem::path& p) {
    std::string s;
    bn::readWholeFile(p, s);
    return s;
}
// Binary mode keeps "\r\n" and ciphertext byte for byte. The stream closes when the function
// returns, so the bytes can be read back straight afterwards.
void writeFile(const std::filesystem::path& p, const std::string& s) {
    std::ofstream out(p, std::ios::binary);
    out << s;
}
// Searching backwards from position 0 makes rfind a "starts with" test. So "PlayerPrefs.txt" does
// not also match "TestPlayerPrefs.txt.corrupt-...", which contains the same text further in.
std::vector<std::filesystem::path> asideFiles(const std::filesystem::path& dir, const std::string& name) {
    std::vector<std::filesystem::path> out;
    for (auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().rfind(name + ".corrupt-", 0) == 0) out.push_back(e.path());
    return out;
}
// Turns the key into the hex digits that openssl takes for -K and -iv. The key bytes "AbCdd3v1"
// give "4162436464337631". The buffer holds two digits and the terminating zero.
std::string hex(const kesto::DesKey& k) {
    std::string s;
    char b[3];
    for (auto c : k) {
        std::snprintf(b, sizeof b, "%02X", c);
        s += b;
    }
    return s;
}
// Runs a trial encryption the first time and remembers the answer for the rest of the process: -1
// means not tried yet, then 0 or 1. In OpenSSL 3 single DES lives in the legacy provider, and
// naming one provider stops the default one from loading by itself, so both are named.
bool haveOpensslDes() {
    static int ok = -1;
    if (ok < 0)
        ok = std::system(
                 "printf x | openssl enc -des-cbc -provider legacy -provider default -K 0102030405060708 "
                 "-iv 0102030405060708 -base64 -A >/dev/null 2>&1") == 0;
    return ok == 1;
}
// Runs through the shell, so the paths are quoted to survive spaces and must not contain a single
// quote themselves. A failing command is recorded with EXPECT, which lets the function go on and
// return whatever the output file holds.
std::string runOpenssl(const std::string& args, const std::filesystem::path& in, const std::filesystem::path& out) {
    std::string cmd = "openssl enc -des-cbc -provider legacy -provider default " + args + " -in '" + in.string() +
                      "' -out '" + out.string() + "' 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return readFile(out);
}

// The two names are those of the development file naming, plain and encrypted. The tests also
// share restart(), which they call to make the following reads come from disk and not from the
// table in memory.
class PrefsFileTest : public fwtest::DataDirTest {
protected:
    std::filesystem::path plain() const { return dir_ / "PlayerPrefs.txt"; }
    std::filesystem::path encrypted() const { return dir_ / "TestPlayerPrefs.txt"; }
};

// ---- text format ----

TEST_F(PrefsFileTest, KeysAndValuesWithSeparatorsAndBackslashesSurviveAWriteReadCycle) {
    // The keys and values put the separators " : " and " ; " and the escape character at the
    // start, in the middle and at the end, including a lone trailing backslash, an empty key and
    // an empty value. The last value looks like a number but has to stay a string.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a:b", "x:y"},
        {"semi;colon", "v;w"},
        {"back\\slash", "c:\\dir\\"},
        {"k : k", " : "},
        {" ; ", "a ; b ; c"},
        {"\\:", "\\;"},
        {"ends\\", "\\"},
        {"\\\\::;;", ":;\\:\\;"},
        {"", "empty key"},
        {"empty value", ""},
        {" spaced ", "  two  "},
        {"line", "with\nnew line\r\n"},
        {"RateManager::showDate", "5250082658427387904"},
    };
    for (bool enc : {false, true}) {
        SCOPED_TRACE(enc ? "encrypted" : "plain");
        PrefsFile::reset();
        PrefsFile::EnableEncryption(enc);
        for (auto& [k, v] : cases) PrefsFile::SetString(k, v);
        ASSERT_TRUE(PrefsFile::Flush());
        restart();
        // The size is compared as well as the values: a separator taken for a real one would add
        // entries, and two keys unescaped to the same text would merge into one.
        EXPECT_EQ(PrefsFile::table().size(), cases.size());
        // The fallback "<missing>" tells a lost key from the key "empty value", whose right answer
        // is an empty string.
        for (auto& [k, v] : cases) EXPECT_EQ(PrefsFile::GetString(k).value_or("<missing>"), v) << "key [" << k << "]";
        // Empties the store on disk too, so that the encrypted pass does not start from the
        // entries of the plain pass.
        PrefsFile::DeleteAll();
        PrefsFile::Flush();
    }
}

TEST_F(PrefsFileTest, EscapingIsTheFileFormatsOwn) {
    // Without the C++ escapes the text is a\b:c;d and becomes a\\b\:c\;d: each of the three
    // special characters gets one backslash in front, the backslash itself included.
    EXPECT_EQ(prefs::escape("a\\b:c;d"), "a\\\\b\\:c\\;d");
    EXPECT_EQ(prefs::unescape("a\\\\b\\:c\\;d"), "a\\b:c;d");
    // An older writer's file, typed by hand.
    writeFile(plain(), "k\\:1 : v\\;\\\\ : System.String ; n : -7 : System.Int32");
    EXPECT_EQ(PrefsFile::GetString("k:1").value_or(""), "v;\\");
    EXPECT_EQ(PrefsFile::GetInt("n"), -7);
}

TEST_F(PrefsFileTest, EveryKindIsWrittenWithItsTypeNameAndReadBackExactly) {
    PrefsFile::SetString("s", "text");
    // The limits of each numeric type are used because they are the first values to break when a
    // text has too few digits or a parser takes a narrower type.
    PrefsFile::SetInt("i", std::numeric_limits<std::int32_t>::min());
    PrefsFile::SetBool("b", true);
    PrefsFile::SetFloat("f", 0.1f);
    PrefsFile::SetFloat("fden", std::numeric_limits<float>::denorm_min());
    PrefsFile::SetFloat("fmax", std::numeric_limits<float>::max());
    PrefsFile::SetLong("l", std::numeric_limits<std::int64_t>::max());
    // One third has no finite decimal text, so an exact match after reading needs enough digits to
    // identify the double. 1e-300 is far below the range of float and would come back as zero if
    // it passed through one.
    PrefsFile::SetDecimal("d", 1.0 / 3.0);
    PrefsFile::SetDecimal("dsmall", 1e-300);
    ASSERT_TRUE(PrefsFile::Flush());
    const std::string text = readFile(plain());
    EXPECT_NE(text.find("b : True : System.Boolean"), std::string::npos) << text;
    EXPECT_NE(text.find("i : -2147483648 : System.Int32"), std::string::npos) << text;
    // The float is written in its short form; widened to double first, 0.1f would print as
    // 0.10000000149 and so on.
    EXPECT_NE(text.find("f : 0.1 : System.Single"), std::string::npos) << text;
    EXPECT_NE(text.find(" : System.Int64"), std::string::npos);
    EXPECT_NE(text.find(" : System.Decimal"), std::string::npos);
    // From here on the values have to come from the text in the file, so the exact comparisons
    // below check writer and parser together.
    restart();
    EXPECT_EQ(PrefsFile::GetString("s").value_or(""), "text");
    EXPECT_EQ(PrefsFile::GetInt("i"), std::numeric_limits<std::int32_t>::min());
    EXPECT_TRUE(PrefsFile::GetBool("b"));
    EXPECT_EQ(PrefsFile::GetFloat("f"), 0.1f);
    EXPECT_EQ(PrefsFile::GetFloat("fden"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(PrefsFile::GetFloat("fmax"), std::numeric_limits<float>::max());
    EXPECT_EQ(PrefsFile::GetLong("l"), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(PrefsFile::GetDecimal("d"), 1.0 / 3.0);
    EXPECT_EQ(PrefsFile::GetDecimal("dsmall"), 1e-300);
}

TEST_F(PrefsFileTest, ValueTextsOfOtherWritersAreRead) {
    // The expected value carries its type as well as its number, since PrefsValue holds one of
    // several kinds. That is why the integers in the table are spelled as int32_t and int64_t
    // values.
    struct Case {
        const char* type;
        const char* text;
        kesto::PrefsValue expect;
    };
    // The first date shows that the month comes first: its ticks lie 133509 seconds after
    // 2024-01-01 00:00, which is one day plus 13:05:09, so 01/02 is the second of January. The
    // second date has seven decimals, the last of which is a single tick of 100 ns, and its Z
    // gives the Utc kind.
    const std::vector<Case> cases = {
        {"System.Boolean", "False", false},
        {"System.Boolean", "true", true},
        {"System.Single", "1.5E+10", 1.5e10f},
        {"System.Single", "-Infinity", -std::numeric_limits<float>::infinity()},
        {"System.Int32", "+12", std::int32_t{12}},
        {"System.Int64", "-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        {"System.Decimal", "123.4500", kesto::Decimal{123.45}},
        {"System.DateTime", "01/02/2024 13:05:09", DateTime{638397975090000000, DateTime::Kind::Unspecified}},
        {"System.DateTime", "2024-01-01T00:00:00.0000001Z", DateTime{638396640000000001, DateTime::Kind::Utc}},
    };
    for (const auto& c : cases) {
        auto v = prefs::parseValue(c.type, c.text);
        // ASSERT, because the next lines dereference the result.
        ASSERT_TRUE(v) << c.type << " " << c.text;
        EXPECT_EQ(*v, c.expect) << c.type << " " << c.text;
        // and what we write reads back as the same value
        EXPECT_EQ(prefs::parseValue(c.type, prefs::valueText(*v)), v) << prefs::valueText(*v);
    }
    // These must give no value at all, not a near one: 2147483648 is one above the largest Int32
    // and must not wrap, a decimal comma must not cut 1,5 down to 1, and month 13 does not exist.
    for (auto [type, text] : {std::pair{"System.Int32", "2147483648"},
                              {"System.Boolean", "yes"},
                              {"System.Single", "1,5"},
                              {"System.DateTime", "13/45/2024 00:00:00"}})
        EXPECT_FALSE(prefs::parseValue(type, text)) << type << " " << text;
}

TEST_F(PrefsFileTest, TrailingLineEndIsIgnored) {
    for (const char* ending : {"", "\n", "\r\n"}) {
        SCOPED_TRACE(testing::PrintToString(ending));
        // Forgets the table of the pass before, so the next get reads the file just written with
        // the new ending.
        PrefsFile::reset();
        writeFile(plain(), std::string("a : 1 : System.Int32 ; b : last : System.String") + ending);
        EXPECT_EQ(PrefsFile::GetInt("a"), 1);
        // The last field of the file is a type name, so an ending left in place would make it
        // "System.String\n", which is not a known type.
        EXPECT_EQ(PrefsFile::GetString("b").value_or(""), "last");
        // Two entries, so the line end was not taken for the start of a third.
        EXPECT_EQ(PrefsFile::table().size(), 2u);
    }
}

TEST_F(PrefsFileTest, ExtraFieldsWarnAndUnknownTypesAreKeptAsTheyWere) {
    // The capture has to exist before the first get, because that get is what reads the file and
    // logs the warnings.
    bn::LogCapture log;
    writeFile(plain(), "a : 1 : System.Int32 : extra ; odd : 0x1F : System.Guid ; c : ok : System.String");
    // The fourth field is dropped with a warning, and the first three still make a normal entry.
    EXPECT_EQ(PrefsFile::GetInt("a"), 1);
    EXPECT_EQ(PrefsFile::GetString("c").value_or(""), "ok");
    EXPECT_TRUE(log.contains("PlayerPrefs::Deserialize() parameterContent has 4 elements"));
    EXPECT_TRUE(log.contains("Unsupported type: System.Guid"));
    EXPECT_TRUE(PrefsFile::HasKey("odd"));
    // Changes the table so that the flush has something to write; the file is then rebuilt from
    // memory, and the entry of unknown type has to survive that with its text 0x1F untouched.
    PrefsFile::SetInt("new", 2);
    ASSERT_TRUE(PrefsFile::Flush());
    EXPECT_NE(readFile(plain()).find("odd : 0x1F : System.Guid"), std::string::npos);
}

// ---- getters, defaults and migration ----

TEST_F(PrefsFileTest, FirstGetWithDefaultStoresItAndTheFlushWritesIt) {
    // A get with a default also writes: the default goes into the table and marks it changed,
    // which is why the flush below creates a file although nothing was set.
    EXPECT_EQ(PrefsFile::GetInt("KESTO_new", 5), 5);
    EXPECT_TRUE(PrefsFile::hashTableChanged());
    ASSERT_TRUE(PrefsFile::Flush());
    EXPECT_FALSE(PrefsFile::hashTableChanged());
    // The whole file is compared, which also fixes that a single entry has no separator or line
    // end after it.
    EXPECT_EQ(readFile(plain()), "KESTO_new : 5 : System.Int32");
    // The stored 5 wins over the new default 9.
    EXPECT_EQ(PrefsFile::GetInt("KESTO_new", 9), 5);
}

TEST_F(PrefsFileTest, GettersWithoutDefaultStoreNothing) {
    EXPECT_FALSE(PrefsFile::GetString("s").has_value());
    EXPECT_EQ(PrefsFile::GetInt("i"), 0);
    EXPECT_EQ(PrefsFile::GetFloat("f"), 0.f);
    EXPECT_EQ(PrefsFile::GetLong("l"), 0);
    EXPECT_FALSE(PrefsFile::GetBool("b"));
    EXPECT_EQ(PrefsFile::GetDecimal("d"), 0.0);
    EXPECT_EQ(PrefsFile::GetDateTime("t"), DateTime{});
    // Seven reads of missing keys have returned the zero value of their type, or no string,
    // without adding an entry or marking the table changed.
    EXPECT_TRUE(PrefsFile::table().empty());
    EXPECT_FALSE(PrefsFile::hashTableChanged());
    const DateTime def = DateTime::fromUnixSeconds(1'000'000);
    EXPECT_EQ(PrefsFile::GetDateTime("t", def), def);
    EXPECT_FALSE(PrefsFile::HasKey("t"));  // a date default is not stored
    EXPECT_EQ(PrefsFile::GetString("s", "dflt"), "dflt");
    // Unlike the date default above, the string default was stored, so a get without a default now
    // finds it.
    EXPECT_EQ(PrefsFile::GetString("s").value_or(""), "dflt");
}

TEST_F(PrefsFileTest, AValueOfAnotherKindIsReportedAndLeftAlone) {
    bn::LogCapture log;
    PrefsFile::SetString("k", "abc");
    // On a kind mismatch the caller gets its default, but this time the default is not stored, as
    // that would overwrite the string. The last check of the test proves that "abc" is still
    // there.
    EXPECT_EQ(PrefsFile::GetInt("k", 7), 7);
    EXPECT_EQ(PrefsFile::GetBool("k"), false);
    EXPECT_TRUE(log.contains("\"k\" holds a System.String value, not a System.Int32"));
    EXPECT_EQ(PrefsFile::GetString("k").value_or(""), "abc");
}

TEST_F(PrefsFileTest, DatesAreStoredAsTheirPackedDecimalText) {
    const DateTime d{638396640000000000, DateTime::Kind::Utc};  // 2024-01-01 00:00 UTC
    // The packed form keeps the kind in the two top bits, above 62 bits of ticks. Utc is 1, so the
    // number is 2^62 + ticks: 4611686018427387904 + 638396640000000000 = 5250082658427387904.
    EXPECT_EQ(d.toBinary(), 5250082658427387904);
    PrefsFile::SetDateTime("RateManager::showDate", d);
    // The entry is an ordinary string, so GetString sees the number as text and GetDateTime has to
    // parse it back.
    EXPECT_EQ(PrefsFile::GetString("RateManager::showDate").value_or(""), "5250082658427387904");
    ASSERT_TRUE(PrefsFile::Flush());
    restart();
    EXPECT_EQ(PrefsFile::GetDateTime("RateManager::showDate"), d);
    const DateTime local{638396640000000000, DateTime::Kind::Local};
    // The local kind is checked by a round trip and not against a fixed number: what counts is
    // that both the ticks and the kind return.
    EXPECT_EQ(PrefsFile::DateFromString(std::to_string(local.toBinary())), local);
    // Trailing characters make the whole text invalid; it must not be read as 12.
    EXPECT_FALSE(PrefsFile::DateFromString("12x").has_value());
}

TEST_F(PrefsFileTest, KeysOfTheEngineStoreMoveOverOnFirstReadAndLeaveItAfterTheFlush) {
    // The engine store is filled here with ints, floats and strings only. The bool, the long and
    // the decimal asked for below therefore have to be converted from an int or a float. 12.5 and
    // 0.25 are exact in binary, which allows comparing them with ==.
    bn::PlayerPrefs::setInt("KESTO_launches", 42);
    bn::PlayerPrefs::setInt("KESTO_flag", 1);
    bn::PlayerPrefs::setInt("KESTO_big", 7);
    bn::PlayerPrefs::setFloat("KESTO_time", 12.5f);
    bn::PlayerPrefs::setFloat("KESTO_dec", 0.25f);
    bn::PlayerPrefs::setString("KESTO_name", "ninja");
    bn::PlayerPrefs::setString("KESTO_wrongKind", "text");
    // Saved to disk, so that the removal checked after the flush is seen against a store that
    // really held these keys.
    bn::PlayerPrefs::save();

    // Also a get without a default moves the key over; it stores nothing just when neither store
    // has the key.
    EXPECT_EQ(PrefsFile::GetInt("KESTO_launches"), 42);
    EXPECT_TRUE(PrefsFile::GetBool("KESTO_flag", false));
    EXPECT_EQ(PrefsFile::GetLong("KESTO_big", 0), 7);
    EXPECT_EQ(PrefsFile::GetFloat("KESTO_time"), 12.5f);
    EXPECT_EQ(PrefsFile::GetDecimal("KESTO_dec"), 0.25);
    EXPECT_EQ(PrefsFile::GetString("KESTO_name", "x"), "ninja");
    EXPECT_EQ(PrefsFile::GetInt("KESTO_wrongKind", 3), 3);  // stored there as text: not taken
    EXPECT_TRUE(PrefsFile::hashTableChanged());

    // Until the framework file holds them, the engine store keeps them.
    EXPECT_TRUE(bn::PlayerPrefs::hasKey("KESTO_launches"));
    ASSERT_TRUE(PrefsFile::Flush());
    bn::PlayerPrefs::reset();  // read the engine store from disk
    // The flush removed the moved keys from the engine store, and did so on disk. The text under
    // KESTO_wrongKind was not taken over and stays behind.
    for (auto k : {"KESTO_launches", "KESTO_flag", "KESTO_big", "KESTO_time", "KESTO_dec", "KESTO_name"})
        EXPECT_FALSE(bn::PlayerPrefs::hasKey(k)) << k;
    EXPECT_EQ(bn::PlayerPrefs::getString("KESTO_wrongKind"), "text");

    // With the engine store emptied of these keys, the values can now come from the framework file
    // alone.
    restart();
    EXPECT_EQ(PrefsFile::GetInt("KESTO_launches"), 42);
    EXPECT_EQ(PrefsFile::GetString("KESTO_name").value_or(""), "ninja");
}

TEST_F(PrefsFileTest, ADeletedMigratedKeyDoesNotComeBackFromTheEngineStore) {
    bn::PlayerPrefs::setInt("KESTO_x", 4);
    EXPECT_EQ(PrefsFile::GetInt("KESTO_x"), 4);
    // No flush has happened, so the engine store still holds 4. The delete has to stop a second
    // migration; otherwise the next get would return 4 and not its default.
    PrefsFile::DeleteKey("KESTO_x");
    EXPECT_EQ(PrefsFile::GetInt("KESTO_x", 9), 9);
}

TEST_F(PrefsFileTest, TheStampIsKeptInTheEngineStoreAndMakesTheSecondHalfOfTheKey) {
    PrefsFile::setKeyPrefix("AbCd");
    EXPECT_EQ(PrefsFile::stamp(), kDeviceId);
    // The DES key is eight bytes: the four characters of the prefix, then four taken from the
    // stamp. With the prefix AbCd the key is "AbCdd3v1".
    auto key = PrefsFile::cipherKey();
    EXPECT_EQ(std::string(key.begin(), key.end()), "AbCdd3v1");
    bn::PlayerPrefs::reset();
    EXPECT_EQ(bn::PlayerPrefs::getString("stamp"), kDeviceId);  // saved, not only in memory
    restart();                                                  // a new device id would change the key
    PrefsFile::setKeyPrefix("AbCd");
    EXPECT_EQ(PrefsFile::cipherKey(), key);
    EXPECT_FALSE(PrefsFile::setKeyPrefix("toolong"));
    // Four bytes but just two characters in UTF-8. The length in bytes alone would let this
    // through, so the check must also look at what the bytes are.
    EXPECT_FALSE(PrefsFile::setKeyPrefix("\xC3\xA9\xC3\xA9"));
    // A refused prefix leaves the earlier one in force.
    EXPECT_EQ(PrefsFile::keyPrefix(), "AbCd");
}

// ---- files ----

TEST_F(PrefsFileTest, FileNamesFollowTheBuildKind) {
    PrefsFile::setDevelopmentFileNames(false);
    PrefsFile::SetInt("a", 1);
    ASSERT_TRUE(PrefsFile::Flush());
    EXPECT_TRUE(std::filesystem::exists(dir_ / "QASettings.ini"));
    // Turning encryption on changes the file name as well as the content, and the next successful
    // flush removes the plain file, so that the two never compete at the next start.
    PrefsFile::EnableEncryption(true);
    PrefsFile::SetInt("a", 2);
    ASSERT_TRUE(PrefsFile::Flush());
    EXPECT_TRUE(std::filesystem::exists(dir_ / "AdvancedQASettings.ini"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "QASettings.ini"));
}

TEST_F(PrefsFileTest, EncryptedFlushReplacesAPlainFileOfAnEarlierVersion) {
    writeFile(plain(), "KESTO_old : 3 : System.Int32");
    // This read brings the old entry into the table. The encrypted flush writes the whole table,
    // which is why the plain file can go without losing KESTO_old.
    EXPECT_EQ(PrefsFile::GetInt("KESTO_old"), 3);
    EXPECT_FALSE(PrefsFile::WasReadPlayerPrefsFileEncrypted());
    PrefsFile::EnableEncryption(true);
    PrefsFile::SetInt("KESTO_launches", 1);
    ASSERT_TRUE(PrefsFile::Flush());
    EXPECT_TRUE(std::filesystem::exists(encrypted()));
    EXPECT_FALSE(std::filesystem::exists(plain()));
    restart();
    EXPECT_EQ(PrefsFile::GetInt("KESTO_old"), 3);
    EXPECT_EQ(PrefsFile::GetInt("KESTO_launches"), 1);
    EXPECT_TRUE(PrefsFile::WasReadPlayerPrefsFileEncrypted());
}

TEST_F(PrefsFileTest, EncryptedFileIsStandardDesCbcWithPkcs7AndBase64) {
    if (!haveOpensslDes()) GTEST_SKIP() << "openssl with the legacy provider is not available";
    PrefsFile::EnableEncryption(true);
    // The value mixes the separators, the escape character and both kinds of quotes, so the
    // decrypted text also shows that escaping happens before encryption.
    PrefsFile::SetString("name", "b\\a:m;b\"o'o");
    PrefsFile::SetInt("KESTO_launches", 12);
    PrefsFile::SetFloat("t", 3.25f);
    ASSERT_TRUE(PrefsFile::Flush());
    // The same eight bytes serve as key and as initialisation vector, hence k is passed to openssl
    // twice.
    const std::string k = hex(PrefsFile::cipherKey());
    const std::string expected = prefs::serialize(PrefsFile::table());

    // ours -> openssl
    std::string plainText = runOpenssl("-d -base64 -A -K " + k + " -iv " + k, encrypted(), dir_ / "dec.txt");
    EXPECT_EQ(plainText, expected);

    // openssl -> ours (several lengths, to cover a whole padding block)
    for (std::string text : {std::string("a : 1 : System.Int32"), std::string("abcdefg : x : System.String"),
                             std::string("k : 12345678 : System.String ; z : \xC3\xA9t\xC3\xA9 : System.String")}) {
        // The three texts are 20, 27 and 56 bytes long. PKCS#7 fills to the next multiple of 8, so
        // they get 4, 5 and, as 56 already is a multiple, a whole extra block of 8 bytes.
        writeFile(dir_ / "in.txt", text);
        runOpenssl("-e -base64 -A -K " + k + " -iv " + k, dir_ / "in.txt", encrypted());
        restart();
        EXPECT_EQ(PrefsFile::serializedInput(), text);
        EXPECT_TRUE(PrefsFile::WasReadPlayerPrefsFileEncrypted());
        // Writing the parsed table gives the input text again, so neither the order of the entries
        // nor their spelling changed.
        EXPECT_EQ(prefs::serialize(PrefsFile::table()), text);
    }
}

TEST_F(PrefsFileTest, AFileThatCannotBeReadIsKeptAsideWithItsReadableEntriesInTheTable) {
    // A file of the right kind encrypted with another key.
    const std::string otherKey =
        prefs::encrypt(prefs::buildKey("ZZZZ", "9999"), "a : 1 : System.Int32 ; b : 2 : System.Int32");
    // A file of this device whose second entry is damaged.
    PrefsFile::reset();
    // Built with the key that the store uses itself, so decryption succeeds and the damage is met
    // later, when the entries are parsed.
    const std::string ownKeyDamaged =
        prefs::encrypt(PrefsFile::cipherKey(), "a : 5 : System.Int32 ; Coin : x : System.Int32");
    struct Case {
        const char* what;
        bool encryptedFile;
        std::string bytes;
        const char* logged;
        int a;  // what survives of entry "a"
    };
    // The cases fail at successive stages: the Base64 text, the block length (four Base64
    // characters give at most three bytes, less than one block of eight), the key, and then single
    // entries. Entry numbers in the log count from 1, so "broken" is entry 2 with 1 field.
    const std::vector<Case> cases = {
        {"not Base64", true, "@@not base64@@", "Files corrupted. The game will be reinitiated. Reason = ", 0},
        {"not whole blocks", true, "QUJD", "Files corrupted. The game will be reinitiated. Reason = ", 0},
        {"wrong key", true, otherKey, "moved aside", 0},
        {"entry without a type", false, "a : 1 : System.Int32 ; broken", "entry 2 has 1 fields", 1},
        {"value not of its type", false, "a : one : System.Int32", "entry \"a\" has a value that is not a System.Int32",
         0},
        {"one bad entry among good ones", false,
         "a : 7 : System.Int32 ; Coin : x : System.Int32 ; b : hi : System.String", "entry \"Coin\"", 7},
        {"one bad entry, encrypted", true, ownKeyDamaged, "entry \"Coin\"", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The paths are collected first and removed afterwards, because changing a directory while
        // iterating over it leaves open what the iterator will see. The stamp has to stay the same
        // through the loop, as ownKeyDamaged was encrypted under it beforehand.
        std::vector<std::filesystem::path> old;
        for (auto& e : std::filesystem::directory_iterator(dir_))
            if (e.path().filename() != "prefs.json") old.push_back(e.path());
        for (auto& p : old) std::filesystem::remove(p);
        PrefsFile::reset();
        PrefsFile::EnableEncryption(c.encryptedFile);
        const auto file = c.encryptedFile ? encrypted() : plain();
        writeFile(file, c.bytes);
        bn::LogCapture log;
        EXPECT_EQ(PrefsFile::GetInt("a", 0), c.a);
        EXPECT_TRUE(log.contains(c.logged)) << (log.lines().empty() ? "" : log.lines().front());
        auto aside = asideFiles(dir_, file.filename().string());
        // One copy with exactly the original bytes: nothing of the damaged file is lost, whatever
        // could be read from it.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readFile(aside[0]), c.bytes);
        if (c.a != 0) {
            // The readable entries are on disk at once, in the form they were read: a quit before
            // the next flush keeps them.
            std::string text = readFile(file), error;
            // An encrypted file has to be written back encrypted, so the text to search is
            // obtained by decrypting it with the store's own key.
            if (c.encryptedFile) {
                ASSERT_TRUE(prefs::decrypt(PrefsFile::cipherKey(), readFile(file), text, error)) << error;
            }
            EXPECT_NE(text.find("a : " + std::to_string(c.a) + " : System.Int32"), std::string::npos) << text;
            // The rescued entries are already on disk, so nothing is waiting for the next flush.
            EXPECT_FALSE(PrefsFile::hashTableChanged());
        }
        PrefsFile::SetInt("fresh", 1);
        ASSERT_TRUE(PrefsFile::Flush());
        EXPECT_EQ(readFile(aside[0]), c.bytes);  // the flush did not touch what was kept
        // The value 7 picks the case with a good entry after the bad one. Reading has to go on
        // behind "Coin" to find "b"; the bad entry itself is left out of the new file and survives
        // in the copy kept aside.
        if (c.a == 7) {
            const std::string fresh = readFile(file);
            EXPECT_NE(fresh.find("b : hi : System.String"), std::string::npos) << fresh;
            EXPECT_EQ(fresh.find("Coin"), std::string::npos) << fresh;
        }
    }
}

TEST_F(PrefsFileTest, AFailedWriteKeepsTheOldFileAndTheTableMarkedChanged) {
    PrefsFile::SetInt("a", 1);
    ASSERT_TRUE(PrefsFile::Flush());
    const std::string before = readFile(plain());
    // Makes every write fail the way a full disk does. The hook is global to the process, so it is
    // taken out again right after the flush, with no ASSERT in between that could return early and
    // leave it in place.
    bn::setAtomicWriteHook([](int, const char*, std::size_t) -> long {
        errno = ENOSPC;
        return -1;
    });
    bn::LogCapture log;
    PrefsFile::SetInt("a", 2);
    EXPECT_FALSE(PrefsFile::Flush());
    bn::setAtomicWriteHook(nullptr);
    EXPECT_TRUE(log.contains("PlayerPrefs::Flush() opening file for writing failed: " + plain().string()));
    // The table stays marked changed, which is what lets the second flush, with the hook gone,
    // write the value 2.
    EXPECT_TRUE(PrefsFile::hashTableChanged());
    EXPECT_EQ(readFile(plain()), before);
    ASSERT_TRUE(PrefsFile::Flush());
    EXPECT_EQ(readFile(plain()), "a : 2 : System.Int32");
}

// A process killed in the middle of flushing leaves a file that reads back whole.
TEST_F(PrefsFileTest, AFlushCutShortByAKillLeavesAWholeFile) {
    for (bool enc : {false, true}) {
        for (int round = 0; round < 4; ++round) {
            SCOPED_TRACE(std::string(enc ? "encrypted" : "plain") + " round " + std::to_string(round));
            PrefsFile::reset();
            PrefsFile::EnableEncryption(enc);
            PrefsFile::stamp();  // the stamp is in the engine store before the child starts
            // The child sends one byte after each finished flush, so the parent can tell how many
            // complete files there have been before it kills.
            int pipefd[2];
            ASSERT_EQ(::pipe(pipefd), 0);
            pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                ::close(pipefd[0]);
                // Twenty values of 4000 characters make each file larger than 80,000 bytes, which
                // gives the kill a fair chance of landing in the middle of a write.
                const std::string pad(4000, 'x');
                for (int i = 1;; ++i) {
                    PrefsFile::SetInt("counter", i);
                    for (int k = 0; k < 20; ++k)
                        PrefsFile::SetString("pad" + std::to_string(k), pad + std::to_string(i));
                    // _exit and not exit: the child is a copy of the test process and must not run
                    // its exit handlers or flush its copied buffers.
                    if (!PrefsFile::Flush()) ::_exit(3);
                    char c = 1;
                    if (::write(pipefd[1], &c, 1) != 1) ::_exit(4);
                }
            }
            ::close(pipefd[1]);
            // Kills the child, waits for it and closes the pipe from the destructor, so that an
            // ASSERT returning early leaves no child writing on. Copying is deleted, since a
            // second destructor would do all this twice.
            struct KillChild {
                pid_t pid;
                int fd;
                KillChild(pid_t p, int f) : pid(p), fd(f) {}
                KillChild(const KillChild&) = delete;
                KillChild& operator=(const KillChild&) = delete;
                ~KillChild() {
                    ::kill(pid, SIGKILL);
                    int st = 0;
                    ::waitpid(pid, &st, 0);
                    ::close(fd);
                }
            };
            // An optional lets the kill happen at a chosen point through reset(), while an early
            // return still triggers it.
            std::optional<KillChild> guard;
            guard.emplace(pid, pipefd[0]);
            char buf[64];
            int seen = 0;
            // The kill comes after at least 2, 5, 8 and 11 flushes in the four rounds, so it
            // covers both young and often replaced files.
            const int want = 2 + round * 3;
            while (seen < want) {
                ssize_t n = ::read(pipefd[0], buf, sizeof buf);
                // The parent has closed its own write end, so a child that ended early gives a
                // read of 0 and a failed test, not an endless wait. One read may return the bytes
                // of several flushes.
                ASSERT_GT(n, 0);
                seen += static_cast<int>(n);
            }
            // The child is dead and reaped from here on, so the file can no longer change under
            // the reads below.
            guard.reset();

            restart();
            bn::LogCapture log;
            const int counter = PrefsFile::GetInt("counter");
            // The child may have finished more flushes than were counted before the kill arrived,
            // hence "at least".
            EXPECT_GE(counter, want);
            // All twenty values must end in the number held by "counter"; a file mixed from two
            // flushes would show two different numbers.
            for (int k = 0; k < 20; ++k)
                EXPECT_EQ(PrefsFile::GetString("pad" + std::to_string(k)).value_or(""),
                          std::string(4000, 'x') + std::to_string(counter));
            EXPECT_TRUE(log.lines().empty());
            EXPECT_TRUE(asideFiles(dir_, enc ? "TestPlayerPrefs.txt" : "PlayerPrefs.txt").empty());
        }
    }
}

// ---- save tool ----

TEST_F(PrefsFileTest, ToolListsGetsAndSetsEntriesOfAnEncryptedFile) {
    PrefsFile::EnableEncryption(true);
    PrefsFile::SetInt("KESTO_launches", 3);
    PrefsFile::SetString("a:b", "c;d");
    ASSERT_TRUE(PrefsFile::Flush());

    namespace tool = kesto::prefs_tool;
    // Only the directory is given: the tool has to find the encrypted file there and work out its
    // key without further help.
    tool::Options o{dir_, "", "", std::nullopt};
    auto listed = tool::list(o);
    ASSERT_TRUE(listed.ok()) << listed.error;
    EXPECT_TRUE(listed.encrypted);
    ASSERT_EQ(listed.entries.size(), 2u);
    EXPECT_EQ(listed.entries[0].key, "KESTO_launches");
    EXPECT_EQ(listed.entries[0].typeName, "System.Int32");
    EXPECT_EQ(listed.entries[0].valueText, "3");
    // Keys are listed in their real form, without the backslash that the file has before the
    // colon.
    EXPECT_EQ(listed.entries[1].key, "a:b");

    EXPECT_FALSE(tool::get(o, "missing").ok());
    // Refused before anything is written: the text is no Int32, and in the next line the type is
    // not a supported one, although the store itself keeps such entries when it reads them.
    EXPECT_FALSE(tool::set(o, "x", "System.Int32", "abc").ok());
    EXPECT_FALSE(tool::set(o, "x", "System.Guid", "1").ok());
    auto set = tool::set(o, "KESTO_volume", "System.Single", "0.7");
    ASSERT_TRUE(set.ok()) << set.error;

    // The tool changed the file and not the table in memory, so the store has to be restarted to
    // see the new entry beside the old ones.
    restart();
    EXPECT_EQ(PrefsFile::GetFloat("KESTO_volume"), 0.7f);
    EXPECT_EQ(PrefsFile::GetInt("KESTO_launches"), 3);
    EXPECT_EQ(PrefsFile::GetString("a:b").value_or(""), "c;d");

    // The right file with another key prefix must end in an error and not in an empty list, which
    // would look like a store without entries.
    auto wrongKey = tool::list({dir_, "TestPlayerPrefs.txt", "ZZZZ", std::nullopt});
    EXPECT_FALSE(wrongKey.ok());
    EXPECT_FALSE(tool::list({dir_, "other.txt", "", std::nullopt}).ok());
}

}  // namespace
