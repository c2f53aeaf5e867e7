#include "platform/file_dialog.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  const char* filter;
  const char* expected;
};

const Case kCases[] = {
    {"zip", "Files\t*.zip"},
    {"PNG Image Files (.png):png", "PNG Image Files (.png)\t*.png"},
    {"PSID Files (.sid .psid):sid,psid", "PSID Files (.sid .psid)\t*.{sid,psid}"},
    {"All (.d64 .prg .crt):d64,prg,crt;D64 Diskimage (.d64):d64;Executables (.prg):prg;"
     "Cartridges (.crt):crt",
     "All (.d64 .prg .crt)\t*.{d64,prg,crt}\nD64 Diskimage (.d64)\t*.d64\n"
     "Executables (.prg)\t*.prg\nCartridges (.crt)\t*.crt"},
    {"zip,rar", "Files\t*.{zip,rar}"},
    {"", ""},
    {"A:;B:b", "B\t*.b"},  // a group without extensions offers nothing
    {"A:a,,b;", "A\t*.{a,b}"},
};

TEST(ChooserFilter, TranslatesGroupsAndExtensions) {
  for (const Case& c : kCases) {
    EXPECT_EQ(ChooserFilter(c.filter), c.expected) << '"' << c.filter << '"';
  }
}

}  // namespace
