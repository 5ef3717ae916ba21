// Runs folder scans one after another, one step of a scan per turn of the
// event loop, so that the window repaints and the scan ends without a nested
// event loop.
#pragma once

#include <deque>

#include <QObject>
#include <QTimer>

#include "adding/folder_scan.h"

namespace trimdesk {

class FolderScanQueue : public QObject {
  Q_OBJECT

 public:
  // Each step finds at least batchFiles files, or ends its scan.
  FolderScanQueue(FolderScan::AddFile add, int batchFiles, QObject* parent = nullptr);

  // Queues a scan of root; it starts when the scans before it have ended.
  void Enqueue(const QString& root, const QStringList& patterns, FolderLister lister = ListFolder);
  bool Busy() const { return !m_scans.empty(); }

 signals:
  // A scan begins: the first of an idle queue, or the next one after a scan ended.
  void ScanStarted();
  // A step is about to add files.
  void StepStarting();
  // A step added its files; scanDone when its scan has ended.
  void StepEnded(bool scanDone, int filesFound);
  // The last queued scan ended.
  void Finished();

 private:
  void RunStep();

  FolderScan::AddFile m_add;
  int m_batchFiles;
  std::deque<FolderScan> m_scans;
  bool m_started = false;  // the front scan has announced itself
  QTimer m_timer;
};

}  // namespace trimdesk
