// SPDX-License-Identifier: MIT

// Scene objects and their transforms.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace bn {

// Position, rotation (Euler degrees; 2D uses z) and scale relative to the parent.
class Transform : public Component {
    BN_COMPONENT(Transform, Component)
public:
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p);
    Vec3 localEulerAngles() const { return localEuler_; }
    void setLocalEulerAngles(Vec3 e);
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s);

    Vec3 position() const;
    void setPosition(Vec3 p);
    Vec3 eulerAngles() const;
    void setEulerAngles(Vec3 e);
    float rotationZ() const { return eulerAngles().z; }
    Vec3 lossyScale() const;

    Vec2 right() const;  // the object's x axis in world space
    Vec2 up() const;
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    void translate(Vec3 d) { setPosition(position() + d); }

    Transform* parent() const;
    void setParent(Transform* p, bool worldPositionStays = true);
    std::size_t childCount() const;
    Transform* child(std::size_t i) const;
    Transform* find(std::string_view path) const;  // "A/B/C" below this transform

    // Incremented on every write; physics and rendering use it to notice teleports.
    std::uint32_t version() const { return version_; }
    // Writes to any transform so far (each version increment counts): unchanged means no object moved.
    static std::uint64_t writeCount() { return writes_; }
    // Set by systems (physics) that own the pose, so they can tell their own writes from teleports.
    void setPoseFromSystem(Vec3 p, float rotZ);

private:
    friend class Engine;
    void touch();
    Vec3 localPosition_{};
    Vec3 localEuler_{};
    Vec3 localScale_{1, 1, 1};
    std::uint32_t version_ = 0;
    static inline std::uint64_t writes_ = 0;
};

class GameObject : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;
    GameObject(const GameObject&) = delete;

    // Creates an object in the active scene (awake/enable run immediately if it is active).
    static GameObject* create(std::string name, GameObject* parent = nullptr);

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int l) {
        layer_ = l;
        ++layerWrites_;
    }
    // Layer writes to any object so far: unchanged means every object kept its layer.
    static std::uint64_t layerWriteCount() { return layerWrites_; }

    // CallbackBit set over this object's components (a superset after a component is destroyed,
    // until the end of the frame): contact delivery skips objects where nobody listens.
    std::uint32_t callbackMask() const { return callbackMask_; }
    // The components whose class overrides a contact callback, in component order (destroyed ones
    // until the end of the frame): contact delivery walks only these.
    const std::vector<Component*>& contactReceivers() const { return contactReceivers_; }
    // Changes to any object's callback mask so far: unchanged means nobody started listening.
    static std::uint64_t callbackMaskChangeCount() { return callbackMaskChanges_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Active, or about to become active as part of a tree that is being placed in the scene: the
    // rule for find by name, tag and path, so a component waking up sees its whole scene.
    bool findable() const;
    void setActive(bool on);

    Transform* transform() const { return transform_; }
    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    GameObject* findChild(std::string_view path) const;  // "A/B" below this object
    // Moves this object among its siblings (0 = first; drawn and laid out first).
    void setSiblingIndex(std::size_t index);
    std::size_t siblingIndex() const;
    std::string path() const;  // "Root/A/B"
    bool isDescendantOf(const GameObject* ancestor) const;

    template <typename T>
    T* addComponent() {
        return static_cast<T*>(attach(std::make_unique<T>()));
    }
    Component* addComponent(const ClassInfo& cls);
    template <typename T>
    T* getComponent() const;
    template <typename T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    T* getComponentInParent() const;
    template <typename T>
    void getComponents(std::vector<T*>& out) const;
    template <typename T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    Component* getComponent(const ClassInfo& cls) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Every component of this object with an operation of that name runs it. Inactive objects get
    // nothing. With requireReceiver and no receiver, an error is logged. Returns the receiver count.
    int sendMessage(std::string_view name, const Arg& arg = {}, bool requireReceiver = false);

    bool destroyed() const { return destroyed_; }
    bool inScene() const { return inScene_; }  // false for templates (prefab sources)

    // Engine internals.
    Component* attach(std::unique_ptr<Component> c);
    void setParentInternal(GameObject* p);
    void updateActiveInHierarchy(bool awakeNew);
    void markDestroyed() { destroyed_ = true; }
    void setInScene(bool on);
    std::unique_ptr<Component> detach(Component* c);

private:
    friend class Engine;
    friend class Transform;
    friend class SceneBuildContext;
    void recomputeCallbackMask();
    // Takes in a component just added at the end of the list: its callbacks, whether it receives contacts.
    void noteAdded(Component* c) {
        const std::uint32_t bits = c->callbackMask();
        if ((callbackMask_ | bits) != callbackMask_) ++callbackMaskChanges_;
        callbackMask_ |= bits;
        if (bits & kContactCallbacks) contactReceivers_.push_back(c);
    }
    static inline std::uint64_t layerWrites_ = 0, callbackMaskChanges_ = 0;
    std::string name_;
    std::string tag_ = "Untagged";
    std::uint32_t callbackMask_ = 0;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // becomes true when placed in a scene
    bool awaitingWake_ = false;       // placed with its load, its awake not yet run
    bool destroyed_ = false;
    bool inScene_ = false;
    Transform* transform_ = nullptr;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;  // owned by the engine's object list
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<Component*> contactReceivers_;
};

// ---- templates ----
template <typename T>
T* GameObject::getComponent() const {
    for (auto& c : components_)
        if (!c->destroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}
template <typename T>
void GameObject::getComponents(std::vector<T*>& out) const {
    for (auto& c : components_)
        if (!c->destroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
}
template <typename T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !findable() && inScene_) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (auto* ch : children_)
        if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}
template <typename T>
void GameObject::getComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !findable() && inScene_) return;
    getComponents(out);
    for (auto* ch : children_) ch->getComponentsInChildren(out, includeInactive);
}
template <typename T>
T* GameObject::getComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (auto* t = g->getComponent<T>()) return t;
    return nullptr;
}
template <typename T>
T* Component::getComponent() const {
    return gameObject_->getComponent<T>();
}
template <typename T>
T* Component::getComponentInChildren() const {
    return gameObject_->getComponentInChildren<T>();
}
template <typename T>
T* Component::getComponentInParent() const {
    return gameObject_->getComponentInParent<T>();
}

// Behaviour::isActiveAndEnabled, inline for the engine's per-frame loops.
inline bool activeAndEnabled(const Behaviour& b) {
    const GameObject* g = b.gameObject();
    return b.enabled() && g && g->activeInHierarchy() && !b.destroyed();
}

}  // namespace bn
