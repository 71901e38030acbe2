#pragma once
// Links the game opens in the system's browser: named addresses from the settings file, opened
// through the platform's URL opener. Only "https://" addresses are opened; any other is refused
// with one log line. Nothing goes through a shell.

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace eng {

/// True for an address the game opens: "https://", a host, and no spaces, quotes or control characters.
bool IsOpenableUrl(const std::string& url);

/// Hands `url` to the system's opener (xdg-open started with the URL as its one argument on the
/// desktop, a new browser tab on the web). False when it could not be started.
bool OpenUrlInSystem(const std::string& url);

class LinkOpener {
public:
    /// Opens for real (true) or only logs what it would open (headless runs).
    explicit LinkOpener(bool system = false) : system_(system) {}

    void SetSystem(bool system) { system_ = system; }
    /// The named addresses ("rate", "more", "tiktok", ...) from the settings.
    void SetLinks(std::map<std::string, std::string> links) { links_ = std::move(links); }
    /// The address of link `name`, or an empty string.
    std::string Link(const std::string& name) const;

    /// Opens the link called `name`; false when it is not set or is refused.
    bool OpenLink(const std::string& name);
    /// Opens `url` when IsOpenableUrl(url); otherwise logs one line and returns false.
    bool OpenUrl(const std::string& url);

    /// Addresses handed to the opener so far (headless runs too).
    const std::vector<std::string>& opened() const { return opened_; }

private:
    bool system_;
    std::map<std::string, std::string> links_;
    std::vector<std::string> opened_;
};

}  // namespace eng
