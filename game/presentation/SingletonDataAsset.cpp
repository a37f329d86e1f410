/*
 * Keeps two process-wide tables, asset lists by type and reset functions, as function-local
 * statics so that they exist by their first use.
 */
#include "game/presentation/SingletonDataAsset.h"

#include <map>

namespace {

std::map<std::type_index, std::vector<std::shared_ptr<void>>>& Folder() {
    static std::map<std::type_index, std::vector<std::shared_ptr<void>>> folder;
    return folder;
}

std::vector<void (*)()>& Keepers() {
    static std::vector<void (*)()> keepers;
    return keepers;
}

}  // namespace

void DataAssetResources::Clear() {
    Folder().clear();
}

void DataAssetResources::ForgetKeptInstances() {
    for (void (*init)() : Keepers()) init();
}

void DataAssetResources::ListKeeper(void (*init)()) {
    Keepers().push_back(init);
}

std::vector<std::shared_ptr<void>>& DataAssetResources::Slot(std::type_index type) {
    // A type never added gets an empty list here, so LoadAll returns nothing for it.
    return Folder()[type];
}
