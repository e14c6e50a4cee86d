#pragma once
// Handles to scene objects and components. A handle reads as empty once its
// object is destroyed or its scene is gone, so `if (ref)` is the existence test.
#include <memory>
#include <string>
#include <typeinfo>

namespace engine {

namespace detail {
// One error line for a dereference of an empty handle, once per engine for
// each place it comes from: the scene file, object and field it was set in
// (`origin`), or its type when it was made in code.
void report_empty_ref(const char* type_name, const std::string* origin);
}  // namespace detail

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const std::shared_ptr<T>& p) : p_(p) {}
    // A copy names the same object but keeps its own stand-in. A handle
    // given a value keeps the field it was set in when the value has none.
    Ref(const Ref& o) : p_(o.p_), origin_(o.origin_) {}
    Ref& operator=(const Ref& o) {
        p_ = o.p_;
        if (o.origin_) origin_ = o.origin_;
        return *this;
    }
    Ref(Ref&& o) noexcept : p_(std::move(o.p_)), origin_(o.origin_) {}
    Ref& operator=(Ref&& o) noexcept {
        p_ = std::move(o.p_);
        if (o.origin_) origin_ = std::move(o.origin_);
        return *this;
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : p_(other.weak()), origin_(other.origin()) {}

    T* get() const {
        // The scene owns every object until the end of the frame it is
        // destroyed in, so the pointer stays valid for the caller's frame.
        auto s = p_.lock();
        return s ? s.get() : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }
    // An empty handle logs one error line and yields a detached stand-in, so a
    // missing scene reference skips its step instead of crashing the game.
    // Each handle has its own: what is written through one empty handle does
    // not show through another.
    T* operator->() const {
        if (T* t = get()) return t;
        detail::report_empty_ref(typeid(T).name(), origin_.get());
        return stand_in();
    }
    T& operator*() const { return *operator->(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    const std::weak_ptr<T>& weak() const { return p_; }
    std::shared_ptr<T> lock() const { return p_.lock(); }
    void reset() { p_.reset(); }
    // Where the handle was set: "FILE: /Object/Path: Class.field".
    void set_origin(std::shared_ptr<const std::string> origin) { origin_ = std::move(origin); }
    const std::shared_ptr<const std::string>& origin() const { return origin_; }

private:
    T* stand_in() const;
    std::weak_ptr<T> p_;
    std::shared_ptr<const std::string> origin_;
    // Held untyped, so the stand-in has no owner that weak_from_this would
    // find (a scene object's components have one).
    mutable std::shared_ptr<void> stand_in_;
};

template <class T>
T* Ref<T>::stand_in() const {
    if constexpr (std::is_default_constructible_v<T>) {
        if (!stand_in_)
            stand_in_ = std::shared_ptr<void>(static_cast<void*>(new T()),
                                              [](void* p) { delete static_cast<T*>(p); });
        return static_cast<T*>(stand_in_.get());
    } else {
        return nullptr;
    }
}

}  // namespace engine
