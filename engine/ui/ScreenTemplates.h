#pragma once
// ScreenTemplates: interface screens authored as JSON assets (type "UiScreen") and built into the
// object hierarchy, so activation, templates, tweens and routines work on them as on any object.
//
// An asset holds one node tree under "root". A node: "name", "active" (default true), "layer"
// (a number, or a name given to SetLayerNames), "tag", "rect" ({"anchorMin", "anchorMax", "pivot",
// "anchoredPosition", "sizeDelta"}, each [x, y]), "scale" ([x, y] or a number), "components" (a list
// of {"type": ..., fields...}), "children" (a list of nodes) and "template" (the resource path of
// another screen whose root stands here; the node's own fields then override the copy's).
//
// The engine's own readers take the widgets' authored fields under their C++ names ("Canvas":
// referenceResolution, matchWidthOrHeight; "Image": imageType, sprite, color, cornerRadius,
// borderWidth, borderColor, preserveAspect, fillMethod, fillOrigin, fillClockwise, fillAmount,
// raycastTarget; "Text": text, fontSize, alignment, color, outlineColor, outlineWidth, bestFit,
// minSize, raycastTarget; "Button": interactable, targetGraphic, normalColor, pressedColor,
// disabledColor; "Toggle": interactable, graphic, isOn; "ScrollRect": content, viewport,
// horizontal, vertical, movementType, elasticity, inertia, decelerationRate; "Carousel": content,
// viewport, startingPage, snapDuration, flickTime; "ScaleToFit": designSize, maxScale, padding). An image's
// own type is "imageType" because "type" names the component. Shapes of vectors, colours and enumeration
// names: ScreenFields.h.
//
// Components are built by readers registered per type name. A reader reads its fields from the
// component's JSON object; a field naming another object holds that object's path from the root of
// the built screen ("Win Screen/Claim Button"; "" is the root itself) and is set with
// ScreenBuild::Reference once the whole tree exists, before any Awake of the screen runs.
//
// References are paths from the root of the screen asset that wrote them: inside a copy made through
// "template", the copy's own references keep pointing into the copy, and a field the including node
// writes over (a component of the copy's root with its fields put over the copy's, a child of the
// same name merged into the copy's child, new components and children added) is a path from the
// including screen's root.
//
// Every screen asset registers with engine::Templates under its resource path, so
// Templates::Instantiate("Gameplay/UI/Unit Button") builds a copy. A malformed node or an unknown
// component type is logged with the asset and field and left out; the rest of the screen is built.
// A screen that includes itself through "template" (directly or through others) is refused at the
// node that would repeat it. Each screen is read once per world; its expanded tree is kept, so later
// copies are built without reading JSON again.

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

class ScreenBuild
{
public:
    virtual ~ScreenBuild() = default;

    // Sets `assign` to the object at the path held in `field` once the screen is whole; logged (and
    // never called) when the field is not a text or no object has that path. Missing optional fields
    // are silent.
    virtual void Reference(const AssetReader& fields, std::string_view field,
                           std::function<void(GameObject*)> assign, bool required = false) = 0;

    // The same for a list of paths in `field`: `assign(index, object)` for every item that names an
    // object of the screen (the others are logged).
    virtual void ReferenceList(const AssetReader& fields, std::string_view field,
                               std::function<void(std::size_t, GameObject*)> assign) = 0;
    // Every object the list in `field` names, in its order (items naming nothing are left out).
    void ReferenceObjects(const AssetReader& fields, std::string_view field,
                          std::vector<ObjectRef<GameObject>>& out)
    {
        out.clear();
        ReferenceList(fields, field, [&out](std::size_t, GameObject* object) { out.emplace_back(object); });
    }

    // The same for a component of the referenced object: `out` stays unset (logged) when the object
    // has no T.
    template <class T>
    void ReferenceComponent(const AssetReader& fields, std::string_view field, ObjectRef<T>& out,
                            bool required = false)
    {
        Reference(
            fields, field,
            [&out, path = std::string(fields.Path()), name = std::string(field)](GameObject* object)
            {
                out = object->GetComponent<T>();
                if (!out)
                {
                    Log::Error("ui", "{}: {}: the object {} has no such component", path, name, object->name);
                }
            },
            required);
    }
    void ReferenceObject(const AssetReader& fields, std::string_view field, ObjectRef<GameObject>& out,
                         bool required = false)
    {
        Reference(
            fields, field, [&out](GameObject* object) { out = object; }, required);
    }
};

class ScreenTemplates
{
public:
    // Adds the component to `object` and reads its fields. Registrations are process-wide, made at
    // start-up (the engine's own widgets register themselves; the game registers its components).
    using ComponentReader =
        std::function<void(GameObject& object, const AssetReader& fields, ScreenBuild& build)>;
    static void RegisterComponent(std::string typeName, ComponentReader reader);
    // Registers the readers of the engine's own widgets (those listed above) and
    // the "UiScreen" asset type, once per process whoever calls it first (RegisterScreens and Build
    // do; the game may call it at start-up so folder loads know the screen type). Thread-safe.
    static void RegisterEngineReaders();

    // Layer names a node may use instead of numbers (process-wide).
    static void SetLayerNames(std::map<std::string, int, std::less<>> names);

    // Registers every "UiScreen" asset under `folder` (recursively) with engine::Templates for this
    // world.
    static void RegisterScreens(std::string_view folder);
    // Builds the screen at `resourcePath` under `parent` (or in the active scene); none (logged) when
    // the asset is missing or is no screen.
    static GameObject* Build(std::string_view resourcePath, Transform* parent = nullptr);
};

} // namespace engine
