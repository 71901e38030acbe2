#pragma once
// The table of on-screen texts: one JSON file per language under the assets folder
// ("lang/tr.json", "lang/en.json"), {"key": "text", ...}, and "lang/languages.json" naming
// them in order ({"languages": ["tr", "en"]}); the first is the base language. A key missing
// in the chosen language falls back to the base one and is logged once; a table that cannot be
// read is refused with a clear message and the base language stays.

#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class Strings {
public:
    /// The game's table, read by the Text components and the code that builds texts.
    static Strings& Global();

    /// Reads the languages of `dir` (its "languages.json" and one table per language). Returns
    /// false and logs when the base table cannot be read; a damaged other table is left out
    /// with a message. Keeps the chosen language when it is still there.
    bool LoadFolder(const std::string& dir);
    /// Adds or replaces the table of `code` from JSON text (the first one added is the base).
    /// False with `error` when the text is not an object of strings; nothing changes then.
    bool AddTable(const std::string& code, const std::string& json, std::string& error);
    /// Forgets every table (tests).
    void Clear();

    int Count() const { return int(codes_.size()); }
    /// Code of language `index` ("tr"); empty outside the list.
    std::string Code(int index) const;
    int Current() const { return current_; }
    /// Chooses language `index`; outside the list (or a language whose table is missing) it
    /// keeps the current one, logs why and returns false.
    bool Select(int index);

    /// The text of `key` in the chosen language, else in the base one, else the key itself
    /// (each miss logged once).
    const std::string& Get(const std::string& key);
    /// Get(key) with "{}" replaced by the arguments in order ("{{" writes a brace).
    std::string Format(const std::string& key, std::initializer_list<std::string> args);
    /// A text that data files give in the base language (ad titles, loading screens): its text in
    /// the chosen language when the base table holds it, else the text itself (logged once).
    std::string Translate(const std::string& baseText);
    /// True when `key` is in the base table.
    bool Has(const std::string& key) const;
    /// Every key of a language's table (empty outside the list).
    std::vector<std::string> Keys(int index) const;
    /// The raw text of `key` in language `index`, or nullptr.
    const std::string* Find(int index, const std::string& key) const;

    /// Bumps whenever the chosen language or a table changes; texts re-read their keys then.
    unsigned Version() const { return version_; }

private:
    std::vector<std::string> codes_;
    std::map<std::string, std::map<std::string, std::string>> tables_;
    int current_ = 0;
    unsigned version_ = 1;
    std::set<std::string> missLogged_;
    // The base table's keys by their text (the first key in order where texts repeat), for
    // Translate; made again when the version moves.
    std::unordered_map<std::string, std::string> baseKeys_;
    unsigned baseKeysVersion_ = 0;
};

/// Replaces each "{}" of `pattern` by the next argument ("{{" and "}}" write braces).
std::string FormatText(const std::string& pattern, std::initializer_list<std::string> args);

/// Shorthands for Strings::Global().
inline const std::string& Tr(const std::string& key) { return Strings::Global().Get(key); }
inline std::string TrFormat(const std::string& key, std::initializer_list<std::string> args) {
    return Strings::Global().Format(key, args);
}

}  // namespace eng
