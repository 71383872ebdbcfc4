#include "game/roster/AllModelRenderControl.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "engine/render/CameraRender.h"
#include "game/core/Sys.h"

namespace rh {

namespace {
// Every object of a model's tree, the root first.
void ForEachObject(Transform* t, const std::function<void(Transform*)>& visit) {
    visit(t);
    for (Transform* child : t->children()) ForEachObject(child, visit);
}
}  // namespace

void AllModelRenderControl::Awake() {
    if (!Instance) Instance = this;
    SetUpCamera();
}

void AllModelRenderControl::Start() { SetUpCamera(); }

void AllModelRenderControl::SetUpCamera() {
    // The camera draws layer 5 alone, only when asked, into square pictures on a clear ground.
    if (Camera* cam = m_camera) {
        cam->farClipPlane = 100.0f;
        cam->backgroundColor = Color(0, 0, 0, 0);
        cam->clearColor = true;
        cam->cullingMask = 1 << kRenderLayer;
        cam->fieldOfView = 35.0f;
        cam->orthographic = false;
        cam->SetEnabled(false);
    }
}

void AllModelRenderControl::OnDestroy() {
    // Portraits lose their pictures with the renderer; the raw images stay.
    for (auto& [id, p] : rendRawImage)
        if (RawImage* image = p.image) image->texture = nullptr;
}

bool AllModelRenderControl::PathInUse(const std::string& path) const {
    for (const auto& [id, p] : rendRawImage)
        if (p.path == path) return true;
    return false;
}

void AllModelRenderControl::ReleaseModel(const std::string& path) {
    auto it = rendModel.find(path);
    if (it == rendModel.end()) return;
    if (Transform* model = it->second.transform) Sys::Instance().Recycle(path, model->gameObject());
    rendModel.erase(it);
}

Transform* AllModelRenderControl::ModelFor(const std::string& path) const {
    auto it = rendModel.find(path);
    return it == rendModel.end() ? nullptr : it->second.transform.get();
}

void AllModelRenderControl::RequestRender(RawImage* rawImage, const std::string& modelWay) {
    if (!rawImage) return;
    // 1. An image already shown: it changes model; the old one goes back to the pool when no
    //    other image shows it.
    auto it = rendRawImage.find(rawImage->instanceId());
    if (it != rendRawImage.end()) {
        const std::string old = std::move(it->second.path);
        it->second.path = modelWay;
        if (!PathInUse(old)) ReleaseModel(old);
    } else {
        // 2. A new image: its own texture, of the size every portrait has.
        Portrait p;
        p.image = rawImage;
        p.path = modelWay;
        const int w = rt ? rt->width : 256, h = rt ? rt->height : 256;
        p.texture = std::make_unique<RenderTexture>(w, h, "portrait " + modelWay);
        rawImage->texture = p.texture.get();
        rendRawImage.emplace(rawImage->instanceId(), std::move(p));
    }
    // 3. The model, loaded once per path.
    if (ModelFor(modelWay)) return;
    GameObject* model = Sys::Instance().Get(modelWay, modelWay, transform());
    if (!model) return;   // the pool has logged the missing template
    model->transform()->SetLocalRotation(Quaternion::identity());
    model->transform()->SetLocalPosition(Vector3::zero());
    model->SetActive(true);
    rendModel[modelWay] = Model{model->transform()};
}

void AllModelRenderControl::RemoveRener(RawImage* rawImage) {
    if (!rawImage) return;
    auto it = rendRawImage.find(rawImage->instanceId());
    if (it == rendRawImage.end()) return;
    const std::string path = it->second.path;
    rawImage->texture = nullptr;
    rendRawImage.erase(it);
    if (!PathInUse(path)) ReleaseModel(path);
}

void AllModelRenderControl::LateUpdate() { AllRender(); }

uint64_t AllModelRenderControl::PoseOf(Transform* model) {
    // The world pose of every part (and whether it shows), folded into one number: equal numbers
    // mean an unchanged picture.
    uint64_t pose = 1469598103934665603ull;
    auto mix = [&pose](float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        pose = (pose ^ bits) * 1099511628211ull;
    };
    ForEachObject(model, [&](Transform* t) {
        const Vector3 p = t->position();
        const Quaternion q = t->rotation();
        const Vector3 s = t->lossyScale();
        for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w, s.x, s.y, s.z}) mix(v);
        mix(t->gameObject()->activeInHierarchy() ? 1.0f : 0.0f);
    });
    return pose;
}

void AllModelRenderControl::AllRender() {
    if (rendRawImage.empty() || rendModel.empty()) return;
    // 1. Each model's lead: the texture of the first image that shows it and can be seen; the
    //    model's other images show that one.
    for (auto& [path, m] : rendModel) m.lead = nullptr;
    for (auto& [id, p] : rendRawImage) {
        RawImage* image = p.image;
        auto m = rendModel.find(p.path);
        if (!image || m == rendModel.end() || !image->gameObject()->activeInHierarchy()) continue;
        if (!m->second.lead) m->second.lead = p.texture.get();
        image->texture = m->second.lead;
    }
    // 2. Models not yet drawn into their lead are drawn now; the others, when they moved, in
    //    turn from the one after the last drawn, as many as the frame allows.
    int budget = std::max(1, maxRendersPerFrame);
    auto draw = [this, &budget](const std::string& path, Model& m, uint64_t pose) {
        Render(m.lead, m.transform);
        m.drawnPose = pose;
        m.drawnInto = m.lead->instanceId();
        turn_ = path;
        --budget;
    };
    for (auto& [path, m] : rendModel)
        if (m.lead && m.transform && m.drawnInto != m.lead->instanceId()) draw(path, m, PoseOf(m.transform));
    auto at = rendModel.upper_bound(turn_);
    for (size_t n = 0; n < rendModel.size() && budget > 0; ++n, ++at) {
        if (at == rendModel.end()) at = rendModel.begin();
        Model& m = at->second;
        if (!m.lead || !m.transform) continue;
        if (const uint64_t pose = PoseOf(m.transform); pose != m.drawnPose) draw(at->first, m, pose);
    }
}

void AllModelRenderControl::Render(RenderTexture* texture, Transform* model) {
    Camera* cam = m_camera;
    if (!texture || !model || !cam) return;
    // Only this model on the camera's layer, for this one render.
    ForEachObject(model, [this](Transform* t) {
        layerDict_.emplace_back(t->gameObject(), t->gameObject()->layer);
        t->gameObject()->layer = kRenderLayer;
    });
    cam->targetTexture = texture;
    RenderCamera(*cam);
    ++renders_;
    for (auto& [go, layer] : layerDict_)
        if (GameObject* g = go) g->layer = layer;
    layerDict_.clear();
}

}  // namespace rh
