// SPDX-License-Identifier: MIT

// Draws one sprite at its object's transform: position, z rotation and scale (a negative x
// scale faces the sprite left). Visible while the component is enabled and its object is active
// in the hierarchy. Drawn in sorting layer, then sorting order, then creation order.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"

namespace bn {

class SpriteRenderer : public Behaviour, public WorldDrawable {
    BN_COMPONENT(SpriteRenderer, Behaviour)
public:
    AssetRef<Sprite> sprite;       // "<sheet>/<frame>"
    Color color = Color::white();  // tint, multiplied with the image
    bool flipX = false;
    bool flipY = false;
    std::string sortingLayer = "Default";
    int sortingOrder = 0;
    // Tiled draw: when > 0, the sprite repeats to fill this size in world units (tiled ground).
    Vec2 tiledSize{0, 0};
    // Opacity set by code over the tint (fades a group without touching the tints it sets).
    float fade = 1;

    SpriteRenderer() = default;

    const Sprite* getSprite() const { return sprite.get(); }
    void setSprite(const Sprite* s);
    // Loads and sets a sprite by reference; false (and logs) when it cannot be loaded.
    bool setSprite(const std::string& ref);
    void setColor(Color c) { color = c; }
    bool isVisible() const { return isActiveAndEnabled() && sprite.get(); }
    // World-space bounds of the drawn quad (x, y = bottom-left; empty without a sprite).
    Rect bounds() const;
    // True when the sprite, at any rotation about its pivot, lies wholly outside the camera's view.
    bool outsideView(const Camera& cam) const;

    // Operations by name: "SetSprite"(string), "SetOrder"(int).
    void SetSprite(const std::string& ref) { setSprite(ref); }
    void SetOrder(int order) { sortingOrder = order; }

    void onEnable() override;
    void onDisable() override;
    int drawSortingLayer() const override;
    int drawSortingOrder() const override { return sortingOrder; }
    void drawWorld(RenderBackend& b, const Camera& cam) override;

private:
    mutable int layerIndex_ = -1;
    mutable int layerGen_ = -1;
    mutable std::string layerName_;
};

// Sorting layer index of `name`, cached in the caller's slots (shared by world drawables).
int cachedLayerIndex(const std::string& name, int& index, std::string& cachedName, int& generation);

// Shared by world drawables: a sprite quad at a transform, drawn through a camera.
void drawSpriteQuad(RenderBackend& b, const Camera& cam, const Transform& t, const Sprite& s, Color tint, bool flipX,
                    bool flipY, Vec2 extraScale = {1, 1});

}  // namespace bn
