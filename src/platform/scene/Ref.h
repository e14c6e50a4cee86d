#pragma once
// Handles to scene objects and components. A handle reads as empty once its
// object is destroyed or its scene is gone, so `if (ref)` is the existence test.
#include <memory>
#include <string>
#include <typeinfo>

namespace engine {

namespace detail {
// One error line for a dereference of an empty handle.
void report_empty_ref(const char* type_name);
}  // namespace detail

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const std::shared_ptr<T>& p) : p_(p) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : p_(other.weak()) {}

    T* get() const {
        // The scene owns every object until the end of the frame it is
        // destroyed in, so the pointer stays valid for the caller's frame.
        auto s = p_.lock();
        return s ? s.get() : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }
    // An empty handle logs one error line and yields a detached stand-in, so a
    // missing scene reference skips its step instead of crashing the game.
    T* operator->() const {
        if (T* t = get()) return t;
        detail::report_empty_ref(typeid(T).name());
        return stand_in();
    }
    T& operator*() const { return *operator->(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    const std::weak_ptr<T>& weak() const { return p_; }
    std::shared_ptr<T> lock() const { return p_.lock(); }
    void reset() { p_.reset(); }

private:
    static T* stand_in();
    std::weak_ptr<T> p_;
};

template <class T>
T* Ref<T>::stand_in() {
    if constexpr (std::is_default_constructible_v<T>) {
        static T* dummy = new T();  // lives for the process, like the game
        return dummy;
    } else {
        return nullptr;
    }
}

}  // namespace engine
