/*
 * Fills the star labels and the total once, at start, from the saved progress. After that only the
 * page label is kept up to date, by a check of the pages every frame.
 */
#include "frontend/LevelRecordView.h"

#include <string>

#include "platform/log/Log.h"
#include "platform/scene/Registry.h"
#include "progress/LevelRecord.h"
#include "progress/SavedProgress.h"

void LevelRecordView::start() {
    for (size_t level = 0; level < b.size(); ++level) {
        engine::GameObject* stars = b[level] ? b[level]->find_child("Stars") : nullptr;
        auto* label = stars ? stars->get_component<engine::Text>() : nullptr;
        // An entry without a label costs one error line and is skipped, so the others still get
        // their stars.
        if (!label) {
            engine::log::error("level button " + std::to_string(level) + " has no Stars label");
            continue;
        }
        // A locked level's lock says all there is to say.
        const bool open = level == 0 || static_cast<int>(level) <= SavedProgress::mission_check();
        // With mission_check() at 2, levels 0 to 2 get a star row and level 3 an empty text.
        label->text = open ? LevelRecord::star_row(LevelRecord::best_stars(static_cast<int>(level))) : "";
    }
    if (StarTotal)
        StarTotal->text = "\u2605 " + std::to_string(LevelRecord::star_total()) + " / " +
                          std::to_string(LevelRecord::max_total());
}

void LevelRecordView::frame() {
    int page = 0;
    while (page < static_cast<int>(pages.size()) && !(pages[page] && pages[page]->active_self())) ++page;
    // With no active page the label keeps its last text.
    if (page == static_cast<int>(pages.size()) || page == shown_page_) return;
    shown_page_ = page;
    if (PageLabel) PageLabel->text = std::to_string(page + 1) + " / " + std::to_string(pages.size());
}

REGISTER_COMPONENT(LevelRecordView) {
    t.field("b", &LevelRecordView::b);
    t.field("pages", &LevelRecordView::pages);
    t.field("StarTotal", &LevelRecordView::StarTotal);
    t.field("PageLabel", &LevelRecordView::PageLabel);
}
