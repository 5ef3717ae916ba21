// Path data and point lists in their shortest form. Each row's result is
// checked against the meaning check's own reading of the path, and written
// once more to show that a second pass changes nothing.
#include "rules/svg_path.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>

#include "verify/path_data.h"

namespace {

struct PathCase {
  const char* name;
  const char* input;
  // nullptr: the input stays as it is.
  const char* output;
};

// Runs the path or point shortener into out and uses out only when the shortener reports a change,
// so a row expecting its input back passes whatever the call leaves in out.
std::string shortened(bool points, std::string_view input) {
  std::string out;
  const bool changed = points ? HTML::shortenPoints(input, out) : HTML::shortenPathData(input, out);
  return changed ? out : std::string(input);
}

// Each row is checked three ways: the text matches the expected form, the verifier reads the same
// path or points in input and result, and a second pass over the result changes nothing.
void runCases(bool points, std::span<const PathCase> cases) {
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string out = shortened(points, c.input);
    // A null output stands for the input itself, so unchanged rows compare the input with itself.
    EXPECT_EQ(out, c.output ? c.output : c.input);
    // This also runs for rows the shortener leaves alone, including malformed ones, so the
    // verifier must report each such input as meaning the same as itself.
    EXPECT_TRUE(points ? trimlet::verify::samePoints(c.input, out) : trimlet::verify::samePathData(c.input, out));
    // Any row whose first result a second pass would still shorten fails here, which is why the
    // zero-length line row expects "h0", the form the second run writes.
    EXPECT_EQ(shortened(points, out), out);
  }
}

// Rows with a nullptr output are already shortest or malformed and must come back untouched.
// Worked example for "relative where shorter": from 100 100, "L 101 102" becomes "l1 2" because
// three characters beat seven, and from 101 102 the point 103 104 is again "2 2". In "absolute
// where shorter", -99 -99 from 100 100 lands on 1 1, written with no letter as the implicit line
// after M.
const PathCase kPathCases[] = {
    {"separators only where needed", "M 10 20 L 30 40", "M10 20 30 40"},
    {"commas go", "M10,20 L30,40 Z", "M10 20 30 40Z"},
    {"a minus sign separates", "M 10 -20 L -30 -40", "M10-20-30-40"},
    {"a point separates after a fraction", "M 0.5 0.5 l 0.5 0.5", "M.5.5l.5.5"},
    {"a point after an integer needs a blank", "M 1 0.5", "M1 .5"},
    {"leading and trailing zeros", "M 010.500 -0.250", "M10.5-.25"},
    {"10.0 is 10", "M 10.0 20.00", "M10 20"},
    {"a plus sign goes", "M +10 +.5", "M10 .5"},
    {"the sign of zero stays", "M -0 -0.0 L 1 1", "M-0-0 1 1"},
    {"a line of zero length is written as the second run writes it", "M20 11 l -0 -0", "M20 11h0"},
    {"a repeated command letter goes", "M0 0 C 1 2 3 4 5 6 C .7 8 9 10 11 12", "M0 0C1 2 3 4 5 6 .7 8 9 10 11 12"},
    {"a repeated command letter goes, or the shorter form", "M0 0 C 1 2 3 4 5 6 C 7 8 9 10 11 12 C 13 14 15 16 17 18",
     "M0 0C1 2 3 4 5 6c2 2 4 4 6 6 2 2 4 4 6 6"},
    {"m repeats as l", "m 1 1 l 2 2", "m1 1 2 2"},
    {"M does not repeat as l", "M1.5 1.5 l .5 .5", "M1.5 1.5l.5.5"},
    {"relative where shorter, integers", "M 100 100 L 101 102 L 103 104", "M100 100l1 2 2 2"},
    {"absolute where shorter, integers", "M 100 100 l -99 -99", "M100 100 1 1"},
    {"horizontal where y stays", "M 10 10 L 20 10", "M10 10H20"},
    {"vertical where x stays", "M 10 10 L 10 20", "M10 10V20"},
    {"h from a relative line", "M 1.5 2.5 l 3.25 0", "M1.5 2.5h3.25"},
    {"v where only y is exact", "M 11.5 -35 L 11.5 -40", "M11.5-35v-5"},
    {"V kept where only y is exact", "M 11.5 -35 V -40", "M11.5-35v-5"},
    {"H where y is written alike", "M 1.5 2.5 L 3.25 2.50", "M1.5 2.5H3.25"},
    {"no H where y is not known exactly", "M 1.5 2.5 l .1 .1 L 3 2.6", "M1.5 2.5l.1.1L3 2.6"},
    {"fractions keep their form", "M 0.1 0.2 L 0.3 0.4", "M.1.2.3.4"},
    {"exponents keep their digits", "M 1.50e-3 2E+02", "M1.5e-3 200"},
    {"an exponent of zero goes", "M 1.5e0 2.5e-0", "M1.5 2.5"},
    {"integers take an exponent where shorter", "M 10000 20000 L 1.0e3 0", "M1e4 2e4 1e3 0"},
    {"large integers keep their digits", "M 100000000 1", "M100000000 1"},
    {"arc flags without separators", "M 0 0 a 1 1 0 0 1 1 1", "M0 0a1 1 0 011 1"},
    {"compact arc flags read", "M0 0a1 1 0 011 1 1 1 0 1,0 2 2", "M0 0a1 1 0 011 1 1 1 0 102 2"},
    {"z returns to the start", "M 10 10 L 20 20 Z M 10 10 L 15 15", "M10 10 20 20Zm0 0 5 5"},
    {"m after z starts from the subpath's start", "M 10 10 l 5 5 z m 1 1 L 11 15", "M10 10l5 5zm1 1v4"},
    {".5.5", "M.5.5L.7.6", "M.5.5.7.6"},
    {"curves", "M 10 10 C 20 20, 40 20, 50 10 S 80 0 90 10 Q 95 15 100 10 T 110 10",
     "M10 10c10 10 30 10 40 0S80 0 90 10q5 5 10 0t10 0"},
    {"white space of every kind", "\n M\t1\r\n2 ", "M1 2"},
    {"already shortest", "M1 2", nullptr},
    {"empty", "", nullptr},
    {"does not start with a moveto", "L 10 10", nullptr},
    {"a command without numbers", "M 10 10 L", nullptr},
    {"an odd number of coordinates", "M 10 10 L 20", nullptr},
    {"a point without digits after it", "M 1. 2", nullptr},
    {"an exponent without digits", "M 1e 2", nullptr},
    {"em is no exponent", "M 1em 2", nullptr},
    {"two commas", "M 10,,20", nullptr},
    {"a trailing comma", "M 10 20,", nullptr},
    {"a comma before a command", "M 10 20, L 1 1", nullptr},
    {"a number after z", "M 10 20 Z 1 1", nullptr},
    {"a flag other than 0 or 1", "M 0 0 A 1 1 0 2 1 5 5", nullptr},
    {"an unknown letter", "M 0 0 X 1 1", nullptr},
    {"a form feed", "M 0\f0 L 1 1", nullptr},
    {"a huge number", "M 1e39 0 L 0 0", nullptr},
    {"an exponent past a float's range", "M 1.5e-1000 0 L 0 0", nullptr},
    {"too many digits", "M 0.0000000000000000000000000000001 0 L 0 0", nullptr},
};

// The path table, run with the points switch off.
TEST(SvgPathTest, PathData) { runCases(false, kPathCases); }

// Point lists have no command letters: pairs are only separated, and a list whose number count is
// odd or which ends in a comma is left as given.
const PathCase kPointCases[] = {
    {"pairs apart, numbers short", "10,20 30,40  50.0,60.50", "10 20 30 40 50 60.5"},
    {"a minus sign or a point separates within a pair", "0.5,-0.5 1.5,0.5", ".5-.5 1.5.5"},
    {"integers take an exponent where shorter", "1000,0", "1e3 0"},
    {"an odd count stays", "1, 2, 3", nullptr},
    {"a trailing comma stays", "1, 2, 3, 4,", nullptr},
    {"empty", "", nullptr},
};

TEST(SvgPathTest, Points) { runCases(true, kPointCases); }

// Direct checks of the verifier: an H against an L with the same end, and relative fractions
// against their absolute sums, read as equal; a moved end, an added zero-length segment, a changed
// arc flag, a dropped trailing command and a changed point read as different.
TEST(SvgPathTest, MeaningCheckTellsPathsApart) {
  EXPECT_TRUE(trimlet::verify::samePathData("M 10 10 L 20 10", "M10 10H20"));
  EXPECT_TRUE(trimlet::verify::samePathData("M .1 .2 l .1 .1", "M.1.2L.2.3"));
  EXPECT_FALSE(trimlet::verify::samePathData("M 10 10 L 20 10", "M10 10H21"));
  EXPECT_FALSE(trimlet::verify::samePathData("M 10 10 L 20 10", "M10 10L20 10 20 10"));
  EXPECT_FALSE(trimlet::verify::samePathData("M 0 0 A 1 1 0 0 1 5 5", "M0 0A1 1 0 1 1 5 5"));
  EXPECT_FALSE(trimlet::verify::samePathData("M 1 2 L", "M1 2"));
  EXPECT_FALSE(trimlet::verify::samePoints("1 2 3 4", "1 2 3 5"));
}

}  // namespace
