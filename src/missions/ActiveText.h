#pragma once
// Types an instruction text into a label one character at a time. Requests
// come through the class-wide fields, checked every frame.
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"

class ActiveText : public engine::Behaviour {
public:
    inline static bool isText = false;
    inline static bool textClear = false;
    inline static bool isLevel = false;
    inline static bool CompCheck = false;
    inline static int IndexNo = 0;
    inline static int FontNo = 0;
    inline static std::string color;

    engine::Ref<engine::Text> textArea;
    std::vector<std::string> strings;
    float speed = 0.1f;
    std::vector<std::shared_ptr<engine::Font>> font;
    int stringIndex = 0;
    // Runtime state: characters to show at the next step, and the length of
    // the text picked by the scene's stringIndex.
    int characterIndex = 0;
    int myLength = 0;

    void start() override;
    void frame() override;
    engine::Routine DisplayTimer();

private:
    void take_request();
    const std::string* current_text(const char* step);
};
