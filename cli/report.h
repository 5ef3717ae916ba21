// What a command-line run tells its user: the progress line while it runs,
// and the summary or the JSON report at the end.
#pragma once

#include <string>
#include <vector>

#include "file_collector.h"
#include "job.h"

namespace trimlet_cli {

struct RunTotals {
  long long files = 0, done = 0, failed = 0, refused = 0, pending = 0;
  // Files done whose target already held the result.
  long long unchanged = 0;
  long long bytesIn = 0, bytesOut = 0;
};

RunTotals totalsOf(const std::vector<Outcome>& outcomes, const std::vector<Problem>& problems);

// "1 file", "2 files": a count with its noun in agreement.
std::string counted(long long count, const char* noun);
// "974.7 MB", "12.0 KB", "512 B".
std::string formatBytes(long long bytes);
// "0:07", "1:02:03".
std::string formatDuration(double seconds);

// One line: files done of all, bytes in and out, speed, elapsed and
// estimated remaining time.
std::string progressLine(long long filesDone, long long filesTotal, long long bytesIn, long long bytesOut,
                         long long bytesTotal, double seconds);

// The closing summary: totals, then one line per file that failed or was
// refused, and per path that yielded no file.
std::string summaryText(const std::vector<Job>& jobs, const std::vector<Outcome>& outcomes,
                        const std::vector<Problem>& problems, double seconds);

// Every file's result and the totals as one JSON document.
std::string jsonReport(const std::vector<Job>& jobs, const std::vector<Outcome>& outcomes,
                       const std::vector<Problem>& problems, double seconds);

// A JSON string literal for bytes; each byte that is not UTF-8 becomes
// U+DC80 + its value less 0x80 ("\udcff" for 0xFF), so names stay recoverable.
std::string jsonString(const std::string& bytes);

// Text for a terminal: control characters as "\x0a", so that a file name
// cannot move the cursor or fake a line.
std::string printable(const std::string& text);

}  // namespace trimlet_cli
