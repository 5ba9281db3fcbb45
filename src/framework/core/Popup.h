// SPDX-License-Identifier: MIT

// Base of the framework's modal dialogs: fades and scales in and out and reports how it closed.
#pragma once
#include <any>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"

namespace kesto {

class UIWidget : public bn::Behaviour {
    BN_COMPONENT(UIWidget, bn::Behaviour)
public:
    // The element itself (its rect transform lives on this object).
    bn::GameObject* RectT() const { return gameObject(); }
    // Its canvas group: the existing one, else one added now.
    bn::CanvasGroup* CG();
};

using PopupClosed = std::function<void(bool cancelled, const std::any& outData)>;

class Popup : public UIWidget {
    BN_COMPONENT(Popup, UIWidget)
public:
    enum class State { Shown = 0, Hidden = 1, Showing = 2, Hidding = 3 };

    bool canAndroidBackClose = true;
    float animDuration = 0.3f;
    std::vector<bn::Vec2> animCurve;  // scale curve of the show animation (keys time, value)
    bn::Ref<bn::GameObject> animContainer;
    State state = State::Shown;
    PopupClosed callback;

    Popup() = default;

    bool CanAndroidBackClose() const { return canAndroidBackClose; }

    virtual void Initialize();
    bool Show(std::any inData, PopupClosed callback);
    bool Show() { return Show({}, nullptr); }
    void Hide(bool cancelled, std::any outData);
    void Hide(bool cancelled) { Hide(cancelled, {}); }
    // Operations by name: "Close" (Hide(false)), "Cancel" (Hide(true)).
    void Close() { Hide(false); }
    void Cancel() { Hide(true); }

protected:
    virtual void OnShowing(const std::any& /*inData*/) {}
    // Destroys the dialog object.
    virtual void OnHiding();

private:
    bn::GameObject& container() const;
    void finishHide(bool cancelled, const std::any& outData);
};

}  // namespace kesto
