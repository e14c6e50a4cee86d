/*
 * Wraps a backend in a service that owns it and publishes a plain pointer to it; the backend must
 * not be null, since begin_frame calls through it.
 */
#include "platform/audio/AudioService.h"

#include <utility>

namespace engine {

namespace {

class AudioService : public Service {
public:
    explicit AudioService(std::unique_ptr<audio::AudioBackend> backend) : backend_(std::move(backend)) {
        audio::set_backend(backend_.get());
    }
    ~AudioService() override {
        // A different backend installed since then stays; otherwise the pointer is cleared before
        // backend_ is destroyed.
        if (audio::backend() == backend_.get()) audio::set_backend(nullptr);
    }
    void begin_frame() override { backend_->update(); }

private:
    std::unique_ptr<audio::AudioBackend> backend_;
};

}  // namespace

std::unique_ptr<Service> make_audio_service(std::unique_ptr<audio::AudioBackend> backend) {
    return std::make_unique<AudioService>(std::move(backend));
}

}  // namespace engine
