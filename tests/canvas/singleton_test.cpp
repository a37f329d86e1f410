// Single-instance access to scene components and to data assets.
#include "game/presentation/Singleton.h"

#include <memory>

#include "game/presentation/SingletonDataAsset.h"
#include "platform/core/log.h"
#include "tests/canvas/canvas_fixture.h"

// At global scope, as the game's managers are, so the error line shows the plain name.
class ProbeManager : public Singleton<ProbeManager> {};

class ProbeTuning : public SingletonDataAsset<ProbeTuning> {
public:
    explicit ProbeTuning(int value) : Value(value) {}
    int Value = 0;
};

namespace {

using canvastest::CanvasTest;

constexpr const char* MISSING = "An instance of ProbeManager is needed in the scene, but there is none.";

TEST_F(CanvasTest, SingletonIsEmptyWithTheErrorLineWhenThereIsNone) {
    cv::log::Capture capture;
    EXPECT_EQ(ProbeManager::Instance(), nullptr);
    EXPECT_TRUE(capture.contains(MISSING, cv::log::Level::Error));
    EXPECT_EQ(capture.count(cv::log::Level::Error), 1u);

    // An inactive one is not found either.
    cv::SceneObject& o = scene_.create_object("Manager");
    o.add_component<ProbeManager>();
    o.set_active(false);
    EXPECT_EQ(ProbeManager::Instance(), nullptr);
    EXPECT_EQ(capture.count(cv::log::Level::Error), 2u);
}

TEST_F(CanvasTest, SingletonKeepsWhatItFoundAndSearchesAgainAfterADestroy) {
    cv::SceneObject& first = scene_.create_object("First");
    ProbeManager& a = first.add_component<ProbeManager>();
    cv::SceneObject& second = scene_.create_object("Second");
    ProbeManager& b = second.add_component<ProbeManager>();

    cv::log::Capture capture;
    EXPECT_EQ(ProbeManager::Instance(), &a);
    // Kept: deactivating it does not make the access look elsewhere.
    first.set_active(false);
    EXPECT_EQ(ProbeManager::Instance(), &a);
    // Destroyed: the next access finds the other one.
    scene_.destroy(first);
    EXPECT_EQ(ProbeManager::Instance(), &b);
    step();  // the destroyed object's memory is gone now; the kept reference must not touch it
    EXPECT_EQ(ProbeManager::Instance(), &b);
    scene_.destroy(b);  // the component alone; its object stays
    EXPECT_EQ(ProbeManager::Instance(), nullptr);
    EXPECT_EQ(capture.count(cv::log::Level::Error), 1u);
    EXPECT_TRUE(capture.contains(MISSING, cv::log::Level::Error));
}

TEST(SingletonOutsideAnEngine, IsEmptyWithTheErrorLine) {
    ASSERT_FALSE(cv::Engine::exists());
    cv::log::Capture capture;
    EXPECT_EQ(ProbeManager::Instance(), nullptr);
    EXPECT_TRUE(capture.contains(MISSING, cv::log::Level::Error));
}

TEST(ReadableTypeName, ReadsNamespacesAndTemplates) {
    EXPECT_EQ(ReadableTypeName(typeid(ProbeManager)), "ProbeManager");
    EXPECT_EQ(ReadableTypeName(typeid(cv::ui::Canvas)), "cv::ui::Canvas");
    EXPECT_EQ(ReadableTypeName(typeid(Singleton<ProbeManager>)), "Singleton<ProbeManager>");
}

class DataAssets : public ::testing::Test {
protected:
    void SetUp() override {
        DataAssetResources::Clear();
        ProbeTuning::Init();
    }
    void TearDown() override { SetUp(); }
};

TEST_F(DataAssets, NoneFailsWithTheMessageAndNothingIsKept) {
    cv::log::Capture capture;
    const cv::Result<ProbeTuning*> r = ProbeTuning::Instance();
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "Could not find any singleton scriptable object instance in the resources");
    EXPECT_TRUE(capture.contains(r.error(), cv::log::Level::Error));

    // Added later, the next read finds it.
    DataAssetResources::Add(std::make_shared<ProbeTuning>(7));
    const cv::Result<ProbeTuning*> again = ProbeTuning::Instance();
    ASSERT_TRUE(again);
    EXPECT_EQ((*again)->Value, 7);
}

TEST_F(DataAssets, OneIsLoadedOnceAndKeptUntilInit) {
    DataAssetResources::Add(std::make_shared<ProbeTuning>(1));
    cv::log::Capture capture;
    ProbeTuning* first = ProbeTuning::Instance().value_or(nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Value, 1);

    // Kept: a fresh load of the resources does not change it until Init.
    DataAssetResources::Clear();
    DataAssetResources::Add(std::make_shared<ProbeTuning>(2));
    EXPECT_EQ(ProbeTuning::Instance().value_or(nullptr), first);
    EXPECT_EQ(first->Value, 1);  // still alive: the kept asset is owned by the access too
    ProbeTuning::Init();
    EXPECT_EQ(ProbeTuning::Instance().value_or(nullptr)->Value, 2);
    EXPECT_EQ(capture.count(cv::log::Level::Error), 0u);
}

TEST_F(DataAssets, SeveralGiveTheErrorLineAndTheFirstAdded) {
    DataAssetResources::Add(std::make_shared<ProbeTuning>(10));
    DataAssetResources::Add(std::make_shared<ProbeTuning>(20));
    DataAssetResources::Add(std::shared_ptr<ProbeTuning>{});  // an empty entry is not an asset
    cv::log::Capture capture;
    EXPECT_EQ(ProbeTuning::Instance().value_or(nullptr)->Value, 10);
    EXPECT_TRUE(
        capture.contains("Multiple instance of the singleton scriptable object found in the resources",
                         cv::log::Level::Error));
    EXPECT_EQ(DataAssetResources::LoadAll<ProbeTuning>().size(), 2u);
}

// A new run in the same process forgets what every type kept, whether read or set.
TEST_F(DataAssets, ForgettingAllKeptActsAsInitForEachType) {
    DataAssetResources::Add(std::make_shared<ProbeTuning>(1));
    ASSERT_EQ(ProbeTuning::Instance().value_or(nullptr)->Value, 1);
    DataAssetResources::Clear();
    DataAssetResources::Add(std::make_shared<ProbeTuning>(2));
    DataAssetResources::ForgetKeptInstances();
    EXPECT_EQ(ProbeTuning::Instance().value_or(nullptr)->Value, 2);

    ProbeTuning::SetInstance(std::make_shared<ProbeTuning>(99));
    DataAssetResources::ForgetKeptInstances();
    EXPECT_EQ(ProbeTuning::Instance().value_or(nullptr)->Value, 2);
}

TEST_F(DataAssets, TheSetterReplacesTheKeptAsset) {
    DataAssetResources::Add(std::make_shared<ProbeTuning>(1));
    ProbeTuning::SetInstance(std::make_shared<ProbeTuning>(99));
    EXPECT_EQ(ProbeTuning::Instance().value_or(nullptr)->Value, 99);
    ProbeTuning::Init();
    EXPECT_EQ(ProbeTuning::Instance().value_or(nullptr)->Value, 1);
}

}  // namespace
