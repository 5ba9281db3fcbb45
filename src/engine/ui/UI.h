// SPDX-License-Identifier: MIT

// The UI input pass: each frame, right after the engine reads input, touches (the mouse being
// touch 0 when no finger is down) are hit-tested against the screen-overlay canvases, topmost
// first. A touch that begins on a UI graphic belongs to the UI until it ends: its widget gets
// press / drag / release and the game's world-space touch controls should ignore it.
//
// The game's touch dispatcher asks UI::consumesTouch(fingerId) (or UI::isPointerOverUI for a
// point) before casting its rays.
#pragma once
#include <array>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace bn {

class GameObject;
class Selectable;

class UI {
public:
    // True while the touch with this finger id began on UI (including the frame it ends).
    static bool consumesTouch(int fingerId);
    // True when a screen point (pixels, bottom-left origin) is over a touch-taking UI graphic.
    static bool isPointerOverUI(Vec2 screen);
    // The topmost touch-taking UI object under a screen point (nullptr when none).
    static GameObject* raycast(Vec2 screen);
    // Makes sure the UI input pass is installed (canvases call it when enabled).
    static void ensureSystem();
};

class UISystem : public EngineSystem {
public:
    UISystem();
    static UISystem& get();
    void beginFrame() override;  // touch routing, runs after bn::Input::beginFrame
    bool consumes(int fingerId) const;

private:
    struct Capture {
        bool active = false;
        bool endedThisFrame = false;
        int fingerId = -1;
        Ref<Selectable> widget;
    };
    std::array<Capture, 20> captures_{};
};

}  // namespace bn
