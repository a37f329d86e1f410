#pragma once
// SingletonDataAsset<T>: access to a data asset that exists once; T is the deriving class itself.
//
// The data assets live in DataAssetResources, the game's resource folder: content adds each asset
// it loads, under its own type. The first read of Instance() loads every asset of type T from it
// and keeps the first; Init() forgets the kept one so that the next read loads again.
//  - none: the read fails with "Could not find any singleton scriptable object instance in the
//    resources" (an error line, and the failure as the result's message);
//  - more than one: "Multiple instance of the singleton scriptable object found in the resources"
//    as an error line, and the first added is used.
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/result.h"

// Main thread only.
class DataAssetResources {
public:
    template <typename T>
    static void Add(std::shared_ptr<T> asset) {
        if (asset) Slot(std::type_index(typeid(T))).push_back(std::move(asset));
    }

    // Every asset added under type T, in the order added.
    template <typename T>
    static std::vector<std::shared_ptr<T>> LoadAll() {
        std::vector<std::shared_ptr<T>> out;
        for (const auto& a : Slot(std::type_index(typeid(T)))) out.push_back(std::static_pointer_cast<T>(a));
        return out;
    }

    // Drops every asset of every type (a fresh content load, tests). The assets that
    // SingletonDataAsset<T> keeps stay kept.
    static void Clear();

    // Every SingletonDataAsset<T>'s kept asset forgotten, as by T::Init() (a new run in the same
    // process).
    static void ForgetKeptInstances();
    // Called by SingletonDataAsset<T> when it first keeps an asset, with its T::Init.
    static void ListKeeper(void (*init)());

private:
    static std::vector<std::shared_ptr<void>>& Slot(std::type_index type);
};

inline constexpr const char* SINGLETON_ASSET_MISSING =
    "Could not find any singleton scriptable object instance in the resources";
inline constexpr const char* SINGLETON_ASSET_MULTIPLE =
    "Multiple instance of the singleton scriptable object found in the resources";

template <typename T>
class SingletonDataAsset {
public:
    virtual ~SingletonDataAsset() = default;

    // The asset; a failure when the resources hold none of type T.
    [[nodiscard]] static cv::Result<T*> Instance() {
        if (_instance) return _instance.get();
        const std::vector<std::shared_ptr<T>> found = DataAssetResources::LoadAll<T>();
        if (found.empty()) {
            cv::log::error("{}", SINGLETON_ASSET_MISSING);
            return cv::Error{SINGLETON_ASSET_MISSING};
        }
        if (found.size() > 1) cv::log::error("{}", SINGLETON_ASSET_MULTIPLE);
        Keep(found.front());
        return _instance.get();
    }

    static void SetInstance(std::shared_ptr<T> asset) { Keep(std::move(asset)); }

    static void Init() { _instance.reset(); }

private:
    static void Keep(std::shared_ptr<T> asset) {
        _instance = std::move(asset);
        static const bool listed = (DataAssetResources::ListKeeper(&Init), true);
        static_cast<void>(listed);
    }

    static inline std::shared_ptr<T> _instance;
};
