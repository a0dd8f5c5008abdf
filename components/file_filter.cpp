/*
 * Turns a dialog's filter string into file types by splitting twice: first at '|' into alternating
 * names and mask lists, then each list at ';'.
 */
#include "components/file_filter.h"

#include <cstddef>

namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(separator, start);
    // When no separator is left, end is npos and the count is huge, which substr cuts to the rest
    // of the text. So "a;;b" gives "a", "" and "b", and an empty text gives one empty part.
    parts.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

std::string TrimBlanks(const std::string& text) {
  const char* blanks = " \t";
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return "";
  const std::size_t last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

std::vector<std::string> ParseMasks(const std::string& masks) {
  std::vector<std::string> result;
  for (const std::string& mask : Split(masks, ';')) {
    std::string trimmed = TrimBlanks(mask);
    if (!trimmed.empty()) result.push_back(std::move(trimmed));
  }
  return result;
}

}  // namespace

std::vector<TFileType> ParseFilter(const std::string& filter) {
  std::vector<TFileType> types;
  if (filter.empty()) return types;
  const std::vector<std::string> parts = Split(filter, '|');
  // Even parts are names and odd parts their masks: "Text|*.txt; *.md|All|*" gives Text with two
  // masks, then All with one.
  for (std::size_t i = 0; i < parts.size(); i += 2) {
    TFileType type{parts[i], {}};
    if (i + 1 < parts.size()) type.Masks = ParseMasks(parts[i + 1]);
    // A trailing '|' leaves an empty name with nothing after it: no type at all.
    if (type.Name.empty() && type.Masks.empty()) continue;
    types.push_back(std::move(type));
  }
  return types;
}
