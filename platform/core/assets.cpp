/*
 * Resolves asset names and hands out shared assets through loaders registered per kind. Load()
 * checks the name, looks in the cache under kind and name together, and only then calls the
 * loader. Loaders receive the bare name.
 */
#include "platform/core/assets.h"

namespace eng {

AssetLibrary& AssetLibrary::Global() {
    static AssetLibrary lib;
    return lib;
}

std::string AssetLibrary::PathOf(const std::string& name) const {
    if (!name.empty() && name[0] == '/') return name;
    return root_ + "/" + name;
}

bool AssetLibrary::CheckName(const std::string& name, std::string& error) {
    if (name.empty()) {
        error = "an asset name is empty";
        return false;
    }
    if (name[0] == '/') {
        error = "an asset name is relative to the assets folder, not an absolute path";
        return false;
    }
    // Compares whole parts between slashes, so "a/../b" is refused while "a..b" passes. The <=
    // also visits the empty part after a trailing slash.
    for (size_t start = 0; start <= name.size();) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) {
            error = "an asset name may not leave the assets folder with \"..\"";
            return false;
        }
        start = end + 1;
    }
    return true;
}

std::shared_ptr<void> AssetLibrary::Load(const std::string& kind, const std::string& name, std::string& error) {
    if (!CheckName(name, error)) return nullptr;
    std::string key = kind + "|" + name;
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    auto l = loaders_.find(kind);
    if (l == loaders_.end()) {
        error = "no loader for assets of kind " + kind;
        return nullptr;
    }
    auto a = l->second(name, error);
    // Failures are not cached, so a later request calls the loader again.
    if (a) cache_[key] = a;
    return a;
}

}  // namespace eng
