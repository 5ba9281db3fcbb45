// SPDX-License-Identifier: MIT

// The drawing system: holds the active backend, the sorting layers and every live renderer,
// runs animators and particles in the engine's animate phase and draws the frame in its render
// phase: world renderers (sprites, texts, particles, world-space canvases) through the main
// camera, sorted by sorting layer, then order, then registration; then screen-overlay canvases
// by their sorting order.
//
// Created lazily by RenderSystem::get(); the backend starts as the null backend (headless), the
// window loop and the screenshot path install their own.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/RenderBackend.h"

namespace bn {

class Camera;
class SpriteRenderer;
class TextMesh;
class ParticleSystem;
class Animator;
class Canvas;

// Anything drawn in world space (sprites, texts, particle systems, world-space canvases).
class WorldDrawable {
public:
    virtual ~WorldDrawable() = default;
    virtual int drawSortingLayer() const = 0;  // index into the sorting layers
    virtual int drawSortingOrder() const = 0;
    // Issues the draw calls; `cam` maps world units to target pixels.
    virtual void drawWorld(RenderBackend& b, const Camera& cam) = 0;
    std::uint64_t drawSequence = 0;  // registration order, the final tie-breaker
};

class RenderSystem : public EngineSystem {
public:
    RenderSystem();
    ~RenderSystem() override;
    static RenderSystem& get();
    static RenderSystem* find();  // nullptr when none was created yet

    // ---- backend ----
    void setBackend(std::unique_ptr<RenderBackend> b);
    RenderBackend& backend() { return *backend_; }
    int screenWidth() const { return backend_->width(); }
    int screenHeight() const { return backend_->height(); }
    // Draws the current state now (without advancing time) and writes it as a PNG. Uses an
    // offscreen backend of the same size when the active one cannot save (null backend).
    std::string screenshot(const std::string& path);
    // Colour behind everything when no camera is active.
    Color clearColor{0.1f, 0.1f, 0.12f, 1};

    // ---- sorting layers (draw order of world renderers, first drawn first) ----
    // Defaults: "Background", "Default", "Foreground", "Effects", "UI".
    void setSortingLayers(std::vector<std::string> names);
    const std::vector<std::string>& sortingLayers() const { return layers_; }
    // Index of a layer name; unknown names are the "Default" layer (logged once per name).
    int sortingLayerIndex(std::string_view name);

    // ---- registration (renderers call these from onEnable / onDisable) ----
    void addWorld(WorldDrawable* d);
    void removeWorld(WorldDrawable* d);
    void addCamera(Camera* c);
    void removeCamera(Camera* c);
    void addAnimator(Animator* a);
    void removeAnimator(Animator* a);
    void addParticles(ParticleSystem* p);
    void removeParticles(ParticleSystem* p);
    void addCanvas(Canvas* c);
    void removeCanvas(Canvas* c);
    const std::vector<Canvas*>& canvases() const { return canvases_; }
    // First enabled camera in registration order (the "main" camera).
    Camera* mainCamera() const;

    // ---- frame ----
    void animate(float dt, float unscaledDt) override;
    void render() override;
    void sceneUnloaded() override {}
    // Draws one frame into the backend (render() does this unless the backend draws nothing).
    void drawFrame(RenderBackend& b);
    // Counters of the last drawn frame.
    int lastWorldDrawables() const { return lastWorld_; }
    // Changes whenever the sorting layers change (renderers cache their layer index).
    int layerGeneration() const { return layerGeneration_; }

private:
    static constexpr std::size_t kWorkingDrawables = 256;  // world drawables a level starts with room for
    static constexpr std::size_t kWorkingAnimated = 128;   // animators, and particle systems
    bool readPixelCapable() const;
    std::unique_ptr<RenderBackend> backend_;
    std::vector<std::string> layers_;
    std::vector<std::string> warnedLayers_;
    std::vector<WorldDrawable*> world_;
    std::vector<WorldDrawable*> sorted_;  // reused every frame
    std::vector<Camera*> cameras_;
    std::vector<Animator*> animators_;
    std::vector<ObjectId> animRefs_;
    std::vector<ObjectId> partRefs_;
    int layerGeneration_ = 0;
    std::vector<ParticleSystem*> particles_;
    std::vector<Canvas*> canvases_;
    std::vector<Canvas*> canvasTmp_;
    std::uint64_t nextSequence_ = 1;
    int lastWorld_ = 0;
};

}  // namespace bn
