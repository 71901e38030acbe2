/*
 * Keeps the player's progress in memory and carries changes to the file in batches. Reads use
 * values_ alone; setters and deletions change it and note the change in pending_, which Flush
 * hands to StoreFile. Tick calls Flush once changes are old enough, and the destructor calls it a
 * last time. fileContentsKnown_ decides how a later Reopen merges: before the file was first read
 * its rows may still add keys, afterwards memory overrules it.
 */
#include "platform/store/store.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/core/log.h"
#include "platform/store/store_file.h"
#include "platform/store/store_lock.h"

namespace eng {

namespace {

bool SameValue(const std::variant<int, float>& a, const std::variant<int, float>& b) {
    if (a.index() != b.index()) return false;
    if (std::holds_alternative<int>(a)) return std::get<int>(a) == std::get<int>(b);
    // Floats are compared by their bits, so 0.0f and -0.0f count as different values.
    return std::bit_cast<std::uint32_t>(std::get<float>(a)) == std::bit_cast<std::uint32_t>(std::get<float>(b));
}

}  // namespace

int SaturatingAdd(int a, int b) {
    // Added in 64 bits because int overflow is undefined: 2147483647 + 1 becomes 2147483648 here
    // and is clamped back to 2147483647.
    long long sum = static_cast<long long>(a) + b;
    return int(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Negative or non-finite times become 0, and the lock wait is capped at 60 seconds. A flush
// interval of 0 makes every Tick with pending changes write.
ProgressStore::ProgressStore(std::string path, double flushIntervalSeconds, double lockWaitSeconds)
    : path_(std::move(path)),
      flushInterval_(std::isfinite(flushIntervalSeconds) ? std::max(0.0, flushIntervalSeconds) : 0.0),
      lockWait_(std::isfinite(lockWaitSeconds) ? std::clamp(lockWaitSeconds, 0.0, 60.0) : 0.0),
      lock_(std::make_unique<store_detail::StoreLock>()),
      file_(std::make_unique<store_detail::StoreFile>()) {
    OpenAtStart();
}

ProgressStore::~ProgressStore() {
    Flush();
    file_.reset();
}

void ProgressStore::OpenAtStart() {
    std::vector<store_detail::Row> rows;
    std::string error;
    // A file that is not a database is refused before anything, even the lock, can create or change it.
    std::string detail;
    auto kind = store_detail::InspectFileStart(path_, detail);
    if (kind == store_detail::FileKind::NotSqlite || kind == store_detail::FileKind::NotRegular) {
        Refuse("progress file " + path_ + " " + detail + "; it is left untouched");
        return;
    }
    // Only Busy stops the start; with any other result the file is still opened.
    if (lock_->Acquire(path_, lockWait_) == store_detail::StoreLock::Result::Busy) {
        Refuse("progress file " + path_ + " is in use by another copy of the game");
        return;
    }
    bool refused = false;
    if (!file_->Open(path_, rows, error, refused)) {
        if (refused) {
            Refuse(error);
            return;
        }
        Log::Warn("store", "cannot open progress file " + path_ + ": " + error +
                               "; progress is kept in memory until the file can be written");
        // Not a refusal: refused_ stays false and fileContentsKnown_ stays false, so the next
        // Flush with changes tries to open the file again and merge its rows.
        return;
    }
    lock_->Follow(path_);
    for (auto& [key, value] : rows) values_.insert_or_assign(std::move(key), value);
    fileContentsKnown_ = true;
}

// Final for this object: nothing resets refused_, so every later Flush returns false. The lock is
// released because this run will not write the file.
void ProgressStore::Refuse(const std::string& why) {
    refused_ = true;
    refusal_ = why;
    lock_->Release();
    Log::Warn("store", why);
}

bool ProgressStore::Reopen(std::string& error) {
    std::vector<store_detail::Row> rows;
    bool refused = false;
    if (!file_->Open(path_, rows, error, refused)) return false;
    lock_->Follow(path_);
    // The file may have been replaced or emptied since it was read, so the change list becomes
    // "clear all" plus a full copy of values_.
    if (fileContentsKnown_) {
        // Memory already holds everything the file should: write all of it, whatever the file now holds.
        pendingClearAll_ = true;
        pending_.clear();
        for (const auto& [key, value] : values_) pending_.emplace(key, value);
        return true;
    }
    // First sight of the file: its values fill in the keys this run has not touched.
    if (!pendingClearAll_)
        for (auto& [key, value] : rows)
            if (!pending_.contains(key)) values_.emplace(std::move(key), value);
    // Keys in pending_, deletions included, were skipped above, so an old row cannot bring back a
    // deleted key. After DeleteAll no row is taken at all.
    fileContentsKnown_ = true;
    return true;
}

bool ProgressStore::HasKey(const std::string& key) const { return values_.find(key) != values_.end(); }

int ProgressStore::GetInt(const std::string& key) const {
    auto it = values_.find(key);
    return it != values_.end() && std::holds_alternative<int>(it->second) ? std::get<int>(it->second) : 0;
}

float ProgressStore::GetFloat(const std::string& key) const {
    auto it = values_.find(key);
    return it != values_.end() && std::holds_alternative<float>(it->second) ? std::get<float>(it->second) : 0.0f;
}

void ProgressStore::SetInt(const std::string& key, int value) { Set(key, value); }

void ProgressStore::SetFloat(const std::string& key, float value) { Set(key, value); }

int ProgressStore::AddInt(const std::string& key, int delta) {
    // A float key reads as 0 here, so adding 3 to a key holding 2.5f leaves the int 3.
    int value = SaturatingAdd(GetInt(key), delta);
    SetInt(key, value);
    return value;
}

void ProgressStore::Set(const std::string& key, Value value) {
    auto it = values_.find(key);
    // An unchanged value adds nothing to pending_, so setting the same number every frame causes
    // no writes.
    if (it != values_.end() && SameValue(it->second, value)) return;
    values_.insert_or_assign(key, value);
    pending_.insert_or_assign(key, value);
}

void ProgressStore::DeleteKey(const std::string& key) {
    // While the file is unread the key may still be in it, so the deletion is kept either way.
    if (values_.erase(key) == 0 && fileContentsKnown_) return;
    pending_.insert_or_assign(key, std::nullopt);
}

void ProgressStore::DeleteAll() {
    values_.clear();
    // Earlier changes are moot once everything is cleared. Values set after this call join
    // pending_ again and are written after the clear.
    pending_.clear();
    pendingClearAll_ = true;
}

bool ProgressStore::HasPendingChanges() const { return pendingClearAll_ || !pending_.empty(); }

void ProgressStore::ClearPending() {
    pending_.clear();
    pendingClearAll_ = false;
    pendingAge_ = 0.0;
}

bool ProgressStore::Flush() {
    if (refused_) return false;  // the file is not ours to write
    if (!HasPendingChanges()) return true;
    std::string error;
    // The order matters: Reopen may rewrite pendingClearAll_ and pending_, and Write must see the
    // result.
    bool written = (file_->IsOpen() || Reopen(error)) && file_->Write(pendingClearAll_, pending_, error);
    if (!written) {
        // Start over with a fresh connection next time: the location may have become writable.
        file_->Close();
        // Without this reset the age would stay past the interval and Tick would retry every
        // frame.
        pendingAge_ = 0.0;
        Log::Warn("store", "cannot write progress to " + path_ + ": " + error +
                               "; the unsaved changes stay in memory and the next flush retries");
        return false;
    }
    ClearPending();
    // Runs only after a successful write, so the browser copy is requested once the new data is in
    // the file.
    PersistDataDir();
    return true;
}

void ProgressStore::Tick(double seconds) {
    if (!HasPendingChanges()) return;
    // Age counts only while something is pending, and further changes do not restart it. With a 5
    // s interval and ticks of 2 s it goes 2, 4, 6, and the third tick flushes.
    if (std::isfinite(seconds) && seconds > 0.0) pendingAge_ += seconds;
    if (pendingAge_ >= flushInterval_) Flush();
}

std::vector<ProgressStore::Entry> ProgressStore::All() const {
    std::vector<Entry> entries;
    entries.reserve(values_.size());
    for (const auto& [key, value] : values_) {
        bool isFloat = std::holds_alternative<float>(value);
        entries.push_back({key, isFloat, isFloat ? 0 : std::get<int>(value), isFloat ? std::get<float>(value) : 0.0f});
    }
    // values_ has no fixed order, so sorting makes the listing repeatable. Keys compare as text:
    // "Star10" comes before "Star2".
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    return entries;
}

const std::string& ProgressStore::Path() const { return path_; }

}  // namespace eng
