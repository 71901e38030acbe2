/*
 * Keeps one table of texts per language and looks a key up in the chosen language first, then in
 * the base one at index 0. codes_ holds the languages' order and tables_ their texts; a code may
 * be listed without a table, which keeps its index taken while Select refuses it. A change of
 * tables or of the choice moves version_, and Translate rebuilds its reverse map when it sees
 * that. Loading a folder clears everything, adds the listed tables in order and then restores the
 * earlier choice.
 */
#include "platform/ui/strings.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/core/file_read.h"
#include "platform/core/log.h"

namespace eng {

namespace {

constexpr size_t kTableCap = 1u << 20;
constexpr const char* kTag = "lang";

bool ReadJson(const std::string& path, nlohmann::json& out, std::string& error) {
    std::string text;
    if (!ReadRegularFile(path, kTableCap, text, error)) return false;
    // With exceptions turned off, bad JSON comes back as a discarded value instead of throwing.
    out = nlohmann::json::parse(text, nullptr, false);
    if (out.is_discarded()) {
        error = "is not valid JSON";
        return false;
    }
    return true;
}

}  // namespace

Strings& Strings::Global() {
    static Strings strings;
    return strings;
}

void Strings::Clear() {
    codes_.clear();
    tables_.clear();
    current_ = 0;
    missLogged_.clear();
    // The version moves on rather than restarting, so whoever remembers an older number still
    // notices the change.
    ++version_;
}

bool Strings::AddTable(const std::string& code, const std::string& json, std::string& error) {
    auto j = nlohmann::json::parse(json, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "is not a JSON object";
        return false;
    }
    // Filled apart and moved in only after each value has passed, so a refused table leaves the
    // old one whole.
    std::map<std::string, std::string> table;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!it.value().is_string()) {
            error = "the value of '" + Excerpt(it.key()) + "' is not a string";
            return false;
        }
        table[it.key()] = it.value().get<std::string>();
    }
    if (tables_.find(code) == tables_.end()) codes_.push_back(code);
    tables_[code] = std::move(table);
    missLogged_.clear();
    ++version_;
    return true;
}

bool Strings::LoadFolder(const std::string& dir) {
    // Remembered by code, not index, because the new list may order the languages differently.
    const std::string keep = Code(current_);
    nlohmann::json index;
    std::string error;
    std::error_code ec;
    if (!std::filesystem::exists(dir, ec)) return false;  // assets without languages: the scenes' own texts
    // An empty `error` after this test means the file was read and parsed but has the wrong shape.
    // The tables loaded earlier are still in place on this way out.
    if (!ReadJson(dir + "/languages.json", index, error) || !index.is_object() || !index.contains("languages") ||
        !index["languages"].is_array() || index["languages"].empty()) {
        Log::Warn(kTag, "'" + dir + "/languages.json' " + (error.empty() ? "does not list the languages" : error) +
                            "; the texts stay as the scenes wrote them");
        return false;
    }
    std::vector<std::string> codes;
    // Each code becomes a file name in `dir`, so "tr" is kept and "../tr" is dropped. Dropped
    // entries take no index.
    for (auto& c : index["languages"])
        if (c.is_string() && !c.get<std::string>().empty() && c.get<std::string>().find('/') == std::string::npos &&
            c.get<std::string>().find('.') == std::string::npos)
            codes.push_back(c.get<std::string>());
    Clear();
    for (size_t i = 0; i < codes.size(); ++i) {
        const std::string path = dir + "/" + codes[i] + ".json";
        std::string text;
        error.clear();
        if (ReadRegularFile(path, kTableCap, text, error) && AddTable(codes[i], text, error)) continue;
        // Without a base table there is nothing to fall back on, so the load ends with no
        // languages at all; the earlier tables were already cleared.
        if (i == 0) {
            Log::Warn(kTag, "the base language table '" + path + "' " + error + "; the texts stay as the scenes wrote them");
            Clear();
            return false;
        }
        // The list keeps its order, so a stored language index still means the same language.
        Log::Warn(kTag, "the language table '" + path + "' " + error + "; " + codes[0] + " is used instead");
        codes_.push_back(codes[i]);
    }
    // Clear left the base language chosen; that stands unless the earlier code is listed again and
    // its table was read.
    for (int i = 0; i < Count(); ++i)
        if (codes_[size_t(i)] == keep && tables_.count(keep)) current_ = i;
    ++version_;
    return true;
}

std::string Strings::Code(int index) const {
    return index >= 0 && index < Count() ? codes_[size_t(index)] : std::string();
}

bool Strings::Select(int index) {
    if (index < 0 || index >= Count()) {
        Log::Warn(kTag, "no language number " + std::to_string(index) + "; keeping " + Code(current_));
        return false;
    }
    if (!tables_.count(codes_[size_t(index)])) {
        Log::Warn(kTag, "the table of '" + codes_[size_t(index)] + "' could not be read; keeping " + Code(current_));
        return false;
    }
    // Choosing the current language again succeeds without moving the version, so texts are not
    // re-read for nothing.
    if (index != current_) {
        current_ = index;
        ++version_;
    }
    return true;
}

// The pointer leads into the stored table and holds only until that table is replaced or cleared.
const std::string* Strings::Find(int index, const std::string& key) const {
    auto t = tables_.find(Code(index));
    if (t == tables_.end()) return nullptr;
    auto it = t->second.find(key);
    return it == t->second.end() ? nullptr : &it->second;
}

const std::string& Strings::Get(const std::string& key) {
    if (const std::string* s = Find(current_, key)) return *s;
    if (const std::string* s = Find(0, key)) {
        if (missLogged_.insert(key).second)
            Log::Warn(kTag, "'" + key + "' is missing in the " + Code(current_) + " table; " + Code(0) + " is shown");
        return *s;
    }
    if (missLogged_.insert(key).second) Log::Warn(kTag, "no text for the key '" + key + "'");
    // Returns the copy of the key held in the set, not the argument, which may be a temporary. The
    // reference lasts until AddTable or Clear empties the set.
    return *missLogged_.find(key);
}

std::string Strings::Format(const std::string& key, std::initializer_list<std::string> args) {
    return FormatText(Get(key), args);
}

std::string Strings::Translate(const std::string& baseText) {
    if (baseText.empty() || Count() == 0) return baseText;
    // The versions start at 1 and 0, so the first call with a table builds the map. emplace keeps
    // the first key for a repeated text: if "a" and "b" both say "OK", "OK" leads to "a".
    if (baseKeysVersion_ != version_) {
        baseKeys_.clear();
        if (auto base = tables_.find(Code(0)); base != tables_.end())
            for (auto& [k, v] : base->second) baseKeys_.emplace(v, k);
        baseKeysVersion_ = version_;
    }
    if (auto found = baseKeys_.find(baseText); found != baseKeys_.end()) return Get(found->second);
    if (missLogged_.insert(baseText).second)
        Log::Warn(kTag, "the text '" + Excerpt(baseText) + "' is not in the " + Code(0) + " table");
    return baseText;
}

bool Strings::Has(const std::string& key) const { return Find(0, key) != nullptr; }

std::vector<std::string> Strings::Keys(int index) const {
    std::vector<std::string> keys;
    auto t = tables_.find(Code(index));
    if (t != tables_.end())
        for (auto& [k, v] : t->second) keys.push_back(k);
    return keys;
}

// One pass from left to right, with inserted arguments not scanned again: "{{{}}}" with "5" gives
// "{5}". A "{}" without an argument left writes nothing, spare arguments are ignored and a lone
// brace is copied.
std::string FormatText(const std::string& pattern, std::initializer_list<std::string> args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    auto next = args.begin();
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
            out += c;
            ++i;
        } else if (c == '{' && i + 1 < pattern.size() && pattern[i + 1] == '}') {
            if (next != args.end()) out += *next++;
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace eng
