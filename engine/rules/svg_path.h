// SVG path data (the d of a path) and point lists (the points of a polygon
// or polyline) in their shortest form that browsers read as the same
// numbers: separators only where the next number needs one ("M10-20l.5.5"),
// zeros that add nothing off (0.50 -> .5, 10.0 -> 10), a command letter only
// where the command changes. Browsers read each number into a float with an
// algorithm of their own, so a number keeps its digits and its exponent as
// written; an integer below 2^24 (read exactly by every browser) may change
// spelling (1000 -> 1e3). A segment switches between relative and absolute
// coordinates, or from a line to a horizontal or vertical one, only where
// every number on both sides is such an integer, or where the coordinate it
// leaves out is written exactly like the current one: never a rounded
// number. A path that does not follow the grammar exactly (browsers render a
// faulty path up to its fault) is left as it is.
//
//   std::string out;
//   if (HTML::shortenPathData(d, out)) ...  // out holds the shorter path
#pragma once

#include <string>
#include <string_view>

#include "trimlet_export.h"

namespace HTML {

// Appends the shortest form of the path data to out and returns true, or
// returns false (appending nothing) where the data does not parse or
// nothing would be shorter. Linear in the input's length; never throws
// beyond allocation.
TRIMLET_API bool shortenPathData(std::string_view data, std::string& out);

// The same for a point list: pairs of numbers.
TRIMLET_API bool shortenPoints(std::string_view points, std::string& out);

}  // namespace HTML
