// SPDX-License-Identifier: MIT

// Physical input devices: SDL keyboard, game controllers, touch fingers and the mouse. The window
// loop hands every SDL event to handleEvent(); devices turn them into bn::Input actions, touches
// and pointer events. Keyboard bindings use physical key positions (scancodes), so they stay in
// place on AZERTY / QWERTZ layouts.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/input/Bindings.h"

union SDL_Event;

namespace bn {

class InputDevices {
public:
    // Opens attached game controllers, loads content/input/gamecontrollerdb.txt when present and
    // the bindings from content/input/bindings.json (defaults when the file is missing or bad),
    // then the player's gamecontrollerdb.txt and bindings.json of the config folder over them.
    // Safe to call without a window or with SDL's game-controller subsystem unavailable.
    static bool init();
    static void shutdown();
    // Adds the SDL_GameControllerDB lines of `file` when it exists (needs the controller
    // subsystem). Returns how many were added, 0 without the file, -1 when SDL refused it.
    static int addControllerMappings(const std::filesystem::path& file);

    // Every SDL event of the frame goes through here (unrelated events are ignored).
    static void handleEvent(const SDL_Event& e);

    // Window size in pixels, used to map SDL's normalized finger coordinates to screen pixels.
    // Defaults to Application's screen size when never set.
    static void setWindowSize(int width, int height);
    // The renderer draws in a fixed logical space and SDL reports pointer and finger positions in
    // it at every window size: window resizes then leave the pointer space alone.
    static void setLogicalSize(int width, int height);

    // Releases every action and touch held by a device (e.g. on focus loss).
    static void releaseAll();

    // Replaces the active bindings (releasing whatever the old ones held).
    static void setBindings(Bindings b);
    // content/input/bindings.json, and in development builds input/bindings_dev.json over it
    // (keys for development tools, never shipped to players).
    static Bindings shippedBindings();
    static const Bindings& bindings();
    // Counts setBindings calls: a text naming bound inputs that showed an older count is stale.
    static std::uint32_t bindingsRevision();

    // Rebinding: the next key press, pad button or stick push is captured instead of acting
    // (Escape comes back as a captured key: the caller decides it cancels).
    static void beginCapture();
    static void cancelCapture();
    static bool capturing();
    static std::optional<Bindings::Bound> takeCaptured();

    static int connectedControllers();
    // Forgets all device state without sending releases (tests; pair with Input::reset()).
    static void reset();
};

}  // namespace bn
