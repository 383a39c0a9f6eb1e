/*
 * Copies a value by walking its type description: CopyValue picks the case by kind, and the
 * helpers call it again for what they contain. No record is remembered along the way, so two Refs
 * to one record become two copies.
 */
#include "engine/base/copy.h"

#include "engine/base/handler_list.h"

namespace {

void CopyRef(const TypeInfo& type, void* to, const void* from, const Remap& remap) {
    const TypeInfo& element = type.element();
    if (type.isNull(from) || element.asAsset || element.kind == TypeKind::Asset) return type.assign(to, from);
    // The new record is filled before the target points at it.
    std::shared_ptr<void> copy = element.create();
    CopyValue(element, copy.get(), type.target(from), remap);
    type.point(to, std::move(copy));
}

void CopyList(const TypeInfo& type, void* to, const void* from, const Remap& remap) {
    if (type.isNull(from)) return type.reset(to);
    const std::size_t count = type.count(from);
    type.remake(to, count);
    for (std::size_t i = 0; i < count; ++i) CopyValue(type.element(), type.at(to, i), type.at(from, i), remap);
}

void CopyMap(const TypeInfo& type, void* to, const void* from, const Remap& remap) {
    if (type.isNull(from)) return type.reset(to);
    // Emptied first, so that keys found only in the target do not survive.
    type.remake(to, 0);
    for (const std::string& key : type.keys(from))
        CopyValue(type.element(), type.entry(to, key), type.entry(const_cast<void*>(from), key), remap);
}

}  // namespace

void CopyValue(const TypeInfo& type, void* to, const void* from, const Remap& remap) {
    switch (type.kind) {
        case TypeKind::Record:
            // Must come before the fields: it also shares the source's Refs, which the loop then
            // replaces with copies.
            type.assign(to, from);  // brings the members that are not listed
            for (const FieldInfo& field : type.fields) CopyValue(field.type(), field.In(to), field.In(from), remap);
            return;
        case TypeKind::Ref: return CopyRef(type, to, from, remap);
        case TypeKind::List: return CopyList(type, to, from, remap);
        case TypeKind::Map: return CopyMap(type, to, from, remap);
        case TypeKind::Handle:
            // Without a remap the plain assignment below keeps the handle on the same object as
            // the source.
            if (!remap) break;
            *static_cast<HandleBase*>(to) = remap(static_cast<const HandleBase*>(from)->Target());
            return;
        case TypeKind::Handlers:
            if (!remap) break;
            *static_cast<HandlerList<>*>(to) = static_cast<const HandlerList<>*>(from)->ForCopy(remap);
            return;
        default: break;
    }
    type.assign(to, from);
}
