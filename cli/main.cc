// trimlet: makes HTML files smaller from the command line.
#include <CLI/CLI.hpp>
#include <cstddef>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "run.h"

#if defined(_WIN32)
// windows.h first: shellapi.h builds on it.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include "io/native_path.h"
#endif

namespace {

#if TRIMLET_HAVE_VERIFY
// Takes whole numbers from 1 up to the largest a size_t holds, with a short
// message for anything else: a number past that would otherwise be read as
// the largest one.
CLI::Validator atLeastOne(const char* what) {
  return CLI::Validator(
      [what](const std::string& value) {
        if (value.find_first_not_of("0123456789") != std::string::npos ||
            value.find_first_not_of('0') == std::string::npos) {
          return "takes " + std::string(what) + ", 1 or more";
        }
        const std::string largest = std::to_string(std::numeric_limits<std::size_t>::max());
        const std::string digits = value.substr(value.find_first_not_of('0'));
        if (digits.size() > largest.size() || (digits.size() == largest.size() && digits > largest)) {
          return value + " is too large: at most " + largest;
        }
        return std::string();
      },
      "", "at least one");
}
#endif

#if defined(_WIN32)
// The arguments as the system holds them, in UTF-16, as UTF-8 texts: the
// code page's narrow forms would lose every name it cannot spell.
std::vector<std::string> wideArguments() {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  for (int i = 0; wide && i < count; ++i) arguments.push_back(lib::utf8Path(wide[i]));
  if (wide) LocalFree(wide);
  return arguments;
}
#endif

}  // namespace

int main(int argc, char** argv) {
#if defined(_WIN32)
  std::vector<std::string> arguments = wideArguments();
  std::vector<char*> argumentPointers;
  for (std::string& argument : arguments) argumentPointers.push_back(argument.data());
  argumentPointers.push_back(nullptr);
  argc = static_cast<int>(arguments.size());
  argv = argumentPointers.data();
  // Pages pass through standard input and output byte for byte, messages
  // end their lines as on every other system, and the console shows UTF-8
  // names.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  SetConsoleOutputCP(CP_UTF8);
#endif
  CLI::App app{"trimlet: makes HTML files smaller without changing how they render.", "trimlet"};
  trimlet_cli::RunOptions options;
  // Options begin with "-" everywhere: on Windows too, "/site" is a path.
  app.allow_windows_style_options(false);
  app.add_option("PATH", options.paths,
                 "Files or folders to optimize (folders are scanned recursively with the masks), or - to read "
                 "standard input and write standard output");
  auto* output = app.add_option("-o,--output", options.outputDir,
                                "Write results below DIR, keeping each file's folders relative to the PATH it was "
                                "found under")
                     ->type_name("DIR");
  auto* inPlace = app.add_flag("--in-place", options.inPlace,
                               "Replace the originals (each in one atomic step; the permission bits stay)");
  output->excludes(inPlace);
  app.add_option("--mask", options.masks,
                 "File-name masks for folder scans, separated by ';', any letter case (*.* takes every file)")
      ->capture_default_str()
      ->type_name("MASKS");
  app.add_option("--config", options.config,
                 "Settings document (cfg.xml). Default: cfg.xml next to the program, else in "
#if defined(_WIN32)
                 "%LOCALAPPDATA%\\Trimlet\\, else the built-in defaults")
#else
                 "~/.config/Trimlet/, else the built-in defaults")
#endif
      ->type_name("FILE");
  auto* list = app.add_option("--list", options.list,
                              "Run a list document saved by the desktop program: its files, destination and "
                              "settings")
                   ->type_name("FILE.fls");
  list->excludes(output)->excludes(inPlace);
  app.add_option("-j,--jobs", options.jobs, "Files processed in parallel (default: the number of cores)")
      ->check(CLI::Validator(
          [](const std::string& value) {
            return value.find_first_not_of("0123456789") == std::string::npos &&
                           value.find_first_not_of('0') != std::string::npos
                       ? std::string()
                       : std::string("takes a number of files, 1 or more");
          },
          "N", "jobs"))
      ->type_name("N");
  std::vector<std::string> ruleSwitches;
  std::string ruleNames;
  for (const std::string& name : HTML::RuleOverrides::names()) ruleNames += (ruleNames.empty() ? "" : ", ") + name;
  app.add_option("--rule", ruleSwitches,
                 "Turn one rule on or off over the settings in force (repeatable; later ones win; block-space=always "
                 "drops white space between blocks without the proof from the page's style sheets): " +
                     ruleNames)
      ->type_name("NAME=on|off")
      ->allow_extra_args(false)
      ->check(CLI::Validator(
          [](const std::string& value) {
            HTML::RuleOverrides probe;
            return probe.add(value).value_or(std::string());
          },
          "NAME=on|off", "rule"));
  bool fragment = false, document = false;
  auto* fragmentFlag =
      app.add_flag("--fragment", fragment,
                   "Read every file as a fragment that a template includes in a page, whatever it holds: nothing "
                   "at its end is left out, and the white space at its two ends stays. Default: a file with no "
                   "doctype and no <html>, <head> or <body> tag is a fragment (rule partials)");
  app.add_flag("--document", document,
               "Read every file as a whole page, also one without a doctype, <html>, <head> or <body> tag")
      ->excludes(fragmentFlag);
#if TRIMLET_HAVE_VERIFY
  auto* verify = app.add_flag("--verify", options.verify,
                              "Check every result with an HTML5 parser before it replaces or becomes anything; a "
                              "file whose meaning would change, or that is past the check's limits, is left as it "
                              "is (in place) or written unchanged, and reported");
  // The parser needs about twenty times a page's size in memory for each of
  // the two texts it compares, and time that grows with the square of the
  // nesting.
  app.add_option("--verify-max-size", options.verifyMaxSize,
                 "Largest page --verify checks, in bytes or with a unit (kb, mb, gb: 1024 based); the check "
                 "takes about 45 times a page's size in memory. Default: 32mb")
      ->transform(CLI::AsSizeValue(false).description(""))
      ->check(atLeastOne("a size"))
      ->type_name("SIZE")
      ->needs(verify);
  app.add_option("--verify-max-depth", options.verifyMaxDepth,
                 "Deepest nesting of elements --verify checks, counted from the page's tags; the check's time "
                 "grows with its square. Default: 10000")
      ->check(atLeastOne("a number of elements"))
      ->type_name("N")
      ->needs(verify);
#endif
  app.add_flag("-q,--quiet", options.quiet, "No progress line and no summary; failures are still reported");
  app.add_option("--report", options.report, "Write the per-file results to standard output as JSON")
      ->check(CLI::IsMember({"json"}))
      ->type_name("json");
  app.add_option("--exclude", options.excludes,
                 "Leave out paths below each scanned folder that match PATTERN (repeatable; letter case counts): "
                 "* and ? stop at /, ** crosses it, **/ is any number of folders, [a-z] and [!a-z] are classes of "
                 "characters; a PATTERN without / matches a "
                 "name at any depth, one with / the whole path from the scanned folder; a trailing / matches "
                 "folders only, and a folder left out is not scanned")
      ->allow_extra_args(false)
      ->type_name("PATTERN");
  app.add_flag("--check", options.check,
               "Write nothing; list the files whose optimized form differs from them; exit 1 when there is one");
  app.add_flag("--dry-run", options.dryRun, "Write nothing; list the files a run with -o or --in-place would write");
  app.add_flag("--print-config", options.printConfig, "Write the settings in force as a settings document, and exit");
  app.set_version_flag("--version", std::string("trimlet ") + TRIMLET_VERSION);
  app.footer(
      "Examples:\n"
      "  trimlet site -o dist                  every *.html, *.htm, *.shtml below site/ into dist/\n"
#if TRIMLET_HAVE_VERIFY
      "  trimlet --in-place --verify site      replace the files, each checked first\n"
#else
      "  trimlet --in-place site               replace the files\n"
#endif
      "  curl -s https://example.org | trimlet - > page.html\n"
      "  trimlet page.html > small.html        one file to standard output\n"
      "  trimlet --list site.fls --report json  a saved list, results as JSON\n"
      "  trimlet --check --exclude 'vendor/' site  exit 1 and list the files not yet optimized\n"
      "  trimlet --print-config > cfg.xml      start a settings document from the defaults\n"
      "\nExit status: 0 every file done, 1 a file failed or was refused (with --check: or would change), 2 a "
      "usage, settings or list error."
#if !TRIMLET_HAVE_VERIFY
      "\n\nThis build has no --verify: the HTML5 parser that the check needs (Gumbo) is not part of it."
#endif
  );

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    return trimlet_cli::usageError(e.what());
  }

  for (const std::string& text : ruleSwitches) options.rules.add(text);
  if (fragment) options.rules.setFileReading(trimlet::FileReading::Fragment);
  if (document) options.rules.setFileReading(trimlet::FileReading::Document);
  if (options.paths.empty() && options.list.empty() && !options.printConfig)
    return trimlet_cli::usageError("name a PATH to optimize, or --list FILE.fls");
  if (output->count() > 0 && options.outputDir.empty()) return trimlet_cli::usageError("-o needs a folder");
  if (!options.list.empty() && !options.paths.empty()) {
    return trimlet_cli::usageError("--list takes its files from the list document; name no PATH with it");
  }
  return trimlet_cli::run(options);
}
