#pragma once
// The advertisement settings of a build, read from the streaming-assets file "ads.json":
//
//     {
//       "serviceKey": "...",                       the ad-mediation service key
//       "interstitialAdUnitId": "0123456789abcdef",
//       "rewardedAdUnitId": "fedcba9876543210",
//       "localService": {"startSeconds": 0.5, "loadSeconds": 1.0, "fill": true}
//     }
//
// Every field is optional. A missing file leaves everything at its default (an empty key, so
// the service is not started); a field of the wrong type is reported with the file and the
// field and keeps its default, the others are still used.
#include <filesystem>
#include <string>

namespace rh {

struct AdSettings {
    std::string serviceKey;
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;
    float startSeconds = 0.5f;   // the local service's behaviour (AdMediation)
    float loadSeconds = 1.0f;
    bool fill = true;
};

AdSettings LoadAdSettings(const std::filesystem::path& file);

// Where the build keeps it: Application::streamingAssetsPath + "/ads.json".
std::filesystem::path AdSettingsPath();

}  // namespace rh
