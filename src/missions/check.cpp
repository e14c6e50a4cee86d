/*
 * Builds one layer per texture, in list order, and hands the whole set to the terrain in one call.
 */
#include "missions/check.h"

#include "platform/scene/Registry.h"

void check::start() {
    std::vector<engine::TerrainLayer> layers(tex2.size());
    for (size_t k = 0; k < tex2.size(); ++k) layers[k].texture = tex2[k];
    Terrainn->set_layers(std::move(layers));
}

REGISTER_COMPONENT(check) {
    t.field("tex2", &check::tex2);
    t.field("Terrainn", &check::Terrainn);
}
