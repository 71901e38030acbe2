#pragma once
// Push notifications: the game registers once with the service's application identifier.
// The identifier is a setting given to the service, never written in the game's code.

#include <string>

namespace eng {

class PushService {
public:
    virtual ~PushService() = default;
    /// Initialises the default instance with the configured application identifier.
    /// Returns false (and logs) when no identifier is configured.
    virtual bool Initialize() = 0;
};

/// Records the registration locally instead of calling a remote service.
class LocalPush : public PushService {
public:
    /// `applicationId` is the push application identifier from the settings (may be empty).
    explicit LocalPush(std::string applicationId = {}) : applicationId_(std::move(applicationId)) {}

    /// Sets the application identifier (from the settings).
    void SetApplicationId(std::string id) { applicationId_ = std::move(id); }
    /// The configured application identifier.
    const std::string& ApplicationId() const { return applicationId_; }

    /// Records a registration with the configured identifier; false (logged) without one.
    bool Initialize() override;

    /// True once a registration with a non-empty identifier happened.
    bool Registered() const { return !registeredId_.empty(); }
    /// The identifier the last registration used.
    const std::string& RegisteredId() const { return registeredId_; }
    /// Registrations so far (one per start of a scene with the push manager).
    int RegistrationCount() const { return registrations_; }

private:
    std::string applicationId_;
    std::string registeredId_;
    int registrations_ = 0;
};

}  // namespace eng
