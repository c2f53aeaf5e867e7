#include "platform/latin1.h"

#include <gtest/gtest.h>

namespace {

using namespace std::literals;

struct Case {
  std::string_view utf8;
  std::string_view latin1;
};

const Case kToLatin1[] = {
    {"Foo [1].d64", "Foo [1].d64"},
    {"Caf\xC3\xA9", "Caf\xE9"},              // U+00E9
    {"\xC3\xBF\xC2\xA0", "\xFF\xA0"},        // U+00FF, U+00A0
    {"\xE2\x82\xAC", "\xAC"},                // U+20AC keeps its low byte
    {"\xF0\x9F\x98\x80", "\x00"sv},            // U+1F600: low byte 0x00
    {"\xC4\xAF", "/"},                       // U+012F: low byte 0x2F
    {"a\xE9z", "a\xE9z"},                    // a lone byte stays as it is
    {"\xC3", "\xC3"},                        // cut-off sequence
    {"\xC0\xAF", "\xC0\xAF"},                // overlong "/" is no character
    {"\xE2\x82", "\xE2\x82"},
};

TEST(Latin1, Utf8ToLatin1KeepsTheLowByteOfEachCharacter) {
  for (const Case& c : kToLatin1) {
    EXPECT_EQ(Utf8ToLatin1(c.utf8), c.latin1) << c.utf8;
  }
}

TEST(Latin1, FirstBeyondLatin1FindsTheFirstCharacterAboveU00FF) {
  struct Beyond {
    std::string_view text;
    std::string_view first;
  };
  const Beyond cases[] = {
      {"Caf\xC3\xA9 Ol\xC3\xA9", ""},                     // Latin-1 throughout
      {"\xC3\xBF", ""},                                     // U+00FF, the last that fits
      {"\xC5\x81\xC3\xB3" "d\xC5\xBA", "\xC5\x81"},         // "Łódź": Ł, not ź
      {"a\xC4\x80", "\xC4\x80"},                            // U+0100, low byte 0x00
      {"\xE2\x82\xAC" "5", "\xE2\x82\xAC"},                 // "€5"
      {"x\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},          // four bytes
      {"\xE9\xC4\xAF", "\xC4\xAF"},                        // a stray byte before U+012F
      {"\xC0\xAF\xE2\x82", ""},                            // overlong and cut-off bytes: no characters
  };
  for (const Beyond& c : cases) {
    EXPECT_EQ(FirstBeyondLatin1(c.text), c.first) << c.text;
  }
}

TEST(Latin1, Latin1ToUtf8MapsEveryByteAndRoundTrips) {
  EXPECT_EQ(Latin1ToUtf8("Caf\xE9"), "Caf\xC3\xA9");
  EXPECT_EQ(Latin1ToUtf8("\x80\xFF"), "\xC2\x80\xC3\xBF");
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(Utf8ToLatin1(Latin1ToUtf8(all)), all);
}

}  // namespace
