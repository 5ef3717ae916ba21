/*
 * Runs the engine library on a worker thread and turns its callbacks into queued reports for the
 * main thread. Start publishes the run in g_currentRun, through which the free callbacks
 * OnProgress and OnBeforeProcess find it, then starts Worker, whose run calls Work. Work loads the
 * library, resolves Trimify and the optional failure-reason entry, copies the work order into a
 * zero-padded buffer, calls Trimify and unloads; a load, lookup or call failure is shown through
 * ShowErrorAndWait, which blocks the worker until the main thread's error box returns. The main
 * thread executes reports with Drain and learns the current file through the coalesced
 * CurrentFileChanged signal.
 */
#include "run/optimization_run.h"

#include <cstring>
#include <exception>
#include <type_traits>
#include <vector>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLibrary>
#include <QThread>

#include "run/progress_sink.h"

namespace trimdesk {

namespace {

// The run whose worker the engine's callbacks report to; calls never overlap.
std::atomic<OptimizationRun*> g_currentRun{nullptr};

constexpr int kHexDigits = 8;
constexpr int kHexBase = 16;
const QChar kCarriageReturn = u'\r';

// A function-local static, so the hook exists before its first use and is shared by every run.
std::function<void()>& ReportHook() {
  static std::function<void()> hook;
  return hook;
}

}  // namespace

class OptimizationRun::Worker final : public QThread {
 public:
  explicit Worker(OptimizationRun* run) : m_run(run) {}

 protected:
  void run() override { m_run->Work(); }

 private:
  OptimizationRun* m_run;
};

void SetReportHook(std::function<void()> hook) { ReportHook() = std::move(hook); }

QString EngineLibraryFileName() {
#if defined(Q_OS_WIN)
  return QStringLiteral("Trimlet.dll");
#elif defined(Q_OS_MACOS)
  return QStringLiteral("libTrimlet.dylib");
#else
  return QStringLiteral("libTrimlet.so");
#endif
}

QString LoadErrorText(const QString& fileName, qint64 code, const QString& description) {
  // The code is shown as an unsigned 32-bit upper-case hex number padded to eight digits: -1 gives
  // FFFFFFFF, and the 0 that Work passes gives 00000000.
  const QString hex = QString::number(quint32(code), kHexBase).toUpper().rightJustified(kHexDigits, u'0');
  return QStringLiteral("Cannot load %1 Error code : %2(#%3)").arg(fileName).arg(code).arg(hex) + kCarriageReturn +
         description;
}

QString MissingEntryText() { return QStringLiteral("Cannot find Trimify function."); }

QString FailedCallText(const QString& reason) {
  return QStringLiteral("The optimization stopped: %1")
      .arg(reason.isEmpty() ? QStringLiteral("no reason given") : reason);
}

// The engine calls these through the types of trimlet.h, and reports states
// with the numbers the file table shows.
static_assert(std::is_same_v<decltype(&OnProgress), TrimletProgressCallback>);
static_assert(std::is_same_v<decltype(&OnBeforeProcess), TrimletBeforeProcessCallback>);
static_assert(kStateProcessed == TRIMLET_STATE_DONE && kStateFailed == TRIMLET_STATE_FAILED);

int OnProgress(int, const char* relativePath, int originalSize, int newSize, int state, const char* message) {
  OptimizationRun* run = g_currentRun.load();
  // With no run published there is nothing to report to; 0 is the value of an uncanceled run.
  if (!run) return 0;
  if (ReportHook()) ReportHook()();
  // The fixed message stays as it came; the engine's reason travels beside it.
  QString reason;
  // The reason is asked for only on failed files and only when the library exported that entry.
  if (state == kStateFailed && run->m_failureReason) {
    if (const char* text = run->m_failureReason()) reason = QString::fromUtf8(text);
  }
  // The report is queued rather than shown because this runs on the worker; m_fileIndex is the
  // index OnBeforeProcess gave the current file.
  run->m_queue.Append(std::make_unique<TAddFileDelegator>(QString::fromUtf8(relativePath), originalSize, newSize, state,
                                                          QString::fromUtf8(message), run->m_fileIndex, reason));
  return run->CancelFlag();
}

int OnBeforeProcess(const char* relativePath) {
  OptimizationRun* run = g_currentRun.load();
  if (!run) return 0;
  // m_fileIndex starts at -1, so the first file gets index 0.
  ++run->m_fileIndex;
  run->PostCurrentFile(QString::fromUtf8(relativePath));
  return 0;
}

OptimizationRun::OptimizationRun(const QString& libraryPath, const QByteArray& fileList, ErrorBox showError,
                                 QObject* parent)
    : QObject(parent), m_libraryPath(libraryPath), m_fileList(fileList), m_showError(std::move(showError)) {}

OptimizationRun::~OptimizationRun() {
  // Joining first means no callback can still be touching this object when its members are
  // destroyed.
  if (m_thread) m_thread->wait();
  OptimizationRun* self = this;
  // Clears the global only if it still points at this run, so a run published after it is left in
  // place.
  g_currentRun.compare_exchange_strong(self, nullptr);
}

void OptimizationRun::Start() {
  // Published before the worker starts, so the engine's first callback already finds the run.
  g_currentRun.store(this);
  // Set here rather than in the worker, so a Drain right after Start sees a running worker and
  // cannot answer kEnded.
  m_running.store(true);
  m_thread = std::make_unique<Worker>(this);
  m_thread->start();
}

void OptimizationRun::Work() {
  QLibrary library(m_libraryPath);
  if (!library.load()) {
    ShowErrorAndWait(LoadErrorText(QFileInfo(m_libraryPath).fileName(), 0, library.errorString()));
  } else if (auto trimify = reinterpret_cast<TrimifyFunction>(library.resolve(TRIMIFY_SYMBOL)); !trimify) {
    ShowErrorAndWait(MissingEntryText());
    library.unload();
  } else {
    m_failureReason = reinterpret_cast<TrimletFailureReasonFunction>(library.resolve(TRIMLET_FAILURE_REASON_SYMBOL));
    // QByteArray's bytes are copied without a terminator, so the kFileListSlackBytes zero bytes
    // after them end the text the engine reads.
    std::vector<char> text(size_t(m_fileList.size()) + kFileListSlackBytes, 0);
    std::memcpy(text.data(), m_fileList.constData(), size_t(m_fileList.size()));
    std::vector<char> error(TRIMIFY_ERROR_BUFFER_SIZE, 0);
    m_errorText.clear();
    // Exceptions are caught here because one leaving the thread would end the program; they become
    // result -1 with their text.
    try {
      m_resultCode = trimify(text.data(), error.data(), &OnProgress, &OnBeforeProcess);
      // strnlen bounds the read to the buffer, so an error text that fills it without a terminator
      // is still read within bounds.
      if (m_resultCode != 0)
        m_errorText = QString::fromUtf8(error.data(), qsizetype(strnlen(error.data(), error.size())));
    } catch (const std::exception& e) {
      m_resultCode = -1;
      m_errorText = QString::fromUtf8(e.what());
    } catch (...) {
      m_resultCode = -1;
      m_errorText = QStringLiteral("Unknown exception");
    }
    // Cleared before unloading so the pointer never outlives the library it points into.
    m_failureReason = nullptr;
    library.unload();
    // A refused work order or a broken-off batch is not a quiet end.
    if (m_resultCode != 0) ShowErrorAndWait(FailedCallText(m_errorText));
  }
  // Cleared last, after every report was queued, so a Drain that sees it false and then empties
  // the queue has executed every report.
  m_running.store(false);
}

void OptimizationRun::ShowErrorAndWait(const QString& text) {
  QMetaObject::invokeMethod(
      this, [this, text] { m_showError(text); }, Qt::BlockingQueuedConnection);
}

void OptimizationRun::PostCurrentFile(const QString& path) {
  const QMutexLocker locker(&m_currentFileLock);
  m_currentFile = path;
  // Only one event is in flight at a time: later paths overwrite m_currentFile, and the pending
  // event emits whichever is newest when it runs.
  if (m_currentFilePosted) return;
  m_currentFilePosted = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        QString current;
        {
          const QMutexLocker inner(&m_currentFileLock);
          current = m_currentFile;
          m_currentFilePosted = false;
        }
        emit CurrentFileChanged(current);
      },
      Qt::QueuedConnection);
}

OptimizationRun::DrainState OptimizationRun::Drain(TFilesList& results, ProgressSink& progress,
                                                   std::chrono::milliseconds slice) {
  // Read before draining: if the worker ends mid-drain, reports it queued last may still be
  // waiting, so this drain answers kWaiting and the next one sees the end.
  const bool workerEnded = !Running();
  QElapsedTimer clock;
  clock.start();
  // At least one report per drain, so that even a zero slice makes progress.
  while (m_queue.Count() > 0) {
    m_queue.At(0)->Execute(results, progress);
    m_queue.DeleteAt(0);
    // The clock is checked only after a report has run; with a 50 ms slice and reports still
    // queued after 50 ms, kMore is returned.
    if (m_queue.Count() > 0 && clock.elapsed() >= slice.count()) return DrainState::kMore;
  }
  return workerEnded ? DrainState::kEnded : DrainState::kWaiting;
}

}  // namespace trimdesk
