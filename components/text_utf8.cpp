#include "components/text_utf8.h"

#include <glib.h>

std::string DrawableCopy(const std::string& bytes) {
  std::string drawable;
  drawable.reserve(bytes.size());
  const gchar* p = bytes.data();
  const gchar* end = p + bytes.size();
  while (p < end) {
    gunichar c = g_utf8_get_char_validated(p, end - p);
    if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2) || c == 0) {
      ++p;
      continue;
    }
    const gchar* next = g_utf8_next_char(p);
    drawable.append(p, next);
    p = next;
  }
  return drawable;
}
