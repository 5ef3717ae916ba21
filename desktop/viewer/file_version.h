// The program's version: the text the build embeds (major.minor.release.build,
// from the project version) and how it is read into four numbers.
#pragma once

#include <QString>

namespace trimdesk {

struct FileVersion {
  int major = 0;
  int minor = 0;
  int release = 0;
  int build = 0;
  bool operator==(const FileVersion&) const = default;
};

// Each part between dots that is a decimal integer fills the next of major,
// minor, release and build; other parts give nothing, parts beyond the fourth
// are ignored, and numbers left without a value are 0.
FileVersion ParseFileVersion(const QString& text);

// The version text this program was built with ("1.0.0.1").
QString EmbeddedVersionText();

// ParseFileVersion over the embedded text.
FileVersion ReadFileVersion();

}  // namespace trimdesk
