#pragma once
// Singleton<T>: single-instance access to a scene component; T is the deriving class itself.
//
//     class CurrencyManager : public Singleton<CurrencyManager> { ... };
//     CurrencyManager::Instance()->AddMoney(...);
//
// Nothing registers itself: the first access searches the scene for the first T on an active
// object and keeps it. Once that component is destroyed the kept reference reads empty and the
// next access searches again. With none in the scene the access writes an error line and gives
// null: a missing manager is a scene authoring fault.
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "platform/core/engine.h"
#include "platform/core/lifetime.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

// The type's name as written in code ("CurrencyManager", "game::Something"); the compiler's
// mangled name if it cannot be read back.
inline std::string ReadableTypeName(const std::type_info& type) {
    int status = 0;
    const std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

template <typename T>
class Singleton : public cv::Component {
public:
    // The one T of the scene, or null with an error line.
    static T* Instance() {
        if (T* live = _instance.get()) return live;
        T* found = cv::Engine::exists() ? cv::Engine::current().scene().template find_first<T>() : nullptr;
        _instance = found ? found->template weak_ref<T>() : cv::WeakRef<T>{};
        if (!found) {
            cv::log::error("An instance of {} is needed in the scene, but there is none.",
                           ReadableTypeName(typeid(T)));
        }
        return found;
    }

private:
    static inline cv::WeakRef<T> _instance;
};
