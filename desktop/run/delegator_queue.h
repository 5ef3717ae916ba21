// Carries the worker's reports to the main thread: the worker appends, the
// main thread executes and deletes; one lock guards each queue operation.
#pragma once

#include <deque>
#include <memory>

#include <QMutex>
#include <QString>

#include "run/results_list.h"

namespace trimdesk {

class ProgressSink;

// A deferred action, performed on the main thread.
class TDelegator {
 public:
  virtual ~TDelegator() = default;
  virtual int Execute(TFilesList& results, ProgressSink& progress) = 0;
};

// One file's report: recorded in the results and shown as a row.
class TAddFileDelegator final : public TDelegator {
 public:
  TAddFileDelegator(const QString& fileName, int originalSize, int newSize, int state, const QString& message,
                    int fileIndex, const QString& reason = QString());
  // Returns the cancel flag, as the report's answer would be.
  int Execute(TFilesList& results, ProgressSink& progress) override;

 private:
  TFileInfo m_info;
};

class TDelegatorList {
 public:
  TDelegatorList() = default;
  TDelegatorList(const TDelegatorList&) = delete;
  TDelegatorList& operator=(const TDelegatorList&) = delete;
  ~TDelegatorList() { Clear(); }

  void Append(std::unique_ptr<TDelegator> delegator);
  int Count() const;
  // The entry stays valid until it is deleted: only the main thread deletes.
  TDelegator* At(int index) const;
  void DeleteAt(int index);
  void Clear();

 private:
  mutable QMutex m_lock;
  std::deque<std::unique_ptr<TDelegator>> m_items;
};

}  // namespace trimdesk
