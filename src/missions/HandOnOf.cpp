/*
 * Switches the hint from ButtonHand to Button1Hand when the ButtonDown operation is called;
 * repeated calls change nothing further.
 */
#include "missions/HandOnOf.h"

#include "platform/scene/Registry.h"

void HandOnOf::ButtonDown() {
    Button1Hand->set_active(true);
    ButtonHand->set_active(false);
}

REGISTER_COMPONENT(HandOnOf) {
    t.field("ButtonHand", &HandOnOf::ButtonHand);
    t.field("Button1Hand", &HandOnOf::Button1Hand);
    t.op("ButtonDown", &HandOnOf::ButtonDown);
}
