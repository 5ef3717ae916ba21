// What a run's reports act on, on the main thread: the progress window in the
// program, a plain recorder in tests.
#pragma once

#include <QString>
#include <QtGlobal>

namespace trimdesk {

class ProgressSink {
 public:
  virtual ~ProgressSink() = default;
  virtual qint64 GaugePosition() const = 0;
  virtual void SetGaugePosition(qint64 position) = 0;
  virtual void CountError() = 0;
  virtual void AddResultRow(const QString& fileName, int originalSize, int newSize, int state,
                            const QString& message) = 0;
  // 0 while the run may go on, -1 once the user asked it to stop.
  virtual int CancelFlag() const = 0;
};

}  // namespace trimdesk
