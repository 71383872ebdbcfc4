#pragma once
// The one portrait renderer of a menu scene: it draws hero models into per-image render textures
// for the merge board's tiles and for any other panel that shows a live portrait (RequestRender
// with a raw image and a model path; RemoveRener when the image goes).
//
// One model is loaded per path, from the object pool, and shared by every image that shows it; a
// model no image shows goes back to the pool. All models stand at the same place under the
// renderer, on a layer other than 5: each render moves only the model being drawn onto layer 5,
// the only layer the renderer's camera sees, so every portrait shows its own model alone.
//
// Images that show one model show one picture: the model is drawn into the texture of the first
// image that shows it and can be seen, and the others show that texture. A model is drawn again
// only when its picture can have changed (its pose differs from the one last drawn, or another
// image leads it), and at most `maxRendersPerFrame` models a frame, in turn, so that a board full
// of breathing heroes costs a few renders a frame; a model never drawn yet is drawn at once.
//
// `Instance` is the first renderer made; when it is destroyed (its scene closed) the next one
// made takes over, so a later menu scene has portraits again.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Texture.h"
#include "engine/ui/Image.h"

namespace rh {

class AllModelRenderControl : public Component {
public:
    static constexpr int kRenderLayer = 5;      // the only layer the camera draws
    static Ref<AllModelRenderControl> Instance;

    // ---- scene layout ----
    Ref<Camera> m_camera;                       // renders only when asked
    std::unique_ptr<RenderTexture> rt;          // every portrait's texture copies its size
    int maxRendersPerFrame = 4;                 // models drawn again per frame, >= 1

    // ---- its own ----
    struct Model {
        Ref<Transform> transform;                // the loaded model
        uint64_t drawnPose = 0;                  // its pose when last drawn
        uint64_t drawnInto = 0;                  // instance id of the texture holding that picture (0: none)
        RenderTexture* lead = nullptr;           // this frame: the texture its images show
    };
    std::map<std::string, Model> rendModel;      // model path -> the loaded model
    struct Portrait {
        Ref<RawImage> image;
        std::string path;                        // the model it shows
        std::unique_ptr<RenderTexture> texture;  // its own render texture
    };
    std::map<uint64_t, Portrait> rendRawImage;   // by the raw image's instance id

    // Shows the model at resource path `modelWay` in `rawImage`.
    void RequestRender(RawImage* rawImage, const std::string& modelWay);
    // Stops feeding `rawImage`.
    void RemoveRener(RawImage* rawImage);
    // Draws the models whose pictures may have changed (see above).
    void AllRender();
    // Draws `model` into `texture` now.
    void Render(RenderTexture* texture, Transform* model);

    // The loaded model shown for `path`, or null.
    Transform* ModelFor(const std::string& path) const;
    // How many portraits were drawn since the renderer was made (for tests and benchmarks).
    int renderCount() const { return renders_; }

    void Awake() override;
    void Start() override;      // the camera's set-up once more, for fields given after Awake
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void SetUpCamera();
    bool PathInUse(const std::string& path) const;
    void ReleaseModel(const std::string& path);
    static uint64_t PoseOf(Transform* model);

    std::vector<std::pair<Ref<GameObject>, int>> layerDict_;   // each drawn object's own layer
    std::string turn_;                           // the model drawn last in turn
    int renders_ = 0;
};

inline Ref<AllModelRenderControl> AllModelRenderControl::Instance;

}  // namespace rh
