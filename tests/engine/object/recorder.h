/*
 * Gives order tests a component whose hooks each append "label.Hook" to a journal owned by the
 * test, plus a filter to narrow that journal to chosen hooks. Several recorders can share one
 * journal, which then shows their calls interleaved.
 */
#pragma once
// A component that records its lifecycle calls into a shared journal, for order tests.

#include <string>
#include <vector>

#include "engine/object/world.h"

namespace engine_test {

using Journal = std::vector<std::string>;

class Recorder : public engine::Component {
public:
    Recorder(Journal* journal, std::string label) : journal_(journal), label_(std::move(label)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override {
        Note("Update");
        // Runs after the note, so the call is on record even when the action throws.
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    std::function<void()> onUpdate;

private:
    void Note(const char* what) { journal_->push_back(label_ + "." + what); }
    Journal* journal_;
    std::string label_;
};

/// Keeps only the journal entries of the given hook names.
inline Journal Only(const Journal& j, std::initializer_list<std::string_view> hooks) {
    Journal out;
    for (const auto& e : j) {
        for (auto h : hooks) {
            // The dot check keeps "Update" from matching "a.LateUpdate", where the character
            // before the suffix is "e". The size check comes first so that the index cannot wrap
            // around.
            if (e.size() > h.size() && e.compare(e.size() - h.size(), h.size(), h) == 0 &&
                e[e.size() - h.size() - 1] == '.') {
                out.push_back(e);
            }
        }
    }
    return out;
}

}  // namespace engine_test
