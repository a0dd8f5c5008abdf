/*
 * Runs ParseFilter over a table of filter strings and compares the resulting names and masks,
 * including empty masks, a missing mask part and a trailing bar.
 */
#include "components/file_filter.h"

#include <gtest/gtest.h>

#include <ostream>

// GoogleTest finds this by the argument's namespace, so it has to stay outside the unnamed
// namespace below; otherwise failures would not show names and masks.
void PrintTo(const TFileType& type, std::ostream* os) {
  *os << '"' << type.Name << "\" {";
  for (const std::string& mask : type.Masks) *os << " \"" << mask << '"';
  *os << " }";
}

namespace {

struct FilterCase {
  const char* filter;
  std::vector<TFileType> types;
};

const FilterCase Cases[] = {
    {"MP3-Datei|*.mp3; *MP3", {{"MP3-Datei", {"*.mp3", "*MP3"}}}},
    {"jpg-Bild|*.jpg; *.jpeg; *.JPG; *.JPEG",
     {{"jpg-Bild", {"*.jpg", "*.jpeg", "*.JPG", "*.JPEG"}}}},
    {"", {}},
    {"A|*.a|B|*.b;*.c", {{"A", {"*.a"}}, {"B", {"*.b", "*.c"}}}},
    // Blanks go only around a mask; inside one, and in the name, they stay.
    {"Two words |  *.a  ;\t*.b c\t", {{"Two words ", {"*.a", "*.b c"}}}},
    {"A|*.a;; ;", {{"A", {"*.a"}}}},
    {"A", {{"A", {}}}},
    {"A|*.a|", {{"A", {"*.a"}}}},
    {"A|*.a|B", {{"A", {"*.a"}}, {"B", {}}}},
    {"|*.x", {{"", {"*.x"}}}},
};

TEST(FileFilterTest, SplitsNamesAndMasks) {
  for (const FilterCase& c : Cases) {
    EXPECT_EQ(ParseFilter(c.filter), c.types) << "Filter: \"" << c.filter << "\"";
  }
}

}  // namespace
