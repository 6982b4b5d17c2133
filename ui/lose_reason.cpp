/*
 * Writes a given reason into the text element on the component's own object and empties it when
 * the component is disabled.
 */
#include "ui/lose_reason.h"

#include "engine/assets/fields.h"
#include "engine/log/log.h"
#include "engine/object/object.h"
#include "engine/ui/elements.h"

namespace Game {

void LoseReason::Describe(engine::FieldTable<LoseReason>&) {}

void LoseReason::Show(const std::string& reason) {
    if (engine::UIText* text = object().GetComponent<engine::UIText>()) {
        text->SetText(reason);
    } else {
        engine::LogError("LoseReason on \"{}\": there is no text to write the reason in", ObjectName());
    }
}

void LoseReason::OnDisable() {
    // A missing text is passed over quietly here; Show is the one that reports it.
    if (engine::UIText* text = object().GetComponent<engine::UIText>()) text->SetText("");
}

}  // namespace Game
