#include "platform/ui/UiService.h"

#include <future>

#include "platform/render/Overlay.h"
#include "platform/render/Window.h"
#include "platform/ui/Font.h"
#include "platform/ui/FontAtlas.h"
#include "platform/ui/FrameRateReadout.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Pointer.h"

namespace engine {

namespace {

class UiService : public Service {
public:
    UiService()
        : overlay_(render::add_overlay(kUiOverlayOrder, ui::draw_canvases)),
          readout_(render::add_overlay(kReadoutOrder, ui::draw_frame_rate)) {}
    ~UiService() override {
        render::remove_overlay(overlay_);
        render::remove_overlay(readout_);
    }

    void begin_frame() override {
        const auto& w = render::window();
        if (w.open) ui::set_screen_size({float(w.width), float(w.height)});
        // Once the first frame is on screen, so as not to hold it back.
        if (++frames_ == 2)
            if (auto font = AssetTraits<Font>::load(ui::kDefaultFont))
                baking_ = ui::FontAtlas::bake_ahead(font->path);
    }
    // Fingers held on the old scene's controls do not carry over.
    void before_scene_change() override { ui::cancel_pointers(); }

private:
    static constexpr int kReadoutOrder = 2000;  // over the UI and the ads
    int overlay_, readout_;
    long frames_ = 0;
    std::future<void> baking_;  // waited for when the service goes
};

}  // namespace

std::unique_ptr<Service> make_ui_service() { return std::make_unique<UiService>(); }

}  // namespace engine
