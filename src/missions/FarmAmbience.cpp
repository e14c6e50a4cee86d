/*
 * Recomputes the loop volumes on each frame from whether the Night and Rain objects are active, so
 * no weather state is kept between frames. frame turns the two flags into a Mix and writes it to
 * the sources. wake only reports unset references; the helpers then skip them.
 */
#include "missions/FarmAmbience.h"

#include "platform/log/Log.h"
#include "platform/scene/Registry.h"

namespace {

struct Mix {
    float wind, birds, crickets, rain;
};
// Under the engine (0.6): the day's wind and birds, the night's crickets,
// and rain over either, with the birds gone and the crickets quieter.
Mix mix_for(bool night, bool rain) {
    Mix m{night ? 0.04f : 0.07f, night ? 0.0f : 0.12f, night ? 0.1f : 0.0f, rain ? 0.07f : 0.0f};
    // Rain is applied over the time of day: a wet night gives wind 0.04, birds 0, crickets 0.1 *
    // 0.5 = 0.05 and rain 0.07.
    if (rain) {
        m.birds = 0;
        m.crickets *= 0.5f;
    }
    return m;
}

void set(const engine::Ref<engine::AudioSource>& s, float volume) {
    if (s) s->volume = volume;
}

// An unset object counts as not shown, so without Night it is day.
bool shown(const engine::Ref<engine::GameObject>& o) { return o && o->active_in_hierarchy(); }

}  // namespace

void FarmAmbience::wake() {
    if (!Rain || !Night || !Wind || !Birds || !Crickets || !RainSound)
        engine::log::error("FarmAmbience on " + object().path() +
                           ": a weather object or loop source is not set");
}

void FarmAmbience::frame() {
    const Mix m = mix_for(shown(Night), shown(Rain));
    set(Wind, m.wind);
    set(Birds, m.birds);
    set(Crickets, m.crickets);
    set(RainSound, m.rain);
}

REGISTER_COMPONENT(FarmAmbience) {
    t.field("Rain", &FarmAmbience::Rain);
    t.field("Night", &FarmAmbience::Night);
    t.field("Wind", &FarmAmbience::Wind);
    t.field("Birds", &FarmAmbience::Birds);
    t.field("Crickets", &FarmAmbience::Crickets);
    t.field("RainSound", &FarmAmbience::RainSound);
}
