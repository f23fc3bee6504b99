#include "Corvel/Systems/PoolingSystem/PoolingManager.h"
#include "engine/assets/Templates.h"
#include "engine/core/Scene.h"
#include "support/GameFixture.h"

#include <string>

using game::PoolingManager;

namespace
{

struct AwakeCounter : engine::Behaviour
{
    static inline int awakes = 0;
    void Awake() override { ++awakes; }
};

constexpr const char* Bullet = "Test/Pooled Bullet";

class PoolingManagerTest : public testing_support::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        AwakeCounter::awakes = 0;
        engine::Templates::Register(Bullet,
                                    []
                                    {
                                        auto* bullet = engine::GameObject::Create("Bullet");
                                        bullet->AddComponent<AwakeCounter>();
                                        return bullet;
                                    });
        engine::SceneManager::Register("Test Scene", 5, [] {});
        PoolingManager::Initialize();
    }
};

TEST_F(PoolingManagerTest, CopiesAreMadeInactiveAndRunNoCreationStepUntilUsed)
{
    engine::GameObject* copy = PoolingManager::GetPooledObject(Bullet);
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(AwakeCounter::awakes, 0);
    EXPECT_EQ(copy->transform.Parent(), PoolingManager::PoolContainer());
    copy->SetActive(true);
    EXPECT_EQ(AwakeCounter::awakes, 1);
}

TEST_F(PoolingManagerTest, TwoRequestsInOneFrameGetTwoCopies)
{
    RunFrames(1);
    engine::GameObject* first = PoolingManager::GetPooledObject(Bullet);
    first->SetActive(true);
    engine::GameObject* second = PoolingManager::GetPooledObject(Bullet);
    EXPECT_NE(first, second);
    EXPECT_EQ(PoolingManager::PooledCount(Bullet), 2);
}

TEST_F(PoolingManagerTest, AReturnedCopyWaitsTwoFramesAfterASearchFirstNoticesIt)
{
    PoolingManager::GetPooledObject(Bullet); // made on demand, left in the pool
    RunFrames(1);
    engine::GameObject* copy = PoolingManager::GetPooledObject(Bullet); // handed out by the search
    copy->SetActive(true);
    RunFrames(1);
    copy->SetActive(false); // given back

    // The search that notices it does not hand it out, nor does one in the next frame.
    engine::GameObject* noticed = PoolingManager::GetPooledObject(Bullet);
    EXPECT_NE(noticed, copy);
    noticed->SetActive(true);
    RunFrames(1);
    engine::GameObject* nextFrame = PoolingManager::GetPooledObject(Bullet);
    EXPECT_NE(nextFrame, copy);
    nextFrame->SetActive(true);
    RunFrames(1);
    EXPECT_EQ(PoolingManager::GetPooledObject(Bullet), copy);
}

TEST_F(PoolingManagerTest, TheFirstSceneKeepsThePoolsAndLaterLoadsRebuildThem)
{
    engine::GameObject* beforeBoot = PoolingManager::GetPooledObject(Bullet);
    engine::ObjectRef<engine::GameObject> kept(beforeBoot);
    engine::SceneManager::LoadSceneNow("Test Scene");
    // The launch pools belong to the first scene's load: they are kept...
    EXPECT_TRUE(kept);
    EXPECT_EQ(PoolingManager::PooledCount(Bullet), 1);
    engine::SceneManager::LoadSceneNow("Test Scene");
    // ...and the next full load replaces them (the old copies went with the old scene).
    EXPECT_FALSE(kept);
    EXPECT_EQ(PoolingManager::PooledCount(Bullet), 0);
}

} // namespace
