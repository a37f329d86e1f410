#pragma once
// Project facts for the build tools: names, version and build number offsets. The game itself
// reads none of it.
#include <cstdint>
#include <string>

class BraskProjectConfig {
public:
    // The resource name of the config asset, and where the build tools look for it.
    static constexpr const char* ResourcesPath = "CommonActionsConfig";
    static constexpr const char* ConfigPath = "content/data/CommonActionsConfig.json";

    std::string CompanyName = "corvanta";
    std::string ProjectName = "Courtvale";
    std::string AndroidBuildTargetName = "android";
    std::string IosBuildTargetName = "ios";
    std::string ProjectVersion = "0.0.1";
    std::int32_t IosBuildNumberOffset = 0;
    std::int32_t AndroidBuildNumberOffset = 0;
};
