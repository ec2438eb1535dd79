/*
 * Reads whole files under a size limit and replaces files by way of a temporary one.
 * WriteFileDurably creates the folder, writes and flushes the temporary file, renames it over the
 * target and flushes the folder; the first step that fails decides the message and the errno.
 * Writes to the same path must not overlap, since they share one temporary name.
 */
#include "platform/core/durable_file.h"

#include "platform/core/folder_sync.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace platform {

namespace {

// One call may take fewer bytes than offered, so the loop goes on from there: if 4 of 10 are
// taken, the next call offers the last 6. Returns 0 or the errno.
int WriteAll(int fd, std::string_view data) {
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<size_t>(n);
  }
  return 0;
}

// A bare file name has no parent path, so "a.json" gives ".", the current folder.
std::string FolderOf(const std::string& path) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  return folder.empty() ? std::string(".") : folder.string();
}

}  // namespace

std::function<int(const std::string& path, size_t bytes)>& WriteFault() {
  static std::function<int(const std::string&, size_t)> fault;
  return fault;
}

std::string ErrorText(int err) {
  return std::generic_category().message(err);
}

std::string Quoted(std::string_view s) {
  // Built by appending: GCC 12 warns falsely (-Wrestrict) about "'" + std::string(s).
  std::string out;
  out.reserve(s.size() + 2);
  out += '\'';
  out += s;
  out += '\'';
  return out;
}

int ReadWholeFile(const std::string& path, std::string& out, size_t limit) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  // The text is appended to what `out` already holds; the limit counts only the bytes after this
  // mark, and an oversized file is cut back to it.
  const size_t start = out.size();
  // Room for the whole file at once: kept texts (resources, fonts) take no more than their size.
  if (struct stat st; ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    if (static_cast<uint64_t>(st.st_size) > limit) {
      ::close(fd);
      return EFBIG;
    }
    out.reserve(start + static_cast<size_t>(st.st_size));
  }
  char buf[1 << 14];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0) {
      // Files that grow while read, and devices, stop at the limit too.
      if (out.size() - start + static_cast<size_t>(n) > limit) {
        ::close(fd);
        out.resize(start);
        out.shrink_to_fit();
        return EFBIG;
      }
      out.append(buf, static_cast<size_t>(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      // Saved first, as close may change errno.
      const int err = errno;
      ::close(fd);
      return err;
    }
  }
  ::close(fd);
  return 0;
}

std::string WriteFileDurably(const std::string& path, std::string_view text, int* error) {
  return WriteFileDurably(path, std::span<const std::string_view>(&text, 1), error);
}

std::string WriteFileDurably(const std::string& path, std::span<const std::string_view> pieces,
                             int* error) {
  if (error) *error = 0;
  const auto fail = [error](int err, std::string what) {
    if (error) *error = err;
    return what + ": " + ErrorText(err);
  };
  const std::string folder = FolderOf(path);
  const std::string temp = path + ".tmp";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return fail(ec.value(), "cannot create folder " + Quoted(folder));

  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail(errno, "cannot create " + Quoted(temp));
  size_t size = 0;
  for (std::string_view piece : pieces)
    size += piece.size();
  // A fault skips the writing and the flush but still passes through the close and unlink of a
  // real failure.
  int err = WriteFault() ? WriteFault()(path, size) : 0;
  for (size_t i = 0; err == 0 && i < pieces.size(); ++i)
    err = WriteAll(fd, pieces[i]);
  std::string step = "cannot write " + Quoted(temp);
  // Flushed before the rename; otherwise a crash could leave the final name on content that never
  // reached the disk.
  if (err == 0 && ::fsync(fd) != 0) {
    err = errno;
    step = "cannot flush " + Quoted(temp);
  }
  // Closes in every case, but its error counts only if nothing failed earlier.
  if (::close(fd) != 0 && err == 0) {
    err = errno;
    step = "cannot close " + Quoted(temp);
  }
  if (err == 0 && ::rename(temp.c_str(), path.c_str()) != 0) {
    err = errno;
    step = "cannot replace it with " + Quoted(temp);
  }
  if (err != 0) {
    ::unlink(temp.c_str());
    return fail(err, step);
  }
  // The new content is already in place here; a failure means that the rename itself may not
  // outlast a crash.
  if (const int sync_err = SyncFolder(folder); sync_err != 0)
    return fail(sync_err, "cannot flush folder " + Quoted(folder));
  return {};
}

}  // namespace platform
