#pragma once
// Game analytics: progression events (a level started, completed or failed). The game talks to
// the AnalyticsService interface; LocalAnalytics keeps the events as JSON lines in a file so a
// remote service can be plugged in later without touching the game.

#include <string>

namespace eng {

enum class ProgressionStatus { Start, Complete, Fail };

/// "start", "complete" or "fail".
const char* ProgressionStatusName(ProgressionStatus status);

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    /// Starts the service; its keys and settings come from its own configuration.
    virtual void Initialize() = 0;
    /// Sends one progression event; `timeSeconds` is the game time (seconds since start, >= 0).
    virtual void SendProgression(ProgressionStatus status, const std::string& progressionName,
                                 double timeSeconds) = 0;
};

/// Appends every progression event as one JSON line {"status","name","time"} to a file.
class LocalAnalytics : public AnalyticsService {
public:
    /// Events go to `path`; an empty path means DefaultLogPath().
    explicit LocalAnalytics(std::string path = {});

    /// Chooses the file the events are appended to (an empty path means DefaultLogPath()).
    void SetLogPath(std::string path);
    /// The file events are appended to.
    const std::string& LogPath() const { return path_; }
    /// The data folder's "analytics.jsonl".
    static std::string DefaultLogPath();

    /// Notes the start in the debug log; the local service needs no keys.
    void Initialize() override;
    /// Appends {"status", "name", "time"} as one line; an unwritable file drops it (warned once).
    void SendProgression(ProgressionStatus status, const std::string& progressionName, double timeSeconds) override;

    /// Times Initialize was called (the game initialises once per run).
    int InitializeCount() const { return initializeCount_; }
    /// Events written to the file so far.
    int SentCount() const { return sent_; }
    /// True once an event could not be written to the file.
    bool WriteFailed() const { return warned_; }

private:
    std::string path_;
    int initializeCount_ = 0;
    int sent_ = 0;
    bool warned_ = false;
};

}  // namespace eng
