// The friend list store's operations: the lists are split, merged and rebuilt here, so that every screen that changes
// a relation leaves them in the same shape.
#include "game/messages/social/friends.h"

namespace {

// Matches players by UID and keeps the order of `from`. Null rows are dropped here, which is why
// the comparison can read seen->UID unchecked.
void AddDistinct(List<Ref<FriendData>>& into, const List<Ref<FriendData>>& from) {
    for (const Ref<FriendData>& row : from) {
        if (!row) continue;
        if (!into.Exists([&](const Ref<FriendData>& seen) { return seen->UID == row->UID; })) into.Add(row);
    }
}

}  // namespace

// The order of the five lists decides which row object stands for a player found in more than one:
// a friend who is also in RCNT comes back once, as the FRND row.
List<Ref<FriendData>> FriendList::GetAll() const {
    auto all = List<Ref<FriendData>>::Empty();
    for (const List<Ref<FriendData>>* list : {&FRND, &APLI, &APLD, &IGNR, &RCNT}) AddDistinct(all, *list);
    return all;
}

List<Ref<FriendData>> FriendList::Get(EFriendState state) const {
    auto rows = List<Ref<FriendData>>::Empty();
    switch (state) {
        case EFriendState::eSTRANGER: AddDistinct(rows, RCNT); break;
        case EFriendState::eFRIEND: AddDistinct(rows, FRND); break;
        case EFriendState::eREQUESTED: AddDistinct(rows, APLI); break;
        case EFriendState::eRECEIVED: AddDistinct(rows, APLD); break;
        case EFriendState::eMUTE: AddDistinct(rows, IGNR); break;
    }
    return rows;
}

// A row may land in several lists, and one that fits none is gone: a stranger with IGN 0 whose UID
// is not in `rcnt` is kept nowhere.
void FriendList::Init(const List<Ref<FriendData>>& list, const List<int64_t>& rcnt) {
    const auto where = [&](auto matches) {
        return list.FindAll([&](const Ref<FriendData>& row) { return row && matches(*row); });
    };
    FRND = where([](const FriendData& row) { return row.FRD == EFriendState::eFRIEND; });
    APLI = where([](const FriendData& row) { return row.FRD == EFriendState::eREQUESTED; });
    APLD = where([](const FriendData& row) { return row.FRD == EFriendState::eRECEIVED; });
    IGNR = where([](const FriendData& row) { return row.IGN == 1; });
    RCNT = where([&](const FriendData& row) { return rcnt.Contains(row.UID); });
}

// GetAll returns a separate list, so Init can overwrite the five members while it reads the merged
// rows. On a known row just FRD and IGN change; its other fields stay.
void FriendList::Update(const FriendDetail& detail, const List<int64_t>& rcnt) {
    List<Ref<FriendData>> merged = GetAll();
    if (const Ref<FriendData> row = merged.Find([&](const auto& row) { return row->UID == detail.UID; })) {
        row->FRD = detail.FRD;
        row->IGN = detail.IGN;
    } else {
        merged.Add(MakeRef(
            FriendData{.UID = detail.UID, .UCD = detail.UCD, .NA = detail.NA, .FRD = detail.FRD, .IGN = detail.IGN}));
    }
    Init(merged, rcnt);
}

// `data` must not be null. For an unknown player the object itself joins the lists, so later
// changes to it show in the store.
void FriendList::Update(const Ref<FriendData>& data, const List<int64_t>& rcnt) {
    List<Ref<FriendData>> merged = GetAll();
    if (const Ref<FriendData> row = merged.Find([&](const auto& row) { return row->UID == data->UID; })) {
        row->FRD = data->FRD;
        row->IGN = data->IGN;
    } else {
        merged.Add(data);
    }
    Init(merged, rcnt);
}
