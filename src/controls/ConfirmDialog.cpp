/*
 * Switches one referenced object on and off through two ops that the scene can bind by name.
 */
#include "controls/ConfirmDialog.h"

#include "platform/scene/Registry.h"

void ConfirmDialog::Open() { Dialog->set_active(true); }

void ConfirmDialog::Close() { Dialog->set_active(false); }

REGISTER_COMPONENT(ConfirmDialog) {
    t.field("Dialog", &ConfirmDialog::Dialog);
    t.op("Open", &ConfirmDialog::Open);
    t.op("Close", &ConfirmDialog::Close);
}
