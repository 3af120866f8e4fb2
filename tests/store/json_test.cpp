// The JSON reader and writer: accepted and refused forms, escapes, number forms, key order,
// nesting limit, locale independence, and the file helpers.
#include "store/json.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>

namespace {

using js::Value;

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

Value num(double d) {
  Value v;
  v.type = Value::Number;
  v.number = d;
  return v;
}

Value str(const std::string& s) {
  Value v;
  v.type = Value::String;
  v.string = s;
  return v;
}

// Each text with the compact form of what it must read as; "null" also stands for a refused
// document, which the reader cannot tell from the literal null.
TEST(JsonRead, DocumentsAcceptedAndRefused) {
  struct Case {
    std::string text;
    std::string expect;
  };
  const Case cases[] = {
      {"", "null"},
      {" \t\n\r ", "null"},
      {"{}", "{}"},
      {"[]", "[]"},
      {" [ ] ", "[]"},
      {"[1,]", "null"},
      {"{\"a\":1,}", "null"},
      {"{a:1}", "null"},
      {"{\"a\" 1}", "null"},
      {"{\"a\":1,\"a\":2}", "{\"a\":2}"},
      {"{\"a\":1} and then anything", "{\"a\":1}"},
      {"{\"a\":1} {", "{\"a\":1}"},
      {"truex", "true"},
      {"[truex]", "null"},
      {"false", "false"},
      {"tru", "null"},
      {"fals", "null"},
      {"nul", "null"},
      {"[1 2]", "null"},
      {"{\"a\":1 \"b\":2}", "null"},
      {"[1,2", "null"},
      {"{\"a\":", "null"},
      {"{\"a\"", "null"},
      {"[,1]", "null"},
      {"\"abc", "null"},
      {"\"ab\\", "null"},
      {"\"\\u12\"", "null"},  // fewer than four bytes after \u before the end
      {"\"a\\xb\"", "null"},  // unknown escape fails the whole document
      {"[\"ok\",\"a\\qb\"]", "null"},
      {"{\"k\":[1,{\"z\":null,\"y\":[true]}]}", "{\"k\":[1,{\"y\":[true],\"z\":null}]}"},
      {"\t[ 1 ,\r\n2 ]", "[1,2]"},
      // Form feed and vertical tab are not whitespace to the reader; only the number reader
      // (strtod) steps over them in front of a number.
      {"\f{}", "null"},
      {"\v[]", "null"},
      {"[\f]", "null"},
      {"[1\v,2]", "null"},
      {"[1,2\f]", "null"},
      {"[\vtrue]", "null"},
      {"{\f\"a\":1}", "null"},
      {"{\"a\"\v:1}", "null"},
      {"{\"a\":1\f}", "null"},
      {"{\"a\":\vnull}", "null"},
      {"\f\"s\"", "null"},
      {"[1,\v2]", "[1,2]"},
      {"\x01", "null"},  // a control byte is handed to the number reader, which takes nothing
      {"]", "null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(js::parse(c.text).dump(), c.expect);
  }
}

TEST(JsonRead, NumberFormsOfTheCLibrary) {
  struct Case {
    const char* text;
    double expect;
  };
  const Case cases[] = {
      {"+5", 5},           {"05", 5},
      {".5", 0.5},         {"5.", 5},
      {"0x10", 16},        {"-2.5e3", -2500},
      {"1e400", HUGE_VAL}, {"-1e400", -HUGE_VAL},
      {"1e-400", 0},       {"Infinity", HUGE_VAL},
      {"-inf", -HUGE_VAL}, {"INF", HUGE_VAL},
      {"\v7", 7},          {"\f8", 8},
      {"12abc", 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Value v = js::parse(c.text);
    ASSERT_EQ(v.type, Value::Number);
    EXPECT_EQ(v.number, c.expect);
  }
  for (const char* t : {"NaN", "-nan", "NAN"}) {
    SCOPED_TRACE(t);
    const Value v = js::parse(t);
    ASSERT_EQ(v.type, Value::Number);
    EXPECT_TRUE(std::isnan(v.number));
  }
  // Lower-case 'n' belongs to the null rule.
  EXPECT_EQ(js::parse("nan").type, Value::Null);
  EXPECT_EQ(js::parse("-").type, Value::Null);
  EXPECT_EQ(js::parse("[.]").type, Value::Null);
}

TEST(JsonRead, StringEscapesAndCodePoints) {
  struct Case {
    std::string text;
    std::string bytes;
  };
  const Case cases[] = {
      {"\"\\u00e9\"", "\xC3\xA9"},
      {"\"\\u00C9\"", "\xC3\x89"},
      {"\"\\ud83d\\ude00\"", "\xF0\x9F\x98\x80"},
      {"\"\\udbff\\udfff\"", "\xF4\x8F\xBF\xBF"},
      {"\"\\ud83d\"", "\xED\xA0\xBD"},
      {"\"\\ud83dx\"", "\xED\xA0\xBDx"},
      {"\"\\ud83d\\u0041\"",
       "\xED\xA0\xBD"
       "A"},  // not a low surrogate: each escape alone
      {"\"\\ud83d\\ud83d\\ude00\"", "\xED\xA0\xBD\xF0\x9F\x98\x80"},
      {"\"\\ude00\"", "\xED\xB8\x80"},  // a lone low surrogate
      {"\"\\u12G4\"", "\xE1\x88\x84"},  // a non-hex byte counts as the digit 0
      {"\"\\u0000\"", std::string(1, '\0')},
      {"\"\\u007f\"", "\x7F"},
      {"\"\\u0080\"", "\xC2\x80"},
      {"\"\\u07ff\"", "\xDF\xBF"},
      {"\"\\u0800\"", "\xE0\xA0\x80"},
      {"\"\\uffff\"", "\xEF\xBF\xBF"},
      {"\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"", "\"\\/\b\f\n\r\t"},
      {"\"a\tb\x01"
       "c\"",
       "a\tb\x01"
       "c"},                                 // raw control bytes pass unchanged
      {"\"\xC3\xA9\xFF\"", "\xC3\xA9\xFF"},  // no UTF-8 validation
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Value v = js::parse(c.text);
    ASSERT_EQ(v.type, Value::String);
    EXPECT_EQ(v.string, c.bytes);
  }
}

// In "\ud83d\ude0" + closing quote, the quote is the fourth "digit" of the second escape (it
// counts as 0, giving the low surrogate 0xDE00), so the pair swallows it and the string never ends.
TEST(JsonRead, ANonHexByteInASecondEscapeStillCounts) {
  EXPECT_EQ(js::parse("\"\\ud83d\\ude0\"").type, Value::Null);
  EXPECT_EQ(js::parse("\"\\ud83d\\ude0\"\"").string, "\xF0\x9F\x98\x80");
}

TEST(JsonRead, NestingDeeperThanTheLimitIsMalformed) {
  const int n = js::kMaxDepth;
  EXPECT_EQ(js::kMaxDepth, 256);
  EXPECT_EQ(js::parse(repeat("[", n) + repeat("]", n)).type, Value::Array);
  EXPECT_EQ(js::parse(repeat("[", n + 1) + repeat("]", n + 1)).type, Value::Null);
  EXPECT_EQ(js::parse(repeat("{\"a\":", n) + "1" + repeat("}", n)).type, Value::Object);
  EXPECT_EQ(js::parse(repeat("{\"a\":", n + 1) + "1" + repeat("}", n + 1)).type, Value::Null);
  EXPECT_EQ(js::parse(repeat("[{\"a\":", n / 2) + "[]" + repeat("}]", n / 2)).type, Value::Null);
  // A crafted document far deeper than any stack would allow is refused, not followed.
  EXPECT_EQ(js::parse(std::string(2000000, '[')).type, Value::Null);
}

TEST(JsonWrite, NumbersStringsAndKeyOrder) {
  struct Case {
    Value v;
    std::string text;
  };
  Value obj;
  obj.type = Value::Object;
  obj.object["b"] = num(1);
  obj.object["a"] = num(2);
  obj.object["B"] = num(3);
  obj.object["\xC3\xA9"] = num(4);  // bytes above 0x7F sort after ASCII
  obj.object["z"] = num(5);
  Value arr;
  arr.type = Value::Array;
  arr.array = {Value{}, num(0), str("x"), Value{}};
  arr.array[0].type = Value::Bool;
  arr.array[3].type = Value::Object;
  Value stale = num(7);  // members other than the one named by type are ignored
  stale.string = "ignored";
  Value boolean;
  boolean.type = Value::Bool;
  boolean.boolean = true;
  const Case cases[] = {
      {Value{}, "null"},
      {boolean, "true"},
      {num(1234567.0), "1234567"},
      {num(1e20), "1e+20"},
      {num(-2.5), "-2.5"},
      {num(0.1), "0.10000000000000001"},
      {num(0.35), "0.34999999999999998"},
      {num(1e15), "1000000000000000"},
      {num(999999999999999.0), "999999999999999"},
      {num(-999999999999999.0), "-999999999999999"},
      {num(-0.0), "0"},
      {num(3.0), "3"},
      {num(1734451200000.0), "1734451200000"},
      {num(5e-324), "4.9406564584124654e-324"},
      {num(DBL_MAX), "1.7976931348623157e+308"},
      {num(std::nan("")), "null"},
      {num(HUGE_VAL), "null"},
      {num(-HUGE_VAL), "null"},
      {str("say \"hi\"\\"), "\"say \\\"hi\\\"\\\\\""},
      {str("a\nb\rc\td"), "\"a\\nb\\rc\\td\""},
      {str("\x1B\x08\x0C\x01"), "\"\\u001b\\u0008\\u000c\\u0001\""},
      {str(std::string(1, '\0')), "\"\\u0000\""},
      {str("/\x7F\xC3\xA9 "), "\"/\x7F\xC3\xA9 \""},
      {obj, "{\"B\":3,\"a\":2,\"b\":1,\"z\":5,\"\xC3\xA9\":4}"},
      {arr, "[false,0,\"x\",{}]"},
      {stale, "7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.v.dump(), c.text);
  }
}

TEST(JsonWrite, NonFiniteNumbersReadBackAsNull) {
  Value arr;
  arr.type = Value::Array;
  arr.array = {num(std::nan("")), num(HUGE_VAL), num(1)};
  const Value back = js::parse(arr.dump());
  ASSERT_EQ(back.type, Value::Array);
  ASSERT_EQ(back.array.size(), 3u);
  EXPECT_EQ(back.array[0].type, Value::Null);
  EXPECT_EQ(back.array[1].type, Value::Null);
  EXPECT_EQ(back.array[2].number, 1);
}

TEST(JsonValue, AsIntRoundsHalvesUpAndRefusesTheOutOfRange) {
  struct Case {
    Value v;
    int expect;
  };
  Value boolean;
  boolean.type = Value::Bool;
  boolean.boolean = true;
  const Case cases[] = {
      {num(2.5), 3},
      {num(-2.5), -2},
      {num(2.4999), 2},
      {num(-2.6), -3},
      {num(0), 0},
      {num(1e10), INT_MIN},
      {num(-1e10), INT_MIN},
      {num(std::nan("")), INT_MIN},
      {num(HUGE_VAL), INT_MIN},
      {num(-HUGE_VAL), INT_MIN},
      {num(2147483647.0), INT_MAX},
      {num(2147483647.4), INT_MAX},
      {num(2147483647.5), INT_MIN},
      {num(-2147483648.0), INT_MIN},
      {num(-2147483647.0), -2147483647},
      {str("5"), 42},
      {boolean, 42},
      {Value{}, 42},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v.number);
    EXPECT_EQ(c.v.asInt(42), c.expect);
  }
}

TEST(JsonValue, LookupsThatMissEndInNull) {
  const Value v = js::parse("{\"a\":{\"b\":[10,20]},\"n\":1}");
  EXPECT_EQ(v["a"]["b"][1].number, 20);
  EXPECT_EQ(v["a"]["b"][2].type, Value::Null);
  EXPECT_EQ(v["missing"]["deeper"][0]["x"].type, Value::Null);
  EXPECT_EQ(v["n"]["x"].type, Value::Null);
  EXPECT_EQ(v[std::size_t{0}].type, Value::Null);  // an index on an Object
  EXPECT_EQ(v["missing"].asInt(-7), -7);
  EXPECT_EQ(v.size(), 2u);
  EXPECT_EQ(v["a"]["b"].size(), 2u);
  EXPECT_EQ(v["n"].size(), 0u);
  EXPECT_TRUE(v.has("n"));
  EXPECT_FALSE(v.has("b"));
  EXPECT_FALSE(v["n"].has("n"));
  // A missed lookup hands out the same shared value each time.
  EXPECT_EQ(&v["x"], &v["y"]["z"]);
}

// Whatever the string bytes and whatever the finite double, writing then reading gives them back.
TEST(JsonRoundTrip, EveryStringAndFiniteDouble) {
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937_64 rng(seed);
  for (int i = 0; i < 20000; ++i) {
    double d;
    do {
      const uint64_t bits = rng();
      std::memcpy(&d, &bits, sizeof d);
    } while (!std::isfinite(d));
    if (i % 4 == 1) d = std::ldexp(static_cast<double>(rng() >> 11), -static_cast<int>(rng() % 60));
    if (i % 4 == 2) d = static_cast<double>(static_cast<int64_t>(rng()) >> (rng() % 63));
    const Value back = js::parse(num(d).dump());
    ASSERT_EQ(back.type, Value::Number) << num(d).dump();
    if (d == 0) {
      EXPECT_EQ(back.number, 0.0);
      EXPECT_FALSE(std::signbit(back.number)) << "-0.0 comes back as 0";
    } else {
      ASSERT_EQ(back.number, d) << num(d).dump();
    }
    // Non-integers follow "%.17g" (the process runs in the C locale here).
    if (!(std::floor(d) == d && std::fabs(d) < 1e15)) {
      char buf[40];
      std::snprintf(buf, sizeof buf, "%.17g", d);
      ASSERT_EQ(num(d).dump(), buf);
    }
  }
  for (int i = 0; i < 2000; ++i) {
    std::string s(rng() % 40, '\0');
    for (char& c : s) c = static_cast<char>(rng());
    const Value back = js::parse(str(s).dump());
    ASSERT_EQ(back.type, Value::String);
    ASSERT_EQ(back.string, s);
  }
}

// With a comma as the decimal point in the process locale, the reader and writer still use '.'.
// The locale is changed in this test process only; the program never changes it.
TEST(JsonLocale, CommaDecimalLocaleChangesNothing) {
  const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE", "nl_NL.UTF-8"};
  bool set = false;
  for (const char* n : names) set = set || std::setlocale(LC_NUMERIC, n) != nullptr;
  if (!set) {
    // Build one from the system's locale sources when none is installed.
    const char* tmp = std::getenv("MERVATIL_TEST_TMP");
    if (tmp) {
      const std::string dir = std::string(tmp) + "/locale";
      std::filesystem::create_directories(dir);
      const std::string cmd = "localedef -i de_DE -f UTF-8 " + dir + "/de_DE.UTF-8 >/dev/null 2>&1";
      if (std::system(cmd.c_str()) == 0) {
        setenv("LOCPATH", dir.c_str(), 1);
        set = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
      }
    }
  }
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 0.5);
  if (!set || std::string(probe) != "0,5") {
    std::setlocale(LC_NUMERIC, "C");
    GTEST_SKIP() << "no locale with a decimal comma available";
  }
  EXPECT_EQ(std::strtod("0.5", nullptr), 0.0) << "the locale is in force for the C library";

  EXPECT_EQ(js::parse("0.5").number, 0.5);
  EXPECT_EQ(js::parse("[1.25,-3.5e2]").dump(), "[1.25,-350]");
  EXPECT_EQ(num(0.35).dump(), "0.34999999999999998");
  EXPECT_EQ(num(-2.5).dump(), "-2.5");
  EXPECT_EQ(num(1e20).dump(), "1e+20");
  EXPECT_EQ(num(1234567.0).dump(), "1234567");
  std::setlocale(LC_NUMERIC, "C");
}

class JsonFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tmp = std::getenv("MERVATIL_TEST_TMP");
    if (!tmp) GTEST_SKIP() << "run through tests/isolate.sh";
    dir = std::string(tmp) + "/jsonfiles";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  static void put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string get(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string dir;
};

TEST_F(JsonFiles, ParseFileLeavesTheTargetAloneUnlessAValueWasRead) {
  Value out = num(9);
  EXPECT_FALSE(js::parseFile(dir + "/missing.json", &out));
  EXPECT_EQ(out.number, 9);
  put(dir + "/null.json", "null");
  EXPECT_FALSE(js::parseFile(dir + "/null.json", &out));
  put(dir + "/bad.json", "{\"a\":");
  EXPECT_FALSE(js::parseFile(dir + "/bad.json", &out));
  EXPECT_EQ(out.number, 9);
  put(dir + "/good.json", "{\"a\":[1,2]}");
  ASSERT_TRUE(js::parseFile(dir + "/good.json", &out));
  EXPECT_EQ(out.dump(), "{\"a\":[1,2]}");
}

TEST_F(JsonFiles, WriteFileAtomicReplacesInOneStep) {
  const std::string path = dir + "/doc.json";
  put(path, "old");
  ASSERT_TRUE(js::writeFileAtomic(path, js::parse("{\"k\":true}")));
  EXPECT_EQ(get(path), "{\"k\":true}");
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

  // The temporary name cannot be written: the old file stays as it was.
  std::filesystem::create_directory(path + ".tmp");
  EXPECT_FALSE(js::writeFileAtomic(path, num(1)));
  EXPECT_EQ(get(path), "{\"k\":true}");
  std::filesystem::remove(path + ".tmp");

  // Every byte goes to a full device: the failure shows at the latest on close, and no rename
  // follows.
  if (std::filesystem::exists("/dev/full")) {
    std::filesystem::create_symlink("/dev/full", path + ".tmp");
    EXPECT_FALSE(js::writeFileAtomic(path, num(2)));
    EXPECT_EQ(get(path), "{\"k\":true}");
    EXPECT_FALSE(std::filesystem::is_symlink(path));
  }
}

}  // namespace
