/*
 * Decides by elapsed time alone when a full-screen ad closes, whatever its kind.
 */
#include "platform/ads/AdPresenter.h"

#include "platform/ads/AdsService.h"

namespace engine::ads {

bool HeadlessAdPresenter::closes(const detail::AdState&, double shown_for, const AdsConfig& config) const {
    return shown_for >= config.auto_close;
}

}  // namespace engine::ads
