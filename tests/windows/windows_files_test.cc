// Windows file semantics of the engine and of trimlet.exe: names in any
// script (UTF-16 to the system, UTF-8 inside), drive letters and
// backslashes, list documents written on Windows, files held open by
// another program, and bytes that pass through unchanged (no text mode).
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "batch/file_optimizer.h"
#include "io/native_path.h"
#include "temp_dir.h"
#include "trimify_host.h"
#include "windows_process.h"

namespace {

namespace fs = std::filesystem;
using trimlet_test::runWindowsProcess;
using trimlet_test::TempDir;
using trimlet_test::WindowsProcessResult;

// UTF-8, as the engine carries names.
const std::string kUnicodeName = "caf\xC3\xA9 \xE2\x80\x93 \xE6\x97\xA5\xE6\x9C\xAC.html";
const std::string kPage = "<html>\r\n<body>\r\n  <p>  one  </p>\r\n  <pre>a\r\n  b</pre>\r\n</body>\r\n</html>\r\n";

// A full Windows path ("Z:\work\...") for a path of the build.
std::wstring fullPath(const std::string& path) {
  wchar_t buffer[MAX_PATH * 4];
  const DWORD length = GetFullPathNameW(lib::widePath(path).c_str(), MAX_PATH * 4, buffer, nullptr);
  return std::wstring(buffer, length);
}

const std::wstring& trimletProgram() {
  static const std::wstring program = fullPath(std::string(TRIMLET_BIN_DIR) + "/trimlet.exe");
  return program;
}

WindowsProcessResult trimlet(std::vector<std::wstring> args, const std::string& input = "") {
  args.insert(args.begin(), trimletProgram());
  return runWindowsProcess(args, input);
}

void put(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << lib::pathText(path);
}

std::string get(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string optimized(const std::string& text) {
  return HTML::FileOptimizer::fromSettingsFile(std::string(TRIMLET_BIN_DIR) + "/cfg.xml").optimizeText(text);
}

// Names in a folder other than those given.
std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(lib::pathText(entry.path().filename()));
  return names;
}

TEST(WindowsFilesTest, AUnicodeNameIsFoundReadWrittenAndReported) {
  TempDir dir;
  const fs::path site = dir.path() / "site", out = dir.path() / "out";
  const fs::path page = site / lib::nativePath(kUnicodeName);
  put(page, kPage);
  const std::string expected = optimized(kPage);
  ASSERT_NE(expected, kPage);

  const WindowsProcessResult copy = trimlet({site.wstring(), L"-o", out.wstring(), L"--report", L"json"});
  EXPECT_EQ(copy.status, 0u) << copy.err;
  EXPECT_EQ(get(out / lib::nativePath(kUnicodeName)), expected);
  EXPECT_NE(copy.out.find(kUnicodeName), std::string::npos) << copy.out;

  // Named on the command line, in place.
  const WindowsProcessResult inPlace = trimlet({page.wstring(), L"--in-place", L"--report", L"json"});
  EXPECT_EQ(inPlace.status, 0u) << inPlace.err;
  EXPECT_EQ(get(page), expected);
  EXPECT_NE(inPlace.out.find(kUnicodeName), std::string::npos) << inPlace.out;
  EXPECT_EQ(namesIn(site), std::vector<std::string>{kUnicodeName});
}

TEST(WindowsFilesTest, ADestinationBelowADriveLetterIsCreatedWithItsFolders) {
  TempDir dir;
  const std::wstring root = dir.path().wstring();
  ASSERT_EQ(root.substr(1, 2), L":\\") << "the temporary folder has a drive letter";
  put(dir.path() / "site" / "sub" / "a.html", kPage);
  // Backslashes throughout, and folders that do not exist yet.
  const std::wstring destination = root + L"\\out\\deep\\er";
  const WindowsProcessResult run = trimlet({root + L"\\site", L"-o", destination});
  EXPECT_EQ(run.status, 0u) << run.err;
  EXPECT_EQ(get(fs::path(destination) / "sub" / "a.html"), optimized(kPage));
}

TEST(WindowsFilesTest, AFileHeldOpenByAnotherProgramFailsAndStaysAsItWas) {
  // What another program's way of opening a file leaves to others:
  // reading only (an editor that locks its file against changes), or
  // nothing at all.
  struct Case {
    const char* name;
    DWORD share;
  } cases[] = {{"read only", FILE_SHARE_READ}, {"no sharing", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path page = dir.path() / lib::nativePath(kUnicodeName);
    put(page, kPage);
    HANDLE held =
        CreateFileW(page.c_str(), GENERIC_READ, c.share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const WindowsProcessResult run = trimlet({page.wstring(), L"--in-place"});
    CloseHandle(held);
    EXPECT_EQ(run.status, 1u) << run.err;
    EXPECT_NE(run.err.find(kUnicodeName), std::string::npos) << run.err;
    EXPECT_EQ(get(page), kPage);
    // No temporary left behind.
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{kUnicodeName});
  }
}

TEST(WindowsFilesTest, PagesPassThroughStandardInputAndOutputByteForByte) {
  TempDir dir;
  const fs::path page = dir.path() / "a.html";
  put(page, kPage);
  const std::string expected = optimized(kPage);
  ASSERT_NE(expected.find("a\r\n  b"), std::string::npos) << "the pre keeps its CRLF";

  const WindowsProcessResult piped = trimlet({L"-"}, kPage);
  EXPECT_EQ(piped.status, 0u) << piped.err;
  EXPECT_EQ(piped.out, expected);
  const WindowsProcessResult named = trimlet({page.wstring()});
  EXPECT_EQ(named.status, 0u) << named.err;
  EXPECT_EQ(named.out, expected);
}

// A list document written on Windows: folders with drive letters and
// backslashes (the root without its trailing one, the local folder with
// it), names in UTF-8.
std::string windowsList(const std::string& root, const std::string& destination) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<FileList>\n"
         "  <CFGFileName name=\"" +
         lib::utf8Path(fullPath(std::string(TRIMLET_BIN_DIR) + "/cfg.xml")) +
         "\"/>\n"
         "  <destination DestinationType=\"copyto\" DestinationDir=\"" +
         destination +
         "\"/>\n"
         "  <files>\n"
         "    <file name=\"" +
         kUnicodeName + "\" RootDir=\"" + root +
         "\" LocalDir=\"sub\\\"/>\n"
         "  </files>\n"
         "</FileList>\n";
}

TEST(WindowsFilesTest, ListDocumentsWrittenOnWindowsRunThroughTrimifyAndTrimlet) {
  TempDir dir;
  const std::string root = lib::pathText(dir.path() / "site");
  ASSERT_EQ(root.substr(1, 2), ":\\");
  put(dir.path() / "site" / "sub" / lib::nativePath(kUnicodeName), kPage);
  const std::string expected = optimized(kPage);

  trimlet_test::TrimifyHost host;
  const std::string byTrimify = lib::pathText(dir.path() / "by-trimify");
  const trimlet_test::TrimifyRun run = host.run(windowsList(root, byTrimify));
  ASSERT_EQ(run.result, 0) << run.error;
  ASSERT_EQ(run.reports.size(), 1u);
  EXPECT_EQ(run.reports[0].state, 2) << run.reports[0].message << run.reports[0].reason;
  EXPECT_EQ(run.reports[0].path, "sub\\" + kUnicodeName);
  EXPECT_EQ(get(dir.path() / "by-trimify" / "sub" / lib::nativePath(kUnicodeName)), expected);

  const fs::path list = dir.path() / "site.fls";
  put(list, windowsList(root, lib::pathText(dir.path() / "by-trimlet")));
  const WindowsProcessResult byTrimlet = trimlet({list.wstring(), L"--list", list.wstring()});
  // The list names its files: trimlet takes no PATH beside it.
  EXPECT_EQ(byTrimlet.status, 2u);
  const WindowsProcessResult listed = trimlet({L"--list", list.wstring()});
  EXPECT_EQ(listed.status, 0u) << listed.err;
  EXPECT_EQ(get(dir.path() / "by-trimlet" / "sub" / lib::nativePath(kUnicodeName)), expected);
}

}  // namespace
