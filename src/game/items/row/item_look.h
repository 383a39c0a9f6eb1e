// How rows and cards show an item, in the points where they all do it alike.
#pragma once

#include <string>

#include "engine/base/handle.h"
#include "engine/base/ref.h"

class Picture;
enum class EEquipPart;
struct InventoryInfo;
struct MasterItem;

namespace ItemLook {

// The item's row. An item that the tables lack gets a placeholder row, so that a list can still show it.
Ref<MasterItem> Master(int df);
// 0 without a status block.
int Level(const InventoryInfo& item);
// What it sells for; 0 for a row that names no price.
int Price(const MasterItem& master);

// A question mark for an item that the tables lack.
void ShowIcon(int df, Handle<Picture> target);
void ShowPicture(int df, Handle<Picture> target);
// Hides the widget for an id below 1.
void ShowFace(int charaDF, Handle<Picture> target);

// The category sprite of an empty equipment slot.
std::string SlotIconName(EEquipPart part);

}  // namespace ItemLook
