/*
 * Steps the graphics level and writes its name on a child label, reading the level afresh after
 * each step and whenever the component is enabled.
 */
#include "frontend/GraphicsButton.h"

#include "content/ObjectNames.h"
#include "frontend/GraphicsChoice.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Registry.h"
#include "platform/ui/Text.h"

void GraphicsButton::on_enable() { show(); }

void GraphicsButton::Cycle() {
    GraphicsChoice::cycle();
    show();
}

// Without the child or its Text, the level still changes but no name is written.
void GraphicsButton::show() {
    engine::GameObject* label = object().find_child(ObjectNames::kLabel);
    if (auto* t = label ? label->get_component<engine::Text>() : nullptr)
        t->text = engine::render::graphics_name(engine::render::graphics());
}

REGISTER_COMPONENT(GraphicsButton) { t.op("Cycle", &GraphicsButton::Cycle); }
