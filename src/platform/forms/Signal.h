#pragma once
// A minimal observer list: the view subscribes to the model through these, the
// model never knows who listens.
#include <functional>
#include <utility>
#include <vector>

namespace forms {

template <class... Args>
class Signal {
public:
    using Slot = std::function<void(Args...)>;

    int Connect(Slot slot)
    {
        slots_.push_back({++lastId_, std::move(slot)});
        return lastId_;
    }
    void Disconnect(int id)
    {
        std::erase_if(slots_, [id](const Entry &e) { return e.id == id; });
    }
    // A copy is walked so that a slot may connect or disconnect while it runs.
    void operator()(Args... args) const
    {
        auto copy = slots_;
        for (auto &e : copy)
            e.slot(args...);
    }

private:
    struct Entry {
        int id;
        Slot slot;
    };
    std::vector<Entry> slots_;
    int lastId_ = 0;
};

} // namespace forms
