#pragma once
// CyclicList and RandomList: containers that hand out their elements one at a time, so that no
// element comes twice before all the others have come once (one cycle).
//
//   CyclicList<char> order({'a', 'b', 'c'});
//   order.Get();  // 'c', then 'b', 'a', 'c', 'b', 'a', ...: reverse order, cycle after cycle
//
//   RandomList<int> tracks({1, 2, 3});
//   tracks.Get();  // each cycle in a random order; never the same element twice in a row
//
// Both hold every element (_elemAll, always at least two) and the elements still to come in
// the current cycle (_elemLeft, refilled from _elemAll when a Get finds it empty). Elements are
// compared with ==. Main thread only.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/log/log.h"
#include "util/elist.h"
#include "util/random.h"

namespace Game::Extensions {

namespace detail {

/// The element store and removal rules the two lists share.
template <typename T>
class HandOutList {
public:
    /// Appends `element` to every element and to those left in this cycle, so it comes next in
    /// a CyclicList and can come in this cycle of a RandomList.
    void Add(const T& element) {
        _elemAll.push_back(element);
        _elemLeft.push_back(element);
    }

    /// Removes the first element equal to `element` from the full list, unless that would leave
    /// fewer than two: then an error is logged, nothing changes and the answer is false. False
    /// as well when there is no such element. The current cycle is not touched, so the element
    /// may still come once before the cycle ends (Remove takes it out there too).
    bool RemoveFromAll(const T& element) {
        const auto found = std::find(_elemAll.begin(), _elemAll.end(), element);
        if (found == _elemAll.end()) return false;
        if (_elemAll.size() <= 2) {
            engine::LogError(
                "Can't remove an element because list will contain one item or no items at all.");
            return false;
        }
        _elemAll.erase(found);
        return true;
    }

    /// Removes the first element equal to `element` from those left in this cycle; false if
    /// there is none.
    bool RemoveLeft(const T& element) {
        const auto found = std::find(_elemLeft.begin(), _elemLeft.end(), element);
        if (found == _elemLeft.end()) return false;
        _elemLeft.erase(found);
        return true;
    }

    /// RemoveLeft, then RemoveFromAll; answers what RemoveFromAll answered.
    bool Remove(const T& element) {
        RemoveLeft(element);
        return RemoveFromAll(element);
    }

    /// Number of elements in all.
    int Count() const { return static_cast<int>(_elemAll.size()); }
    /// Number of elements still to come in this cycle (0 right after construction).
    int CountLeft() const { return static_cast<int>(_elemLeft.size()); }

protected:
    /// Throws std::invalid_argument when given fewer than two elements.
    explicit HandOutList(std::vector<T> elements) : _elemAll(std::move(elements)) {
        if (_elemAll.size() < 2) throw std::invalid_argument("Received list contains one or none elements.");
    }

    std::vector<T> _elemAll;
    std::vector<T> _elemLeft;
};

}  // namespace detail

/// Hands out the elements in reverse order of the list, cycle after cycle.
template <typename T>
class CyclicList : public detail::HandOutList<T> {
public:
    /// Copies the elements in order; throws std::invalid_argument("Received list contains one
    /// or none elements.") when there are fewer than two.
    explicit CyclicList(std::vector<T> elements) : detail::HandOutList<T>(std::move(elements)) {}
    explicit CyclicList(std::span<const T> elements) : CyclicList(EList::ToList(elements)) {}

    /// The last element left in this cycle, taken out of it; a new cycle starts with every
    /// element when none is left.
    T Get() {
        if (this->_elemLeft.empty()) this->_elemLeft = this->_elemAll;
        return EList::GetLastAndRemove(this->_elemLeft);
    }
};

/// Hands out the elements in a random order per cycle, never the same element twice in a row,
/// also across cycles (as long as the elements are distinct).
template <typename T>
class RandomList : public detail::HandOutList<T> {
public:
    /// Copies the elements in order; throws std::invalid_argument("Received list contains one
    /// or none elements.") when there are fewer than two. Draws come from `random`, which must
    /// outlive the list.
    explicit RandomList(std::vector<T> elements, RandomSource& random = DefaultRandom())
        : detail::HandOutList<T>(std::move(elements)), random_(&random) {}
    explicit RandomList(std::span<const T> elements, RandomSource& random = DefaultRandom())
        : RandomList(EList::ToList(elements), random) {}

    /// A random element left in this cycle, taken out of it; a new cycle starts with every
    /// element, shuffled, when none is left. When the drawn element equals the previous Get's,
    /// the one after it (wrapping to the first) is taken instead.
    T Get() {
        auto& left = this->_elemLeft;
        if (left.empty()) {
            left = this->_elemAll;
            EList::Shuffle(left, *random_);
        }
        size_t index = static_cast<size_t>(random_->Index(static_cast<int>(left.size())));
        if (_lastRandomGot && left[index] == *_lastRandomGot) index = (index + 1) % left.size();
        _lastRandomGot = left[index];
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(index));
        return *_lastRandomGot;
    }

private:
    RandomSource* random_;
    /// The element the last Get returned; none before the first.
    std::optional<T> _lastRandomGot;
};

}  // namespace Game::Extensions
