// Ways to make a store file unwritable for a while, for the tests of saving that never blocks:
// a file locked against changes (the immutable attribute as root, mode 0444 otherwise), a
// read-only bind mount, a tiny filesystem that fills up, and a directory where SQLite wants a
// journal file. Each undoes itself; each says why it cannot be arranged on this machine.
#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace hbtest {

// Sets or clears the immutable attribute; false where the file system or the rights do not
// allow it.
inline bool setImmutable(const std::string& file, bool on) {
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ok && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return ok;
}

// Clears the immutable attribute of a file when the test ends, whatever way it ends, so that
// its temporary folder can be removed.
class ImmutableGuard {
  public:
    explicit ImmutableGuard(std::string file) : file_(std::move(file)) {}
    ~ImmutableGuard() { setImmutable(file_, false); }
    ImmutableGuard(const ImmutableGuard&) = delete;
    ImmutableGuard& operator=(const ImmutableGuard&) = delete;

  private:
    std::string file_;
};

// A mount made by a test and taken down when it ends (lazily, so an open file cannot keep it).
class TestMount {
  public:
    TestMount() = default;
    TestMount(const TestMount&) = delete;
    TestMount& operator=(const TestMount&) = delete;
    ~TestMount() {
        if (!target_.empty()) umount2(target_.c_str(), MNT_DETACH);
    }

    // A tmpfs of `size` (mount's size= text) at `target`.
    bool tmpfs(const std::string& target, const std::string& size) {
        std::filesystem::create_directories(target);
        if (mount("tmpfs", target.c_str(), "tmpfs", 0, ("size=" + size).c_str()) != 0)
            return fail("cannot mount a tmpfs");
        target_ = target;
        return true;
    }
    // `source` seen at `target` as well.
    bool bind(const std::string& source, const std::string& target) {
        std::filesystem::create_directories(target);
        if (mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0)
            return fail("cannot bind-mount");
        target_ = target;
        return true;
    }
    // `source` seen read-only at `target`.
    bool readOnlyBind(const std::string& source, const std::string& target) {
        return bind(source, target) && setReadOnly(true);
    }
    // Turns a bind mount read-only or writable again.
    bool setReadOnly(bool readOnly) {
        unsigned long flags = MS_REMOUNT | MS_BIND | (readOnly ? MS_RDONLY : 0);
        if (mount(nullptr, target_.c_str(), nullptr, flags, nullptr) != 0)
            return fail("cannot remount");
        return true;
    }
    const std::string& why() const { return why_; }

  private:
    bool fail(const char* what) {
        why_ = std::string(what) + " here: " + std::strerror(errno);
        return false;
    }
    std::string target_;
    std::string why_;
};

// Fills the file system holding `folder` with one file until it is full; removing the file
// frees the space again.
inline bool fillDisk(const std::string& filler) {
    int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    static const std::string block(64 * 1024, 'f');
    for (size_t size = block.size(); size > 0; size /= 2) {
        while (::write(fd, block.data(), size) == static_cast<ssize_t>(size)) {
        }
    }
    const bool full = errno == ENOSPC;
    ::close(fd);
    return full;
}

}  // namespace hbtest
