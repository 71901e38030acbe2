#pragma once
// The progress store: 32-bit int and float values by case-sensitive key, kept in memory and
// written to an SQLite file on Flush, on Tick at a bounded interval and when the store is destroyed.
// A file that is not a usable progress file is moved aside and the game starts empty; a disk that
// refuses a write is logged and the values stay in memory until a later Flush succeeds.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace eng {

namespace store_detail {
class StoreFile;
class StoreLock;
}

class ProgressStore {
public:
    /// Opens (or creates) the store file at `path`. Never throws; a damaged database is moved aside
    /// and logged. A file that is not an SQLite database at all, or one that another copy of the game
    /// holds for longer than `lockWaitSeconds`, is refused and left untouched (see Refused()).
    /// `flushIntervalSeconds` (>= 0) bounds how long a change waits in memory before Tick writes it.
    explicit ProgressStore(std::string path, double flushIntervalSeconds = 5.0, double lockWaitSeconds = 2.0);
    /// Flushes pending changes, then closes the file.
    ~ProgressStore();
    ProgressStore(const ProgressStore&) = delete;
    ProgressStore& operator=(const ProgressStore&) = delete;

    /// True when `key` holds a value of either type.
    bool HasKey(const std::string& key) const;
    /// Value of an int key; an absent or float-typed key reads 0.
    int GetInt(const std::string& key) const;
    /// Value of a float key; an absent or int-typed key reads 0.0f.
    float GetFloat(const std::string& key) const;
    /// Stores an int under `key` (replacing a value of either type). Reaches the file on the next flush.
    void SetInt(const std::string& key, int value);
    /// Stores a float under `key` (replacing a value of either type). Reaches the file on the next flush.
    void SetFloat(const std::string& key, float value);
    /// Adds `delta` to an int key, saturating at the 32-bit limits; returns the new value.
    int AddInt(const std::string& key, int delta);
    /// Removes `key`; it reads as absent from now on.
    void DeleteKey(const std::string& key);
    /// Removes every key; all keys read as absent from now on.
    void DeleteAll();

    /// Writes pending changes in one transaction. Returns false (and logs) when the file cannot be
    /// written; the changes stay pending and the next Flush retries.
    bool Flush();
    /// Advances the flush timer by the frame time (seconds, >= 0); flushes once pending changes are
    /// at least the flush interval old. A failed flush is retried one interval later.
    void Tick(double seconds);
    /// True while some change has not reached the file.
    bool HasPendingChanges() const;
    /// True when the file was refused at start (not a database, or in use by another copy of the
    /// game): it is never read, written or moved, and the values live in memory only.
    bool Refused() const { return refused_; }
    /// Why the file was refused; empty when it was not.
    const std::string& RefusalReason() const { return refusal_; }

    struct Entry {
        std::string key;
        bool isFloat;
        int i;
        float f;
    };
    /// Every key and value, sorted by key (for --dump-store).
    std::vector<Entry> All() const;
    /// The store file's path as given to the constructor.
    const std::string& Path() const;

private:
    using Value = std::variant<int, float>;

    void Set(const std::string& key, Value value);
    void OpenAtStart();
    void Refuse(const std::string& why);
    bool Reopen(std::string& error);
    void ClearPending();

    std::string path_;
    double flushInterval_;
    double lockWait_;
    bool refused_ = false;
    std::string refusal_;
    // Declared before the file so that the connection closes before the lock goes.
    std::unique_ptr<store_detail::StoreLock> lock_;
    std::unique_ptr<store_detail::StoreFile> file_;
    std::unordered_map<std::string, Value> values_;
    // Changes not yet in the file, by key: a value to write or nullopt to delete.
    std::map<std::string, std::optional<Value>> pending_;
    bool pendingClearAll_ = false;
    // True once memory holds what the file held (loaded, or the file started empty).
    bool fileContentsKnown_ = false;
    double pendingAge_ = 0.0;
};

/// a + b, held at the 32-bit limits instead of wrapping.
int SaturatingAdd(int a, int b);

/// Key made of a prefix and a decimal id with no leading zeros: ("Star", 3) -> "Star3", ("X", -2) -> "X-2".
std::string CompositeKey(std::string_view prefix, int id);
/// The game's data folder: $XDG_DATA_HOME/santiye when that is an absolute path, else
/// $HOME/.local/share/santiye. Created if missing (a failure is logged; the path is still returned).
std::string DefaultDataDir();
/// DefaultDataDir() + "/progress.db".
std::string DefaultStorePath();
/// Makes what was written under the data folder lasting where the file system alone does not:
/// in a browser it copies the folder to the page's IndexedDB (in the background). Elsewhere nothing.
void PersistDataDir();

}  // namespace eng
