// SPDX-License-Identifier: MIT

#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/InputCheck.h"
#include "engine/core/Log.h"

namespace bn {

// ---------------- Transform ----------------

BN_REGISTER(Transform) {
    c.property<Vec3>("position", &Transform::position, &Transform::setPosition).bounded(kMaxFieldMagnitude);
    c.property<Vec3>("localPosition", &Transform::localPosition, &Transform::setLocalPosition)
        .bounded(kMaxFieldMagnitude);
    c.property<Vec3>("eulerAngles", &Transform::eulerAngles, &Transform::setEulerAngles).bounded(kMaxFieldMagnitude);
    c.property<Vec3>("localEulerAngles", &Transform::localEulerAngles, &Transform::setLocalEulerAngles)
        .bounded(kMaxFieldMagnitude);
    c.property<Vec3>("localScale", &Transform::localScale, &Transform::setLocalScale).bounded(kMaxFieldMagnitude);
}

// World poses are worked out from the parent chain on demand, so a write here moves the whole
// subtree and each descendant's version must change too. Every transform visited counts as one
// write: an object with two leaf children adds 3 to writes_.
void Transform::touch() {
    ++version_;
    ++writes_;
    if (auto* g = gameObject())
        for (auto* ch : g->children()) ch->transform()->touch();
}

void Transform::setLocalPosition(Vec3 p) {
    localPosition_ = p;
    touch();
}
void Transform::setLocalEulerAngles(Vec3 e) {
    localEuler_ = e;
    touch();
}
void Transform::setLocalScale(Vec3 s) {
    localScale_ = s;
    touch();
}

Transform* Transform::parent() const {
    auto* g = gameObject();
    return g && g->parent() ? g->parent()->transform() : nullptr;
}

// Multiplies scales axis by axis up to the root and ignores rotation: local scale 2 under a parent
// of 3 gives 6.
Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (Transform* p = parent(); p; p = p->parent()) {
        Vec3 ps = p->localScale_;
        s = {s.x * ps.x, s.y * ps.y, s.z * ps.z};
    }
    return s;
}

// Scales, rotates about z, then translates, and hands the result to the parent, which does the
// same in its own space. With scale 2, z 180 and position (5, 0), the point (1, 0) goes to (2, 0),
// (-2, 0), then (3, 0). The x and y angles play no part.
Vec3 Transform::transformPoint(Vec3 local) const {
    Vec2 scaled{local.x * localScale_.x, local.y * localScale_.y};
    Vec2 r = math::rotate(scaled, localEuler_.z);
    Vec3 p{r.x + localPosition_.x, r.y + localPosition_.y, local.z * localScale_.z + localPosition_.z};
    Transform* par = parent();
    return par ? par->transformPoint(p) : p;
}

// Undoes transformPoint in reverse: the ancestors first, then this object's translation, rotation
// and scale.
Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    Transform* par = parent();
    Vec3 p = par ? par->inverseTransformPoint(world) : world;
    Vec2 d{p.x - localPosition_.x, p.y - localPosition_.y};
    Vec2 r = math::rotate(d, -localEuler_.z);
    // An axis scaled to zero has no inverse; it yields 0 rather than an infinity or NaN that would
    // spread into stored positions.
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.f; };
    return {safeDiv(r.x, localScale_.x), safeDiv(r.y, localScale_.y), safeDiv(p.z - localPosition_.z, localScale_.z)};
}

// localPosition_ is already in the parent's space, so this object's own rotation and scale must
// not be applied to it.
Vec3 Transform::position() const {
    Transform* par = parent();
    return par ? par->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vec3 p) {
    Transform* par = parent();
    localPosition_ = par ? par->inverseTransformPoint(p) : p;
    touch();
}

// Angles are summed up the chain without wrapping, so 200 under a parent of 200 reads as 400.
Vec3 Transform::eulerAngles() const {
    Vec3 e = localEuler_;
    for (Transform* p = parent(); p; p = p->parent()) e = e + p->localEuler_;
    return e;
}

// Inverse of the sum in eulerAngles: a world z of 90 under a parent at 30 stores 60.
void Transform::setEulerAngles(Vec3 e) {
    Transform* par = parent();
    localEuler_ = par ? e - par->eulerAngles() : e;
    touch();
}

// Takes a world pose and stores it relative to the parent. Only the z angle is written; local x
// and y angles keep their values.
void Transform::setPoseFromSystem(Vec3 p, float rotZ) {
    Transform* par = parent();
    localPosition_ = par ? par->inverseTransformPoint(p) : p;
    localEuler_.z = par ? rotZ - par->eulerAngles().z : rotZ;
    // Children move with us; our own version is what the system compares with, so only they change.
    if (auto* g = gameObject())
        for (auto* ch : g->children()) ch->transform()->touch();
}

Vec2 Transform::right() const { return math::rotate({1, 0}, eulerAngles().z); }
Vec2 Transform::up() const { return math::rotate({0, 1}, eulerAngles().z); }

void Transform::setParent(Transform* p, bool worldPositionStays) {
    GameObject* g = gameObject();
    // The world pose must be read before relinking, because both getters walk the parent chain.
    // Moving an object at (5, 0) under an unrotated, unscaled parent at (2, 0) then stores (3, 0).
    // Scale is not compensated, so lossyScale may change.
    Vec3 world = position();
    Vec3 worldEuler = eulerAngles();
    g->setParentInternal(p ? p->gameObject() : nullptr);
    if (worldPositionStays) {
        setPosition(world);
        setEulerAngles(worldEuler);
    } else {
        // The local values stay, but they now mean another world pose, so versions must still
        // change.
        touch();
    }
    // Runs last because it may call awake, onEnable or onDisable, which should see the final
    // parent and pose.
    g->updateActiveInHierarchy(true);
}

std::size_t Transform::childCount() const { return gameObject()->children().size(); }
// No range check: i must be below childCount().
Transform* Transform::child(std::size_t i) const { return gameObject()->children()[i]->transform(); }
Transform* Transform::find(std::string_view path) const {
    GameObject* g = gameObject()->findChild(path);
    return g ? g->transform() : nullptr;
}

// ---------------- GameObject ----------------

GameObject::GameObject(std::string name) : name_(std::move(name)) {
    // The transform is the first component from construction on. components_ owns it and
    // transform_ is only a shortcut to it.
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    t->gameObject_ = this;
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

// Rebuilt from nothing, since a bit cannot simply be cleared when one component leaves: another
// may still supply it.
void GameObject::recomputeCallbackMask() {
    std::uint32_t m = 0;
    contactReceivers_.clear();
    for (auto& c : components_) {
        m |= c->callbackMask();
        if (c->callbackMask() & kContactCallbacks) contactReceivers_.push_back(c.get());
    }
    if (m != callbackMask_) ++callbackMaskChanges_;
    callbackMask_ = m;
}

GameObject* GameObject::create(std::string name, GameObject* parent) {
    return Engine::get().createObject(std::move(name), parent, true);
}

// Takes ownership. The back pointer and callback mask are set before the engine hears of the
// component, so whatever componentAdded runs finds it fully linked. Objects outside the scene,
// such as templates, skip that call.
Component* GameObject::attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    noteAdded(raw);
    if (inScene_) Engine::get().componentAdded(*raw);
    return raw;
}

// Gives ownership back to the caller, or null if c is not on this object. The mask is recomputed
// after the erase so that c no longer counts.
std::unique_ptr<Component> GameObject::detach(Component* c) {
    for (auto it = components_.begin(); it != components_.end(); ++it) {
        if (it->get() == c) {
            auto out = std::move(*it);
            components_.erase(it);
            recomputeCallbackMask();
            return out;
        }
    }
    return nullptr;
}

Component* GameObject::addComponent(const ClassInfo& cls) {
    if (!cls.create) return nullptr;
    return attach(cls.create());
}

Component* GameObject::getComponent(const ClassInfo& cls) const {
    for (auto& c : components_)
        if (!c->destroyed() && c->classInfo() && c->classInfo()->derivesFrom(&cls)) return c.get();
    return nullptr;
}

// Changes the links only: versions and active state are left to the caller, and no check is made
// for cycles. A new child goes last; setting the same parent again keeps its place.
void GameObject::setParentInternal(GameObject* p) {
    if (parent_ == p) return;
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = p;
    if (p) p->children_.push_back(this);
}

// The index applies to the list with this object already taken out: in A, B, C, moving A to 1
// gives B, A, C. Larger values mean last, and roots are left alone.
void GameObject::setSiblingIndex(std::size_t index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    sib.insert(sib.begin() + static_cast<std::ptrdiff_t>(std::min(index, sib.size())), this);
}

std::size_t GameObject::siblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    return static_cast<std::size_t>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

// An object counts as its own descendant.
bool GameObject::isDescendantOf(const GameObject* ancestor) const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (g == ancestor) return true;
    return false;
}

// Takes one path segment per turn. Inactive children match too, the first of several equal names
// wins, and an empty path returns this object. A segment without a match sets cur to null, which
// ends the loop.
GameObject* GameObject::findChild(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty() && cur) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto* ch : cur->children_)
            if (!ch->destroyed_ && ch->name_ == part) {
                next = ch;
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(cur);
}

std::string GameObject::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

void GameObject::setActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    updateActiveInHierarchy(true);
}

void GameObject::setInScene(bool on) {
    inScene_ = on;
    for (auto* ch : children_) ch->setInScene(on);
}

// Recomputes the effective active state below (and including) this object and runs the lifecycle
// for every object whose state changed: awake the first time, then enable; disable on the way down.
bool GameObject::findable() const {
    if (activeInHierarchy_) return true;
    // An object still waiting for its wake counts only if it would become active, so its ancestors
    // must pass the same test.
    if (!awaitingWake_ || destroyed_ || !activeSelf_) return false;
    return !parent_ || parent_->findable();
}

void GameObject::updateActiveInHierarchy(bool awakeNew) {
    awaitingWake_ = false;
    // Reads the parent's stored state, so parents must be updated before children; the recursion
    // at the end keeps that order.
    bool want = inScene_ && !destroyed_ && activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    if (want != activeInHierarchy_) {
        activeInHierarchy_ = want;
        if (want) {
            // Walked by index with the size read anew each turn, because a callback may add
            // components and reallocate the vector.
            for (std::size_t i = 0; i < components_.size(); ++i) {
                Component* c = components_[i].get();
                if (c->destroyed_) continue;
                if (!c->awoken_ && awakeNew) {
                    // Set before the call, so a nested pass started from inside awake cannot wake
                    // the component twice.
                    c->awoken_ = true;
                    c->awake();
                    // The nested pass has already run the disable calls and visited the children,
                    // so nothing is left to do here.
                    if (!activeInHierarchy_) return;  // awake deactivated us
                }
                if (c->isBehaviour()) {
                    auto* b = static_cast<Behaviour*>(c);
                    // enableCalled_ pairs the two callbacks: onDisable runs only after an
                    // onEnable. A disabled behaviour is still awoken but gets no onEnable.
                    if (b->enabled_ && !b->enableCalled_ && c->awoken_) {
                        b->enableCalled_ = true;
                        b->onEnable();
                        if (!activeInHierarchy_) return;
                    }
                }
            }
        } else {
            for (std::size_t i = 0; i < components_.size(); ++i) {
                Component* c = components_[i].get();
                if (c->isBehaviour()) {
                    auto* b = static_cast<Behaviour*>(c);
                    if (b->enableCalled_) {
                        b->enableCalled_ = false;
                        b->onDisable();
                    }
                }
            }
            // Comes after the onDisable calls, so routines started in them end as well.
            if (inScene_) Engine::get().stopRoutinesOf(*this);
        }
    }
    // Children are visited even if this object's state did not change, since theirs may still be
    // out of date or awaiting their wake.
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->updateActiveInHierarchy(awakeNew);
}

int GameObject::sendMessage(std::string_view name, const Arg& arg, bool requireReceiver) {
    int receivers = 0;
    if (activeInHierarchy_ && !destroyed_) {
        for (std::size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (c->destroyed()) continue;
            const ClassInfo* ci = c->classInfo();
            const MethodInfo* m = ci ? ci->findMethod(name) : nullptr;
            if (!m) continue;
            // Counted before the argument is checked, so a mismatch logs its own error but not the
            // missing receiver one as well.
            ++receivers;
            Arg converted;
            // An operation without a parameter runs whatever was sent. Otherwise an exact type
            // match is passed as it is, and conversion is the last resort.
            if (m->arg == ArgKind::None) {
                m->call(*c, arg);
            } else if (static_cast<std::size_t>(m->arg) == arg.index() && m->arg != ArgKind::Object) {
                m->call(*c, arg);
            } else if (m->arg == ArgKind::Object && std::holds_alternative<GameObject*>(arg)) {
                m->call(*c, arg);
            } else if (convertArg(arg, m->arg, converted)) {
                m->call(*c, converted);
            } else {
                Log::error("SendMessage {} on {}: {}.{} takes a {} argument", name, path(), ci->name, name,
                           argKindName(m->arg));
            }
            // An operation may destroy this object; the remaining components then get nothing.
            if (destroyed_) break;
        }
    }
    // An inactive or destroyed object has zero receivers, so it logs this too when a receiver is
    // required.
    if (receivers == 0 && requireReceiver) Log::error("SendMessage {} has no receiver on {}", name, path());
    return receivers;
}

}  // namespace bn
