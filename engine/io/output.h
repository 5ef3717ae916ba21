// Where the optimizing pass writes: one buffered writer (Output) that hands
// large blocks to a destination (OutputSink): a file, a string, or whatever
// a host or a test puts there.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "io/lib_exception.h"
#include "trimlet_export.h"

namespace lib {

// The destination of an output. It takes the output in blocks, never piece
// by piece. A failed write or end is remembered by the Output in front of
// it and reported once, when the output ends.
class TRIMLET_API OutputSink {
 public:
  // The block size an Output uses unless its sink asks for smaller blocks.
  static constexpr std::size_t kBlockBytes = 64 * 1024;

  virtual ~OutputSink();
  // Writes all of the bytes of a block; false when they could not be
  // written.
  virtual bool put(const char* data, std::size_t length) = 0;
  // Completes the output after the last block; false when that failed.
  virtual bool finish() { return true; }
  // The largest block the sink takes, at least 1; the Output collects that
  // many bytes before it hands them on (a larger write goes on whole).
  virtual std::size_t blockBytes() const { return kBlockBytes; }
  // The reason given when a write or the end failed.
  virtual std::string failureText() const { return "Can not write the output"; }
};

// Appends the output to a string.
class TRIMLET_API StringSink final : public OutputSink {
 public:
  explicit StringSink(std::string& text) : m_text(text) {}
  bool put(const char* data, std::size_t length) override {
    m_text.append(data, length);
    return true;
  }

 private:
  std::string& m_text;
};

// Writes the output to a file, created or truncated by open(). The blocks go
// to the system as they come: the file has no buffer of its own.
class TRIMLET_API FileSink final : public OutputSink {
 public:
  explicit FileSink(const std::string& name) : m_name(name) {}
  // Closes a file that is still open, without a report.
  ~FileSink() override;
  FileSink(const FileSink&) = delete;
  FileSink& operator=(const FileSink&) = delete;

  const std::string& getName() const { return m_name; }
  bool isOpen() const { return m_handle != nullptr; }
  // Raises code 5 when the file cannot be created.
  void open();

  // Without an open file the bytes go nowhere, as a write to a closed stream.
  bool put(const char* data, std::size_t length) override;
  // Closes the file; false when it held a write error or the close failed.
  bool finish() override;
  // "Can not close file : "NAME" (the system's reason)".
  std::string failureText() const override;

 private:
  std::string m_name;
  std::FILE* m_handle = nullptr;
  // The system's error of the first write or close that failed; 0 for none.
  int m_error = 0;
};

// The front the pass writes to. Writes collect in a buffer and go to the
// sink in blocks (as large as the sink takes); a block that fails is
// remembered and makes end() fail, so a short output is never taken for a
// finished one.
class TRIMLET_API Output {
 public:
  Output() : m_buffer(new char[kBufferBytes]) {}
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  // Sends the following writes to `sink`, or nowhere for null, forgetting
  // what the previous sink had not received yet.
  void begin(OutputSink* sink);
  // Passes the buffer on, finishes the sink and lets it go; raises code 6
  // with the sink's failure text when a write or the finish failed.
  void end();
  bool hasSink() const { return m_sink != nullptr; }
  // The bytes written since begin(), the capture's included: where the
  // output stands, for a pass that asks whether anything was written
  // between two of its steps.
  std::size_t written() const { return m_passed + m_used; }

  // While a capture is set, the output goes to it instead of the sink, so
  // that a caller can look at a piece of output before it commits to it.
  // The buffer serves both, so writing costs the same. Returns the capture
  // set before.
  std::string* setCapture(std::string* capture) {
    flush();
    std::swap(m_capture, capture);
    return capture;
  }

  // The writes of the pass are a few bytes each: a call would cost more
  // than the copy.
  TRIMLET_ALWAYS_INLINE void write(const char* data, std::size_t length) {
    if (length <= m_limit - m_used) {
      copyInto(m_buffer.get() + m_used, data, length);
      m_used += length;
    } else {
      writeSlow(data, length);
    }
  }
  TRIMLET_ALWAYS_INLINE void write(std::string_view text) { write(text.data(), text.size()); }
  TRIMLET_ALWAYS_INLINE void write(char c) {
    if (m_used < m_limit) {
      m_buffer[m_used++] = c;
    } else {
      writeSlow(&c, 1);
    }
  }

 private:
  static constexpr std::size_t kBufferBytes = OutputSink::kBlockBytes;

  // Most writes are a few bytes: those are copied without a call, in two
  // overlapping moves of a word or half a word.
  TRIMLET_ALWAYS_INLINE static void copyInto(char* to, const char* from, std::size_t length) {
    if (length > 16) {
      std::memcpy(to, from, length);
    } else if (length >= 8) {
      std::uint64_t head, tail;
      std::memcpy(&head, from, 8);
      std::memcpy(&tail, from + length - 8, 8);
      std::memcpy(to, &head, 8);
      std::memcpy(to + length - 8, &tail, 8);
    } else if (length >= 4) {
      std::uint32_t head, tail;
      std::memcpy(&head, from, 4);
      std::memcpy(&tail, from + length - 4, 4);
      std::memcpy(to, &head, 4);
      std::memcpy(to + length - 4, &tail, 4);
    } else if (length > 0) {
      to[0] = from[0];
      to[length / 2] = from[length / 2];
      to[length - 1] = from[length - 1];
    }
  }

  void writeSlow(const char* data, std::size_t length);
  // Empties the buffer into the capture or the sink.
  void flush();
  void writeThrough(const char* data, std::size_t length);

  OutputSink* m_sink = nullptr;
  bool m_failed = false;
  std::size_t m_used = 0;
  // The bytes passed on from the buffer, or past it, since begin().
  std::size_t m_passed = 0;
  // The part of the buffer in use for the current sink.
  std::size_t m_limit = kBufferBytes;
  std::unique_ptr<char[]> m_buffer;
  std::string* m_capture = nullptr;
};

// An output to a named file: the pair of a FileSink and an Output.
class TRIMLET_API OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  const std::string& getName() const { return m_name; }
  void setName(const std::string& name) { m_name = name; }
  bool isOpen() const { return m_file && m_file->isOpen(); }

  // Closes a file that is still open, then creates or truncates the file.
  void open();
  // Flushes and closes; raises code 6 when a write or the close failed.
  void close();

  std::string* setCapture(std::string* capture) { return m_output.setCapture(capture); }
  void write(const char* data, std::size_t length) { m_output.write(data, length); }

 private:
  std::string m_name;
  std::unique_ptr<FileSink> m_file;
  Output m_output;
};

}  // namespace lib
