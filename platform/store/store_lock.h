#pragma once
// One copy of the game per progress file (internal to platform/store). The lock is an flock on the
// file itself, held while the store lives; stores of one process on the same file share it.

#include <string>

namespace eng::store_detail {

class StoreLock {
public:
    StoreLock() = default;
    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    enum class Result { Locked, Busy, NoFile };
    /// Takes the lock on the file at `path` (created empty when absent), waiting up to `waitSeconds`
    /// while another process holds it. NoFile when the file cannot be opened or created (a
    /// read-only location): the store then runs without the lock, as it cannot write anyway.
    Result Acquire(const std::string& path, double waitSeconds);
    /// Also locks the file now at `path` when it is another than the locked one (after a damaged
    /// file was moved aside and a fresh one took its place).
    void Follow(const std::string& path);
    void Release();
    /// An open descriptor of the locked file, or -1.
    int Fd() const;

    struct Held;  ///< one locked file of this process

private:
    Held* held_ = nullptr;
    Held* followed_ = nullptr;
};

}  // namespace eng::store_detail
