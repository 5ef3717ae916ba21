#include "batch/optimize_processor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "batch/file_system.h"
#include "rules/dxml.h"
#include "temp_dir.h"

namespace {

using HTML::OptimizeProcessor;
using trimlet_test::readFile;
using trimlet_test::TempDir;
using trimlet_test::writeFile;
namespace fs = std::filesystem;

const std::string kCfg = std::string(TRIMLET_BIN_DIR) + "/cfg.xml";

std::vector<OptimizeProcessor::FileInfo> files(OptimizeProcessor& p) {
  return std::vector<OptimizeProcessor::FileInfo>(p.beginFiles(), p.endFiles());
}

TEST(OptimizeProcessorTest, AddFileBuildsThePaths) {
  OptimizeProcessor p;
  p.addFile("x.htm", "site", "");
  p.addFile("x.htm", "site/", "a");
  p.addFile("x.htm", "", "");
  p.addFile("x.htm", "site\\", "a\\");
  const auto list = files(p);
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].fullPath, "site/x.htm");
  EXPECT_EQ(list[0].relativePath, "x.htm");
  EXPECT_EQ(list[0].localDir, "");
  EXPECT_EQ(list[1].fullPath, "site/a/x.htm");
  EXPECT_EQ(list[1].relativePath, "a/x.htm");
  EXPECT_EQ(list[2].rootDir, "/");
  EXPECT_EQ(list[3].fullPath, "site\\a\\x.htm");  // an existing separator of either kind is kept
}

TEST(OptimizeProcessorTest, BakDirEndsInAPathSeparator) {
  const std::string sep(1, lib::kPathSeparator);
  struct Case {
    std::string dir;
    std::string stored;
  } const cases[] = {{"", ""}, {"b", "b" + sep}, {"b/", "b/"}, {"b\\", "b\\"}};
  OptimizeProcessor p;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir);
    p.setBakDir(c.dir);
    EXPECT_EQ(p.getBakDir(), c.stored);
  }
}

TEST(OptimizeProcessorTest, LoadFromXMLReadsOnlyAFilesElement) {
  OptimizeProcessor p;
  std::unique_ptr<DXml::Document> doc(DXml::Document::makeFromString(
      "<FILES><File name=\"a\" RootDir=\"r\" LocalDir=\"\"/><file name=\"b\" RootDir=\"r\"/>"
      "<x name=\"c\" RootDir=\"r\" LocalDir=\"\"/></FILES>"));
  p.loadFromXML(doc->root());
  ASSERT_EQ(files(p).size(), 1u);
  EXPECT_EQ(files(p)[0].fileName, "a");

  std::unique_ptr<DXml::Document> other(DXml::Document::makeFromString("<list><file name=\"a\"/></list>"));
  p.loadFromXML(other->root());
  EXPECT_TRUE(files(p).empty());
}

int g_reports = 0;
int countReports(int, const char*, int, int, int, const char*) { return ++g_reports, 0; }

TEST(OptimizeProcessorTest, AnEmptyBatchLoadsTheSettingsAndReportsNothing) {
  OptimizeProcessor p;
  p.setCFGFileName(kCfg);
  p.setProgressCallBack(&countReports);
  g_reports = 0;
  p.process();
  EXPECT_EQ(g_reports, 0);
  p.setCFGFileName("/no/such/cfg.xml");
  EXPECT_THROW(p.process(), DXml::Exception);
}

TEST(OptimizeProcessorTest, InPlaceThroughALinkReplacesItsTarget) {
  TempDir dir;
  writeFile(dir / "real.html", "<p>a   b</p>");
  fs::create_symlink(dir / "real.html", dir / "link.html");
  OptimizeProcessor p;
  p.setCFGFileName(kCfg);
  p.setDestinationType(OptimizeProcessor::Itself);
  p.addFile("link.html", dir.path().string(), "");
  p.process();
  EXPECT_TRUE(fs::is_symlink(dir / "link.html"));
  EXPECT_EQ(readFile(dir / "real.html"), "<p>a b</p>");
}

TEST(OptimizeProcessorTest, ADestinationThatIsTheSourceFolderWorksInPlace) {
  TempDir dir;
  writeFile(dir / "x.html", "<p>a   b</p>");
  OptimizeProcessor p;
  p.setCFGFileName(kCfg);
  p.setDestinationType(OptimizeProcessor::CopyTo);
  p.setDestinationDir(dir.path().string());
  p.addFile("x.html", dir.path().string(), "");
  p.process();
  EXPECT_EQ(readFile(dir / "x.html"), "<p>a b</p>");
  EXPECT_FALSE(fs::exists(dir / "x.html.optimized"));
}

std::string g_lastError;
int keepLastError(int, const char*, int, int, int state, const char*);
OptimizeProcessor* g_processor = nullptr;
int keepLastError(int, const char*, int, int, int state, const char*) {
  if (state == 3) g_lastError = g_processor->getLastError();
  return 0;
}

TEST(OptimizeProcessorTest, AFailedFileCarriesItsReasonForHosts) {
  TempDir dir;
  OptimizeProcessor p;
  g_processor = &p;
  p.setCFGFileName(kCfg);
  p.setProgressCallBack(&keepLastError);
  p.addFile("missing.html", dir.path().string(), "");
  p.process();
  EXPECT_EQ(g_lastError, "Cannot Open File : " + (dir / "missing.html"));
}

}  // namespace
