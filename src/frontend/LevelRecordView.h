#pragma once
// The level list's record: each level button's `Stars` label shows the
// better of its two kinds' stars ("★★☆", nothing while the level is locked),
// `StarTotal` the stars kept over
// every level ("★ 17 / 84") and `PageLabel` the page on show ("1 / 3").
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Text.h"

class LevelRecordView : public engine::Behaviour {
public:
    using Obj = engine::Ref<engine::GameObject>;

    std::vector<Obj> b;      // the level buttons, level 0 first
    std::vector<Obj> pages;  // the list's pages, first page first
    engine::Ref<engine::Text> StarTotal;
    engine::Ref<engine::Text> PageLabel;

    void start() override;
    // The page can change through any of the page arrows.
    void frame() override;

private:
    int shown_page_ = -1;
};
