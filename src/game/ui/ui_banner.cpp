#include "game/ui/ui_banner.h"

#include "engine/base/files.h"
#include "engine/render/texture.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/picture.h"
#include "game/assets/local_directory.h"
#include "game/core/util/util.h"

COMPONENT(UIBanner, Component, FIELDS(m_txLoadIcon))

namespace {

constexpr int kFirstErrorStatus = 400;

}  // namespace

Handle<UIBanner> UIBanner::Regist(std::string path, Handle<Picture> target, bool loadIcon, bool save) {
    if (const Handle<UIBanner> earlier = target->Get<UIBanner>()) {
        // One that never woke gets no destroy hook.
        earlier->DestroyLoadIcon();
        DestroyImmediate(earlier);
    }
    const Handle<UIBanner> banner = target->Object()->Add<UIBanner>();
    banner->Init(std::move(path), target, loadIcon, save);
    return banner;
}

void UIBanner::Init(std::string url, Handle<Picture> target, bool loadIcon, bool save) {
    m_sPath = std::move(url);
    m_txTarget = target;
    m_bLoadIcon = loadIcon;
    m_bSaveFile = save;
    Load();
}

// The address comes from the server, so no piece of it becomes a file name.
std::string UIBanner::CachePath() const {
    return LocalDirectory::CachesDirectoryPath() + "/Banners/" + Util::ToMD5HashString(m_sPath);
}

void UIBanner::Load() {
    m_sDownloading.reset();
    if (const std::optional<Bytes> cached = Files::Read(CachePath()))
        if (Ref<Texture> texture = Texture::FromBytes(*cached)) return LoadTexture(std::move(texture));

    if (m_bLoadIcon) CreateLoadIcon();
    const char* query = m_sPath.find('?') == std::string::npos ? "?time=" : "&time=";
    m_sDownloading.emplace(m_sPath + query + DateTime::Now().ToString("yyyyMMddHHmmssfff"));
    m_sDownloading->Send();
}

void UIBanner::CreateLoadIcon() {
    if (!m_txLoadIcon) {
        m_txLoadIcon = SceneObject::Create("LoadIcon", Object())->Add<Picture>();
        m_txLoadIcon->texture = Resources::Load<Texture>("UI/Loading_Tex");
        m_txLoadIcon->size = Vec2(std::min(m_txTarget->Width(), m_txTarget->Height()));
        m_txLoadIcon->depth = m_txTarget->depth;
        m_txLoadIcon->dock = Pivot::Center;
    }
    m_txTarget->texture = nullptr;
}

void UIBanner::DestroyLoadIcon() {
    if (m_txLoadIcon) Destroy(std::exchange(m_txLoadIcon, nullptr)->Object());
}

void UIBanner::OnUpdate() {
    if (m_sDownloading && m_sDownloading->IsDone()) FinishDownload();
}

void UIBanner::FinishDownload() {
    const HttpRequest download = *std::exchange(m_sDownloading, std::nullopt);
    const bool delivered = !download.IsError() && download.ResponseCode() < kFirstErrorStatus;
    Ref<Texture> texture = delivered ? Texture::FromBytes(download.Body()) : nullptr;
    if (!texture) {
        const std::string reason =
            download.IsError() ? download.Error() : fmt::format("no picture, status {}", download.ResponseCode());
        return Log::Error("ファイルのDLに失敗した {} {}", m_sPath, reason);
    }
    if (m_bSaveFile)
        if (const std::error_code error = Files::Write(CachePath(), download.Body()))
            Log::Problem("A banner could not be cached: " + error.message());
    LoadTexture(std::move(texture));
}

void UIBanner::LoadTexture(Ref<Texture> texture) {
    if (m_txTarget) m_txTarget->texture = std::move(texture);
    DestroyLoadIcon();
}

void UIBanner::OnDestroy() {
    DestroyLoadIcon();
    m_sDownloading.reset();
}
