/*
 * Gives the counter's methods the op names that bindings call.
 */
#include "UiFixture.h"

using test::UiCounter;

REGISTER_COMPONENT(UiCounter) {
    t.op("Hit", &test::UiCounter::Hit);
    t.op("Down", &test::UiCounter::Down);
    t.op("Up", &test::UiCounter::Up);
    t.op("Value", &test::UiCounter::Value);
}
