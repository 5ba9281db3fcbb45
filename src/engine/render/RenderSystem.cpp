// SPDX-License-Identifier: MIT

#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"

namespace bn {

// Keeps unowned lists of the live renderers, cameras, animators, particle systems and canvases,
// which they join and leave through the add and remove calls, and turns them into frames. The
// animate step advances animators first and particle systems second; the render step then sorts a
// copy of the world list, draws it through the main camera and puts the overlay canvases on top.
// Screenshots go through the same drawFrame, so a backend that draws nothing can still yield a
// picture.
RenderSystem::RenderSystem() : backend_(makeNullBackend()) {
    // Harmless if it already ran during static initialisation, since the function registers its
    // loaders once.
    registerSpriteLoaders();
    layers_ = {"Background", "Default", "Foreground", "Effects", "UI"};
    order = 100;
    // Working sizes of a level; beyond them a list grows when something is added, never while a
    // frame walks it (the per-frame buffers grow with their lists).
    world_.reserve(kWorkingDrawables);
    sorted_.reserve(kWorkingDrawables);
    animators_.reserve(kWorkingAnimated);
    animRefs_.reserve(kWorkingAnimated);
    particles_.reserve(kWorkingAnimated);
    partRefs_.reserve(kWorkingAnimated);
}

RenderSystem::~RenderSystem() {
    // Texts rasterised by components are gone with the objects; the fonts go with the renderer.
    Fonts::closeAll();
}

// Tests exists() first, so a caller with no engine gets nullptr and Engine::get() is not touched.
RenderSystem* RenderSystem::find() { return Engine::exists() ? Engine::get().system<RenderSystem>() : nullptr; }

RenderSystem& RenderSystem::get() {
    if (auto* s = Engine::get().system<RenderSystem>()) return *s;
    return *Engine::get().ownSystem<RenderSystem>();
}

// A null argument becomes the null backend, so backend_ is never null and the other methods
// dereference it unchecked.
void RenderSystem::setBackend(std::unique_ptr<RenderBackend> b) { backend_ = b ? std::move(b) : makeNullBackend(); }

void RenderSystem::setSortingLayers(std::vector<std::string> names) {
    layers_ = std::move(names);
    // sortingLayerIndex falls back to "Default", so the list must hold it. For example {"Back",
    // "Front"} becomes {"Default", "Back", "Front"}, which moves both given names up by one index.
    if (std::find(layers_.begin(), layers_.end(), "Default") == layers_.end())
        layers_.insert(layers_.begin(), "Default");
    // Cached indices in renderers refresh on their next lookup.
    ++layerGeneration_;
}

int RenderSystem::sortingLayerIndex(std::string_view name) {
    for (std::size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i] == name) return static_cast<int>(i);
    // Remembers each unknown name, so a renderer asking again does not flood the log.
    if (std::find(warnedLayers_.begin(), warnedLayers_.end(), name) == warnedLayers_.end()) {
        warnedLayers_.emplace_back(name);
        Log::warn("unknown sorting layer \"{}\"; drawing it with \"Default\"", name);
    }
    // The fallback index is searched for because "Default" need not come first: in the built-in
    // list it is 1.
    for (std::size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i] == "Default") return static_cast<int>(i);
    return 0;
}

void RenderSystem::addWorld(WorldDrawable* d) {
    if (std::find(world_.begin(), world_.end(), d) != world_.end()) return;
    // A drawable that was removed and is added again gets a new, higher number, so it then draws
    // after the others that share its layer and order.
    d->drawSequence = nextSequence_++;
    world_.push_back(d);
    sorted_.reserve(world_.capacity());
}
void RenderSystem::removeWorld(WorldDrawable* d) { std::erase(world_, d); }
void RenderSystem::addCamera(Camera* c) {
    if (std::find(cameras_.begin(), cameras_.end(), c) == cameras_.end()) cameras_.push_back(c);
}
void RenderSystem::removeCamera(Camera* c) { std::erase(cameras_, c); }
void RenderSystem::addAnimator(Animator* a) {
    if (std::find(animators_.begin(), animators_.end(), a) != animators_.end()) return;
    animators_.push_back(a);
    animRefs_.reserve(animators_.capacity());
}
void RenderSystem::removeAnimator(Animator* a) { std::erase(animators_, a); }
void RenderSystem::addParticles(ParticleSystem* p) {
    if (std::find(particles_.begin(), particles_.end(), p) != particles_.end()) return;
    particles_.push_back(p);
    partRefs_.reserve(particles_.capacity());
}
void RenderSystem::removeParticles(ParticleSystem* p) { std::erase(particles_, p); }
void RenderSystem::addCanvas(Canvas* c) {
    if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
}
void RenderSystem::removeCanvas(Canvas* c) { std::erase(canvases_, c); }

Camera* RenderSystem::mainCamera() const {
    for (auto* c : cameras_)
        if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

void RenderSystem::animate(float dt, float unscaledDt) {
    // Events may enable, disable or destroy animators: walk a copy of handles.
    animRefs_.clear();
    for (auto* a : animators_) animRefs_.push_back(a->id());
    // Each handle is resolved just before use, and membership is checked again, because an earlier
    // animator's event may have destroyed or unregistered this one.
    for (ObjectId id : animRefs_)
        if (auto* a = dynamic_cast<Animator*>(Object::resolve(id)))
            if (a->isActiveAndEnabled() && std::find(animators_.begin(), animators_.end(), a) != animators_.end())
                a->animate(dt, unscaledDt);
    // Collected only after the animators ran, so a particle system that one of their events
    // registered is simulated in this same call.
    partRefs_.clear();
    for (auto* p : particles_) partRefs_.push_back(p->id());
    for (ObjectId id : partRefs_)
        if (auto* p = dynamic_cast<ParticleSystem*>(Object::resolve(id))) p->simulate(dt, unscaledDt);
}

void RenderSystem::render() {
    if (!backend_->draws()) return;
    drawFrame(*backend_);
}

void RenderSystem::drawFrame(RenderBackend& b) {
    Camera* cam = mainCamera();
    b.beginFrame(cam && cam->clearBackground ? cam->backgroundColor : clearColor);
    // Stays 0 when there is no active camera; overlay canvases are still drawn then.
    lastWorld_ = 0;
    if (cam) {
        // Sorting a copy leaves world_ in registration order.
        sorted_.assign(world_.begin(), world_.end());
        // std::sort does not keep equal items in order, so the unique drawSequence settles ties
        // and stops them swapping between frames. Layer 1 with order 5 still draws before layer 2
        // with order 0.
        std::sort(sorted_.begin(), sorted_.end(), [](const WorldDrawable* x, const WorldDrawable* y) {
            int lx = x->drawSortingLayer(), ly = y->drawSortingLayer();
            if (lx != ly) return lx < ly;
            int ox = x->drawSortingOrder(), oy = y->drawSortingOrder();
            if (ox != oy) return ox < oy;
            return x->drawSequence < y->drawSequence;
        });
        for (auto* d : sorted_) d->drawWorld(b, *cam);
        lastWorld_ = static_cast<int>(sorted_.size());
    }
    canvasTmp_.clear();
    for (auto* c : canvases_)
        if (c->isOverlay() && c->isActiveAndEnabled()) canvasTmp_.push_back(c);
    std::sort(canvasTmp_.begin(), canvasTmp_.end(), [](const Canvas* x, const Canvas* y) {
        if (x->sortingOrder != y->sortingOrder) return x->sortingOrder < y->sortingOrder;
        return x->drawSequence < y->drawSequence;
    });
    for (auto* c : canvasTmp_) c->drawOverlay(b);
    b.endFrame();
}

std::string RenderSystem::screenshot(const std::string& path) {
    // Redraws even here, so the picture shows the present state and not the last finished frame.
    if (readPixelCapable()) {
        drawFrame(*backend_);
        return backend_->savePng(path);
    }
    auto off = makeOffscreenBackend(backend_->width(), backend_->height());
    if (!off) return "the offscreen renderer is not available";
    drawFrame(*off);
    return off->savePng(path);
}

// readPixel returns false for a backend that is not offscreen, so its result answers the question
// and the pixel itself is thrown away.
bool RenderSystem::readPixelCapable() const {
    std::uint8_t px[4];
    return readPixel(*backend_, 0, 0, px);
}

}  // namespace bn
