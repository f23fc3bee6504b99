#include "Scripts/Game/Visuals/PortraitStudio.h"

#include "Scripts/Game/Characters/Units/Unit.h"
#include "Scripts/Game/Characters/Units/UnitManager.h"
#include "Scripts/Game/Characters/Units/UnitSettings.h"
#include "Scripts/Game/Visuals/HumanoidBody.h"
#include "Scripts/Game/Visuals/SoldierRig.h"
#include "Scripts/Game/Visuals/UnitPortraits.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Templates.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/IconRecipe.h"
#include "engine/ui/SpriteAtlas.h"

#include <algorithm>
#include <cmath>

namespace game
{

namespace
{

struct StudioState
{
    bool opened = false;
    bool done = false;
};

// Far below the road and the new-unit preview, so no battle camera looks this way.
constexpr engine::Vector3 StudioPlace{0.0f, -600.0f, -300.0f};
// Seats far enough apart that no camera sees a neighbour.
constexpr float SeatSpacing = 8.0f;
// Degrees the unit turns away from facing the camera straight on.
constexpr float ThreeQuarterTurn = -25.0f;
// Head and shoulders, seen a little from above, as the round button wants them (metres, degrees),
// for a unit of the usual build, whose head's pivot (the neck) stands this high: the big head and
// its headwear whole, the shoulder pads below.
constexpr float UsualHeadHeight = 1.5f;
constexpr float CameraHeight = 1.97f;
constexpr float CameraDistance = 1.95f;
constexpr float CameraPitch = 12.0f;
constexpr float CameraFieldOfView = 30.0f;

std::string_view LastName(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

} // namespace

PortraitStudio* PortraitStudio::Open()
{
    StudioState& state = engine::WorldState<StudioState>::Get();
    if (!engine::Application::IsPresenting() || state.opened)
    {
        return nullptr;
    }
    state.opened = true;
    engine::GameObject* object = engine::GameObject::Create("Portrait Studio");
    object->DontDestroyOnLoad();
    object->transform.localPosition = StudioPlace;
    return object->AddComponent<PortraitStudio>();
}

bool PortraitStudio::Done()
{
    return engine::WorldState<StudioState>::Get().done;
}

void PortraitStudio::MakeDead(std::vector<std::uint8_t>& rgba, int side)
{
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
    {
        const float luma = 0.3f * rgba[i] + 0.59f * rgba[i + 1] + 0.11f * rgba[i + 2];
        const auto grey = static_cast<std::uint8_t>(std::min(luma * 0.55f + 12.0f, 255.0f));
        rgba[i] = rgba[i + 1] = rgba[i + 2] = grey;
    }
    const std::vector<std::uint8_t> cross = UnitPortraits::DeadCross(side).Rasterize().pixels;
    if (cross.size() != rgba.size())
    {
        return;
    }
    // The cross over the grey picture, "over" in straight alpha.
    for (std::size_t i = 0; i < rgba.size(); i += 4)
    {
        const float top = cross[i + 3] / 255.0f;
        const float below = rgba[i + 3] / 255.0f * (1.0f - top);
        const float alpha = top + below;
        for (std::size_t c = 0; c < 3; ++c)
        {
            rgba[i + c] =
                alpha > 0.0f
                    ? static_cast<std::uint8_t>((cross[i + c] * top + rgba[i + c] * below) / alpha + 0.5f)
                    : 0;
        }
        rgba[i + 3] = static_cast<std::uint8_t>(alpha * 255.0f + 0.5f);
    }
}

void PortraitStudio::Start()
{
    SeatEveryone();
}

void PortraitStudio::SeatEveryone()
{
    const std::string_view base = UnitManager::unitBase();
    if (base.empty())
    {
        return;
    }
    // Each unit faces the sun, turned a little to the side, so the camera in front sees it lit.
    const engine::Vector3 light = engine::RenderSettings::CurrentPalette().lightDirection;
    const float towardSun = std::atan2(-light.x, -light.z) * 180.0f / engine::Mathf::PI;
    int seat = 0;
    for (const std::string& path : engine::Assets::List(UnitManager::UnitDataPath, false))
    {
        UnitSettings* settings = engine::Assets::Load<UnitSettings>(path);
        if (!settings || !engine::SpriteAtlas::Find("Portrait " + std::string(LastName(path))))
        {
            continue;
        }
        engine::GameObject* place = engine::GameObject::Create("Seat", &GetTransform());
        place->transform.localPosition = {SeatSpacing * static_cast<float>(seat++), 0.0f, 0.0f};
        place->transform.localRotation = engine::Quaternion::Euler(0.0f, towardSun, 0.0f);
        const engine::Quaternion turned =
            place->transform.Rotation() * engine::Quaternion::Euler(0.0f, ThreeQuarterTurn, 0.0f);
        engine::GameObject* copy =
            engine::Templates::Instantiate(base, place->transform.Position(), turned, &place->transform);
        Unit* unit = copy ? copy->GetComponent<Unit>() : nullptr;
        if (!unit)
        {
            continue;
        }
        unit->Init(settings, true);

        engine::GameObject* eye = engine::GameObject::Create("Portrait Camera", &place->transform);
        eye->transform.localPosition = {0.0f, CameraHeight, CameraDistance};
        eye->transform.localRotation = engine::Quaternion::Euler(CameraPitch, 180.0f, 0.0f);
        eye->AddComponent<engine::Camera>()->fieldOfView = CameraFieldOfView;
        auto* target = eye->AddComponent<engine::CameraTarget>();
        target->texture = std::make_shared<engine::RenderTexture>(PictureSize, PictureSize);
        target->transparent = true;
        // Asleep until the pose has settled: the camera draws for the one frame that is kept.
        eye->SetActive(false);
        sitters.push_back({"Portrait " + std::string(LastName(path)), target->texture, eye, copy});
    }
}

void PortraitStudio::Frame(Sitter& sitter)
{
    engine::GameObject* eye = sitter.eye.Get();
    engine::GameObject* model = sitter.model.Get();
    auto* rig = model ? model->GetComponentInChildren<SoldierRig>() : nullptr;
    engine::Transform* head = rig ? rig->Part(HumanoidPart::Head) : nullptr;
    if (!eye)
    {
        return;
    }
    eye->SetActive(true);
    if (!head)
    {
        return;
    }
    // Bigger builds carry their heads higher: the camera rises and steps back with them.
    const float height = head->Position().y - model->transform.Position().y;
    const float scale = std::clamp(height / UsualHeadHeight, 0.8f, 1.5f);
    eye->transform.localPosition = {0.0f, height + (CameraHeight - UsualHeadHeight) * scale,
                                    CameraDistance * scale};
}

void PortraitStudio::Update()
{
    ++frames;
    if (frames == PoseFrames)
    {
        for (Sitter& sitter : sitters)
        {
            Frame(sitter);
            sitter.picture->RequestReadBack();
        }
        return;
    }
    if (frames < PoseFrames)
    {
        return;
    }
    const bool all = TakePictures();
    if (all || frames > PoseFrames + PatienceFrames)
    {
        if (!all)
        {
            engine::Log::Warning("visuals", "the units' portraits did not come back from the window; the "
                                            "drawn busts stay");
        }
        engine::WorldState<StudioState>::Get().done = all;
        engine::World::Destroy(&GetGameObject());
    }
}

bool PortraitStudio::TakePictures()
{
    bool all = true;
    for (Sitter& sitter : sitters)
    {
        if (sitter.taken)
        {
            continue;
        }
        const engine::RenderTexture& picture = *sitter.picture;
        if (!picture.ReadBackReady())
        {
            all = false;
            continue;
        }
        sitter.taken = true;
        std::vector<std::uint8_t> rgba = picture.ReadBackPixels();
        if (rgba.empty())
        {
            continue; // the window could not read it; logged there
        }
        engine::SpriteAtlas::Overwrite(sitter.sprite, rgba, PictureSize, PictureSize);
        MakeDead(rgba, PictureSize);
        engine::SpriteAtlas::Overwrite(sitter.sprite + " Dead", rgba, PictureSize, PictureSize);
    }
    return all;
}

} // namespace game
