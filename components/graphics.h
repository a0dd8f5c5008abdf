#pragma once

#include <cstdint>

// A colour: 0x00BBGGRR for a fixed colour, or one of the system colours below, which follow
// the desktop theme.
using TColor = std::uint32_t;

constexpr TColor clCream = 0x00F0FBFF;    // red 255, green 251, blue 240
constexpr TColor clBtnFace = 0x8000000F;  // the face of buttons
constexpr TColor clInfoBk = 0x80000018;   // the background of tooltips
constexpr TColor clDefault = 0x20000000;

struct TRect {
  int Left = 0, Top = 0, Width = 0, Height = 0;
  bool operator==(const TRect&) const = default;
};
