// A result written beside the file it replaces and moved over it in one
// step, so that the file is never missing, half written, or open to more
// people than it was.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "trimlet_export.h"

namespace lib {

// What a file was when it was read: enough to notice that it was edited,
// resized or replaced since.
struct TRIMLET_API FileStamp {
  unsigned long long device = 0;
  unsigned long long inode = 0;
  long long size = 0;
  long long modifiedSeconds = 0;
  long long modifiedNanoseconds = 0;

  // The stamp of the file at `path`, links followed; nothing when its status
  // cannot be read.
  static std::optional<FileStamp> of(const std::string& path);

  bool operator==(const FileStamp&) const = default;
};

// Owns a new temporary file beside its target until commit() moves it over
// the target; a temporary that is not committed is removed. Failures raise
// LibException naming the target and the system's reason: code 5 (create),
// 3 (owner or permissions), 6 (write or flush), 2 (rename), 8 (the original
// changed during the run). On Windows the move is MoveFileExW, replacing and
// written through; a target that another program holds open without leave
// to delete it stays as it is, and the commit fails with the system's reason.
class TRIMLET_API ReplacementFile {
 public:
  // The reason of a commit refused because the original changed.
  static constexpr const char* kChangedMessage = "File changed during the run, left as it was : ";

  // Creates ".NAME.XXXXXX" in the target's folder: a name that did not exist,
  // never opened through a link, with the permission bits of `like` from the
  // start (those of a new file when `like` cannot be read) and, where the
  // system allows it, its owner and group. On Windows the temporary takes the
  // hidden, system and archive attributes of `like`; its access rights come
  // from the folder, as those of the file it replaces do.
  ReplacementFile(const std::string& target, const std::string& like);
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  const std::string& target() const { return m_target; }
  const std::string& temporaryPath() const { return m_temporary; }

  void write(std::string_view bytes);

  // Flushes the result to the disk and moves it over the target. With a
  // stamp, the file at `original` must still match it, or the target stays
  // as it is.
  void commit();
  void commit(const std::string& original, const std::optional<FileStamp>& stamp);

 private:
  void close();

  std::string m_target;
  std::string m_temporary;
#if defined(_WIN32)
  void* m_handle = nullptr;  // the temporary's HANDLE while it is open
#else
  int m_fd = -1;
#endif
  bool m_committed = false;
};

}  // namespace lib
