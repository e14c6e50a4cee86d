/*
 * Looks the operation up at run time by its string name, so a misspelt name still compiles and
 * shows up only as an error line in the log.
 */
#include "ads/AdCall.h"

#include <string>

#include "ads/AdsScript.h"
#include "platform/log/Log.h"
#include "platform/scene/Registry.h"

void ad_call(const char* op) {
    AdsScript* ads = AdsScript::instance.get();
    if (!ads) {
        engine::log::error(std::string("no ad manager: ") + op + " skipped");
        return;
    }
    const engine::TypeInfo* type = engine::Registry::instance().find(typeid(AdsScript));
    const engine::OperationInfo* info = type ? type->op(op) : nullptr;
    // An operation that takes an argument is refused, because the call below passes an empty
    // Value.
    if (!info || info->arg != engine::ArgKind::None) {
        engine::log::error(std::string("the ad manager has no operation ") + op + " without an argument");
        return;
    }
    info->call(*ads, engine::Value());
}
