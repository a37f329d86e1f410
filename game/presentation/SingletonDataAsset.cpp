#include "game/presentation/SingletonDataAsset.h"

#include <map>

namespace {

std::map<std::type_index, std::vector<std::shared_ptr<void>>>& Folder() {
    static std::map<std::type_index, std::vector<std::shared_ptr<void>>> folder;
    return folder;
}

}  // namespace

void DataAssetResources::Clear() {
    Folder().clear();
}

std::vector<std::shared_ptr<void>>& DataAssetResources::Slot(std::type_index type) {
    return Folder()[type];
}
