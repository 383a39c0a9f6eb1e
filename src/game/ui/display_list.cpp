/*
 * Stores texts in two levels, a list per category and entries by id within it, both searched from
 * the front.
 */
#include "game/ui/display_list.h"

#include "engine/base/log.h"

void DisplayList::Add(int id, std::string content) {
    if (Find(id)) return Log::Warning("データが重複していた : {}", id);
    m_vList.Add(MakeRef(Display{id, std::move(content)}));
}

Ref<Display> DisplayList::Find(int id) const {
    return m_vList.Find([id](const Ref<Display>& entry) { return entry->m_iID == id; });
}

void DisplayCategoryList::Add(int category, int id, std::string content) {
    // The list is created on a category's first text, so the lookup below finds one.
    if (!ListOf(category)) m_vList.Add(MakeRef<DisplayList>(category));
    ListOf(category)->Add(id, std::move(content));
}

std::string DisplayCategoryList::Find(int category, int id) const {
    const Ref<DisplayList> list = ListOf(category);
    const Ref<Display> entry = list ? list->Find(id) : nullptr;
    // An entry stored with an empty text cannot be told from a missing one.
    return entry ? entry->m_sContent : "";
}

Ref<DisplayList> DisplayCategoryList::ListOf(int category) const {
    return m_vList.Find([category](const Ref<DisplayList>& list) { return list->Category() == category; });
}
