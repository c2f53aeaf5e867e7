/*
 * Tests how a file-dialog filter string splits into groups of a description and extensions, and
 * whether a group accepts a given file name. The table of filters runs through FileTypeGroups, and
 * the name table runs through GroupListsFile against one fixed group.
 */
#include "platform/file_type_groups.h"

#include <gtest/gtest.h>

// Gives gtest a readable form of a group, such as "PNG Image Files (.png)": png, for failure
// messages that compare group lists.
void PrintTo(const FileTypeGroup& group, std::ostream* out) {
  *out << '"' << group.description << "\":";
  for (const std::string& extension : group.extensions) *out << ' ' << extension;
}

namespace {

using Groups = std::vector<FileTypeGroup>;

struct GroupsCase {
  const char* filter;
  Groups expected;
};

// ';' separates groups, ':' splits a description from its extensions, and ',' separates
// extensions. A filter with no ':' gets the description "Files". Empty extensions are dropped, as
// are groups left with none, so "A:a,,b;" gives one group with a and b.
const GroupsCase kGroupsCases[] = {
    {"zip", {{"Files", {"zip"}}}},
    {"PNG Image Files (.png):png", {{"PNG Image Files (.png)", {"png"}}}},
    {"PSID Files (.sid .psid):sid,psid", {{"PSID Files (.sid .psid)", {"sid", "psid"}}}},
    {"All (.d64 .prg .crt):d64,prg,crt;D64 Diskimage (.d64):d64;Executables (.prg):prg;"
     "Cartridges (.crt):crt",
     {{"All (.d64 .prg .crt)", {"d64", "prg", "crt"}},
      {"D64 Diskimage (.d64)", {"d64"}},
      {"Executables (.prg)", {"prg"}},
      {"Cartridges (.crt)", {"crt"}}}},
    {"zip,rar", {{"Files", {"zip", "rar"}}}},
    {"", {}},
    {"A:;B:b", {{"B", {"b"}}}},  // a group without extensions offers nothing
    {"A:a,,b;", {{"A", {"a", "b"}}}},
};

TEST(FileTypeGroups, KeepDescriptionsAsWrittenAndSplitExtensions) {
  for (const GroupsCase& c : kGroupsCases) {
    EXPECT_EQ(FileTypeGroups(c.filter), c.expected) << '"' << c.filter << '"';
  }
}

struct ListsCase {
  const char* fileName;
  bool listed;
};

// The first disk's "All" group.
const ListsCase kListsCases[] = {
    {"one.d64", true},     {"TWO.D64", true},  {"prog.prg", true},  {"Game.CrT", true},
    {"notes.txt", false},  {"d64", false},     {"x.d64.zip", false}, {"x.d6", false},
    {"tape.t64", false},   {"a.vsf", false},   {".d64", true},
};

// Only the text after the last dot counts, in any letter case: "x.d64.zip" is refused, "d64" with
// no dot is refused, and ".d64" is accepted.
TEST(GroupListsFile, MatchesAnyExtensionInAnyLetterCase) {
  const FileTypeGroup all{"All (.d64 .prg .crt)", {"d64", "prg", "crt"}};
  for (const ListsCase& c : kListsCases) {
    EXPECT_EQ(GroupListsFile(all, c.fileName), c.listed) << c.fileName;
  }
}

TEST(GroupListsFile, ExtensionsOfTheFilterInUpperCaseMatchToo) {
  EXPECT_TRUE(GroupListsFile({"Files", {"ZIP"}}, "game.zip"));
}

}  // namespace
