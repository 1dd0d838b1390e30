// The colour tables that every widget and page shares: the 16 strip colours, the six equaliser band colours and the
// low-cut colour, and the small fixed palette the controls and the look and feel draw with. All values are ARGB.
#pragma once

#include <cstdint>

// Strip colours by a strip's colour parameter. Codes 8 to 15 are the inverted forms of codes 0 to 7 (a dark field with
// frame and text in colour code - 8); the pages draw those from entries 0 to 7 themselves.
inline constexpr uint32_t namecolours[16] = {
    0xff000000, 0xfffb3333, 0xff63ff67, 0xffe6fb33, 0xff0060ff, 0xfffb33f4, 0xff80e0ff, 0xffffffff,
    0xff000000, 0xff000000, 0xff000000, 0xff000000, 0xff000000, 0xff000000, 0xff000000, 0xff000000,
};

// Equaliser band colours, bands 1 to 6.
inline constexpr uint32_t eqcol6[6] = {0xff00ccc9, 0xff23727f, 0xffec008c, 0xffffa800, 0xff39b54a, 0xffed1c24};

// The low-cut band colour.
inline constexpr uint32_t eqcol_lc = 0xffa6f3f7;

// The kit palette.
namespace palette
{
inline constexpr uint32_t text = 0xffededed;      // light text
inline constexpr uint32_t grey = 0xff8a8a8a;      // off state, scale lines, frames
inline constexpr uint32_t accent = 0xff63a9ff;    // on state, selection, caret
inline constexpr uint32_t outline = 0xff4b4b4b;   // outlines
inline constexpr uint32_t darkTrack = 0xff212121; // dark tracks, alert boxes
inline constexpr uint32_t darkBack = 0xff111111;  // dark backgrounds
inline constexpr uint32_t black = 0xff000000;     // black backgrounds
inline constexpr uint32_t tabBack = 0xff2d2d2d;   // unselected tabs
inline constexpr uint32_t warning = 0xfffed641;   // warning icon
} // namespace palette
