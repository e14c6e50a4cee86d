#pragma once
// Contact bookkeeping between physics steps: which pairs of physics entries
// touch, and the enter, stay, exit and collision reports that follow from it.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace engine::physics {

class ContactReports {
public:
    using Key = std::pair<uint64_t, uint64_t>;  // entry ids, smaller first
    // The live, reportable object of an entry; null once it is gone.
    using Lookup = std::function<GameObject*(uint64_t id)>;

    // Starts a step's set of touching pairs.
    void begin_step() { now_.clear(); }
    void touch(uint64_t a, uint64_t b, bool trigger);
    // Compares with the last step and delivers every report of this step, in
    // order: trigger enters, trigger stays, trigger exits, collision enters.
    void deliver(const Lookup& lookup);
    // An entry that leaves silently: its pairs are forgotten without reports.
    void forget(uint64_t id);
    void clear() { last_.clear(), now_.clear(); }
    size_t pair_count() const { return last_.size(); }

private:
    struct Pair {
        Key key;
        bool trigger;
        bool operator<(const Pair& o) const { return key < o.key; }
    };
    enum class Kind { Enter, Stay, Exit, Collision };
    static unsigned call_of(Kind k);  // the component call it makes (Component.h)
    void report(const Key& key, Kind k, const Lookup& lookup);
    void deliver_to(uint64_t self, uint64_t other, Kind k, const Lookup& lookup);

    std::vector<Pair> last_;  // sorted by key
    std::vector<Pair> now_;   // sorted and made unique in deliver
    std::vector<Key> enters_, stays_, exits_, collisions_;
    std::vector<std::weak_ptr<Component>> comps_;
};

}  // namespace engine::physics
