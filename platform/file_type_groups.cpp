/*
 * Turns filter text into file-type groups, first splitting on ";" and then on "," after the first
 * ":", and tests a file name against one group's extensions regardless of letter case. Split keeps
 * empty pieces, which FileTypeGroups then drops.
 */
#include "platform/file_type_groups.h"

#include "platform/text_value.h"

namespace {

// Empty pieces are kept: "a,,b" gives "a", "", "b", and "" gives one empty piece.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t at; (at = text.find(separator, start)) != std::string_view::npos; start = at + 1) {
    parts.push_back(text.substr(start, at - start));
  }
  parts.push_back(text.substr(start));
  return parts;
}

}  // namespace

std::vector<FileTypeGroup> FileTypeGroups(std::string_view filter) {
  std::vector<FileTypeGroup> groups;
  for (std::string_view text : Split(filter, ';')) {
    const size_t colon = text.find(':');
    FileTypeGroup group;
    group.description = colon == std::string_view::npos ? "Files" : text.substr(0, colon);
    for (std::string_view extension :
         Split(colon == std::string_view::npos ? text : text.substr(colon + 1), ',')) {
      if (!extension.empty()) group.extensions.emplace_back(extension);
    }
    // So "Images:;png" yields only a "Files" group listing png.
    if (!group.extensions.empty()) groups.push_back(std::move(group));
  }
  return groups;
}

bool GroupListsFile(const FileTypeGroup& group, std::string_view fileName) {
  const std::string name = LowerAscii(std::string(fileName));
  for (const std::string& extension : group.extensions) {
    const std::string ending = LowerAscii(extension);
    // The name must be longer than the ending and have a dot before it, so "png" and "xpng" do not
    // match "png".
    if (name.size() > ending.size() && name.ends_with(ending) &&
        name[name.size() - ending.size() - 1] == '.') {
      return true;
    }
  }
  return false;
}
