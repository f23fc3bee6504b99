// Which cameras draw into a texture: only those whose CameraTarget is switched on and holds one. The
// window draws every other camera to the screen, so a switched-off target must not hide the main view.

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderTexture.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>
#include <memory>

namespace
{

using engine::Camera;
using engine::CameraTarget;
using engine::GameObject;
using engine::RenderTexture;

class CameraTargetTest : public testing_support::WorldFixture
{
};

TEST_F(CameraTargetTest, OnlyAnEnabledTargetWithATextureTakesTheCameraOffTheScreen)
{
    struct Case
    {
        const char* name;
        bool hasTarget;
        bool enabled;
        bool hasTexture;
        bool drawsIntoTexture;
    };
    const Case cases[] = {
        {"no target", false, true, true, false},
        {"enabled target with a texture", true, true, true, true},
        {"disabled target", true, false, true, false},
        {"target without a texture", true, true, false, false},
    };
    for (const Case& c : cases)
    {
        GameObject* object = GameObject::Create(c.name);
        const Camera* camera = object->AddComponent<Camera>();
        CameraTarget* target = nullptr;
        if (c.hasTarget)
        {
            target = object->AddComponent<CameraTarget>();
            target->SetEnabled(c.enabled);
            if (c.hasTexture)
            {
                target->texture = std::make_shared<RenderTexture>(64, 32);
            }
        }
        EXPECT_EQ(CameraTarget::Of(*camera), c.drawsIntoTexture ? target : nullptr) << c.name;
    }
}

} // namespace
