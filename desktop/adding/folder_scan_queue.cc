/*
 * Drives the queued scans from a zero-interval timer: each timeout runs one Step of the front
 * scan, so the event loop turns between steps. A scan leaves the deque only when done, and the
 * timer stops once the deque is empty.
 */
#include "adding/folder_scan_queue.h"

namespace trimdesk {

FolderScanQueue::FolderScanQueue(FolderScan::AddFile add, int batchFiles, QObject* parent)
    : QObject(parent), m_add(std::move(add)), m_batchFiles(batchFiles) {
  m_timer.setInterval(0);
  connect(&m_timer, &QTimer::timeout, this, &FolderScanQueue::RunStep);
}

void FolderScanQueue::Enqueue(const QString& root, const QStringList& patterns, FolderLister lister) {
  m_scans.emplace_back(root, patterns, std::move(lister));
  if (!m_timer.isActive()) m_timer.start();
}

void FolderScanQueue::RunStep() {
  if (m_scans.empty()) {
    m_timer.stop();
    return;
  }
  if (!m_started) {
    m_started = true;
    // Raised once per scan, on its first step; m_started is reset when that scan ends.
    emit ScanStarted();
  }
  FolderScan& scan = m_scans.front();
  emit StepStarting();
  const bool done = scan.Step(m_batchFiles, m_add);
  // Read before pop_front, which would destroy the scan behind this reference.
  const int found = scan.FilesFound();
  if (done) {
    m_scans.pop_front();
    m_started = false;
  }
  emit StepEnded(done, found);
  if (m_scans.empty()) {
    m_timer.stop();
    emit Finished();
  }
}

}  // namespace trimdesk
