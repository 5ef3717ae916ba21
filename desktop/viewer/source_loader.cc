#include "viewer/source_loader.h"

#include <QFile>
#include <QThread>

#include "util/numbers.h"
#include "viewer/source_text.h"

namespace trimdesk {

namespace {
// How many bytes a UTF-8 character that starts with `lead` has; 0 for a byte
// that starts none.
int Utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 0;
}

}  // namespace

QByteArray WholeCharacters(const QByteArray& bytes) {
  const qsizetype end = bytes.size();
  // Back over the continuation bytes of the last character.
  for (qsizetype start = end - 1; start >= 0 && start >= end - 4; --start) {
    const auto byte = static_cast<unsigned char>(bytes[start]);
    if ((byte & 0xC0) == 0x80) continue;
    const int length = Utf8Length(byte);
    return length > 1 && start + length > end ? bytes.left(start) : bytes;
  }
  return bytes;
}

QString PartialNote(qint64 shownBytes, qint64 fileSize) {
  return QStringLiteral("Showing the first %1 of %2").arg(ReadableSize(shownBytes), ReadableSize(fileSize));
}

SourceLoader::SourceLoader(QObject* parent) : QObject(parent) { qRegisterMetaType<LoadedSource>(); }

SourceLoader::~SourceLoader() {
  Cancel();
  if (m_thread) m_thread->wait();
}

bool SourceLoader::IsRunning() const { return m_thread && m_thread->isRunning(); }

void SourceLoader::Cancel() {
  if (m_cancel) m_cancel->store(true);
}

void SourceLoader::Start(const QString& path, qint64 limit) {
  Cancel();
  if (m_thread) m_thread->wait();
  delete m_thread;
  auto cancel = std::make_shared<std::atomic_bool>(false);
  m_cancel = cancel;
  // The thread works on copies and reports only by queued signals.
  m_thread = QThread::create([this, path, limit, cancel] {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
      emit failed(file.errorString());
      return;
    }
    const qint64 fileSize = file.size();
    const qint64 wanted = qMin(fileSize, limit);
    QByteArray bytes;
    // A file whose status gives too small a size (as those of /proc do) is
    // read to its end or to the limit.
    const qint64 reading = fileSize < limit ? limit : wanted;
    bytes.reserve(static_cast<qsizetype>(qMin(wanted, kShownBytes)));
    while (bytes.size() < reading) {
      if (cancel->load()) {
        emit cancelled();
        return;
      }
      const QByteArray chunk = file.read(qMin(kChunkBytes, reading - bytes.size()));
      if (chunk.isEmpty()) {
        if (file.error() != QFileDevice::NoError) {
          emit failed(file.errorString());
          return;
        }
        break;
      }
      bytes += chunk;
      emit progress(bytes.size(), wanted);
    }
    if (cancel->load()) {
      emit cancelled();
      return;
    }
    LoadedSource source;
    source.fileSize = qMax(fileSize, static_cast<qint64>(bytes.size()));
    const QByteArray shown = source.fileSize > bytes.size() ? WholeCharacters(bytes) : bytes;
    source.shownBytes = shown.size();
    source.text = DecodeSourceText(shown);
    emit loaded(source);
  });
  m_thread->setParent(this);
  m_thread->start();
}

}  // namespace trimdesk
