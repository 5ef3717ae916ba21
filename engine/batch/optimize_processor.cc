/*
 * Runs a batch of files through one optimizer loaded from the settings file. Entries come from
 * addFile, directly or through loadFromXML; process hands each in list order to processEntry,
 * which optimizes it and passes its outcome to report. A nonzero answer from the progress callback
 * ends the batch after the current file. A failed file's reason goes to lastError and, only while
 * its report runs, to the thread-local text that TrimletFailureReason returns.
 */
#include "batch/optimize_processor.h"

#include <memory>

#include "ascii.h"
#include "batch/entry_path.h"
#include "batch/failure_reason.h"
#include "batch/file_list_document.h"
#include "batch/file_optimizer.h"
#include "batch/file_system.h"
#include "rules/dxml.h"

namespace {
// The reason of the failed file being reported, for TrimletFailureReason.
thread_local std::string t_reportedReason;
}  // namespace

// Declared in trimlet.h; exported here.
extern "C" TRIMLET_API const char* TrimletFailureReason(void) { return t_reportedReason.c_str(); }

namespace HTML {

std::string OptimizeProcessor::f_errStr;

OptimizeProcessor::~OptimizeProcessor() = default;

// An empty text stays empty rather than becoming the root separator through withSlash.
void OptimizeProcessor::setBakDir(const std::string& dir) { bakDir = dir.empty() ? dir : lib::withSlash(dir); }

void OptimizeProcessor::addFile(const std::string& fileName, const std::string& rootDir, const std::string& localDir) {
  FileInfo info;
  info.fileName = fileName;
  info.rootDir = lib::withSlash(rootDir);
  // Only a non-empty local folder gets a separator, so a file in the root folder is reported by
  // its bare name; with localDir "css" and "a.css" the relativePath is "css/a.css" where the
  // separator is "/".
  info.localDir = localDir.empty() ? std::string() : lib::withSlash(localDir);
  info.fullPath = lib::entryPath(rootDir, localDir, fileName);
  info.relativePath = info.localDir + fileName;
  fileList.push_back(std::move(info));
}

void OptimizeProcessor::loadFromXML(DXml::Node* node) {
  std::string name = node ? node->name : std::string();
  trimlet::asciiLowerInPlace(name);
  // The list is cleared before the name check, so a null node or any other element leaves it
  // empty; the name is compared without regard to ASCII case.
  clearFileList();
  if (name != "files") return;
  for (const FileListDocument::Entry& entry : FileListDocument::readEntries(node))
    addFile(entry.name, entry.rootDir, entry.localDir);
}

void OptimizeProcessor::loadFromFile(const std::string& path) {
  std::unique_ptr<DXml::Document> document(DXml::Document::makeFromFile(path));
  loadFromXML(document->root());
}

int OptimizeProcessor::report(int completedCount, const FileInfo& info, int originalSize, int newSize, int state) {
  // Without a callback nothing is reported and the batch never stops early.
  if (!progressCallBack) return 0;
  if (state == TRIMLET_STATE_FAILED) t_reportedReason = lastError;
  const int answer = progressCallBack(completedCount, info.relativePath.c_str(), originalSize, newSize, state,
                                      state == TRIMLET_STATE_FAILED ? kFailedMessage : "");
  // Cleared right after the callback, so TrimletFailureReason gives an empty text outside a failed
  // file's report.
  t_reportedReason.clear();
  return answer;
}

bool OptimizeProcessor::processEntry(FileOptimizer& optimizer, const FileInfo& info, int& completedCount) {
  // Stays -1 when the failure comes before the size is read; fileSize also gives -1 for a size it
  // cannot read or fit.
  int originalSize = -1;
  int stop = 0;
  try {
    originalSize = lib::fileSize(info.fullPath);
    if (beforeProcess) beforeProcess(info.relativePath.c_str());

    // Results take the permission bits of their originals. In place, a link
    // stays and the file it leads to receives the result.
    const FileOptimizer::Job job = destinationType == Itself ? FileOptimizer::Job::inPlaceOf(info.fullPath)
                                                             : FileOptimizer::Job::copyOf(info.fullPath, destinationDir,
                                                                                          info.localDir, info.fileName);
    FileOptimizer::Hooks hooks;
    // Counted as the result is about to be committed; an in-place report made here also decides
    // stop.
    hooks.beforeCommit = [&](long long newSize) {
      ++completedCount;
      // In place, a file is reported before its original is replaced.
      if (job.inPlace) stop = report(completedCount, info, originalSize, static_cast<int>(newSize), TRIMLET_STATE_DONE);
    };
    const FileOptimizer::Result result = optimizer.optimizeFile(job, hooks);
    // A target that already held the result was not written, so not counted yet.
    if (!result.changed) ++completedCount;
    // An in-place file that changed was already reported in the hook; every other success is
    // reported here.
    if (!job.inPlace || !result.changed)
      stop = report(completedCount, info, originalSize, static_cast<int>(result.newSize), TRIMLET_STATE_DONE);
  } catch (...) {
    lastError = failureReason(std::current_exception());
    // A failed file reports its original size as both sizes.
    stop = report(completedCount, info, originalSize, originalSize, TRIMLET_STATE_FAILED);
  }
  return stop == 0;
}

void OptimizeProcessor::process() {
  // One optimizer, and so one settings load, serves every file of the batch.
  FileOptimizer optimizer = FileOptimizer::fromSettingsFile(cfgFileName);
  int completedCount = 0;
  for (const FileInfo& info : fileList) {
    if (!processEntry(optimizer, info, completedCount)) break;
  }
}

}  // namespace HTML
