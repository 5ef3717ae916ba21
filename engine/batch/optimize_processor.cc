#include "batch/optimize_processor.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "ascii.h"
#include "batch/failure_reason.h"
#include "batch/file_list_document.h"
#include "batch/file_system.h"
#include "rules/dxml.h"
#include "rules/trimcore.h"
#include "scanner/exception.h"
#include "scanner/file_string_provider_full_read.h"

namespace HTML {

std::string OptimizeProcessor::f_errStr;

std::string OptimizeProcessor::replacementTarget(const std::string& path) {
#if defined(_WIN32)
  return path;
#else
  struct stat status;
  if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
  std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
  return resolved ? std::string(resolved.get()) : path;
#endif
}

OptimizeProcessor::~OptimizeProcessor() = default;

void OptimizeProcessor::setBakDir(const std::string& dir) { bakDir = dir.empty() ? dir : lib::withSlash(dir); }

void OptimizeProcessor::addFile(const std::string& fileName, const std::string& rootDir, const std::string& localDir) {
  FileInfo info;
  info.fileName = fileName;
  info.rootDir = lib::withSlash(rootDir);
  info.localDir = localDir.empty() ? std::string() : lib::withSlash(localDir);
  info.fullPath = info.rootDir + info.localDir + fileName;
  info.relativePath = info.localDir + fileName;
  fileList.push_back(std::move(info));
}

void OptimizeProcessor::loadFromXML(DXml::Node* node) {
  std::string name = node ? node->name : std::string();
  trimlet::asciiLowerInPlace(name);
  clearFileList();
  if (name != "files") return;
  for (const FileListDocument::Entry& entry : FileListDocument::readEntries(node))
    addFile(entry.name, entry.rootDir, entry.localDir);
}

void OptimizeProcessor::loadFromFile(const std::string& path) {
  std::unique_ptr<DXml::Document> document(DXml::Document::makeFromFile(path));
  loadFromXML(document->root());
}

std::string OptimizeProcessor::getDirCopyTo(FileInfo& info) {
  return lib::withSlash(lib::withSlash(destinationDir) + info.localDir);
}

std::string OptimizeProcessor::getFileCopyTo(FileInfo& info) { return getDirCopyTo(info) + info.fileName; }

void OptimizeProcessor::replaceFile(const std::string& temporary, const std::string& target,
                                    const std::string& permissionsOf) {
#if !defined(_WIN32)
  struct stat status;
  if (::stat(permissionsOf.c_str(), &status) == 0 && ::chmod(temporary.c_str(), status.st_mode & 07777) != 0) {
    throw lib::LibException(3, "Can not set the permissions of file : " + temporary);
  }
#endif
  lib::renameFile(temporary, target);
}

int OptimizeProcessor::report(int completedCount, const FileInfo& info, int originalSize, int newSize, int state) {
  if (!progressCallBack) return 0;
  return progressCallBack(completedCount, info.relativePath.c_str(), originalSize, newSize, state,
                          state == TRIMLET_STATE_FAILED ? kFailedMessage : "");
}

bool OptimizeProcessor::processEntry(Trimcore& rules, FileInfo& info, int& completedCount) {
  int originalSize = -1;
  int stop = 0;
  std::string temporary;
  bool temporaryIsOurs = false;
  try {
    originalSize = lib::fileSize(info.fullPath);
    if (beforeProcess) beforeProcess(info.relativePath.c_str());

    // The result is written beside the file it will replace and takes its
    // place in one rename, so that no moment leaves a file missing or half
    // written.
    std::string target;
    if (destinationType == Itself) {
      target = replacementTarget(info.fullPath);
    } else {
      lib::makeDirTree(getDirCopyTo(info));
      target = getFileCopyTo(info);
    }
    temporary = target + kTemporarySuffix;
    temporaryIsOurs = !lib::fileExists(temporary);

    cpp_ptk::FileStringProviderFullRead source(info.fullPath);
    rules.process(source, temporary);
    ++completedCount;

    // Results take the permission bits of their originals.
    if (destinationType == Itself) {
      stop = report(completedCount, info, originalSize, lib::fileSize(temporary), TRIMLET_STATE_DONE);
      replaceFile(temporary, target, target);
    } else {
      replaceFile(temporary, target, info.fullPath);
      stop = report(completedCount, info, originalSize, lib::fileSize(target), TRIMLET_STATE_DONE);
    }
  } catch (...) {
    lastError = failureReason(std::current_exception());
    if (temporaryIsOurs) std::remove(temporary.c_str());
    stop = report(completedCount, info, originalSize, originalSize, TRIMLET_STATE_FAILED);
  }
  return stop == 0;
}

void OptimizeProcessor::process() {
  Trimcore rules;
  rules.loadFromFile(cfgFileName);
  int completedCount = 0;
  for (FileInfo& info : fileList) {
    if (!processEntry(rules, info, completedCount)) break;
  }
}

}  // namespace HTML
