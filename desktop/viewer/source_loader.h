// Reads a file for the source viewer away from the window's thread: a huge
// file is read only up to a bounded prefix, with progress reported as it
// goes and a cancel that takes effect between chunks.
#pragma once

#include <atomic>
#include <memory>

#include <QByteArray>
#include <QObject>
#include <QString>

class QThread;

namespace trimdesk {

// What a load delivers: the text shown and how much of the file it is.
struct LoadedSource {
  QString text;
  qint64 fileSize = 0;
  qint64 shownBytes = 0;
  bool Partial() const { return shownBytes < fileSize; }
};

// A prefix of a file without the UTF-8 character its end cuts, so that the
// prefix of UTF-8 text still reads as UTF-8.
QByteArray WholeCharacters(const QByteArray& bytes);

// "Showing the first 8 MiB of 2.1 GiB".
QString PartialNote(qint64 shownBytes, qint64 fileSize);

class SourceLoader : public QObject {
  Q_OBJECT

 public:
  // The most of a file the viewer reads and shows.
  static constexpr qint64 kShownBytes = 8 * 1024 * 1024;
  // Bytes read between two looks at the cancel flag and two progress reports.
  static constexpr qint64 kChunkBytes = 256 * 1024;

  explicit SourceLoader(QObject* parent = nullptr);
  // Cancels a load that still runs and waits for its thread.
  ~SourceLoader() override;

  // Starts reading `path` in a thread of its own; one of loaded(), failed()
  // or cancelled() follows, delivered on the loader's thread.
  void Start(const QString& path, qint64 limit = kShownBytes);
  void Cancel();
  bool IsRunning() const;

 signals:
  void progress(qint64 done, qint64 total);
  void loaded(const trimdesk::LoadedSource& source);
  void failed(const QString& reason);
  void cancelled();

 private:
  QThread* m_thread = nullptr;
  std::shared_ptr<std::atomic_bool> m_cancel;
};

}  // namespace trimdesk

Q_DECLARE_METATYPE(trimdesk::LoadedSource)
