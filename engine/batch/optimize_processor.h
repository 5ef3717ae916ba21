// The batch processor: optimizes a list of files one after the other, in
// place or below a destination folder, and reports every file's outcome.
#pragma once

#include <list>
#include <string>

#include "trimlet.h"
#include "trimlet_export.h"

namespace DXml {
class Node;
}

namespace HTML {

class FileOptimizer;

// The callbacks of trimlet.h: every file's outcome, and the start of its work.
using ProgressCallBack = TrimletProgressCallback;
using BeforeProcessCallBack = TrimletBeforeProcessCallback;

class TRIMLET_API OptimizeProcessor {
 public:
  enum DestinationType { CopyTo = 0, Itself = 1 };

  struct FileInfo {
    std::string fileName;
    std::string fullPath;      // rootDir + localDir + fileName: the file read
    std::string relativePath;  // localDir + fileName: the name reported
    std::string rootDir;       // ends in a separator
    std::string localDir;      // ends in a separator, or is empty
  };

  // The fixed text of a failed file's report.
  static constexpr const char* kFailedMessage = "Error occured while process file";

  OptimizeProcessor() = default;
  OptimizeProcessor(const OptimizeProcessor&) = default;
  OptimizeProcessor& operator=(const OptimizeProcessor&) = default;
  virtual ~OptimizeProcessor();

  const std::string& getBakDir() const { return bakDir; }
  // Stores the folder ready to have a name appended (see lib::withSlash);
  // an empty text stays empty.
  void setBakDir(const std::string& dir);
  bool getMakeBat() const { return makeBat; }
  void setMakeBat(bool on) { makeBat = on; }
  std::string getCFGFileName() const { return cfgFileName; }
  void setCFGFileName(const std::string& path) { cfgFileName = path; }
  std::string getListFileName() const { return listFileName; }
  void setListFileName(const std::string& path) { listFileName = path; }
  DestinationType getDestinationType() const { return destinationType; }
  void setDestinationType(DestinationType type) { destinationType = type; }
  const std::string& getDestinationDir() const { return destinationDir; }
  void setDestinationDir(const std::string& dir) { destinationDir = dir; }
  ProgressCallBack getProgressCallBack() const { return progressCallBack; }
  void setProgressCallBack(ProgressCallBack callback) { progressCallBack = callback; }
  BeforeProcessCallBack getBeforeProcess() const { return beforeProcess; }
  void setBeforeProcess(BeforeProcessCallBack callback) { beforeProcess = callback; }

  std::list<FileInfo>::iterator beginFiles() { return fileList.begin(); }
  std::list<FileInfo>::iterator endFiles() { return fileList.end(); }
  void clearFileList() { fileList.clear(); }
  void addFile(const std::string& fileName, const std::string& rootDir, const std::string& localDir);
  // Replaces the file list from a "files" element.
  void loadFromXML(DXml::Node* node);
  void loadFromFile(const std::string& path);

  // Runs the batch. Settings that cannot be loaded leave by exception before
  // any file is touched; every failure of one file is reported and confined
  // to that file.
  void process();

  // Why the most recent failed file failed, for hosts that show reasons;
  // valid during that file's report.
  const std::string& getLastError() const { return lastError; }

  static std::string f_errStr;

 private:
  // Optimizes one entry; returns false when the batch is asked to stop.
  bool processEntry(FileOptimizer& optimizer, const FileInfo& info, int& completedCount);
  int report(int completedCount, const FileInfo& info, int originalSize, int newSize, int state);

  std::string bakDir;
  bool makeBat = false;
  std::string cfgFileName;
  std::string listFileName;
  std::list<FileInfo> fileList;
  ProgressCallBack progressCallBack = nullptr;
  BeforeProcessCallBack beforeProcess = nullptr;
  DestinationType destinationType = Itself;
  std::string destinationDir;
  std::string lastError;
};

}  // namespace HTML
