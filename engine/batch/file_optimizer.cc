/*
 * Takes one file through a rule set. A Job names the file read, the file written and whose
 * permission bits to copy. optimizeFile reads the source whole, processes it, lets Hooks::check
 * refuse the result, and writes through a ReplacementFile that is committed over the target.
 * optimizeInto and optimizeTextInto send the same result to an OutputSink, ending in deliver or
 * deliverUnread. RuleOverrides collects NAME=state switches that overrideRules lays over the
 * Trimcore each FileOptimizer owns alone.
 */
#include "batch/file_optimizer.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "batch/entry_path.h"
#include "batch/file_system.h"
#include "batch/replacement_file.h"
#include "io/lib_exception.h"
#include "io/native_path.h"
#include "io/output.h"
#include "rules/dxml.h"
#include "rules/trimcore.h"
#include "scanner/exception.h"
#include "scanner/file_string_provider_full_read.h"

namespace HTML {

namespace {

// Bytes copied at a time.
constexpr std::size_t kCopyChunkBytes = 1 << 20;

// Whether the file at `target` holds exactly `bytes` with the permission bits
// of `permissionsOf`; false whenever either cannot be read.
bool alreadyHolds(const std::string& target, std::string_view bytes, const std::string& permissionsOf) {
  lib::FileStatus status, like;
  if (!lib::statPath(target, status) || !S_ISREG(status.st_mode)) return false;
  if (static_cast<unsigned long long>(status.st_size) != bytes.size()) return false;
  // 07777 keeps the permission bits together with setuid, setgid and sticky; the file type bits
  // are left out.
  if (!lib::statPath(permissionsOf, like) || (status.st_mode & 07777) != (like.st_mode & 07777)) return false;
  std::ifstream in(lib::nativePath(target), std::ios::binary);
  if (!in) return false;
  const std::string held((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // bad() catches a read that failed midway; reaching end of file alone does not count.
  return !in.bad() && held == bytes;
}

[[noreturn]] void copyFailed(const std::string& source, int error) {
  // An errno of 0, where the failing call set none, is reported as EIO.
  throw lib::LibException(5,
                          "Can not copy file : \"" + source + "\" (" + std::strerror(error != 0 ? error : EIO) + ")");
}

// The file a result for `path` replaces in place: a symbolic link is
// followed, so that the link stays and its target receives the result.
std::string replacementTarget(const std::string& path) {
#if defined(_WIN32)
  return path;
#else
  struct stat status;
  // A path that lstat cannot read, or that is not a link, is used as it is.
  if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
  std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
  // realpath resolves every link in the chain to an absolute path; when it fails, as for a link
  // that leads nowhere, the link's own path is kept.
  return resolved ? std::string(resolved.get()) : path;
#endif
}

}  // namespace

FileOptimizer::Job FileOptimizer::Job::inPlaceOf(const std::string& path) {
  Job job;
  job.source = path;
  job.target = replacementTarget(path);
  // The result keeps the bits of the file actually replaced: the link's target, not the link.
  job.permissionsOf = job.target;
  job.inPlace = true;
  return job;
}

FileOptimizer::Job FileOptimizer::Job::copyOf(const std::string& source, const std::string& destinationDir,
                                              const std::string& localDir, const std::string& fileName) {
  // Built before the check so that the refusal message can quote it.
  const std::string target = lib::entryPath(destinationDir, localDir, fileName);
  if (!lib::staysInFolder(localDir, fileName)) {
    throw lib::LibException(9, lib::kLeavesFolderMessage + ("\"" + target + "\""));
  }
  Job job;
  job.source = source;
  job.target = target;
  job.permissionsOf = source;
  return job;
}

std::optional<std::string> RuleOverrides::add(std::string_view text) {
  const std::size_t equals = text.find('=');
  // Text with no "=", such as "char-refs", is refused at once.
  if (equals == std::string_view::npos) return "\"" + std::string(text) + "\" is not NAME=on or NAME=off";
  const std::string_view name = text.substr(0, equals), state = text.substr(equals + 1);
  // Always is taken only with the block-space rule's own name; "all=always" falls to the error
  // below with the extra hint.
  const bool always =
      state == "always" && name == trimlet::kRules[trimlet::ruleIndex(trimlet::Rule::kBlockWhiteSpace)].name;
  if (state != "on" && state != "off" && !always) {
    return "\"" + std::string(text) + "\": the state is on or off" +
           (state == "always" ? std::string(" (always only for block-space)") : std::string()) + ", not \"" +
           std::string(state) + "\"";
  }
  const std::vector<std::string> known = names();
  // Names are matched exactly as written, letter case included.
  if (std::find(known.begin(), known.end(), name) == known.end()) {
    std::string list;
    for (const std::string& each : known) list += (list.empty() ? "" : ", ") + each;
    return "\"" + std::string(name) + "\" names no rule; the rules are " + list;
  }
  // Nothing is replaced: a later switch for the same name is applied after the earlier one, which
  // is how the later one wins.
  m_switches.emplace_back(std::string(name), always ? State::Always : state == "on" ? State::On : State::Off);
  return std::nullopt;
}

std::vector<std::string> RuleOverrides::names() {
  std::vector<std::string> result{"all"};
  for (std::string_view name : Trimcore::ruleNames()) result.emplace_back(name);
  return result;
}

FileOptimizer::FileOptimizer(std::unique_ptr<Trimcore> rules) : m_rules(std::move(rules)) {}

FileOptimizer FileOptimizer::fromSettingsFile(const std::string& path) {
  auto rules = std::make_unique<Trimcore>();
  rules->loadFromFile(path);
  return FileOptimizer(std::move(rules));
}

FileOptimizer FileOptimizer::fromSettingsText(const std::string& text) {
  auto rules = std::make_unique<Trimcore>();
  std::unique_ptr<DXml::Document> document(DXml::Document::makeFromString(text));
  rules->loadFromXML(document->root());
  return FileOptimizer(std::move(rules));
}

FileOptimizer FileOptimizer::withDefaultSettings() {
  auto rules = std::make_unique<Trimcore>();
  rules->loadDefaults();
  return FileOptimizer(std::move(rules));
}

// A deep copy: each optimizer gets its own Trimcore, so two threads never share rule state.
FileOptimizer::FileOptimizer(const FileOptimizer& other) : m_rules(std::make_unique<Trimcore>(*other.m_rules)) {}

FileOptimizer& FileOptimizer::operator=(const FileOptimizer& other) {
  if (this != &other) m_rules = std::make_unique<Trimcore>(*other.m_rules);
  return *this;
}

FileOptimizer::FileOptimizer(FileOptimizer&& other) noexcept = default;
FileOptimizer& FileOptimizer::operator=(FileOptimizer&& other) noexcept = default;
FileOptimizer::~FileOptimizer() = default;

std::string FileOptimizer::settingsDocument() const {
  DXml::Document document;
  m_rules->toXML(&document);
  return document.toString();
}

std::vector<std::string> FileOptimizer::colorAttributes() const {
  const auto& names = m_rules->getColorAttributes();
  return std::vector<std::string>(names.begin(), names.end());
}

bool FileOptimizer::dropsBooleanValues() const { return m_rules->isOn(trimlet::Rule::kBooleanAttributes); }

bool FileOptimizer::dropsRedundantAttributes() const { return m_rules->isOn(trimlet::Rule::kRedundantAttributes); }

bool FileOptimizer::dropsBlockSpace() const { return m_rules->isOn(trimlet::Rule::kBlockWhiteSpace); }
bool FileOptimizer::shrinksSvg() const { return m_rules->isOn(trimlet::Rule::kSvgData); }
bool FileOptimizer::shortensCssValues() const { return m_rules->isOn(trimlet::Rule::kCssValues); }

std::vector<std::pair<std::string, std::string>> FileOptimizer::templateDelimiters() const {
  std::vector<std::pair<std::string, std::string>> pairs;
  // When the rule is off, no pairs are returned, whatever delimiters the settings hold.
  if (!m_rules->isOn(trimlet::Rule::kTemplateFragments)) return pairs;
  for (const FragmentDelimiters& pair : m_rules->getTemplateDelimiters()) pairs.emplace_back(pair.open, pair.close);
  return pairs;
}

void FileOptimizer::overrideRules(const RuleOverrides& overrides) {
  for (const auto& [name, state] : overrides.switches()) {
    // Always counts as on; it can only come with block-space, since add refuses it for any other
    // name.
    const bool on = state != RuleOverrides::State::Off;
    if (name == "all") {
      // "all" sets every rule by name; a later switch naming one rule overrides it, as switches
      // are applied in order.
      for (std::string_view each : Trimcore::ruleNames()) m_rules->setRuleByName(each, on);
    } else if (state == RuleOverrides::State::Always) {
      // Only setBlockSpaceAlways is called for this state; setRuleByName is not.
      m_rules->setBlockSpaceAlways(true);
    } else {
      m_rules->setRuleByName(name, on);
    }
  }
  if (overrides.fileReading()) m_rules->setFileReading(*overrides.fileReading());
}

FileOptimizer::Result FileOptimizer::optimizeFile(const Job& job, const Hooks& hooks) {
  // Taken before the file is read: an edit made after this moment, even
  // during the read, shows at the commit.
  const std::optional<lib::FileStamp> stamp = job.inPlace ? lib::FileStamp::of(job.source) : std::nullopt;

  // The whole file is read into memory first; original views that buffer, so source must outlive
  // every use of original.
  cpp_ptk::FileStringProviderFullRead source(job.source);
  Result result;
  result.originalSize = static_cast<long long>(source.size());
  const std::string_view original(source.data(), source.size());

  std::string optimized;
  m_rules->processInto(source, optimized);
  if (hooks.check) {
    if (std::optional<std::string> refusal = hooks.check(original, optimized)) {
      result.refusal = std::move(*refusal);
      // A refused in-place result reports no change and the original size, and nothing is written.
      result.newSize = result.originalSize;
      // In place the file stays as it is; elsewhere it is copied unchanged.
      if (job.inPlace) {
        result.changed = false;
        return result;
      }
      // Elsewhere the original takes the result's place, and the steps below write it like any
      // result.
      optimized.assign(original);
    }
  }
  result.newSize = static_cast<long long>(optimized.size());
  // In place, a result equal to the source means no change. Elsewhere the target is read: a
  // missing target, or one with another size, other bits or other bytes, counts as changed.
  result.changed = job.inPlace ? optimized != original : !alreadyHolds(job.target, optimized, job.permissionsOf);
  // Unchanged or dry run: sizes and flags are reported and nothing touches the disk.
  if (!result.changed || job.dryRun) return result;

  if (!job.inPlace) {
    // Only a copy may need new folders; a target with no folder part, like "a.html", gives an
    // empty parent and skips creation.
    const std::string folder = lib::pathText(lib::nativePath(job.target).parent_path());
    if (!folder.empty()) lib::makeDirTree(folder);
  }
  lib::ReplacementFile replacement(job.target, job.permissionsOf);
  replacement.write(optimized);
  // Runs once the result is fully written but before the commit replaces the target.
  if (hooks.beforeCommit) hooks.beforeCommit(result.newSize);
  if (job.inPlace) {
    // In place, the commit also gets the source and the stamp taken before reading, so an edit
    // made meanwhile makes the step fail and leaves the file.
    replacement.commit(job.source, stamp);
  } else {
    replacement.commit();
  }
  return result;
}

void FileOptimizer::copyUnchanged(const Job& job) {
  // A folder opens as a stream that reads nothing.
  std::error_code ignored;
  // Checked with errors ignored; when the check itself fails, the open below reports the problem
  // instead.
  if (std::filesystem::is_directory(lib::nativePath(job.source), ignored)) copyFailed(job.source, EISDIR);
  // Cleared so that a failed open that sets no errno reaches copyFailed as 0 and is reported as
  // EIO.
  errno = 0;
  std::ifstream in(lib::nativePath(job.source), std::ios::binary);
  if (!in) copyFailed(job.source, errno);
  const std::string folder = lib::pathText(lib::nativePath(job.target).parent_path());
  if (!folder.empty()) lib::makeDirTree(folder);
  lib::ReplacementFile copy(job.target, job.permissionsOf);
  std::vector<char> chunk(kCopyChunkBytes);
  errno = 0;
  // Example: a 2.5 MiB file reads as 1 MiB, 1 MiB and 0.5 MiB; the short last read ends the loop
  // after its gcount bytes are written.
  while (in) {
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    copy.write(std::string_view(chunk.data(), static_cast<std::size_t>(in.gcount())));
  }
  // End of file sets fail and eof, not bad, so only a real read error throws here.
  if (in.bad()) copyFailed(job.source, errno);
  copy.commit();
}

FileOptimizer::Result FileOptimizer::optimizeInto(const Job& job, lib::OutputSink& sink, const Hooks& hooks) {
  cpp_ptk::FileStringProviderFullRead source(job.source);
  const std::string_view original(source.data(), source.size());
  std::string optimized;
  try {
    m_rules->processInto(source, optimized);
  } catch (const cpp_ptk::Exception& e) {
    // A scanner exception counts as a page that cannot be read, and the original goes to the sink
    // unchanged; any other exception leaves this method.
    return deliverUnread(original, e.getMessage(), job.dryRun, sink);
  }
  return deliver(original, optimized, job.dryRun, sink, hooks);
}

FileOptimizer::Result FileOptimizer::optimizeTextInto(const std::string& text, bool dryRun, lib::OutputSink& sink,
                                                      const Hooks& hooks) {
  std::string optimized;
  try {
    m_rules->processInto(text, optimized);
  } catch (const cpp_ptk::Exception& e) {
    return deliverUnread(text, e.getMessage(), dryRun, sink);
  }
  return deliver(text, optimized, dryRun, sink, hooks);
}

FileOptimizer::Result FileOptimizer::deliverUnread(std::string_view original, const std::string& reason, bool dryRun,
                                                   lib::OutputSink& sink) {
  Result result;
  result.originalSize = result.newSize = static_cast<long long>(original.size());
  result.failure = reason.empty() ? std::string("the page cannot be read") : reason;
  result.changed = false;
  if (dryRun) return result;
  // finish runs even when put failed, and either failure raises code 6.
  const bool written = sink.put(original.data(), original.size());
  if (!sink.finish() || !written) throw lib::LibException(6, sink.failureText());
  return result;
}

FileOptimizer::Result FileOptimizer::deliver(std::string_view original, std::string& optimized, bool dryRun,
                                             lib::OutputSink& sink, const Hooks& hooks) {
  Result result;
  result.originalSize = static_cast<long long>(original.size());
  if (hooks.check) {
    if (std::optional<std::string> refusal = hooks.check(original, optimized)) {
      result.refusal = std::move(*refusal);
      // A refused result sends the original, so newSize then equals originalSize and changed is
      // false.
      optimized.assign(original);
    }
  }
  result.newSize = static_cast<long long>(optimized.size());
  // Unlike optimizeFile, no target is read: changed compares with the original only.
  result.changed = optimized != original;
  if (dryRun) return result;
  const bool written = sink.put(optimized.data(), optimized.size());
  if (!sink.finish() || !written) throw lib::LibException(6, sink.failureText());
  return result;
}

std::string FileOptimizer::optimizeText(const std::string& text) {
  std::string result;
  m_rules->processInto(text, result);
  return result;
}

}  // namespace HTML
