// Generation-counted storage behind every studio handle: a freed slot bumps its generation, so old handles
// to it stop matching instead of reaching whatever lives there next.
#pragma once

#include "audio/studio/Studio.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Studio::Detail {

template <class T>
class SlotPool {
public:
    HandleId add(T value)
    {
        std::uint32_t index;
        if (!freeSlots.empty()) {
            index = freeSlots.back();
            freeSlots.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots.size());
            slots.emplace_back();
        }
        Slot& slot = slots[index];
        slot.live = true;
        slot.value = std::move(value);
        return HandleId{index, slot.generation};
    }

    T* find(HandleId id)
    {
        if (id.generation == 0 || id.index >= slots.size())
            return nullptr;
        Slot& slot = slots[id.index];
        return slot.live && slot.generation == id.generation ? &slot.value : nullptr;
    }

    void remove(HandleId id)
    {
        if (!find(id))
            return;
        Slot& slot = slots[id.index];
        slot.live = false;
        slot.value = T{};
        // generation 0 is reserved for the never-set handle
        slot.generation = slot.generation == UINT32_MAX ? 1 : slot.generation + 1;
        freeSlots.push_back(id.index);
    }

private:
    struct Slot {
        std::uint32_t generation = 1;
        bool live = false;
        T value{};
    };
    std::vector<Slot> slots;
    std::vector<std::uint32_t> freeSlots;
};

}  // namespace Studio::Detail
