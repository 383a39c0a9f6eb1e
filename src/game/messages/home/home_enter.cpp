/*
 * Turns the login bonuses into JSON for storage, filling empty records on the way.
 */
#include "game/messages/home/home_enter.h"

#include "engine/base/copy.h"
#include "engine/base/json.h"

namespace {

template <class T>
T& Filled(Ref<T>& record) {
    if (!record) record = MakeRef<T>();
    return *record;
}

}  // namespace

std::string HomeEnter::LoginBonusResponse::ToStoredText() const {
    // Work on a deep copy, since the loops below fill records and clear banner attributes that
    // this object must keep.
    const Ref<LoginBonusResponse> stored = DeepCopy(MakeRef(*this));
    for (auto& bonus : stored->loginBonusList) {
        Filled(Filled(bonus).banner).ATTRS = nullptr;
        for (auto& sheet : bonus->sheetInfos)
            for (auto& day : Filled(sheet).dailyInfos)
                for (auto& reward : Filled(day).rewards) Filled(reward);
    }
    return Json::Write(stored);
}
