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

std::shared_ptr<void> AssetLibrary::Load(const std::string& kind, const std::string& name, std::string& error) {
    std::string key = kind + "|" + name;
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    auto l = loaders_.find(kind);
    if (l == loaders_.end()) {
        error = "no loader for assets of kind " + kind;
        return nullptr;
    }
    auto a = l->second(name, error);
    if (a) cache_[key] = a;
    return a;
}

}  // namespace eng
