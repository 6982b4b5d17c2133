#pragma once
// LoseReason: the line on the lose panel that says why the run was lost ("hit by a shuriken",
// "you cut the hostage", "hit by the boss").
//
// It sits on a text element inside the lose panel. Show sets the line before the panel opens;
// when the panel closes the line is cleared, so no old line outlives its loss.

#include <string>

#include "engine/assets/fields.h"
#include "engine/object/component.h"

namespace Game {

class LoseReason : public engine::Component {
public:
    /// No set-up fields: the text is the one on the same object.
    static void Describe(engine::FieldTable<LoseReason>& t);

    /// The panel's line becomes `reason`. Logs an error without a text.
    void Show(const std::string& reason);
    /// The panel closed: the line is cleared.
    void OnDisable() override;
};

}  // namespace Game
