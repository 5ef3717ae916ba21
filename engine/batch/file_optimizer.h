// One file's step of a run: read whole, optimized with a rule set, looked at
// by the host's check, written beside its target and moved over it. The
// batch processor and the command-line tool both go through it, so that
// every program treats a file the same way.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rules/rule_list.h"
#include "trimlet_export.h"

namespace lib {
class OutputSink;
}

namespace HTML {

class Trimcore;

// Rule switches set over the settings in force, such as a command line's
// "--rule char-refs=off"; later ones win.
class TRIMLET_API RuleOverrides {
 public:
  // A rule's state: block-space also takes "always", on without the proof
  // from the page's style sheets.
  enum class State : unsigned char { Off, On, Always };
  // Reads "NAME=on" or "NAME=off" ("block-space=always" too); NAME "all"
  // names every rule. Returns why the text does not read, or nothing.
  std::optional<std::string> add(std::string_view text);
  bool empty() const { return m_switches.empty(); }
  // The rule names, each with its state, in the order given.
  const std::vector<std::pair<std::string, State>>& switches() const { return m_switches; }
  // The names a switch may take, "all" first.
  static std::vector<std::string> names();
  // Reads every file as a fragment or as a page, whatever the settings say
  // (a command line's --fragment and --document).
  void setFileReading(trimlet::FileReading reading) { m_fileReading = reading; }
  std::optional<trimlet::FileReading> fileReading() const { return m_fileReading; }

 private:
  std::vector<std::pair<std::string, State>> m_switches;
  std::optional<trimlet::FileReading> m_fileReading;
};

class TRIMLET_API FileOptimizer {
 public:
  struct TRIMLET_API Job {
    // The file read.
    std::string source;
    // The file the result replaces (in place) or becomes; its folders are
    // created when they are missing.
    std::string target;
    // Whose permission bits, owner and group the result takes.
    std::string permissionsOf;
    // The target is the source (or the file its link leads to): if it
    // changes while the step works, the step fails and leaves it.
    bool inPlace = false;
    // Works the result out and compares it with the target, writing nothing.
    bool dryRun = false;

    // The step for a file optimized in place: a symbolic link stays, and the
    // file it leads to receives the result with its own permission bits.
    static Job inPlaceOf(const std::string& path);
    // The step for a file whose result goes to `destinationDir` + `localDir`
    // + `fileName` (see lib::entryPath) with the source's permission bits;
    // raises code 9 (lib::kLeavesFolderMessage) when that path would leave
    // the destination folder.
    static Job copyOf(const std::string& source, const std::string& destinationDir, const std::string& localDir,
                      const std::string& fileName);
  };

  struct Hooks {
    // Looks at a result before it is written: a reason to refuse it, or
    // nothing. A refused result leaves a file in place as it is, and
    // elsewhere the original is written unchanged.
    std::function<std::optional<std::string>(std::string_view original, std::string_view result)> check;
    // Called when the result is written whole, right before it replaces its
    // target, with its size.
    std::function<void(long long newSize)> beforeCommit;
  };

  struct Result {
    long long originalSize = -1;
    long long newSize = -1;
    // Why the check refused the result; empty when it did not.
    std::string refusal;
    // Why the page could not be read at all (a byte 0 in it): it went to the
    // sink unchanged, and the file counts as failed. Empty when it was read.
    std::string failure;
    // Whether the target got (in a dry run: would get) other bytes. A target
    // that already holds the result, with the permission bits it would get,
    // is left untouched, so that tools syncing by time see no change.
    bool changed = true;
  };

  // The rule set of a settings document; raises what the settings loader
  // raises.
  static FileOptimizer fromSettingsFile(const std::string& path);
  // The rule set of a settings document's text, for hosts that hold it in
  // memory; raises what the settings loader raises.
  static FileOptimizer fromSettingsText(const std::string& text);
  // The rule set of the built-in default settings.
  static FileOptimizer withDefaultSettings();

  // A copy has a rule set of its own, for another thread.
  FileOptimizer(const FileOptimizer& other);
  FileOptimizer& operator=(const FileOptimizer& other);
  FileOptimizer(FileOptimizer&& other) noexcept;
  FileOptimizer& operator=(FileOptimizer&& other) noexcept;
  ~FileOptimizer();

  // The rule set as a settings document (XML text) that loads back to the
  // same rules.
  std::string settingsDocument() const;

  // Attribute names whose values the rule set reads as colours.
  std::vector<std::string> colorAttributes() const;
  // Whether boolean attributes may lose their values: the check then reads
  // them as present or absent.
  bool dropsBooleanValues() const;
  // Whether attributes that repeat a browser's default may be left out.
  bool dropsRedundantAttributes() const;
  // Whether the rules drop white space between blocks.
  bool dropsBlockSpace() const;
  // Whether inline SVG loses the white space between its shapes and takes
  // its shortest path data.
  bool shrinksSvg() const;
  // Whether CSS values may take a shorter form with the same computed value.
  bool shortensCssValues() const;
  // The opening and closing delimiters of the template fragments the rule
  // set copies as they came; none when it does not.
  std::vector<std::pair<std::string, std::string>> templateDelimiters() const;

  // Applies the switches over the rule set's own.
  void overrideRules(const RuleOverrides& overrides);

  // Optimizes one file. A failure leaves by exception (failureReason names
  // it) with the target as it was and no temporary left behind.
  Result optimizeFile(const Job& job, const Hooks& hooks = {});
  // Writes the source unchanged to the target, the way a result is written,
  // for a destination that must hold every file.
  static void copyUnchanged(const Job& job);
  // Optimizes one file into `sink` instead of a target (job.target and
  // job.permissionsOf are not read): the result reaches the sink whole, in
  // one block, once the pass and the check are through (a refused result:
  // the original), and nothing does in a dry run. `changed` tells whether
  // the result differs from the original; hooks.beforeCommit is not called,
  // as nothing is replaced. A page that cannot be read reaches the sink
  // unchanged, with `failure` set. Any other failure leaves by exception
  // before the sink gets a byte, except a sink that fails: that raises code
  // 6 with the sink's failure text.
  Result optimizeInto(const Job& job, lib::OutputSink& sink, const Hooks& hooks = {});
  // The same for a text held in memory, such as standard input.
  Result optimizeTextInto(const std::string& text, bool dryRun, lib::OutputSink& sink, const Hooks& hooks = {});
  // Optimizes a text held in memory.
  std::string optimizeText(const std::string& text);

 private:
  explicit FileOptimizer(std::unique_ptr<Trimcore> rules);
  // The original of a page that cannot be read, to the sink as it is.
  static Result deliverUnread(std::string_view original, const std::string& reason, bool dryRun, lib::OutputSink& sink);
  // The end of optimizeInto and optimizeTextInto, once `optimized` is worked
  // out.
  static Result deliver(std::string_view original, std::string& optimized, bool dryRun, lib::OutputSink& sink,
                        const Hooks& hooks);

  std::unique_ptr<Trimcore> m_rules;
};

}  // namespace HTML
