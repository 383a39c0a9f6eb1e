// The request classes that read, move, sell, lock and make room for the player's items.
#pragma once

#include "game/messages/home/restore.h"
#include "game/messages/party/strage_expand_info.h"
#include "game/net/api/api_base.h"
#include "game/net/api/api_support.h"

// Holds the request and the processing for field and home alike, so a change here reaches both.
struct APIInventorySummary : APISimple {
    struct Request {
        using Category = CategoryRecord;
        List<Ref<Category>> CATEG;
        FIELDS(CATEG)
    } m_sRequest;
    void PostProcess() override;
};
// Adds no members: only the type tells the two places apart, which is what FieldOrHome chooses
// between.
struct APIExploreFieldInventorySummary : APIInventorySummary {};
struct APIHomeInventorySummary : APIInventorySummary {};

struct APIInventoryDrop : APISimple {
    struct Request {
        List<Ref<IdRecord>> ITEM;
        FIELDS(ITEM)
    } m_sRequest;
    void PostProcess() override;
};
struct APIExploreFieldInventoryDrop : APIInventoryDrop {};
struct APIHomeInventoryDrop : APIInventoryDrop {};

// Borrows the request of APIInventoryDrop, so a field added there is sent when selling as well.
struct APIInventoryDispose : APISending<APIInventoryDrop::Request> {
    void PostProcess() override;
};
struct APIExploreVillageInventoryDispose : APIInventoryDispose {};
struct APIHomeInventoryDispose : APIInventoryDispose {};

// The shared body for breaking down, storing and fetching items; a change to it alters all three
// requests.
struct ItemListRequest {
    List<Ref<IdRecord>> LIST;
    FIELDS(LIST)
};

struct APIHomeInventoryRestore : APISending<ItemListRequest, RestoreResponse> {
    void PostProcess() override;
};

struct APIHomeInventoryReposit : APISending<ItemListRequest> {
    void PostProcess() override;
};

struct APIHomeInventoryBring : APISending<ItemListRequest> {
    void PostProcess() override;
};

// The body is a bare id with no flag for the state. Locking and unlocking are told apart by the
// class alone, so each needs its own.
struct APIComInventoryHold : APISending<IdRecord> {
    void PostProcess() override;
};

struct APIComInventoryUnhold : APISending<IdRecord> {
    void PostProcess() override;
};

// Gives ruck and container the same reply type, so one callback fits whichever class MakeVariant
// makes.
struct APICommonInventoryShow : MsgPackAPICommon<StrageShowResponse> {};
struct APIComRuckShow : APICommonInventoryShow {};
struct APIComContainerShow : APICommonInventoryShow {};

struct APICommonInventoryEnlarge : MsgPackAPICommon<InventoryEnlargeResponse> {};
struct APIComRuckEnlarge : APICommonInventoryEnlarge {};
struct APIComContainerEnlarge : APICommonInventoryEnlarge {};
