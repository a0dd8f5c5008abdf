#pragma once

#include <string>
#include <vector>

// One file type that an open dialog offers: the name shown to the user and the shell-style
// masks whose matching names it lists.
struct TFileType {
  std::string Name;
  std::vector<std::string> Masks;

  bool operator==(const TFileType&) const = default;
};

// Splits a dialog's Filter, "name|masks|name|masks...", into its file types. The masks of a
// type are separated by ';' and lose the blanks around them; empty masks are dropped. A name
// without a masks part gives a type with no masks. An empty Filter gives no types, and so does
// an empty name with no masks (a trailing "|").
std::vector<TFileType> ParseFilter(const std::string& filter);
