/*
 * Turns the outcomes of a run into text for its user. It builds one tally from which both the
 * closing summary and the JSON report are made, and byte and time formats that the progress line
 * and the summary share. It also escapes names for a terminal or for JSON. Outcomes are read by
 * index alongside the jobs, so outcomes[i] must belong to jobs[i]. Problems are paths that yielded
 * no job, and they are counted and listed as failures.
 */
#include "report.h"

#include <cstdio>

namespace trimlet_cli {

namespace {

const char* stateName(Outcome::State state) {
  switch (state) {
    case Outcome::Done:
      return "done";
    case Outcome::Failed:
      return "failed";
    case Outcome::Refused:
      return "refused";
    case Outcome::Pending:
      break;
  }
  // A pending outcome falls through to this text.
  return "not processed";
}

std::string percent(long long part, long long whole) {
  // A zero or negative whole gives "-" instead of dividing by it; 750 of 1000 gives "75.0%".
  if (whole <= 0) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.1f%%", 100.0 * static_cast<double>(part) / static_cast<double>(whole));
  return text;
}

// Length of the valid UTF-8 sequence at text[i], or 0.
std::size_t utf8Length(const std::string& text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char c = byte(i);
  // The lead byte fixes the length: below 0x80 one byte, 110xxxxx two, 1110xxxx three, 11110xxx
  // four. Any other lead, such as a stray continuation byte, gives 0.
  std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  // A sequence cut off by the end of the text, or whose following bytes are not all of the form
  // 10xxxxxx, counts as invalid.
  if (n == 0 || i + n > text.size()) return 0;
  for (std::size_t k = 1; k < n; ++k)
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  return n;
}

}  // namespace

std::string printable(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    // Only bytes below 0x20 and DEL are escaped, so a tab becomes "\x09". Bytes from 0x80 up pass
    // through, so UTF-8 names stay readable.
    if (byte < 0x20 || byte == 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out;
}

RunTotals totalsOf(const std::vector<Outcome>& outcomes, const std::vector<Problem>& problems) {
  RunTotals totals;
  // Each problem is a path that gave no job, so it counts as a file here and, further down, as a
  // failure.
  totals.files = static_cast<long long>(outcomes.size() + problems.size());
  for (const Outcome& o : outcomes) {
    switch (o.state) {
      case Outcome::Done:
        ++totals.done;
        // A done file whose target already held the result still counts as done, and also as
        // unchanged.
        if (!o.changed) ++totals.unchanged;
        break;
      case Outcome::Failed:
        ++totals.failed;
        break;
      case Outcome::Refused:
        ++totals.refused;
        break;
      case Outcome::Pending:
        ++totals.pending;
        break;
    }
    // Sizes of files that were read and written whole: a failed file's
    // bytes are neither in nor out.
    if (o.state == Outcome::Done || o.state == Outcome::Refused) {
      // A negative size adds nothing instead of lowering the total.
      totals.bytesIn += std::max(0LL, o.originalSize);
      totals.bytesOut += std::max(0LL, o.newSize);
    }
  }
  totals.failed += static_cast<long long>(problems.size());
  return totals;
}

std::string counted(long long count, const char* noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

std::string formatBytes(long long bytes) {
  char text[32];
  const double b = static_cast<double>(bytes);
  // Units are decimal: 1500 gives "1.5 KB" and 2500000 gives "2.5 MB"; whole bytes are shown only
  // below 1000.
  if (bytes < 1000) {
    std::snprintf(text, sizeof text, "%lld B", bytes);
  } else if (bytes < 1000 * 1000) {
    std::snprintf(text, sizeof text, "%.1f KB", b / 1e3);
  } else if (bytes < 1000LL * 1000 * 1000) {
    std::snprintf(text, sizeof text, "%.1f MB", b / 1e6);
  } else {
    std::snprintf(text, sizeof text, "%.2f GB", b / 1e9);
  }
  return text;
}

std::string formatDuration(double seconds) {
  // Rounds to whole seconds first: 61.6 becomes 62, shown as "1:02", and 3723 gives "1:02:03".
  // Minutes are not padded below an hour.
  const long long total = static_cast<long long>(seconds + 0.5);
  char text[32];
  if (total >= 3600) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld", total / 60, total % 60);
  }
  return text;
}

std::string progressLine(long long filesDone, long long filesTotal, long long bytesIn, long long bytesOut,
                         long long bytesTotal, double seconds) {
  std::string line = std::to_string(filesDone) + "/" + std::to_string(filesTotal) + " files  " + formatBytes(bytesIn) +
                     " -> " + formatBytes(bytesOut);
  // Speed and times need some time passed and some bytes read; otherwise the line holds the counts
  // only.
  if (seconds > 0 && bytesIn > 0) {
    const double rate = static_cast<double>(bytesIn) / seconds;
    line += "  " + formatBytes(static_cast<long long>(rate)) + "/s  " + formatDuration(seconds);
    if (bytesTotal > bytesIn) {
      // The estimate assumes the average rate so far holds. For example, 50 MB read in 10 s is 5
      // MB/s, so with 80 MB in all the remaining 30 MB give "0:06".
      line += "  ETA " + formatDuration(static_cast<double>(bytesTotal - bytesIn) / rate);
    }
  }
  return line;
}

std::string summaryText(const std::vector<Job>& jobs, const std::vector<Outcome>& outcomes,
                        const std::vector<Problem>& problems, double seconds) {
  const RunTotals t = totalsOf(outcomes, problems);
  std::string text = "trimlet: " + counted(t.done, "file") + " optimized, " + formatBytes(t.bytesIn) + " -> " +
                     formatBytes(t.bytesOut) + " (" + percent(t.bytesOut, t.bytesIn) + "), " + formatDuration(seconds);
  if (t.unchanged) text += ", " + std::to_string(t.unchanged) + " already up to date";
  if (t.failed) text += ", " + std::to_string(t.failed) + " failed";
  if (t.refused) text += ", " + std::to_string(t.refused) + " refused by the check";
  if (t.pending) text += ", " + std::to_string(t.pending) + " not processed (stopped)";
  text += "\n";
  for (const Problem& p : problems) text += "  failed: " + printable(p.path) + ": " + printable(p.reason) + "\n";
  // Only failed and refused outcomes are listed, each with the path of the job at the same index.
  for (std::size_t i = 0; i < outcomes.size(); ++i) {
    const Outcome& o = outcomes[i];
    if (o.state == Outcome::Failed || o.state == Outcome::Refused) {
      text += std::string("  ") + stateName(o.state) + ": " + printable(jobs[i].displayPath) + ": " +
              printable(o.reason) + "\n";
    }
  }
  return text;
}

std::string jsonString(const std::string& bytes) {
  std::string out = "\"";
  for (std::size_t i = 0; i < bytes.size();) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    const std::size_t n = utf8Length(bytes, i);
    if (n == 0) {
      // A byte that is no UTF-8 becomes a lone low surrogate (U+DC80 to
      // U+DCFF), which no UTF-8 text yields, so that readers can recover it.
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\udc%02x", c);
      out += escaped;
      ++i;
      continue;
    }
    // A valid multi-byte sequence is copied unchanged, since JSON strings may hold UTF-8
    // unescaped.
    if (n > 1) {
      out.append(bytes, i, n);
      i += n;
      continue;
    }
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
          out += escaped;
        } else {
          out += static_cast<char>(c);
        }
    }
    ++i;
  }
  return out + "\"";
}

std::string jsonReport(const std::vector<Job>& jobs, const std::vector<Outcome>& outcomes,
                       const std::vector<Problem>& problems, double seconds) {
  std::string json = "{\n  \"files\": [";
  bool first = true;
  auto entry = [&](const std::string& path, const std::string& output, const char* state, long long in, long long out,
                   const std::string& reason) {
    // first decides the separator, so entries are joined by commas with none before the first.
    json += first ? "\n" : ",\n";
    first = false;
    json += "    {\"path\": " + jsonString(path) + ", \"output\": " + (output.empty() ? "null" : jsonString(output)) +
            ", \"state\": \"" + state + "\", \"originalSize\": " + std::to_string(in) +
            ", \"newSize\": " + std::to_string(out) +
            ", \"reason\": " + (reason.empty() ? "null" : jsonString(reason)) + "}";
  };
  // A problem has no output and no sizes, so its output is null and both sizes are -1.
  for (const Problem& p : problems) entry(p.path, "", "failed", -1, -1, p.reason);
  for (std::size_t i = 0; i < outcomes.size(); ++i) {
    entry(jobs[i].displayPath, jobs[i].step.target, stateName(outcomes[i].state), outcomes[i].originalSize,
          outcomes[i].newSize, outcomes[i].reason);
  }
  const RunTotals t = totalsOf(outcomes, problems);
  char secondsText[32];
  std::snprintf(secondsText, sizeof secondsText, "%.3f", seconds);
  // With no entries the array closes at once as "[]"; otherwise "]" goes on its own indented line.
  json += std::string(first ? "" : "\n  ") + "],\n  \"summary\": {\"files\": " + std::to_string(t.files) +
          ", \"done\": " + std::to_string(t.done) + ", \"failed\": " + std::to_string(t.failed) +
          ", \"refused\": " + std::to_string(t.refused) + ", \"notProcessed\": " + std::to_string(t.pending) +
          ", \"originalBytes\": " + std::to_string(t.bytesIn) + ", \"newBytes\": " + std::to_string(t.bytesOut) +
          ", \"seconds\": " + secondsText + "}\n}\n";
  return json;
}

}  // namespace trimlet_cli
