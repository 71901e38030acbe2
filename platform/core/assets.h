#pragma once
// Shared assets by name: clips, materials, textures. Each layer registers how its
// asset kind is loaded from a name ("synth:engine", "textures/lamp.png") and, for
// kinds a scene file may define inline (materials), how one is made from fields.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/core/fields.h"

namespace eng {

class AssetLibrary {
public:
    /// Loads an asset of one kind by name; nullptr with `error` set on failure.
    using Loader = std::function<std::shared_ptr<void>(const std::string& name, std::string& error)>;
    /// Makes an empty asset and returns it with a function that visits its fields.
    struct Made {
        std::shared_ptr<void> asset;
        std::function<void(FieldVisitor&)> bind;
    };
    using Maker = std::function<Made()>;

    static AssetLibrary& Global();

    /// Folder that relative asset names are read from (default "assets").
    void SetRoot(std::string dir) { root_ = std::move(dir); }
    const std::string& Root() const { return root_; }
    /// Full path of an asset file name under the root (absolute names stay).
    std::string PathOf(const std::string& name) const;
    /// True when a name written in a data file stays inside the assets folder: not empty, not
    /// absolute, no ".." part. Otherwise false with `error` saying why.
    static bool CheckName(const std::string& name, std::string& error);

    void RegisterLoader(const std::string& kind, Loader loader) { loaders_[kind] = std::move(loader); }
    template <class T> void RegisterMaker() {
        makers_[T::kAssetType] = [] {
            auto a = std::make_shared<T>();
            return Made{a, [a](FieldVisitor& v) { a->Bind(v); }};
        };
    }
    bool CanMake(const std::string& kind) const { return makers_.count(kind) > 0; }
    Made Make(const std::string& kind) const { return makers_.at(kind)(); }

    /// Loads (once, then cached) an asset of `kind` by name; names that leave the assets folder are refused.
    std::shared_ptr<void> Load(const std::string& kind, const std::string& name, std::string& error);
    /// Forgets cached assets (tests).
    void ClearCache() { cache_.clear(); }

private:
    std::string root_ = "assets";
    std::map<std::string, Loader> loaders_;
    std::map<std::string, Maker> makers_;
    std::map<std::string, std::shared_ptr<void>> cache_;
};

}  // namespace eng
