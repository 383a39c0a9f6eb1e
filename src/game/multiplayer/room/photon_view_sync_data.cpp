/*
 * Keeps a record's values and tracks two things apart: which keys still have to be sent, and
 * whether results worked out from records are out of date. Setters compare with what is held, then
 * mark the key and raise the record's own update count, and separately raise the counter shared by
 * all records. Exports with isUpdate take the marks, but the update count stands until
 * ClearUpdateSyncData(). Received data is checked as a whole, then stored with its marks removed.
 */
#include "game/multiplayer/room/photon_view_sync_data.h"

#include <algorithm>
#include <cmath>

#include "engine/base/json.h"
#include "game/multiplayer/room/vorn_util.h"

namespace {

// Turns a failed conversion into an empty result, so that readers can fall back to a default
// instead of throwing.
std::optional<Vec3> AsVector(const Value& value) {
    try {
        return VORN::VornConvrter::ToVector3(value);
    } catch (const VORN::ConvertError&) {
        return std::nullopt;
    }
}

// The stored value read as the new one's kind: a boolean, an integer or a text compares converted, other values by
// their own equality.
bool IsSameAs(const Value& stored, const Value& value) {
    switch (value.GetKind()) {
        case Value::Kind::Bool: return stored.ToBool() == value.ToBool();
        case Value::Kind::Integer:
            // Both readings must agree: values that coincide only as signed or only as unsigned
            // numbers still differ.
            return stored.ToLong() == value.ToLong() && stored.ToUnsigned() == value.ToUnsigned();
        case Value::Kind::String:
            // A stored null, list or map differs from every text, whatever its own text form would
            // be.
            return !stored.IsNull() && stored.GetKind() != Value::Kind::List && stored.GetKind() != Value::Kind::Map &&
                   VORN::VornConvrter::TextOf(stored) == std::string(value.AsText());
        default: return stored == value;
    }
}

// A list of numbers that a vector or a rotation can be read from.
bool IsVectorLike(const Value& value) {
    return value.GetKind() == Value::Kind::List && (value.AsList().Count() == 3 || value.AsList().Count() == 4) &&
           std::ranges::all_of(value.AsList(), [](const Value& each) { return each.ToFloat().has_value(); });
}

std::optional<Quat> AsRotation(const Value& value) {
    try {
        return VORN::VornConvrter::ToQuaternion(value);
    } catch (const VORN::ConvertError&) {
        return std::nullopt;
    }
}

}  // namespace

PhotonView_SyncData::PhotonView_SyncData() {
    // Going through SetData leaves a fresh record with an update count of 1, so IsUpdateSyncData()
    // is true at once.
    SetData("@N", true);
}

void PhotonView_SyncData::SetData(const std::string& key, Value value) {
    const Value* stored = SyncData.Find(key);
    if (!stored || !IsSameAs(*stored, value)) {
        MarkChanged(key);
        ++s_changes;
    } else if (!(*stored == value)) {
        // Equal once converted but not identical, such as a change of kind: nothing needs sending,
        // yet cached results may depend on it.
        ++s_changes;
    }
    // Stored last, because the comparisons above need the old value and this moves the new one
    // away.
    SyncData[key] = std::move(value);
}

bool PhotonView_SyncData::Equals(float val1, float val2, float th) {
    return std::fabs(val1 - val2) <= th;
}

void PhotonView_SyncData::SetData(const std::string& key, float value, float threshold) {
    const Value* stored = SyncData.Find(key);
    const std::optional<float> old = stored ? stored->ToFloat() : std::nullopt;
    // Measured from the last stored value, not the last marked one: with a threshold of 0.5, going
    // 0, 0.4, 0.8 marks nothing, since each step is 0.4.
    if (!old || !Equals(*old, value, threshold)) MarkChanged(key);
    if (!stored || stored->GetKind() != Value::Kind::Float) ++s_changes;
    SyncData[key] = value;
}

void PhotonView_SyncData::SetData(const std::string& key, Vec3 value) {
    if (const auto logged = VectorLog.find(key); logged != VectorLog.end() && SyncData.Contains(key)) {
        const Vec3 d = logged->second - value;
        // The log stays put on a skipped move, so small steps add up: 0.03 along one axis gives
        // 0.0009 and is skipped, the next 0.03 makes it 0.06, gives 0.0036 and is marked.
        if (glm::dot(d, d) < VEC3_TH) return;
    }
    VectorLog[key] = value;
    MarkChanged(key);
    if (const Value* stored = SyncData.Find(key); !stored || !IsVectorLike(*stored)) ++s_changes;
    SyncData[key] = VORN::VornConvrter::ToObjectArray(value);
}

void PhotonView_SyncData::SetData(const std::string& key, Quat value) {
    const Quat old = GetQuaternion(key);
    // The absolute value is taken because a quaternion and its negation are the same rotation.
    const float dot = std::fabs(old.x * value.x + old.y * value.y + old.z * value.z + old.w * value.w);
    // Rounding can push the dot product just above 1, where acos gives NaN, hence the cap. The
    // factor turns radians into degrees: a dot of 0.5 gives 2 * 60 = 120 degrees.
    const float angle = 2.0f * std::acos(std::min(1.0f, dot)) * 57.29578f;
    if (!(angle < QUA_TH)) MarkChanged(key);
    if (const Value* stored = SyncData.Find(key); !stored || !IsVectorLike(*stored)) ++s_changes;
    SyncData[key] = VORN::VornConvrter::ToObjectArray(value);
}

Vec3 PhotonView_SyncData::GetVector3(const std::string& key) const {
    const Value* value = SyncData.Find(key);
    return value ? AsVector(*value).value_or(Vec3(0)) : Vec3(0);
}

Quat PhotonView_SyncData::GetQuaternion(const std::string& key) const {
    const Value* value = SyncData.Find(key);
    return value ? AsRotation(*value).value_or(Math::kNoRotation) : Math::kNoRotation;
}

int PhotonView_SyncData::GetInt(const std::string& key, int num) const {
    const Value* value = SyncData.Find(key);
    // The fallback also covers a stored value that does not convert to an integer.
    return value ? value->ToInt().value_or(num) : num;
}

int64_t PhotonView_SyncData::GetLong(const std::string& key) const {
    const Value* value = SyncData.Find(key);
    return value ? value->ToLong().value_or(0) : 0;
}

float PhotonView_SyncData::GetFloat(const std::string& key) const {
    const Value* value = SyncData.Find(key);
    return value ? value->ToFloat().value_or(0) : 0;
}

bool PhotonView_SyncData::GetBool(const std::string& key) const {
    const Value* value = SyncData.Find(key);
    return value ? value->ToBool().value_or(false) : false;
}

Text PhotonView_SyncData::GetString(const std::string& key) const {
    const Value* value = SyncData.Find(key);
    if (!value) return Text("");
    if (value->GetKind() == Value::Kind::String || value->IsNull()) return value->AsText();
    return Text(VORN::VornConvrter::TextOf(*value));
}

ValueMap PhotonView_SyncData::ToDictionary(bool isUpdate) {
    ValueMap result = ValueMap::Empty();
    for (const auto& [key, value] : SyncData) {
        // erase() tests and clears the mark in one step, so a second update export in a row comes
        // out empty. A full export leaves the marks alone.
        if (isUpdate && !SyncFlag.erase(key)) continue;
        result[key] = value;
    }
    return result;
}

std::string PhotonView_SyncData::ToJson(bool isUpdate) {
    // ToDictionary is virtual, so a derived record's override decides what is written here too.
    return Json::WriteAscii(Value(ToDictionary(isUpdate)));
}

void PhotonView_SyncData::CheckDictionary(const ValueMap& obj) const {
    if (obj.IsNull()) throw VORN::ConvertError("no map");
    for (const auto& [key, value] : obj) {
        // Records hold lists only as vectors and rotations: a list is empty or three or four numbers, and a key that
        // holds a vector takes no other kind of value.
        const bool isList = value.GetKind() == Value::Kind::List;
        if (isList && !value.AsList().empty() && !IsVectorLike(value))
            throw VORN::ConvertError("a list under " + key + " that is no vector");
        const Value* stored = SyncData.Find(key);
        // The log is asked as well because an empty list may replace a vector; the stored value
        // then no longer shows that the key belongs to one.
        if (!isList && (VectorLog.contains(key) || (stored && IsVectorLike(*stored))))
            throw VORN::ConvertError("a vector under " + key + " that is none");
    }
}

void PhotonView_SyncData::UpdateFromDictionary(const ValueMap& obj) {
    CheckDictionary(obj);
    for (const auto& [key, value] : obj) {
        if (const Value* stored = SyncData.Find(key); !stored || !(*stored == value)) ++s_changes;
        SyncData[key] = value;
        // A local change not yet sent has just been overwritten; keeping its mark would send the
        // received value back out as a local change.
        SyncFlag.erase(key);
        // Later moves are measured from the received position. A key without a log entry gets none
        // here, so its first local position is stored and marked.
        if (const auto logged = VectorLog.find(key); logged != VectorLog.end())
            if (const std::optional<Vec3> received = AsVector(value)) logged->second = *received;
    }
}

void PhotonView_SyncData::UpdateFromJson(const std::string& json) {
    const std::optional<Value> parsed = Json::Parse(json);
    if (!parsed || parsed->GetKind() != Value::Kind::Map) return;
    try {
        UpdateFromDictionary(parsed->AsMap());
    } catch (const VORN::ConvertError&) {
        // A nested record that does not fit leaves this one as it was.
    }
}

void PhotonView_SyncData::ClearUpdateSyncData() {
    // Values and the position log stay, so movement is still measured from the last position
    // marked or received.
    SyncFlag.clear();
    m_updateCount = 0;
}

void PhotonView_SyncData::RemoveKey(const std::string& key) {
    if (SyncData.Contains(key)) ++s_changes;
    SyncData.Remove(key);
    SyncFlag.erase(key);
    // A leftover entry would make CheckDictionary refuse a plain value arriving later under this
    // key.
    VectorLog.erase(key);
}

void PhotonView_SyncData::MarkChanged(const std::string& key) {
    SyncFlag.insert(key);
    // Counts marks made, not keys: two changes to one key give 2 here but a single entry in
    // SyncFlag.
    ++m_updateCount;
}
