/*
 * Checks TConfig. Load reads the stream from its current position to the end into the map it was
 * given, clearing the map first. It splits each line at its first "=" into a key with only A-Z
 * lower-cased and an untrimmed value. Carriage returns vanish, a zero byte ends a line, and bytes
 * above 127 come out as two-byte UTF-8. Get matches keys exactly.
 */
#include "loader/tconfig.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using Map = std::map<std::string, std::string>;

struct Case {
  std::string settings;
  Map expected;
};

// A line without "=" is stored whole under the empty key.
const Case kCases[] = {
    {"Title=Foo\r\nYear=1984\r\nSID=2\r\nLoad=VSF\r\n",
     {{"title", "Foo"}, {"year", "1984"}, {"sid", "2"}, {"load", "VSF"}}},
    {"YEAR=1984", {{"year", "1984"}}},
    {"year = 1984\n", {{"year ", " 1984"}}},  // neither side is trimmed
    {"a=b=c\n", {{"a", "b=c"}}},              // split at the first "="
    {"no equals\n", {{"", "no equals"}}},
    {"\n", {{"", ""}}},
    {"Trainer=\r\n", {{"trainer", ""}}},
    {"k=a\rb\r\r\n", {{"k", "ab"}}},          // carriage returns dropped wherever they stand
    {std::string("a=1\0b=2", 7), {{"a", "1"}, {"b", "2"}}},  // a zero byte ends a line
    {"x=1\nX=2\n", {{"x", "2"}}},             // the later line wins
    {"Company=Caf\xE9 \xC4G\r\n", {{"company", "Caf\xC3\xA9 \xC3\x84G"}}},  // one byte, one character
    {"\xC9T\xC9=1\n", {{"\xC3\x89t\xC3\x89", "1"}}},  // only A-Z are lower-cased
    {"", {}},
};

TEST(TConfig, SplitsEachLineIntoLowerCaseKeyAndRawValue) {
  for (const Case& c : kCases) {
    Map map;
    std::istringstream stream(c.settings);
    TConfig(map).Load(stream);
    EXPECT_EQ(map, c.expected) << '"' << c.settings << '"';
  }
}

TEST(TConfig, ReadsFromTheStreamPositionToItsEnd) {
  Map map;
  std::istringstream stream("skipped=1\nkept=2\n");
  // Offset 10 is just past "skipped=1\n", so only the second line is read.
  stream.seekg(10);
  TConfig(map).Load(stream);
  EXPECT_EQ(map, (Map{{"kept", "2"}}));
}

TEST(TConfig, EachLoadStartsFromAnEmptyMap) {
  Map map;
  std::istringstream first("truedrive=yes\nfullscreen=yes\ndisks=2\n");
  std::istringstream second("load=d64\n");
  TConfig config(map);
  config.Load(first);
  config.Load(second);
  EXPECT_EQ(map, (Map{{"load", "d64"}}));
}

TEST(TConfig, GetComparesKeysExactly) {
  Map map;
  std::istringstream stream("Year=1984\n");
  TConfig config(map);
  config.Load(stream);
  EXPECT_EQ(config.Get("year"), "1984");
  // The stored key is lower-case, and a missing key gives an empty string.
  EXPECT_EQ(config.Get("Year"), "");
  EXPECT_EQ(config.Get("disks"), "");
}

}  // namespace
