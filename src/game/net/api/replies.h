// The callback types of the server actions, and the names of their replies without the records behind them.
// To read a reply, include the header of its record.
#pragma once

#include "engine/base/callback.h"
#include "engine/base/list.h"
#include "engine/base/ref.h"

struct ResponseDataCommon;
template <class T>
struct ResponseData;

// Called with the reply unless its ERR is below 0.
template <class T>
using MsgPackResponse = Callback<Ref<T>>;
using Response = MsgPackResponse<ResponseDataCommon>;

// Title and account
struct ServerStatusResponse;
using ServerInfoResponse = ResponseData<struct TitleServerInfo>;
using TitleUserCreateResponse = ResponseData<struct CreateUser>;
using TutorialFinishResponse = ResponseData<struct TutorialFinish>;

// Home
using BannerInfoResponse = ResponseData<struct BannerInfo>;
using GateInfoResponse = ResponseData<struct GateOpenInfo>;
using HomeEnterResponse = ResponseData<struct HomeEnter>;
using PresentReceiveResponse = ResponseData<struct PresentReceive>;
using SalonChooseResponse = ResponseData<struct SalonChoose>;
using SalonInfoResponse = ResponseData<struct SalonInfo>;
