// Screens authored as JSON: copies of other screens with fields written over them, references wired
// before anything wakes, broken nodes and template cycles reported while the rest is built, and the
// shared field readers' colours and names.

#include "engine/assets/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Carousel.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenFields.h"
#include "engine/ui/ScreenTemplates.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "support/MemoryAssets.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace
{

using engine::AssetData;
using engine::Color;
using engine::GameObject;
using engine::LogLevel;
using engine::ScreenTemplates;

// A behaviour with authored references; it notes what they held when it woke.
class Wired : public engine::Behaviour
{
public:
    // The reader registered in the fixture's SetUp gives this field to the build, which fills it
    // from the JSON field "target".
    engine::ObjectRef<GameObject> target;
    engine::ObjectRef<engine::Image> image;
    // Tells an object that never woke from one that woke with nothing wired, which would read
    // "(none)".
    std::string seenInAwake = "(not awake)";

protected:
    // Writes down the wiring as it stands at this moment, so a reference filled only after waking
    // would show up as "(none)" or a missing "+image". A target named Scroll with an image set
    // gives "Scroll+image".
    void Awake() override
    {
        seenInAwake = target ? target->name : "(none)";
        if (image)
        {
            seenInAwake += "+image";
        }
    }
};

// The direct child of `object` with this name; none when there is none.
GameObject* Child(GameObject* object, std::string_view name)
{
    // Passing none through lets calls nest: in Child(Child(panel, "Row 1"), "Buy") a missing row
    // yields none from the outer call as well.
    if (!object)
    {
        return nullptr;
    }
    // Looks one level down and no deeper; of several children with the same name the first in
    // order is returned.
    for (engine::Transform* child : object->transform.Children())
    {
        if (child->GetGameObject().name == name)
        {
            return &child->GetGameObject();
        }
    }
    return nullptr;
}

// Starts each test with the readers and layer names registered; the test then writes its screens
// into `assets` and builds them. Wired stands beside the engine's own components so that the tests
// can watch references from inside a component.
class ScreenTemplatesTest : public testing_support::WorldFixture
{
protected:
    testing_support::MemoryAssets assets;

    void SetUp() override
    {
        WorldFixture::SetUp();
        ScreenTemplates::RegisterEngineReaders();
        ScreenTemplates::RegisterComponent(
            "Wired",
            [](GameObject& object, const engine::AssetReader& fields, engine::ScreenBuild& build)
            {
                // The component is added first because the build is given its reference fields
                // themselves, not values to copy in. That lets it fill them once the objects they
                // name exist: the Buy in "Row 1" names "Scroll", which the panel lists after both
                // rows.
                Wired* wired = object.AddComponent<Wired>();
                build.ReferenceObject(fields, "target", wired->target);
                build.ReferenceComponent(fields, "image", wired->image);
            });
        // The row writes its layer as the name "UIScrollToggler" and so gets 14, while the panel
        // writes the number 5 directly. "Nope" must stay out of this table, as one of the broken
        // nodes relies on it being unknown.
        ScreenTemplates::SetLayerNames({{"UI", 5}, {"UIScrollToggler", 14}});
    }
};

// A row of the shop, and a panel that holds two copies of it and a scroll view.
constexpr const char* RowScreen = R"({"type": "UiScreen", "root": {
    "name": "Row", "layer": "UIScrollToggler", "tag": "Row",
    "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 120]},
    "components": [{"type": "Image", "imageType": "Rounded", "cornerRadius": 12, "color": "#204060"}],
    "children": [
        {"name": "Label", "components": [{"type": "Text", "text": "Row", "fontSize": 30,
                                          "alignment": "UpperLeft"}]},
        {"name": "Buy", "scale": 0.5, "components": [
            {"type": "Button", "targetGraphic": "Gauge", "pressedColor": "#808080"},
            {"type": "Wired", "target": "Label", "image": ""}]},
        {"name": "Gauge", "components": [{"type": "Image", "fillMethod": "Radial360", "fillAmount": 0.25}]}
    ]}})";

// "Row 1" writes over its copy at several depths: a rect field, a new component on the root,
// fields of components in two children, and a new child. "Row 2" changes only its name and active
// state, so it shows what an untouched copy looks like. The root's own name is not part of a path:
// it is "Scroll/Content", not "Panel/Scroll/Content".
constexpr const char* PanelScreen = R"({"type": "UiScreen", "root": {
    "name": "Panel", "layer": 5,
    "components": [{"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5}],
    "children": [
        {"template": "UI/Row", "name": "Row 1", "rect": {"anchoredPosition": [0, -100]},
         "components": [{"type": "Wired", "target": "Scroll/Content"}],
         "children": [
            {"name": "Label", "components": [{"type": "Text", "text": "First"}]},
            {"name": "Buy", "components": [{"type": "Wired", "target": "Scroll"}]},
            {"name": "Extra"}]},
        {"template": "UI/Row", "name": "Row 2", "active": false},
        {"name": "Scroll", "components": [
            {"type": "ScrollRect", "content": "Scroll/Content", "horizontal": true, "vertical": false,
             "decelerationRate": 0.5, "movementType": "Clamped"},
            {"type": "Wired", "target": "Row 1/Buy", "image": "Row 1"}],
         "children": [{"name": "Content"}]},
        {"name": "Sound", "components": [{"type": "Toggle", "graphic": "Sound/Check", "isOn": false}],
         "children": [{"name": "Check", "components": [{"type": "Image"}]}]},
        {"name": "Pages", "components": [{"type": "Carousel", "content": "Pages/Strip", "startingPage": 2}],
         "children": [{"name": "Strip"}]}
    ]}})";

// Builds the panel once and checks it in stages: the fields of the copies, then where each
// reference leads, then what Awake had seen. The expected values come from the two screens above,
// so a change to either JSON text has to be matched here.
TEST_F(ScreenTemplatesTest, ACopyTakesTheFieldsWrittenOverItAndEveryReferenceIsWiredBeforeAnythingWakes)
{
    assets.Write("UI/Row", RowScreen);
    assets.Write("UI/Panel", PanelScreen);

    GameObject* panel = ScreenTemplates::Build("UI/Panel");

    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->layer, 5);
    ASSERT_NE(panel->GetComponent<engine::Canvas>(), nullptr);
    EXPECT_FLOAT_EQ(panel->GetComponent<engine::Canvas>()->matchWidthOrHeight, 0.5f);
    GameObject* row1 = Child(panel, "Row 1");
    GameObject* row2 = Child(panel, "Row 2");
    GameObject* scroll = Child(panel, "Scroll");
    // The lines below dereference these three, so the test has to stop here if one is missing.
    ASSERT_TRUE(row1 && row2 && scroll);
    // Row 1, Row 2, Scroll, Sound and Pages: each included template counts as one child, with no
    // extra object around it.
    ASSERT_EQ(panel->transform.Children().size(), 5u);

    // The copy keeps its own fields where the including node is silent.
    EXPECT_EQ(row1->layer, 14);
    EXPECT_EQ(row1->tag, "Row");
    const auto* rect = row1->GetComponent<engine::RectTransform>();
    EXPECT_EQ(rect->anchorMin, (engine::Vector2{0.0f, 1.0f}));
    EXPECT_EQ(rect->sizeDelta, (engine::Vector2{0.0f, 120.0f}));
    // The panel's rect names only anchoredPosition, so the anchors and size checked above must
    // still be the row's: rects are merged field by field, not replaced whole.
    EXPECT_EQ(rect->anchoredPosition, (engine::Vector2{0.0f, -100.0f}));
    const auto* rowImage = row1->GetComponent<engine::Image>();
    ASSERT_NE(rowImage, nullptr);
    EXPECT_EQ(rowImage->type, engine::ImageType::Rounded);
    EXPECT_FLOAT_EQ(rowImage->cornerRadius, 12.0f);
    // The green part of "#204060" is hex 40, which is 64 of 255.
    EXPECT_FLOAT_EQ(rowImage->color.g, 64.0f / 255.0f);
    EXPECT_TRUE(row1->ActiveSelf());
    EXPECT_FALSE(row2->ActiveSelf());

    // A child written over the copy's one of the same name changes only the fields it names.
    const auto* label = Child(row1, "Label")->GetComponent<engine::Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "First");
    EXPECT_FLOAT_EQ(label->fontSize, 30.0f);
    EXPECT_EQ(label->alignment, engine::TextAnchor::UpperLeft);
    // The text "First" was written over the other copy; seeing "Row" here shows that the change
    // reached neither the template nor its next copy.
    EXPECT_EQ(Child(row2, "Label")->GetComponent<engine::Text>()->text, "Row");
    // The row's own Label, Buy and Gauge, then Extra: a child whose name matches none in the copy
    // is added after the existing ones.
    ASSERT_EQ(row1->transform.Children().size(), 4u);
    EXPECT_EQ(row1->transform.Children()[3]->GetGameObject().name, "Extra");
    const auto* gauge = Child(row1, "Gauge")->GetComponent<engine::Image>();
    EXPECT_EQ(gauge->fillMethod, engine::FillMethod::Radial360);
    EXPECT_FLOAT_EQ(gauge->FillAmount(), 0.25f);
    EXPECT_FLOAT_EQ(Child(row1, "Buy")->transform.localScale.x, 0.5f);
    ASSERT_NE(Child(row1, "Buy")->GetComponent<engine::Button>(), nullptr);

    // Paths start at the root of the screen that wrote them: the row's own ones stay inside each copy,
    // the panel's (even those written over the copy's fields) start at the panel.
    const auto* buy1 = Child(row1, "Buy")->GetComponent<Wired>();
    const auto* buy2 = Child(row2, "Buy")->GetComponent<Wired>();
    ASSERT_TRUE(buy1 && buy2);
    // The panel wrote "Scroll" over the row's "Label", and the path's starting point changed along
    // with its text. Looked up from the row it would find nothing, as the row has no child of that
    // name.
    EXPECT_EQ(buy1->target.Get(), scroll);
    // The panel did not mention the image, so this reference is still the row's own and leads to
    // the Image on the root of this copy.
    EXPECT_EQ(buy1->image.Get(), rowImage);
    EXPECT_EQ(buy2->target.Get(), Child(row2, "Label"));
    EXPECT_EQ(buy2->image.Get(), row2->GetComponent<engine::Image>());
    ASSERT_NE(row1->GetComponent<Wired>(), nullptr);
    // The row's root has no Wired of its own; the panel added this one, so its path starts at the
    // panel too.
    EXPECT_EQ(row1->GetComponent<Wired>()->target.Get(), Child(scroll, "Content"));
    const auto* scrollRect = scroll->GetComponent<engine::ScrollRect>();
    // The JSON names an object, while the field holds a component: the reference resolves to the
    // RectTransform on the named object.
    EXPECT_EQ(scrollRect->content.Get(), Child(scroll, "Content")->GetComponent<engine::RectTransform>());
    // The panel writes no viewport, and a reference nobody wrote stays empty.
    EXPECT_FALSE(scrollRect->viewport);
    EXPECT_TRUE(scrollRect->horizontal);
    EXPECT_FALSE(scrollRect->vertical);
    EXPECT_FLOAT_EQ(scrollRect->decelerationRate, 0.5f);
    EXPECT_EQ(scrollRect->movementType, engine::ScrollMovement::Clamped);
    const auto* buyButton = Child(row1, "Buy")->GetComponent<engine::Button>();
    EXPECT_EQ(buyButton->targetGraphic.Get(), gauge);
    EXPECT_FLOAT_EQ(buyButton->pressedColor.r, 128.0f / 255.0f);
    const auto* toggle = Child(panel, "Sound")->GetComponent<engine::Toggle>();
    ASSERT_NE(toggle, nullptr);
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(toggle->graphic.Get(), Child(Child(panel, "Sound"), "Check")->GetComponent<engine::Image>());
    const auto* carousel = Child(panel, "Pages")->GetComponent<engine::Carousel>();
    ASSERT_NE(carousel, nullptr);
    EXPECT_EQ(carousel->content.Get(),
              Child(Child(panel, "Pages"), "Strip")->GetComponent<engine::RectTransform>());
    EXPECT_EQ(carousel->startingPage, 2);

    // Awake saw them; the inactive copy has not woken.
    EXPECT_EQ(buy1->seenInAwake, "Scroll+image");
    // Scroll points at the Buy of "Row 1" while that Buy points at Scroll. Whichever of the two
    // wakes first, both can record the other only if all references are filled before the first
    // Awake.
    EXPECT_EQ(scroll->GetComponent<Wired>()->seenInAwake, "Buy+image");
    // Its own node is active, but the row above it is not, which is enough to keep it from waking.
    // Its references were filled all the same, as checked above.
    EXPECT_EQ(buy2->seenInAwake, "(not awake)");
}

TEST_F(ScreenTemplatesTest, RegisteredScreensAreTemplatesWhoseCopiesAreWiredIndependently)
{
    assets.Write("UI/Row", RowScreen);
    assets.Write("UI/Panel", PanelScreen);
    assets.Write("UI/Settings", R"({"type": "Something Else"})");
    // Comes after the writes because it registers the screens it finds under "UI" at that time. It
    // goes by the "type" inside each asset, not by the path, so "UI/Settings" is passed over.
    ScreenTemplates::RegisterScreens("UI");
    EXPECT_TRUE(engine::Templates::IsRegistered("UI/Row"));
    EXPECT_FALSE(engine::Templates::IsRegistered("UI/Settings"));

    GameObject* parent = GameObject::Create("Holder");
    GameObject* first = engine::Templates::Instantiate("UI/Row", &parent->transform);
    // Made without waking, so the checks below can tell wiring from waking: its references are
    // filled while its Awake has not run.
    GameObject* second = engine::Templates::InstantiateInactive("UI/Row");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->transform.Parent(), &parent->transform);
    EXPECT_EQ(first->name, "Row");
    EXPECT_EQ(Child(first, "Buy")->GetComponent<Wired>()->target.Get(), Child(first, "Label"));
    // Compared as objects rather than by name, since both copies have a "Label" and a reference
    // into the wrong copy would carry the same name.
    EXPECT_EQ(Child(second, "Buy")->GetComponent<Wired>()->target.Get(), Child(second, "Label"));
    EXPECT_EQ(Child(first, "Buy")->GetComponent<Wired>()->seenInAwake, "Label+image");
    EXPECT_EQ(Child(second, "Buy")->GetComponent<Wired>()->seenInAwake, "(not awake)");
}

// Worlds on threads (the simulator's): each reads and builds the same screens for itself while the
// readers registered for the process are shared.
class ScreenWorlds : public ScreenTemplatesTest
{
};

// Each thread sets up a world and assets of its own, builds the panel three times and writes one
// result per copy into its own string. The strings are checked on the test's thread after all the
// threads have ended.
TEST_F(ScreenWorlds, EachThreadBuildsItsOwnCopiesWiredInsideItsOwnWorld)
{
    constexpr int Threads = 4;
    // Sized before any thread starts and never resized, so each thread can write its own element
    // without a lock.
    std::vector<std::string> seen(Threads);
    std::vector<std::thread> threads;
    for (int i = 0; i < Threads; ++i)
    {
        // The index is captured by value because the loop goes on changing it. The results are
        // captured by reference, which holds because the threads are joined before `seen` goes out
        // of scope.
        threads.emplace_back(
            [&seen, i]
            {
                engine::World::Reset();
                testing_support::MemoryAssets own;
                own.Write("UI/Row", RowScreen);
                own.Write("UI/Panel", PanelScreen);
                // Screens are registered per world, so every thread has to do this for itself,
                // whereas the component readers from SetUp serve them all.
                ScreenTemplates::RegisterScreens("UI");
                for (int copy = 0; copy < 3; ++copy)
                {
                    GameObject* panel = engine::Templates::Instantiate("UI/Panel");
                    const Wired* wired =
                        panel ? Child(Child(panel, "Row 1"), "Buy")->GetComponent<Wired>() : nullptr;
                    // The target must be the Scroll of this very copy. By the second round the
                    // world already holds an earlier panel, and a reference into that one gives
                    // "wrong" although the names match.
                    seen[static_cast<std::size_t>(i)] +=
                        wired && wired->target.Get() == Child(panel, "Scroll") ? wired->seenInAwake : "wrong";
                    seen[static_cast<std::size_t>(i)] += ";";
                }
                // Empties the world while this thread's assets still exist, as `own` is destroyed
                // only when the lambda returns.
                engine::World::Reset();
            });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    for (const std::string& copies : seen)
    {
        EXPECT_EQ(copies, "Scroll+image;Scroll+image;Scroll+image;");
    }
    // This thread's world never saw those screens.
    EXPECT_FALSE(engine::Templates::IsRegistered("UI/Panel"));
}

struct BrokenNode
{
    // Also becomes the last part of the test's name, so it must be unique and made of letters and
    // digits.
    const char* name;
    // One child of the screen's root, or more JSON after it.
    const char* node;
    // Said by exactly one error line, which also names the screen.
    const char* mentions;
    // The screens the node includes.
    const char* otherName = nullptr;
    // Stays null along with the name when the case needs no second screen, including the one that
    // names a missing template and the one that includes itself.
    const char* otherScreen = nullptr;
};

// GoogleTest finds this by the argument's type and prints the case by name instead of as raw
// bytes.
void PrintTo(const BrokenNode& c, std::ostream* out)
{
    *out << c.name;
}

class ScreenErrors : public ScreenTemplatesTest, public testing::WithParamInterface<BrokenNode>
{
};

// Puts one broken node ahead of a sound one, builds the screen, and expects both the sound node
// and a single matching error line.
TEST_P(ScreenErrors, AreLoggedWithTheScreenAndFieldAndTheRestIsBuilt)
{
    const BrokenNode& c = GetParam();
    // The broken node comes first, so it is always children[0], and "Fine" after it shows that the
    // build went on. For the node 3 the list reads [3, {"name": "Fine", ...}].
    assets.Write("UI/Broken", std::string(R"({"type": "UiScreen", "root": {"name": "Root", "children": [)") +
                                  c.node + R"(, {"name": "Fine", "components": [{"type": "Button"}]}]}})");
    if (c.otherName)
    {
        assets.Write(c.otherName, c.otherScreen);
    }

    engine::Log::Capture log;
    GameObject* root = ScreenTemplates::Build("UI/Broken");

    ASSERT_NE(root, nullptr);
    GameObject* fine = Child(root, "Fine");
    ASSERT_NE(fine, nullptr);
    EXPECT_NE(fine->GetComponent<engine::Button>(), nullptr);
    int said = 0;
    for (const engine::LogLine& line : log.Lines())
    {
        // Other error lines are allowed and not counted; only those holding the expected words
        // must number exactly one.
        if (line.level == LogLevel::Error && line.message.find(c.mentions) != std::string::npos)
        {
            ++said;
            // Holds for the cases with a second screen too: even when the cycle closes inside
            // "UI/Other", the line has to name "UI/Broken".
            EXPECT_NE(line.message.find("UI/Broken"), std::string::npos) << line.message;
        }
    }
    EXPECT_EQ(said, 1) << "no single error says " << c.mentions;
}

// Most cases look for the offending value or field in quotes, or its place in the list, so that a
// general message would not pass. "Fine" serves as a reference target that exists but has only a
// Button, which is how an image reference to it fails. "CycleThroughAnother" goes from UI/Broken
// to UI/Other and back.
INSTANTIATE_TEST_SUITE_P(
    Nodes, ScreenErrors,
    testing::Values(
        BrokenNode{"ChildNotAnObject", "3", "children[0]"},
        BrokenNode{"ComponentWithoutType", R"({"name": "A", "components": [{"color": [1, 0, 0]}]})",
                   "\"type\""},
        BrokenNode{"ComponentNotAnObject", R"({"name": "A", "components": ["Image"]})", "components[0]"},
        BrokenNode{"UnknownComponent", R"({"name": "A", "components": [{"type": "Sparkle"}]})",
                   "\"Sparkle\""},
        BrokenNode{"MissingReference",
                   R"({"name": "A", "components": [{"type": "Wired", "target": "No/Such"}]})", "\"No/Such\""},
        BrokenNode{"ReferenceNotAText", R"({"name": "A", "components": [{"type": "Wired", "target": 5}]})",
                   "\"target\""},
        BrokenNode{"ReferenceToAnObjectWithoutTheComponent",
                   R"({"name": "A", "components": [{"type": "Wired", "image": "Fine"}]})",
                   "no such component"},
        BrokenNode{"WrongColour", R"({"name": "A", "components": [{"type": "Image", "color": "#12345"}]})",
                   "\"#12345\""},
        BrokenNode{"UnknownEnumName",
                   R"({"name": "A", "components": [{"type": "Image", "imageType": "Round"}]})", "\"Round\""},
        BrokenNode{"UnknownLayerName", R"({"name": "A", "layer": "Nope"})", "\"Nope\""},
        BrokenNode{"ShortVector", R"({"name": "A", "rect": {"anchorMin": [1]}})", "anchorMin"},
        BrokenNode{"RectNotAnObject", R"({"name": "A", "rect": [0, 0]})", "\"rect\""},
        BrokenNode{"MissingTemplate", R"({"template": "UI/Missing"})", "names \"UI/Missing\""},
        BrokenNode{"ItselfAsTemplate", R"({"name": "Loop", "template": "UI/Broken"})",
                   "cannot contain itself"},
        BrokenNode{"CycleThroughAnother", R"({"template": "UI/Other"})", "cannot contain itself", "UI/Other",
                   R"({"type": "UiScreen", "root": {"children": [{"template": "UI/Broken"}]}})"},
        BrokenNode{"TemplateOfAnotherType", R"({"template": "UI/Other"})", "names \"UI/Other\"", "UI/Other",
                   R"({"type": "Something Else"})"}),
    [](const testing::TestParamInfo<BrokenNode>& param) { return std::string(param.param.name); });

// Three ways to fail, each with its own message: a root that is a number, JSON that breaks off
// after an opening brace, and a path that was never written.
TEST_F(ScreenTemplatesTest, WhatIsNoScreenBuildsNothingAndSaysSo)
{
    assets.Write("UI/Rootless", R"({"type": "UiScreen", "root": 3})");
    assets.Write("UI/Garbled", R"({"type": "UiScreen", "root": {)");
    engine::Log::Capture log;
    EXPECT_EQ(ScreenTemplates::Build("UI/Nowhere"), nullptr);
    EXPECT_EQ(ScreenTemplates::Build("UI/Rootless"), nullptr);
    EXPECT_EQ(ScreenTemplates::Build("UI/Garbled"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"UI/Rootless\": field \"root\""));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"UI/Garbled\" is not valid JSON"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"UI/Nowhere\" is no screen"));
}

struct ColourCase
{
    // Pasted as it stands after "color":, so a text has to bring its own quotes.
    const char* json;
    bool read;
    // Compared only when the read succeeds; refused cases leave it empty because the colour must
    // then keep its earlier value.
    Color expected;
};

void PrintTo(const ColourCase& c, std::ostream* out)
{
    *out << c.json;
}

// A world per case: each problem line is logged once per world.
class ColourField : public testing_support::WorldFixture, public testing::WithParamInterface<ColourCase>
{
};

TEST_P(ColourField, IsReadAsPartsOrHexOrRefusedKeepingTheColourItHad)
{
    const ColourCase& c = GetParam();
    std::optional<AssetData> data = AssetData::Parse(std::string(R"({"color": )") + c.json + "}");
    ASSERT_TRUE(data);
    // Four different values that no case holds, so a partial write shows. For [1, 1.5, 0], a
    // reader that stored red before refusing green would leave 1 in place of 0.1.
    const Color before{0.1f, 0.2f, 0.3f, 0.4f};
    Color color = before;
    engine::Log::Capture log;

    EXPECT_EQ(engine::ReadField(data->Reader("UI/Colours"), "color", color), c.read);

    const Color expected = c.read ? c.expected : before;
    EXPECT_NEAR(color.r, expected.r, 1e-6f);
    EXPECT_NEAR(color.g, expected.g, 1e-6f);
    EXPECT_NEAR(color.b, expected.b, 1e-6f);
    EXPECT_NEAR(color.a, expected.a, 1e-6f);
    // A refused colour gives one error in all, not one per bad part, and a colour that was read
    // gives none.
    EXPECT_EQ(log.Count(LogLevel::Error), c.read ? 0 : 1);
}

// Parts come as three or four numbers from 0 to 1, and hex as "#" with six or eight digits in
// either case; without a fourth part alpha is 1. In "#ff800040" the pair 80 is 128 and the final
// 40 is 64, so alpha is 64/255. The refused cases sit just outside these rules: two or five parts,
// 1.5 and -0.5, three or seven digits, no "#".
INSTANTIATE_TEST_SUITE_P(
    Texts, ColourField,
    testing::Values(ColourCase{"[1, 0.5, 0]", true, {1.0f, 0.5f, 0.0f, 1.0f}},
                    ColourCase{"[0, 0, 0, 0.25]", true, {0.0f, 0.0f, 0.0f, 0.25f}},
                    ColourCase{R"("#FF8000")", true, {1.0f, 128.0f / 255.0f, 0.0f, 1.0f}},
                    ColourCase{R"("#ff800040")", true, {1.0f, 128.0f / 255.0f, 0.0f, 64.0f / 255.0f}},
                    ColourCase{R"("#00000000")", true, Color::Clear()}, ColourCase{"[1, 0]", false, {}},
                    ColourCase{"[1, 0, 0, 1, 1]", false, {}}, ColourCase{"[1, 1.5, 0]", false, {}},
                    ColourCase{"[1, -0.5, 0]", false, {}}, ColourCase{R"([1, "0", 0])", false, {}},
                    ColourCase{R"("#GG0000")", false, {}}, ColourCase{R"("FF0000")", false, {}},
                    ColourCase{R"("#FFF")", false, {}}, ColourCase{R"("#FF00000")", false, {}},
                    ColourCase{R"("red")", false, {}}, ColourCase{"true", false, {}},
                    ColourCase{"{}", false, {}}));

enum class Side
{
    Left,
    Right,
};

// Gives the accepted texts and, in the same order, the list "Left, Right" that the error message
// shows.
constexpr engine::EnumName<Side> SideNames[] = {{"Left", Side::Left}, {"Right", Side::Right}};

TEST(EnumField, IsReadByItsExactNameAndAnyOtherTextOrKindIsRefusedWithTheNamesItMayHold)
{
    std::optional<AssetData> data =
        AssetData::Parse(R"({"good": "Right", "lower": "right", "number": 1, "blank": ""})");
    ASSERT_TRUE(data);
    const engine::AssetReader fields = data->Reader("UI/Sides");
    // Starts on the value the field does not hold, so that a successful read is seen to change it.
    Side side = Side::Left;
    EXPECT_TRUE(engine::ReadField(fields, "good", side, SideNames));
    EXPECT_EQ(side, Side::Right);

    for (const char* field : {"lower", "number", "blank"})
    {
        // Set back before each field; a reader that ignored case would turn "right" into
        // Side::Right and fail the check below.
        side = Side::Left;
        // A new capture for each field keeps the counts apart, so each refusal must log its own
        // single line.
        engine::Log::Capture log;
        EXPECT_FALSE(engine::ReadField(fields, field, side, SideNames)) << field;
        EXPECT_EQ(side, Side::Left) << field;
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << field;
    }
    // The same line is logged once per world: again only after a reset.
    engine::Log::Capture log;
    // The loop already logged this line for "lower", so the read is refused again but without a
    // word.
    EXPECT_FALSE(engine::ReadField(fields, "lower", side, SideNames));
    EXPECT_TRUE(log.Lines().empty());
    // Makes the world forget which lines it has logged; the parsed data is a local of the test and
    // can still be read afterwards.
    engine::World::Reset();
    EXPECT_FALSE(engine::ReadField(fields, "lower", side, SideNames));
    // Must stop the test when nothing was logged, because the message of the next check calls
    // back() on these lines.
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Left, Right")) << log.Lines().back().message;

    // Missing is silent unless the field is required.
    engine::Log::Capture missing;
    EXPECT_FALSE(engine::ReadField(fields, "absent", side, SideNames));
    EXPECT_EQ(missing.Count(LogLevel::Error), 0);
    // The last argument marks the field as required: the result is still false, but the absence
    // now counts as an error.
    EXPECT_FALSE(engine::ReadField(fields, "absent", side, SideNames, true));
    EXPECT_EQ(missing.Count(LogLevel::Error), 1);
}

} // namespace
