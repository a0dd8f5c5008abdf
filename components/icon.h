#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstddef>

// The picture of an icon stored as a form description keeps it: a 4-byte little-endian length,
// then an ICO file of that length. Null when the data is not such an icon; the caller owns it.
GdkPixbuf* LoadIconData(const unsigned char* data, std::size_t size);
