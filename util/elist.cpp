#include "util/elist.h"

#include "engine/log/log.h"

namespace Game::Extensions::EList {

std::vector<int> ToListOfIndexes(int count) {
    std::vector<int> indexes;
    if (count <= 0) return indexes;
    indexes.reserve(static_cast<size_t>(count));
    for (int i = count - 1; i >= 0; --i) indexes.push_back(i);
    return indexes;
}

int CyclicIndexByDelta(int size, int indexOrigin, int deltaIndexes) {
    if (size <= 0) {
        engine::LogError("GetCyclicIndexByDelta: the list is empty, so it has no index");
        return -1;
    }
    // Reducing both terms first keeps the sum far from overflow and folds any origin into range.
    const int index = indexOrigin % size + deltaIndexes % size;
    return ((index % size) + size) % size;
}

}  // namespace Game::Extensions::EList
