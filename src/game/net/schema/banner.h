// The banners of the home hub, the shops, the login bonus and the gate map.
#pragma once

#include "game/net/schema/response.h"

NAMED_ENUM(BannerCategory, NONE, PRODUCT, HOME, EVENT, WORLDMAP)
NAMED_ENUM(BannerAttributeType, NONE, EVENT, ITEM, MAP)

struct ShopBanner {
    // The event, item or map area that the banner refers to.
    struct Attribute {
        BannerAttributeType TYPE = BannerAttributeType::NONE;
        int ID = 0;
        FIELDS(TYPE, ID)
    };

    Text IMG;  // a web address or an asset name
    Text URL;  // the page that a tap opens
    List<Ref<Attribute>> ATTRS;
    FIELDS(IMG, URL, ATTRS)
};

struct BannerInfo {
    List<Ref<ShopBanner>> bannerList;
    FIELDS(bannerList)
};
using BannerInfoResponse = ResponseData<BannerInfo>;
