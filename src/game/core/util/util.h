// Util: the small helpers that all features share, for texts, hashes and times (util.cpp) and for scene objects
// (util_scene.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/base/date_time.h"
#include "engine/base/fields.h"
#include "engine/base/ordered_map.h"
#include "engine/base/random.h"
#include "engine/scene/component.h"
#include "engine/scene/resources.h"

namespace Util {

// With `encrypt`, the asset's name in the local cache; without, its address relative to the asset server.
std::string GetAssetFileName(std::string_view path, bool encrypt);
// Where the asset lies in the local cache.
std::string GetAssetFullPath(std::string_view path);

// MD5 as 32 lower-case digits.
std::string ToMD5HashString(std::string_view src);
std::string ToMD5HashStringFromBinary(std::string_view data);
// Empty when there is no such file.
std::string ToMD5HashStringFromFile(const std::string& path);

// A pair that is not hexadecimal gives the byte 0; HexStringToBytes2 drops it.
Bytes HexStringToBytes(std::string_view str);
Bytes HexStringToBytes2(std::string_view str);
std::string BytesToHexString(std::string_view bytes);

// Every character counts as full-width.
int GetShiftJisByte(std::string_view str);
// The numbers of full-width and half-width characters.
std::pair<int, int> GetStrNum_EmHalf(std::string_view str);

// "1.5KB", "1,024.0MB".
std::string GetFileSizeText(int64_t totalByte);
// The time left in its largest unit, rounded up; empty when none is left.
std::string GetTimeSpanString(TimeSpan timeSpan);
// "3/5 09:00 〜 3/12 23:59" and "3/12 23:59まで". Throws std::invalid_argument for a text that is no date.
std::string MakeDateSpan(std::string_view open_date, std::string_view close_date);
std::string MakeDateSpan(std::string_view close_date);
std::string MakeColorText(std::string_view original, Color color);

// Gives local time.
DateTime FromUnixTime(int64_t unixTime);
// Clamped to 32 bits.
int64_t FromDateTime(DateTime dateTime);

template <class Enum>
constexpr bool HasFlag(Enum value, Enum flag) {
    return (static_cast<uint64_t>(value) & static_cast<uint64_t>(flag)) == static_cast<uint64_t>(flag);
}

// Splits "a=1&b" into keys and values; a key without `inner` has a null value.
OrderedMap<std::string, Text> SplitMulti(std::string_view text, std::string_view outer, std::string_view inner);
bool IsUrl(std::string_view input);

// T() for an empty list.
template <class T>
T ArrayRand(const List<T>& array) {
    return array.empty() ? T() : array[Random::Range(0, array.Count())];
}

template <class Enum>
Enum GetEnumRondom() {
    return static_cast<Enum>(ArrayRand(List<EnumNames::Entry>(NamesOf(Enum{}).Entries())).value);
}

// AES-CBC, as Base64. Throws std::invalid_argument unless the IV has 16 bytes and the key 16, 24 or 32, and for a text
// that does not decrypt.
std::string EncryptString(std::string_view value, std::string_view iv, std::string_view key);
Text DecryptString(std::string_view value, std::string_view iv, std::string_view key);
// With the key material of the settings.
std::string EncryptString(std::string_view value);
Text DecryptString(std::string_view value);

// Searches go depth first, include inactive objects and leave `parent` itself out.
Handle<SceneObject> FindOfName(Handle<SceneObject> parent, std::string_view name);
List<Handle<SceneObject>> MultiFindOfName(Handle<SceneObject> parent, std::string_view name);
// Each piece of "A/B" may lie anywhere below the previous one.
Handle<SceneObject> FindOfNameEx(Handle<SceneObject> parent, std::string_view path);
std::string GetObjectPath(Handle<SceneObject> obj);

// The first T at or below `root` whose object's name contains `name`.
template <class T>
Handle<T> FindObjectFromName(Handle<SceneObject> root, std::string_view name = {}) {
    return root->GetAllInChildren<T>(Inactive::Include).Find([&](Handle<T> found) {
        return found->Name().find(name) != std::string::npos;
    });
}

// The highest (or lowest) element beyond `center`, or else `center`.
template <class T>
Handle<T> GetVerticalNextObject(const List<Handle<T>>& list, Handle<T> center, bool up) {
    const auto height = [up](Handle<T> element) { return element->Object()->LocalPosition().y * (up ? 1 : -1); };
    Handle<T> result = center;
    for (const Handle<T> element : list)
        if (height(element) > height(result)) result = element;
    return result;
}

// An active, unrotated copy under `parent`: at scale one and at the origin unless `orgSize` and `orgPosition` keep
// the template's. `changeLayer` gives it the parent's layer. An empty template gives an empty handle.
Handle<SceneObject> InstantiateInChildren(Handle<SceneObject> obj, Handle<SceneObject> parent, bool orgSize = false,
                                          bool orgPosition = false, bool changeLayer = false);

template <class T>
Handle<T> InstantiateInChildren(Handle<SceneObject> obj, Handle<SceneObject> parent, bool orgSize = false,
                                bool orgPosition = false, bool changeLayer = false) {
    const Handle<SceneObject> copy = InstantiateInChildren(obj, parent, orgSize, orgPosition, changeLayer);
    return copy ? copy->Get<T>() : nullptr;
}

// `instance` when it is set, or else the T of a new copy of the template.
template <class T>
Handle<T> GetInstance(Handle<T> instance, Handle<SceneObject> prefab, Handle<SceneObject> root, bool orgSize = false,
                      bool orgPosition = false, bool changeLayer = false) {
    return instance ? instance : InstantiateInChildren<T>(prefab, root, orgSize, orgPosition, changeLayer);
}

template <class T>
Handle<T> GetInstance(Handle<T> instance, std::string_view path, Handle<SceneObject> root) {
    return instance ? instance : InstantiateInChildren<T>(Resources::LoadTemplate(path), root);
}

// Enables or disables every button and toggle component at or below `root`, without greying them.
void SetEnableButton(Handle<SceneObject> root, bool sw);
void SetLayerRecursively(Handle<SceneObject> obj, int newLayer);
// Adds to the depth of every panel at or below `root`.
void AddUIDepth(Handle<SceneObject> root, int depth);
// The first touch began this frame, on the UI or not.
bool IsTapScreen();
// Ends once the assets that only destroyed objects used have been freed.
Routine UnusedAssets();

}  // namespace Util
