// Window presses reach the ads: the close button of a full-screen ad.
#include <SDL.h>

#include "platform/ads/AdsService.h"
#include "platform/render/Window.h"

namespace engine::ads {

int install_press_handler(AdsService& service) {
    return render::add_event_handler([&service](const void* e) {
        const auto& ev = *static_cast<const SDL_Event*>(e);
        if (ev.type == SDL_MOUSEBUTTONDOWN && ev.button.button == SDL_BUTTON_LEFT) {
            service.press_at(float(ev.button.x), float(ev.button.y));
        } else if (ev.type == SDL_FINGERDOWN) {
            const auto& w = render::window();
            service.press_at(ev.tfinger.x * float(w.width), ev.tfinger.y * float(w.height));
        }
    });
}

}  // namespace engine::ads
