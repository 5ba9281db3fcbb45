// SPDX-License-Identifier: MIT

// Draws a filled, textured polygon: terrain drawn as shapes (slopes) in Tiled maps.
//
// `points` is a simple polygon (either winding) in the object's local units. The fill sprite repeats
// over the polygon on a world-space grid of its own size (neighbouring polygons and tiles line up);
// the edge sprite runs as a strip of `edgeThickness` world units along every edge facing upwards
// (outward normal y > 0.3), rotated to the edge, its top row on the edge. Without a fill sprite the
// polygon is filled with `color`; `color` also tints both sprites.
//
// The triangulation (ear clipping) and the world-space vertices are rebuilt only when the points,
// sprites, thickness or the object's pose change; steady frames reuse the buffers.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"

namespace bn {

// Ear-clipping triangulation of a simple polygon (either winding, collinear points allowed).
// Writes 3 indices into `pts` per triangle, all counter-clockwise (y up); returns false (and
// clears `out`) when the polygon has fewer than 3 points, no area, or is not simple.
bool triangulatePolygon(const std::vector<Vec2>& pts, std::vector<int>& out);

class TerrainPolygonRenderer : public Behaviour, public WorldDrawable {
    BN_COMPONENT(TerrainPolygonRenderer, Behaviour)
public:
    std::vector<Vec2> points;     // local units
    AssetRef<Sprite> fillSprite;  // "tiles/dirt_fill"
    AssetRef<Sprite> edgeSprite;  // "tiles/grass_edge"
    float edgeThickness = 1.f;    // world units
    Color color = Color::white();
    std::string sortingLayer = "Default";
    int sortingOrder = 0;

    TerrainPolygonRenderer() = default;

    // Triangles of the current points (3 indices each); empty when the polygon cannot be drawn.
    const std::vector<int>& triangles();
    // Vertex counts of the cached geometry (tests, bench).
    int fillVertexCount() {
        rebuildIfNeeded();
        return static_cast<int>(fill_.size());
    }
    int edgeVertexCount() {
        rebuildIfNeeded();
        return static_cast<int>(edge_.size());
    }

    void onEnable() override;
    void onDisable() override;
    int drawSortingLayer() const override;
    int drawSortingOrder() const override { return sortingOrder; }
    void drawWorld(RenderBackend& b, const Camera& cam) override;

private:
    struct WorldVertex {
        Vec2 p;
        float u, v;
    };
    void rebuildIfNeeded();
    void rebuild();
    void buildFill(const Sprite* s);
    void buildEdges(const Sprite* s);
    void emit(RenderBackend& b, const Camera& cam, const Texture* tex, const std::vector<WorldVertex>& verts);

    // Cache key.
    bool built_ = false;
    std::vector<Vec2> keyPoints_;
    const Sprite* keyFill_ = nullptr;
    const Sprite* keyEdge_ = nullptr;
    float keyThickness_ = 0;
    Vec3 keyPos_, keyScale_;
    float keyRot_ = 0;
    // Geometry.
    bool warned_ = false;
    std::vector<Vec2> world_;  // the points in world units, counter-clockwise
    std::vector<int> tris_;
    std::vector<WorldVertex> fill_, edge_;
    std::vector<RenderVertex> out_;  // reused every frame

    mutable int layerIndex_ = -1;
    mutable int layerGen_ = -1;
    mutable std::string layerName_;
};

}  // namespace bn
