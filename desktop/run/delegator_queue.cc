/*
 * Implements the queue that hands file reports from the worker to the main thread, and the one
 * report type placed in it. Each queue operation takes the lock on its own, so nothing is held
 * between an At and the following DeleteAt; entries stay valid only because the main thread alone
 * removes them. TAddFileDelegator::Execute records the report, advances the gauge by the file's
 * original size, counts failures and adds a display row.
 */
#include "run/delegator_queue.h"

#include <algorithm>

#include "run/progress_sink.h"

namespace trimdesk {

TAddFileDelegator::TAddFileDelegator(const QString& fileName, int originalSize, int newSize, int state,
                                     const QString& message, int fileIndex, const QString& reason)
    : m_info{state, originalSize, newSize, fileName, message, fileIndex, reason} {}

int TAddFileDelegator::Execute(TFilesList& results, ProgressSink& progress) {
  results.Add(m_info);
  // A size that could not be read (-1) moves nothing.
  progress.SetGaugePosition(progress.GaugePosition() + std::max(0, m_info.originalSize));
  if (m_info.state == kStateFailed) progress.CountError();
  progress.AddResultRow(m_info.fileName, m_info.originalSize, m_info.newSize, m_info.state,
                        m_info.state == kStateFailed ? FailureText(m_info.message, m_info.reason) : m_info.message);
  return progress.CancelFlag();
}

void TDelegatorList::Append(std::unique_ptr<TDelegator> delegator) {
  const QMutexLocker locker(&m_lock);
  m_items.push_back(std::move(delegator));
}

int TDelegatorList::Count() const {
  const QMutexLocker locker(&m_lock);
  return int(m_items.size());
}

TDelegator* TDelegatorList::At(int index) const {
  const QMutexLocker locker(&m_lock);
  return m_items[size_t(index)].get();
}

void TDelegatorList::DeleteAt(int index) {
  std::unique_ptr<TDelegator> removed;
  {
    const QMutexLocker locker(&m_lock);
    removed = std::move(m_items[size_t(index)]);
    m_items.erase(m_items.begin() + index);
  }
  // Freed outside the lock, so the worker never waits on a destructor.
}

void TDelegatorList::Clear() {
  while (Count() > 0) DeleteAt(0);
}

}  // namespace trimdesk
