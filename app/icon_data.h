#pragma once

// The icon of both windows as their descriptions store it: a 4-byte little-endian length (766),
// then an ICO file with one 32 x 32 image in 16 colours. Made by tools/make_icon.py.
extern const unsigned char IconData[770];
