// Whether two SVG path data values (the d of a path), or two point lists (the
// points of a polygon or polyline), draw the same: both are read by the path
// grammar and compared segment by segment in absolute coordinates, computed
// exactly in decimal, with horizontal and vertical lines as the lines they
// are. A value that does not follow the grammar equals only itself.
#pragma once

#include <string_view>

namespace trimlet::verify {

bool samePathData(std::string_view a, std::string_view b);
bool samePoints(std::string_view a, std::string_view b);

}  // namespace trimlet::verify
