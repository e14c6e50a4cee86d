#include "platform/ui/UiService.h"

#include "platform/render/Overlay.h"
#include "platform/render/Window.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Pointer.h"

namespace engine {

namespace {

class UiService : public Service {
public:
    UiService() : overlay_(render::add_overlay(kUiOverlayOrder, ui::draw_canvases)) {}
    ~UiService() override { render::remove_overlay(overlay_); }

    void begin_frame() override {
        const auto& w = render::window();
        if (w.open) ui::set_screen_size({float(w.width), float(w.height)});
    }
    // Fingers held on the old scene's controls do not carry over.
    void before_scene_change() override { ui::cancel_pointers(); }

private:
    int overlay_;
};

}  // namespace

std::unique_ptr<Service> make_ui_service() { return std::make_unique<UiService>(); }

}  // namespace engine
