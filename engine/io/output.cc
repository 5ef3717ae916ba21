/*
 * Implements the buffered writer and its file destination. Output gathers writes in one
 * block-sized buffer and passes full blocks through writeThrough, either to a capture string or to
 * the sink, remembering a failed put; end() flushes, finishes the sink and throws code 6 if either
 * step failed. FileSink drives an unbuffered C stream and keeps the first system error for its
 * failure text. OutputFile pairs the two: open() creates the sink and begins the Output on it,
 * close() ends it.
 */
#include "io/output.h"

#include <algorithm>
#include <cerrno>

#include "io/native_path.h"

namespace lib {

namespace {

const char kQuote = '"';

}  // namespace

LibException::~LibException() = default;

OutputSink::~OutputSink() = default;

FileSink::~FileSink() {
  if (m_handle) std::fclose(m_handle);
}

void FileSink::open() {
  // Reopening drops any earlier handle without a report and forgets its error; errno is cleared
  // first so that a failure that sets no errno is reported as EIO.
  if (m_handle) std::fclose(m_handle);
  m_error = 0;
  errno = 0;
  m_handle = openFile(m_name, "wb");
  if (!m_handle) {
    const int error = errno != 0 ? errno : EIO;
    throw LibException(5, std::string("Can not open file : ") + kQuote + m_name + kQuote + " for write (" +
                              std::strerror(error) + ")");
  }
  // The Output in front collects the blocks: a second buffer here would
  // only copy them once more.
  std::setvbuf(m_handle, nullptr, _IONBF, 0);
}

bool FileSink::put(const char* data, std::size_t length) {
  if (!m_handle) return true;
  errno = 0;
  if (std::fwrite(data, 1, length, m_handle) == length) return true;
  // Only the first failure's errno is kept, so the reason of the original failure survives later
  // writes.
  if (m_error == 0) m_error = errno != 0 ? errno : EIO;
  return false;
}

bool FileSink::finish() {
  // The handle is cleared before it is closed, so a second finish() or the destructor never closes
  // it again, even when fclose fails. ferror must be read before fclose, since the stream cannot
  // be asked afterwards.
  std::FILE* handle = m_handle;
  m_handle = nullptr;
  if (!handle) return true;
  const bool failed = std::ferror(handle) != 0;
  errno = 0;
  const bool closeFailed = std::fclose(handle) != 0;
  if (closeFailed && m_error == 0) m_error = errno != 0 ? errno : EIO;
  if (failed && m_error == 0) m_error = EIO;
  return !failed && !closeFailed;
}

std::string FileSink::failureText() const {
  std::string text = std::string("Can not close file : ") + kQuote + m_name + kQuote;
  if (m_error != 0) text += std::string(" (") + std::strerror(m_error) + ")";
  return text;
}

void Output::begin(OutputSink* sink) {
  m_sink = sink;
  m_failed = false;
  m_used = 0;
  m_passed = 0;
  // The sink's block size is clamped to 1..kBufferBytes: a sink asking for 0 gets 1-byte blocks,
  // one asking for more than the buffer gets the buffer's size.
  m_limit = sink ? std::clamp<std::size_t>(sink->blockBytes(), 1, kBufferBytes) : kBufferBytes;
}

void Output::end() {
  OutputSink* sink = m_sink;
  if (!sink) return;
  flush();
  m_sink = nullptr;
  m_limit = kBufferBytes;
  // The write failure is read before finish(), so it still throws when the close succeeds; m_sink
  // is already null, so after the throw the Output is detached from the sink.
  const bool failed = m_failed;
  if (!sink->finish() || failed) throw LibException(6, sink->failureText());
}

void Output::flush() {
  if (m_used == 0) return;
  writeThrough(m_buffer.get(), m_used);
  m_used = 0;
}

void Output::writeThrough(const char* data, std::size_t length) {
  m_passed += length;
  if (m_capture) {
    m_capture->append(data, length);
  } else if (m_sink && !m_sink->put(data, length)) {
    m_failed = true;
  }
}

void Output::writeSlow(const char* data, std::size_t length) {
  // Without a sink the bytes go nowhere.
  if (!m_sink && !m_capture) return;
  flush();
  // After the flush the buffer is empty. A write at least one block long bypasses it: with a
  // 4096-byte limit, a 5000-byte write goes straight through, while 3000 bytes start a fresh
  // buffer.
  if (length >= m_limit) {
    writeThrough(data, length);
    return;
  }
  std::memcpy(m_buffer.get(), data, length);
  m_used = length;
}

OutputFile::~OutputFile() {
  try {
    close();
  } catch (const LibException&) {
    // A destructor cannot report; the pass that failed has already thrown.
  }
}

void OutputFile::open() {
  close();
  auto file = std::make_unique<FileSink>(m_name);
  file->open();
  m_file = std::move(file);
  m_output.begin(m_file.get());
}

void OutputFile::close() {
  if (!m_file) return;
  // The sink moves to a local, so m_file is already null if end() throws (a second close() returns
  // at once) and the sink lives until end() has finished with it.
  std::unique_ptr<FileSink> file = std::move(m_file);
  m_output.end();
}

}  // namespace lib
