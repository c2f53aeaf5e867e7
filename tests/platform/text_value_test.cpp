#include "platform/text_value.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  const char* text;
  int32_t expected;
};

const Case kCases[] = {
    {"", 0},
    {"abc", 0},
    {"+", 0},
    {"-", 0},
    {"  7", 7},
    {"\t\r\n\v\f7", 7},
    {"7 word", 7},
    {"1e3", 1},
    {"-2", -2},
    {"+12", 12},
    {"$1F", 31},
    {"$1f", 31},
    {"-$10", -16},
    {"%101", 5},
    {"%102", 2},
    {"0x10", 0},
    {"$", 0},
    {"%", 0},
    {"- 5", 0},
    {"2147483647", 2147483647},
    {"2147483648", INT32_MIN},        // wraps at 32 bits
    {"-2147483648", INT32_MIN},       // sign applied after the wrap
    {"4294967297", 1},
    {"$FFFFFFFF", -1},
    {"$123456789", 0x23456789},
    {"1984", 1984},
};

TEST(IntegerValue, ReadsTextsAsTheSettingsDo) {
  for (const Case& c : kCases) {
    EXPECT_EQ(IntegerValue(c.text), c.expected) << '"' << c.text << '"';
  }
}

TEST(LowerLatin1, LowerCasesTheLettersOfLatin1InUtf8) {
  struct LowerCase {
    const char* text;
    const char* lower;
  };
  const LowerCase cases[] = {
      {"D64", "d64"},
      {"D\xC3\x96", "d\xC3\xB6"},                      // Ö
      {"\xC3\x80\xC3\x9E", "\xC3\xA0\xC3\xBE"},        // À and Þ, the ends of the range
      {"\xC3\x97\xC3\x9F\xC3\xBF", "\xC3\x97\xC3\x9F\xC3\xBF"},  // ×, ß and ÿ stay
      {"\xC4\x80\xE2\x82\xAC", "\xC4\x80\xE2\x82\xAC"},  // beyond Latin-1: as it was
      {"\x96\xC3", "\x96\xC3"},                        // stray bytes stay
      {"", ""},
  };
  for (const LowerCase& c : cases) {
    EXPECT_EQ(LowerLatin1(c.text), c.lower) << c.text;
  }
}

}  // namespace
