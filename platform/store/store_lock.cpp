#include "platform/store/store_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <map>
#include <thread>
#include <utility>

namespace eng::store_detail {

struct StoreLock::Held {
    int fd = -1;
    int users = 0;
    std::pair<dev_t, ino_t> id;
};

namespace {

using FileId = std::pair<dev_t, ino_t>;

bool IdOf(const std::string& path, FileId& id) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    id = {st.st_dev, st.st_ino};
    return true;
}

}  // namespace

namespace {
// Locks this process holds, by file: a second store on the same file shares the first one's.
std::map<FileId, StoreLock::Held*>& Registry() {
    static std::map<FileId, StoreLock::Held*> held;
    return held;
}

void Drop(StoreLock::Held*& h) {
    if (!h) return;
    if (--h->users == 0) {
        Registry().erase(h->id);
        // Closing the descriptor releases the flock.
        ::close(h->fd);
        delete h;
    }
    h = nullptr;
}

/// Locks `path` without waiting; Busy when another process holds it.
StoreLock::Result TryLock(const std::string& path, StoreLock::Held*& out) {
    FileId id;
    if (IdOf(path, id))
        if (auto it = Registry().find(id); it != Registry().end()) {
            ++it->second->users;
            out = it->second;
            return StoreLock::Result::Locked;
        }
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return StoreLock::Result::NoFile;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return errno == EWOULDBLOCK ? StoreLock::Result::Busy : StoreLock::Result::NoFile;
    }
    // The file may have been replaced between open and flock: the lock must be on the file at `path`.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !IdOf(path, id) || id != FileId{st.st_dev, st.st_ino}) {
        ::close(fd);
        return StoreLock::Result::Busy;
    }
    auto* h = new StoreLock::Held{fd, 1, id};
    Registry()[id] = h;
    out = h;
    return StoreLock::Result::Locked;
}

}  // namespace

StoreLock::~StoreLock() { Release(); }

StoreLock::Result StoreLock::Acquire(const std::string& path, double waitSeconds) {
    Release();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(waitSeconds);
    for (;;) {
        Result r = TryLock(path, held_);
        if (r != Result::Busy || std::chrono::steady_clock::now() >= deadline) return r;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void StoreLock::Follow(const std::string& path) {
    FileId id;
    if (!held_ || !IdOf(path, id) || id == held_->id) return;
    if (followed_ && followed_->id == id) return;
    Drop(followed_);
    Held* h = nullptr;
    if (TryLock(path, h) == Result::Locked) followed_ = h;
}

void StoreLock::Release() {
    Drop(followed_);
    Drop(held_);
}

int StoreLock::Fd() const { return held_ ? held_->fd : -1; }

}  // namespace eng::store_detail
