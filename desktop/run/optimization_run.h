// One optimization run: a worker thread loads the engine library from the
// program's folder, calls Trimify over the work order and unloads it; the
// reports travel to the main thread through the delegator queue.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

#include <QByteArray>
#include <QMutex>
#include <QObject>
#include <QString>

#include "run/delegator_queue.h"
#include "trimlet.h"

class QThread;

namespace trimdesk {

inline constexpr int kFileListSlackBytes = 10;  // zero bytes after the work order's text

// The engine library's file name on this platform ("libTrimlet.so" here).
QString EngineLibraryFileName();
// "Cannot load <file> Error code : <code>(#<8 hex digits>)" + CR + the loader's description.
QString LoadErrorText(const QString& fileName, qint64 code, const QString& description);
QString MissingEntryText();
// Shown when the engine refused the work order or broke off the batch.
QString FailedCallText(const QString& reason);

// Test seam: called on the worker in every report, before it is queued and the
// cancel flag is read; empty (the default) for none.
void SetReportHook(std::function<void()> hook);

// The callbacks handed to the engine; they report to the run in progress.
int OnProgress(int completedCount, const char* relativePath, int originalSize, int newSize, int state,
               const char* message);
int OnBeforeProcess(const char* relativePath);

class OptimizationRun : public QObject {
  Q_OBJECT

 public:
  using ErrorBox = std::function<void(const QString& text)>;
  enum class DrainState { kMore, kWaiting, kEnded };

  // showError runs on the main thread while the worker waits for it to return.
  OptimizationRun(const QString& libraryPath, const QByteArray& fileList, ErrorBox showError,
                  QObject* parent = nullptr);
  // Waits for the worker, which must have ended or be about to (Running() false).
  ~OptimizationRun() override;

  // Sets the running flag and starts the worker; one run at a time per program.
  void Start();
  bool Running() const { return m_running.load(); }
  void Cancel() { m_cancel.store(-1); }
  int CancelFlag() const { return m_cancel.load(); }
  TDelegatorList& Queue() { return m_queue; }

  // Executes queued reports for at most `slice`, so that a burst never holds
  // the main thread. kMore: reports are left; kWaiting: the worker still runs;
  // kEnded: the worker had ended before this drain began and every report is done.
  DrainState Drain(TFilesList& results, ProgressSink& progress, std::chrono::milliseconds slice);

  // The engine's result (-1 when the call failed) and its reason; valid once the run has ended.
  int ResultCode() const { return m_resultCode; }
  QString ErrorText() const { return m_errorText; }

 signals:
  // The file the engine starts on; coalesced, so a fast batch posts few events.
  void CurrentFileChanged(const QString& relativePath);

 private:
  friend int OnProgress(int, const char*, int, int, int, const char*);
  friend int OnBeforeProcess(const char*);
  class Worker;

  void Work();
  void ShowErrorAndWait(const QString& text);
  void PostCurrentFile(const QString& path);

  const QString m_libraryPath;
  const QByteArray m_fileList;
  const ErrorBox m_showError;
  TDelegatorList m_queue;
  std::atomic<bool> m_running{false};
  std::atomic<int> m_cancel{0};
  std::unique_ptr<QThread> m_thread;

  // Worker only, until the running flag is cleared.
  int m_fileIndex = -1;
  TrimletFailureReasonFunction m_failureReason = nullptr;  // none when the library has no such entry
  int m_resultCode = 0;
  QString m_errorText;

  QMutex m_currentFileLock;
  QString m_currentFile;
  bool m_currentFilePosted = false;
};

}  // namespace trimdesk
