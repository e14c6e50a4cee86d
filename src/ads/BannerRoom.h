#pragma once
// Keeps a board centred across the room the shown banners leave beside it:
// a banner at the board's height on the right (or left) narrows the room,
// one above or below it does not. Banners are sized in points and the
// canvas in reference units, so where the room lies depends on the window's
// shape; the board follows it every frame.
#include "platform/scene/Component.h"

class BannerRoom : public engine::Behaviour {
public:
    void on_enable() override;
    void frame() override;

private:
    void place();
};
