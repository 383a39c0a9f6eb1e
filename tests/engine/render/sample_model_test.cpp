// The sample character: a body with its bones, a head whose face reads its atlases, and the field's state machine.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/animation/animator.h"
#include "engine/base/files.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/screenshot.h"
#include "engine/scene/content_source.h"
#include "engine/scene/resources.h"
#include "support/engine_fixture.h"

namespace {

constexpr const char* kBodyNodes[] = {
    "Bip001/B_Pelvis/B_Spine/B_Spine1",
    "Bip001/B_Pelvis/B_Spine/B_Spine1/B_Neck/B_Head/D_Head",
    "Bip001/B_Pelvis/B_Spine/B_Spine1/B_Neck/B_L_Clavicle/B_L_UpperArm/B_L_Forearm/B_L_Hand/D_L_hand",
    "D_weapon",
    "Bip001/B_Pelvis/B_Spine/B_Spine1/D_backpack",
};

class SampleModelTest : public EngineTest {
protected:
    SampleModelTest() {
        Spawn("{at: [0, 1.25, 2.6], rotate: [0, 180, 0], Camera: {fieldOfView: 40, background: '#c8d8e0'}}");
        const Handle<SceneObject> head = Instantiate(m_head.LoadTemplate("head0001"), m_body->FindChild(kBodyNodes[1]));
        m_face = head->FindChild("Face")->Get<MeshRenderer>()->OwnMaterial();
        m_animator = m_body->Add<Animator>();
        m_animator->SetController(Resources::Load<AnimatorController>("Game/Chara/Anime/MapArea/Game_Chara00"));
    }

    // The picture, kept where TEST_SHOTS points if it is set, for a person to look at.
    static Bitmap Shot(const std::string& name) {
        Bitmap shot = Screenshot::Take();
        if (const char* folder = std::getenv("TEST_SHOTS"))
            EXPECT_FALSE(Files::Write(Files::Path(folder) / name, shot.EncodePng()));
        return shot;
    }
    // Pixels that differ in the upper fifth of the picture, where the head is.
    static int HeadChanges(const Bitmap& a, const Bitmap& b) {
        int changed = 0;
        for (int y = 0; y < a.height / 5 * 2; ++y)
            for (int x = 0; x < a.width; ++x) changed += a.At(x, y) != b.At(x, y);
        return changed;
    }

    FolderSource m_bundles{(Files::ContentFolder() / "bundles/Game/Chara").string()};
    FolderSource m_head{(Files::ContentFolder() / "bundles/Game/Chara/Head/head0001.bundle").string()};
    Handle<SceneObject> m_body = Instantiate(m_bundles.LoadTemplate("Body/body0000m"));
    Ref<Material> m_face;
    Handle<Animator> m_animator;
};

TEST_F(SampleModelTest, TheBodyHasTheNodesThatPartsHangOn) {
    for (const char* node : kBodyNodes) EXPECT_TRUE(m_body->FindChild(node)) << node;
    EXPECT_TRUE(m_body->FindDescendant("D_R_hand"));
    EXPECT_TRUE(m_body->FindDescendant("D_R_hand_FX"));
    EXPECT_EQ(m_face->name, "face");
}

TEST_F(SampleModelTest, TheEyesBlinkByTheAtlasOffsetAndTheLegsWalk) {
    Step();
    const Bitmap open = Shot("model_open.png");
    // The cell of closed eyes, and back to the open ones, which the atlas repeats at (0, 1) too.
    m_face->SetFloat(Material::kEyeOffsetY, 0.75f);
    const Bitmap closed = Shot("model_closed.png");
    m_face->SetFloat(Material::kEyeOffsetY, 1);
    EXPECT_GT(HeadChanges(open, closed), 100);
    EXPECT_EQ(HeadChanges(open, Shot("model_open_again.png")), 0);

    const Handle<SceneObject> thigh = m_body->FindChild("Bip001/B_Pelvis/B_L_Thigh");
    m_animator->SetFloat("SpeedZ", 0.3f);
    StepSeconds(0.5f);
    EXPECT_TRUE(m_animator->GetCurrentStateInfo().IsName("Walk"));
    const Quat stride = thigh->LocalRotation();
    StepSeconds(0.3f);
    EXPECT_GT(std::abs(glm::dot(stride, thigh->LocalRotation())), 0);
    EXPECT_NE(stride, thigh->LocalRotation());
    m_body->SetLocalEuler({0, 60, 0});
    Shot("model_walk.png");
}

// The neck sits on the collar in every pose: every body's chest bends with its spine, so that the head and the arms
// stay on it when the character bends down to gather, where they floated loose before an upright chest.
TEST_F(SampleModelTest, TheChestBendsWithTheSpineSoThatTheNeckStaysOnIt) {
    for (const std::string name :
         {"body0000f", "body0000m", "body0001", "body0002", "body0003", "body0004", "body0005", "body0006"}) {
        SCOPED_TRACE(name);
        const Handle<SceneObject> body = Instantiate(m_bundles.LoadTemplate("Body/" + name));
        ASSERT_TRUE(body);
        const Handle<SceneObject> neck = body->FindChild("Bip001/B_Pelvis/B_Spine/B_Spine1/B_Neck");
        ASSERT_TRUE(neck);
        // The collar: the highest top of what the body draws but for the neck, the head and the limbs.
        Handle<SceneObject> collar;
        float collarTop = 0;
        for (const Handle<MeshRenderer>& renderer : body->GetAllInChildren<MeshRenderer>()) {
            const Handle<SceneObject> holder = renderer->Object();
            if (holder->IsWithin(neck) || holder->Name().find("Thigh") != std::string::npos) continue;
            for (const MeshPart& part : renderer->mesh->parts) {
                const float top = holder->ToWorld(part.at + Vec3(0, part.size.y / 2, 0)).y;
                if (collar && top <= collarTop) continue;
                collar = holder;
                collarTop = top;
            }
        }
        ASSERT_TRUE(collar);
        const Vec3 neckAtRest = neck->Position();
        const Vec3 onCollarAtRest = collar->ToLocal(neckAtRest);

        const Handle<Animator> animator = body->Add<Animator>();
        animator->SetController(Resources::Load<AnimatorController>("Game/Chara/Anime/MapArea/Game_Chara00"));
        Step();
        animator->SetTrigger("SP_PickUp");
        StepSeconds(0.6f);
        ASSERT_TRUE(animator->GetCurrentStateInfo().IsName("SP_PickUp"));
        ASSERT_GT(glm::distance(neck->Position(), neckAtRest), 0.1f) << "the body bends";
        EXPECT_LT(glm::distance(collar->ToLocal(neck->Position()), onCollarAtRest), 0.02f)
            << "the neck leaves the collar of " << collar->Name();
        DestroyImmediate(body);
    }
}

// A face is what is looked at, from the front: every head's skin is lit brighter on the face's side than at the back,
// and its chin is not left in the darkest shade, which reads as a beard.
TEST(SampleHeads, AreLitFromTheFront) {
    FolderSource heads{(Files::ContentFolder() / "bundles/Game/Chara/Head").string()};
    FolderSource first{(Files::ContentFolder() / "bundles/Game/Chara/Head/head0001.bundle").string()};
    std::vector<std::pair<std::string, Handle<SceneObject>>> all{
        {"Kit/Head", Resources::LoadTemplate("Game/Chara/Kit/Head")}, {"head0001", first.LoadTemplate("head0001")}};
    for (int id = 2; id <= 7; ++id) {
        const std::string name = fmt::format("head{:04}", id);
        all.emplace_back(name, heads.LoadTemplate(name));
    }
    const auto brightness = [](const Pixel& p) { return (p.r + p.g + p.b) / 3.0f; };
    for (const auto& [name, head] : all) {
        ASSERT_TRUE(head) << name;
        const Ref<Mesh> mesh = head->FindChild("Face")->Get<MeshRenderer>()->mesh;
        // The skin is the slot after the face's own; its sphere comes first, the ears lie at its sides.
        const Vec3 middle = mesh->parts[1].at;
        float front = 0, back = 0, chin = 255;
        int fronts = 0, backs = 0;
        for (const Mesh::Section& section : mesh->Sections()) {
            if (section.slot != 1) continue;
            for (std::uint32_t i = 0; i < section.indexCount; ++i) {
                const Mesh::Vertex& vertex = mesh->Vertices()[mesh->Indices()[section.firstIndex + i]];
                const Vec3 out = vertex.position - middle;
                if (out.z > 0.1f) {
                    front += brightness(vertex.color);
                    ++fronts;
                    if (out.y < -0.08f) chin = std::min(chin, brightness(vertex.color));
                } else if (out.z < -0.1f) {
                    back += brightness(vertex.color);
                    ++backs;
                }
            }
        }
        ASSERT_GT(fronts, 0) << name;
        ASSERT_GT(backs, 0) << name;
        EXPECT_GT(front / fronts, back / backs) << name;
        EXPECT_GT(chin, 0.6f * brightness(Pixel::Premultiplied(mesh->parts[1].color))) << name;
    }
}

// Hair is seen on top of the head: every sample hair rises above the crown of the head it is made for, so that none
// of them is hidden in the skull and reads as bald.
TEST(SampleHairs, RiseAboveTheirHeads) {
    FolderSource chara{(Files::ContentFolder() / "bundles/Game/Chara").string()};
    FolderSource first{(Files::ContentFolder() / "bundles/Game/Chara/Head/head0001.bundle").string()};
    for (int id = 1; id <= 7; ++id) {
        const std::string name = fmt::format("{:04}", id);
        const Handle<SceneObject> head =
            id == 1 ? first.LoadTemplate("head0001") : chara.LoadTemplate("Head/head" + name);
        const Handle<SceneObject> hair = chara.LoadTemplate("Hair/hair" + name);
        ASSERT_TRUE(head && hair) << name;
        const float crown = head->FindChild("Face")->Get<MeshRenderer>()->mesh->Max().y;
        EXPECT_GT(hair->FindChild("Hair")->Get<MeshRenderer>()->mesh->Max().y, crown + 0.02f) << "hair" << name;
    }
}

// The characters whose portraits wear a hat, Lisette her witch's hat and Oswell his square cap, wear it on their hair,
// high above the crown; the hair under a half helm leaves it off, so that the helm is not pierced by it.
TEST(SampleHairs, WearTheirHatsExceptUnderAHalfHelm) {
    FolderSource chara{(Files::ContentFolder() / "bundles/Game/Chara").string()};
    for (const auto& [id, height] : {std::pair{3, 0.3f}, {6, 0.06f}}) {
        const std::string name = fmt::format("{:04}", id);
        const Handle<SceneObject> head = chara.LoadTemplate("Head/head" + name);
        const Handle<SceneObject> hair = chara.LoadTemplate("Hair/hair" + name);
        const Handle<SceneObject> helmed = chara.LoadTemplate("Hair/hair" + name + "_h");
        ASSERT_TRUE(head && hair && helmed) << name;
        const float crown = head->FindChild("Face")->Get<MeshRenderer>()->mesh->Max().y;
        const auto top = [](const Handle<SceneObject>& part) {
            return part->FindChild("Hair")->Get<MeshRenderer>()->mesh->Max().y;
        };
        EXPECT_GT(top(hair), crown + height) << "hair" << name << ": no hat";
        EXPECT_LT(top(helmed), crown + 0.03f) << "hair" << name << "_h: the hat is still on";
    }
}

}  // namespace
