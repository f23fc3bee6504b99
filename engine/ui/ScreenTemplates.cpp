/*
 * Turns screens written as data into objects in two phases. Expander reads a document into a tree
 * of NodePlans, copying in the screens named as templates and laying the including node's fields
 * over each copy; the tree stays on the ScreenAsset for later builds. Builder then creates the
 * objects, runs the registered reader of each component and, once all objects exist, resolves the
 * object paths that readers queued. Scope numbers tie the phases together: they record which
 * screen wrote a path, and so from which root it is followed. Readers and layer names live in one
 * registry behind a mutex.
 */
#include "engine/ui/ScreenTemplates.h"

#include "engine/assets/Templates.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Carousel.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScaleToFit.h"
#include "engine/ui/ScreenFields.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace engine
{

namespace
{

using ComponentReader = ScreenTemplates::ComponentReader;

// Readers and layer names are process-wide: registered at start-up, looked up by every world's thread.
struct SharedRegistry
{
    // Guards both maps. Each access below takes it for one lookup or store and lets go before any
    // reader runs.
    std::mutex mutex;
    std::map<std::string, ComponentReader, std::less<>> readers;
    std::map<std::string, int, std::less<>> layers;
};

// A function-local static is made on first use, and C++ makes that initialisation thread-safe, so
// registration works however early it is called.
SharedRegistry& Shared()
{
    static SharedRegistry registry;
    return registry;
}

// Returns a copy of the reader, so it can be called without the lock and stays valid if the entry
// is replaced later. An unknown name gives an empty function, which ReadComponent tests for.
ComponentReader FindReader(std::string_view typeName)
{
    SharedRegistry& registry = Shared();
    std::lock_guard lock(registry.mutex);
    auto found = registry.readers.find(typeName);
    return found == registry.readers.end() ? ComponentReader() : found->second;
}

std::optional<int> FindLayer(std::string_view layerName)
{
    SharedRegistry& registry = Shared();
    std::lock_guard lock(registry.mutex);
    auto found = registry.layers.find(layerName);
    return found == registry.layers.end() ? std::nullopt : std::optional<int>(found->second);
}

// The part after the last slash: "ui/shop/Row" gives "Row", and a path without a slash is returned
// whole.
std::string NameOf(std::string_view resourcePath)
{
    const std::size_t slash = resourcePath.rfind('/');
    return std::string(slash == std::string_view::npos ? resourcePath : resourcePath.substr(slash + 1));
}

// The fields of one component as one screen wrote them, and the screen root its paths start from.
struct FieldLayer
{
    AssetData fields;
    std::string where;
    // The number ExpandScreen gave the screen that wrote these fields; it is an index into
    // Builder's roots.
    int scope = 0;
};

struct ComponentPlan
{
    std::string type;
    ComponentReader reader;
    // Every layer put over the ones before it: what the reader reads.
    AssetData fields;
    // Used in messages. After an overlay it names both sources, as "A over B".
    std::string where;
    // The copy's own fields first, then those of each screen that wrote over them.
    std::vector<FieldLayer> layers;

    // The screen root a path held in `field` starts from: that of the last screen that wrote it.
    int ScopeOf(std::string_view field) const
    {
        // Newest layer first. Say a copy with scope 1 wrote targetGraphic and the including screen
        // with scope 0 wrote only normalColor: layer 0 lacks the field, so the answer is 1 and the
        // path is followed inside the copy. Had the including screen written targetGraphic too,
        // the answer would be 0.
        for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer)
        {
            if (layer->fields.Reader(layer->where).Has(field))
            {
                return layer->scope;
            }
        }
        // No layer holds the field, so the scope of the component's first author stands in.
        return layers.empty() ? 0 : layers.front().scope;
    }
};

// One node as authored; unset fields keep the defaults of a new object (or, in an overriding node,
// the copy's).
struct NodePlan
{
    std::optional<std::string> name;
    std::optional<bool> active;
    std::optional<int> layer;
    std::optional<std::string> tag;
    std::optional<Vector2> anchorMin;
    std::optional<Vector2> anchorMax;
    std::optional<Vector2> pivot;
    std::optional<Vector2> anchoredPosition;
    std::optional<Vector2> sizeDelta;
    std::optional<Vector2> scale;
    std::vector<ComponentPlan> components;
    std::vector<NodePlan> children;
    // The screens whose root this node is (a root that is itself a copy is the root of both).
    std::vector<int> opens;
};

struct ScreenTree
{
    NodePlan root;
    // How many screen roots (the screen and the copies inside it) references may start from.
    int scopes = 0;
};

// A "UiScreen" asset: its document, and the tree expanded from it on the first build in the world.
class ScreenAsset final : public Asset
{
public:
    static constexpr std::string_view TypeName = "UiScreen";

    AssetData data;
    // Set before the expansion is tried, so a screen that fails is not expanded again by later
    // builds.
    bool expanded = false;
    // Null until the first build, and still null afterwards if the expansion failed. It is const
    // because builds share it and must not change it.
    std::shared_ptr<const ScreenTree> tree;

    // Keeps the document only. Templates, component types and layer names are looked up at
    // expansion, so they need not be known when the asset is read.
    void Read(AssetReader& reader) override { data = reader.Keep(); }
    // Reports a missing or misshapen root here; ExpandScreen relies on this message and returns
    // without one of its own.
    void Validate(AssetReader& reader) override
    {
        if (reader.KindOf("root") != AssetKind::Object)
        {
            reader.Error("root", "should be the screen's root node, an object");
        }
    }
};

// An unset value means "not written", so it leaves the copy's value alone; a written value
// replaces it even when it equals the default.
template <class T> void OverrideIfSet(std::optional<T>& base, const std::optional<T>& over)
{
    if (over)
    {
        base = over;
    }
}

// Puts the fields an including node writes over the copy of the screen it includes.
void Overlay(NodePlan& base, NodePlan&& over)
{
    OverrideIfSet(base.name, over.name);
    OverrideIfSet(base.active, over.active);
    OverrideIfSet(base.layer, over.layer);
    OverrideIfSet(base.tag, over.tag);
    OverrideIfSet(base.anchorMin, over.anchorMin);
    OverrideIfSet(base.anchorMax, over.anchorMax);
    OverrideIfSet(base.pivot, over.pivot);
    OverrideIfSet(base.anchoredPosition, over.anchoredPosition);
    OverrideIfSet(base.sizeDelta, over.sizeDelta);
    OverrideIfSet(base.scale, over.scale);
    // A child that was itself expanded from a template arrives with scope numbers of its own. They
    // must move to the merged node, or Builder would never fill those roots and the paths written
    // in that template would find nothing.
    base.opens.insert(base.opens.end(), over.opens.begin(), over.opens.end());

    // A component of a type the copy has changes the copy's first one not yet changed; others are added.
    std::vector<bool> componentTaken(base.components.size(), false);
    for (ComponentPlan& component : over.components)
    {
        std::size_t match = 0;
        while (match < base.components.size() &&
               (componentTaken[match] || base.components[match].type != component.type))
        {
            ++match;
        }
        if (match == base.components.size())
        {
            base.components.push_back(std::move(component));
            continue;
        }
        componentTaken[match] = true;
        ComponentPlan& target = base.components[match];
        // The merge needs the target's old `where`, so it comes before the next line rewrites it.
        target.fields = target.fields.Reader(target.where).Overlaid(component.fields.Reader(component.where));
        target.where = fmt::format("{} over {}", component.where, target.where);
        // Appended at the end to keep the layers in the order they were written, oldest first;
        // ScopeOf walks them backwards to find the last writer.
        target.layers.insert(target.layers.end(), std::make_move_iterator(component.layers.begin()),
                             std::make_move_iterator(component.layers.end()));
    }

    // Likewise a named child goes into the copy's first child of that name; others are added.
    const std::size_t ownChildren = base.children.size();
    std::vector<bool> childTaken(ownChildren, false);
    for (NodePlan& child : over.children)
    {
        std::size_t match = 0;
        while (child.name && match < ownChildren &&
               (childTaken[match] || base.children[match].name != child.name))
        {
            ++match;
        }
        // A child without a name cannot point at one in the copy, so it is added as a new one.
        if (!child.name || match == ownChildren)
        {
            base.children.push_back(std::move(child));
            continue;
        }
        childTaken[match] = true;
        // Merges to any depth: an including node with a child "Title" that holds just "active":
        // false switches off the copy's "Title" and leaves its text, rectangle and children as
        // they were.
        Overlay(base.children[match], std::move(child));
    }
}

// Turns a screen's JSON into its tree, copying in the screens it includes.
class Expander
{
public:
    // The next free scope number and, when the expansion is over, the number of roots that Builder
    // needs.
    int scopes = 0;

    // Expands one screen and everything it includes, depth first. ReadNode calls back into this
    // method for templates, so the two recurse together. Each inclusion expands afresh and gets
    // its own scope, even when the same screen is included twice, because each copy becomes
    // separate objects with a separate root.
    std::optional<NodePlan> ExpandScreen(std::string_view resourcePath)
    {
        ScreenAsset* screen = Assets::Load<ScreenAsset>(resourcePath);
        if (!screen)
        {
            return std::nullopt; // the loader said why
        }
        const AssetReader document = screen->data.Reader(resourcePath);
        if (document.KindOf("root") != AssetKind::Object)
        {
            return std::nullopt; // reported when the asset was read
        }
        const std::optional<AssetReader> root = document.Object("root");
        // Pushed and popped around ReadNode, so `including` holds exactly the screens still open
        // on the way down to the current node.
        including.emplace_back(resourcePath);
        // Taken before the nodes are read, so the outermost screen has scope 0 and the screens it
        // includes have higher numbers.
        const int scope = scopes++;
        NodePlan plan = ReadNode(*root, scope);
        including.pop_back();
        // Falls back to the file's name. An including node's own name is laid over the copy later
        // and still wins. When this root is itself a copy, the copy has already brought a name, so
        // this fallback is not used.
        if (!plan.name)
        {
            plan.name = NameOf(resourcePath);
        }
        // Added after ReadNode, which may have returned a template's copy in place of the node:
        // the scope has to sit on the node that will really be built.
        plan.opens.push_back(scope);
        return plan;
    }

private:
    // The screens being expanded, the outermost first: a template naming one of them would recurse.
    std::vector<std::string> including;

    // Reads the node's own fields first and its template last, because the own fields are what
    // goes over the copy. If the template cannot be used, the node is still returned with its own
    // fields, so one bad include does not lose the rest of the screen.
    NodePlan ReadNode(const AssetReader& node, int scope)
    {
        NodePlan own;
        ReadOptional(node, "name", own.name);
        ReadOptional(node, "active", own.active);
        ReadOptional(node, "tag", own.tag);
        ReadLayer(node, own);
        if (std::optional<AssetReader> rect = node.Object("rect", false))
        {
            ReadOptional(*rect, "anchorMin", own.anchorMin);
            ReadOptional(*rect, "anchorMax", own.anchorMax);
            ReadOptional(*rect, "pivot", own.pivot);
            ReadOptional(*rect, "anchoredPosition", own.anchoredPosition);
            ReadOptional(*rect, "sizeDelta", own.sizeDelta);
        }
        ReadScale(node, own);
        if (std::optional<AssetReader> components = node.Array("components", false))
        {
            for (std::size_t i = 0; i < components->Size(); ++i)
            {
                ReadComponent(components->Item(i), scope, own);
            }
        }
        if (std::optional<AssetReader> children = node.Array("children", false))
        {
            for (std::size_t i = 0; i < children->Size(); ++i)
            {
                const AssetReader child = children->Item(i);
                if (child.Kind() != AssetKind::Object)
                {
                    Log::Error("ui", "\"{}\" should be a node (an object) but is {}; it is left out",
                               child.Path(), child.Dump());
                    continue;
                }
                // Children written here keep this screen's scope even when the node has a
                // template. After the overlay they may sit inside the copy, but their paths still
                // start from the root of the screen that wrote them.
                own.children.push_back(ReadNode(child, scope));
            }
        }
        if (!node.Has("template"))
        {
            return own;
        }
        std::string templatePath;
        if (!node.Read("template", templatePath))
        {
            return own;
        }
        // Compares with the open screens, not with all those seen so far: using "Row" ten times
        // side by side is fine, while A including B including A stops at the second A. Without
        // this check the recursion would not end.
        if (std::find(including.begin(), including.end(), templatePath) != including.end())
        {
            std::string chain;
            for (const std::string& outer : including)
            {
                chain += fmt::format("\"{}\" -> ", outer);
            }
            node.Error("template",
                       fmt::format("includes {}\"{}\": a screen cannot contain itself; the node is "
                                   "built from its own fields only",
                                   chain, templatePath));
            return own;
        }
        std::optional<NodePlan> copy = ExpandScreen(templatePath);
        if (!copy)
        {
            node.Error("template",
                       fmt::format("names \"{}\", which is no screen that can be built; the node is "
                                   "built from its own fields only",
                                   templatePath));
            return own;
        }
        // The copy is the base and the node goes on top. The reverse would let the template win
        // over the screen that includes it.
        Overlay(*copy, std::move(own));
        return std::move(*copy);
    }

    template <class T>
    static void ReadOptional(const AssetReader& node, std::string_view field, std::optional<T>& out)
    {
        // Starts from an empty value and stores it only on success, so a missing or wrong field
        // stays unset. That later means the copy's value in an overlay, or the new object's
        // default in Builder.
        T value{};
        if (ReadField(node, field, value))
        {
            out = std::move(value);
        }
    }

    // Takes a number as it is or looks a name up. The lookup happens at expansion and its result
    // stays in the kept tree, so layer names have to be set before a screen is first built;
    // setting them afterwards does not change that tree.
    static void ReadLayer(const AssetReader& node, NodePlan& plan)
    {
        const AssetKind kind = node.KindOf("layer");
        if (kind == AssetKind::Missing)
        {
            return;
        }
        if (kind != AssetKind::Text)
        {
            ReadOptional(node, "layer", plan.layer);
            return;
        }
        std::string layerName;
        node.Read("layer", layerName);
        if (std::optional<int> layer = FindLayer(layerName))
        {
            plan.layer = layer;
            return;
        }
        node.Error("layer",
                   fmt::format("names \"{}\", which is no known layer; the object keeps layer 0", layerName));
    }

    static void ReadScale(const AssetReader& node, NodePlan& plan)
    {
        // A single number scales both axes alike, so 0.5 means [0.5, 0.5]; any other kind is read
        // as a vector. The z scale is not authored and Builder sets it to 1.
        if (node.KindOf("scale") == AssetKind::Number)
        {
            float uniform = 1.0f;
            if (ReadField(node, "scale", uniform))
            {
                plan.scale = Vector2{uniform, uniform};
            }
            return;
        }
        ReadOptional(node, "scale", plan.scale);
    }

    static void ReadComponent(const AssetReader& component, int scope, NodePlan& plan)
    {
        if (component.Kind() != AssetKind::Object)
        {
            Log::Error("ui",
                       "\"{}\" should be a component (an object with a \"type\") but is {}; it is left out",
                       component.Path(), component.Dump());
            return;
        }
        std::string typeName;
        if (component.KindOf("type") != AssetKind::Text)
        {
            component.Error("type", "should name the component's type; the component is left out");
            return;
        }
        component.Read("type", typeName);
        // The reader found now is stored in the plan. A type registered after this screen was
        // expanded is therefore still left out of it, and one that is replaced keeps its earlier
        // reader here.
        ComponentReader reader = FindReader(typeName);
        if (!reader)
        {
            component.Error(
                "type",
                fmt::format("names \"{}\", which is no known component type; it is left out", typeName));
            return;
        }
        AssetData fields = component.Keep();
        std::string where(component.Path());
        // The same fields serve as the merged view and as the first layer. An overlay changes the
        // merged view but leaves this layer as written, which is how ScopeOf can still tell who
        // wrote what. `fields` and `where` are copied because both are used twice.
        plan.components.push_back(ComponentPlan{
            std::move(typeName), std::move(reader), fields, where, {FieldLayer{fields, where, scope}}});
    }
};

// Builds objects from a tree and wires the references its readers asked for once the tree is whole.
class Builder final : public ScreenBuild
{
public:
    // One slot for each scope, null until Build reaches the node that opens it.
    explicit Builder(int scopes) : roots(static_cast<std::size_t>(scopes), nullptr) {}

    // Creates the object for a node, then its components, then its children, parents always before
    // children. Fields the plan leaves unset fall back to what the new object or RectTransform
    // already holds, so the defaults are not repeated here.
    GameObject* Build(const NodePlan& plan, Transform* parent)
    {
        GameObject* object =
            GameObject::Create(plan.name.value_or("GameObject"), parent, plan.active.value_or(true));
        object->layer = plan.layer.value_or(object->layer);
        if (plan.tag)
        {
            object->tag = *plan.tag;
        }
        if (plan.scale)
        {
            object->transform.localScale = Vector3{plan.scale->x, plan.scale->y, 1.0f};
        }
        // Each node gets a RectTransform, written or not, and gets it before the readers run, so a
        // reader can count on finding one.
        RectTransform* rect = object->AddComponent<RectTransform>();
        rect->anchorMin = plan.anchorMin.value_or(rect->anchorMin);
        rect->anchorMax = plan.anchorMax.value_or(rect->anchorMax);
        rect->pivot = plan.pivot.value_or(rect->pivot);
        rect->anchoredPosition = plan.anchoredPosition.value_or(rect->anchoredPosition);
        rect->sizeDelta = plan.sizeDelta.value_or(rect->sizeDelta);
        // Must come before the readers: Reference copies the root pointer when it is called. Since
        // a screen's root is built before the nodes below it, the slot is filled by the time any
        // of them asks.
        for (int scope : plan.opens)
        {
            roots[static_cast<std::size_t>(scope)] = object;
        }
        for (const ComponentPlan& component : plan.components)
        {
            // Tells Reference and ReferenceList whose layers to search for the scope. It holds
            // just for the reader call below, so a reader has to ask for its references before it
            // returns.
            current = &component;
            const AssetReader fields = component.fields.Reader(component.where);
            // An exception from a reader costs the rest of that one component. The object, its
            // other components and its children are still built, and what the reader had already
            // set remains.
            try
            {
                component.reader(*object, fields, *this);
            }
            catch (const std::exception& error)
            {
                Log::Error("ui", "\"{}\": the {} could not be read: {}", component.where, component.type,
                           error.what());
            }
        }
        current = nullptr;
        for (const NodePlan& child : plan.children)
        {
            Build(child, &object->transform);
        }
        return object;
    }

    // Checks the field now but only queues the lookup, because the target may be a later sibling
    // or a child that does not exist yet. `assign` is not called for a missing, wrong or
    // unresolved path, so the caller's variable keeps its earlier value.
    void Reference(const AssetReader& fields, std::string_view field, std::function<void(GameObject*)> assign,
                   bool required) override
    {
        const AssetKind kind = fields.KindOf(field);
        if (kind == AssetKind::Missing)
        {
            if (required)
            {
                fields.Error(field, "is missing: it should hold the path of an object");
            }
            return;
        }
        std::string path;
        if (kind != AssetKind::Text || !fields.Read(field, path))
        {
            fields.Error(field, fmt::format("should hold the path of an object (a text) but is {}",
                                            fields.Field(field)->Dump()));
            return;
        }
        // The scope is worked out now, while `current` still points to the asking component; by
        // the time Resolve runs it is null.
        const int scope = current ? current->ScopeOf(field) : 0;
        GameObject* from =
            scope < static_cast<int>(roots.size()) ? roots[static_cast<std::size_t>(scope)] : nullptr;
        pending.push_back(
            {std::string(fields.Path()), std::string(field), std::move(path), from, std::move(assign)});
    }

    // Queues one lookup for each entry and passes the entry's position to `assign`. Positions are
    // kept when a path fails: for ["A", "Gone", "C"] with no object "Gone", `assign` is called
    // with 0 and 2. An absent list is silent and leads to no call.
    void ReferenceList(const AssetReader& fields, std::string_view field,
                       std::function<void(std::size_t, GameObject*)> assign) override
    {
        const AssetKind kind = fields.KindOf(field);
        if (kind == AssetKind::Missing)
        {
            return;
        }
        std::vector<std::string> paths;
        if (kind != AssetKind::Array || !fields.Read(field, paths))
        {
            fields.Error(field, fmt::format("should hold a list of object paths (texts) but is {}",
                                            fields.Field(field)->Dump()));
            return;
        }
        const int scope = current ? current->ScopeOf(field) : 0;
        GameObject* from =
            scope < static_cast<int>(roots.size()) ? roots[static_cast<std::size_t>(scope)] : nullptr;
        // The entries share one callback through the pointer, so state it holds is common to all
        // of them instead of being copied for each.
        auto shared = std::make_shared<std::function<void(std::size_t, GameObject*)>>(std::move(assign));
        for (std::size_t i = 0; i < paths.size(); ++i)
        {
            pending.push_back({std::string(fields.Path()), fmt::format("{}[{}]", field, i),
                               std::move(paths[i]), from,
                               [shared, i](GameObject* object) { (*shared)(i, object); }});
        }
    }

    // Runs after the last object is made and before the construction scope lets any of them wake.
    void Resolve()
    {
        // Goes through the references in the order they were asked for. A path that finds nothing
        // is logged and skipped, and the others are still assigned.
        for (Pending& reference : pending)
        {
            GameObject* target = reference.from ? Find(*reference.from, reference.path) : nullptr;
            if (!target)
            {
                Log::Error("ui",
                           "\"{}\": field \"{}\" names \"{}\", but no object of the screen has that path",
                           reference.where, reference.field, reference.path);
                continue;
            }
            reference.assign(target);
        }
        pending.clear();
    }

private:
    struct Pending
    {
        std::string where;
        std::string field;
        std::string path;
        // The root the path starts from. Resolve treats null like a path that was not found.
        GameObject* from = nullptr;
        std::function<void(GameObject*)> assign;
    };

    // Indexed by scope number. Two slots may hold the same object when a screen's root is itself a
    // copy.
    std::vector<GameObject*> roots;
    const ComponentPlan* current = nullptr;
    std::vector<Pending> pending;

    // Follows names down from the root, whose own name is not part of the path: "Panel/Ok" is the
    // child "Ok" of the child "Panel", and an empty path is the root itself. At each level the
    // first child of that name is taken with no way back, so with two children named "Panel" an
    // "Ok" under the second is not found.
    static GameObject* Find(GameObject& root, std::string_view path)
    {
        GameObject* at = &root;
        while (!path.empty())
        {
            const std::size_t slash = path.find('/');
            const std::string_view part = path.substr(0, slash);
            GameObject* next = nullptr;
            for (Transform* child : at->transform.Children())
            {
                if (child->GetGameObject().name == part)
                {
                    next = &child->GetGameObject();
                    break;
                }
            }
            if (!next)
            {
                return nullptr;
            }
            at = next;
            path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        }
        return at;
    }
};

// Returns the kept tree, expanding it on the first call. The pointer belongs to the asset. Null
// means that the asset did not load or that its one expansion failed.
const ScreenTree* TreeOf(std::string_view resourcePath)
{
    ScreenAsset* screen = Assets::Load<ScreenAsset>(resourcePath);
    if (!screen)
    {
        return nullptr;
    }
    if (!screen->expanded)
    {
        screen->expanded = true;
        Expander expander;
        if (std::optional<NodePlan> root = expander.ExpandScreen(resourcePath))
        {
            // Reads the scope count after ExpandScreen is done, when it covers every nested copy
            // as well.
            screen->tree = std::make_shared<const ScreenTree>(ScreenTree{std::move(*root), expander.scopes});
        }
    }
    return screen->tree.get();
}

// Inside the caller's construction scope, so nothing of the screen wakes before its references are set.
GameObject* BuildScreen(std::string_view resourcePath, Transform* parent)
{
    const ScreenTree* tree = TreeOf(resourcePath);
    if (!tree)
    {
        Log::Error("ui", "\"{}\" is no screen that can be built", resourcePath);
        return nullptr;
    }
    // A builder serves a single build: its roots and queued references point at this build's
    // objects, while the tree is only read and can serve the next one.
    Builder builder(tree->scopes);
    GameObject* root = builder.Build(tree->root, parent);
    // Has to follow the whole Build, since a path may lead to an object near the end of the tree.
    builder.Resolve();
    return root;
}

// --- The engine's widgets ---------------------------------------------------------------------------

constexpr EnumName<ImageType> ImageTypeNames[] = {
    {"Solid", ImageType::Solid}, {"Rounded", ImageType::Rounded}, {"Sprite", ImageType::Sprite}};
// The names in these tables are what screens write and are matched exactly. Renaming one makes
// screens that use the old name log an error and keep the component's default.
constexpr EnumName<FillMethod> FillMethodNames[] = {{"None", FillMethod::None},
                                                    {"Horizontal", FillMethod::Horizontal},
                                                    {"Vertical", FillMethod::Vertical},
                                                    {"Radial360", FillMethod::Radial360}};
constexpr EnumName<FillOrigin> FillOriginNames[] = {{"Start", FillOrigin::Start}, {"End", FillOrigin::End}};
constexpr EnumName<TextAnchor> TextAnchorNames[] = {
    {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
    {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
    {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
    {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
    {"LowerRight", TextAnchor::LowerRight}};

constexpr EnumName<ScrollMovement> ScrollMovementNames[] = {{"Unrestricted", ScrollMovement::Unrestricted},
                                                            {"Elastic", ScrollMovement::Elastic},
                                                            {"Clamped", ScrollMovement::Clamped}};

// A size that must stay above 0 to lay anything out.
void ReadPositive(const AssetReader& fields, std::string_view field, float& out)
{
    float value = out;
    if (ReadField(fields, field, value))
    {
        fields.RequirePositive(field, value, out);
        out = value;
    }
}

void ReadCanvas(GameObject& object, const AssetReader& fields, ScreenBuild&)
{
    Canvas* canvas = object.AddComponent<Canvas>();
    // The values are read into locals and checked before they are stored, so a refused one never
    // reaches the canvas. Each local starts from the canvas's own default.
    Vector2 resolution = canvas->referenceResolution;
    if (ReadField(fields, "referenceResolution", resolution))
    {
        if (resolution.x > 0.0f && resolution.y > 0.0f)
        {
            canvas->referenceResolution = resolution;
        }
        else
        {
            fields.Error("referenceResolution",
                         "must be above 0 on both sides; the canvas keeps 1080 x 1920");
        }
    }
    float match = canvas->matchWidthOrHeight;
    if (ReadField(fields, "matchWidthOrHeight", match))
    {
        if (match >= 0.0f && match <= 1.0f)
        {
            canvas->matchWidthOrHeight = match;
        }
        else
        {
            fields.Error("matchWidthOrHeight", fmt::format("is {}, outside 0..1; the canvas keeps 0", match));
        }
    }
}

// The fields common to every Graphic; the readers for Image, Text and RawImage call it before
// reading their own.
void ReadGraphic(Graphic& graphic, const AssetReader& fields)
{
    ReadField(fields, "color", graphic.color);
    ReadField(fields, "raycastTarget", graphic.raycastTarget);
}

void ReadImage(GameObject& object, const AssetReader& fields, ScreenBuild&)
{
    Image* image = object.AddComponent<Image>();
    ReadGraphic(*image, fields);
    // "type" names the component itself, so the image's own type is written as "imageType".
    ReadField(fields, "imageType", image->type, ImageTypeNames);
    ReadField(fields, "sprite", image->sprite);
    ReadField(fields, "cornerRadius", image->cornerRadius);
    ReadField(fields, "borderWidth", image->borderWidth);
    ReadField(fields, "borderColor", image->borderColor);
    ReadField(fields, "preserveAspect", image->preserveAspect);
    ReadField(fields, "fillMethod", image->fillMethod, FillMethodNames);
    ReadField(fields, "fillOrigin", image->fillOrigin, FillOriginNames);
    ReadField(fields, "fillClockwise", image->fillClockwise);
    // The fill amount goes through its setter, so it is read into a local and passed on only when
    // the screen wrote it.
    float fill = image->FillAmount();
    if (ReadField(fields, "fillAmount", fill))
    {
        image->SetFillAmount(fill);
    }
}

void ReadText(GameObject& object, const AssetReader& fields, ScreenBuild&)
{
    Text* text = object.AddComponent<Text>();
    ReadGraphic(*text, fields);
    ReadField(fields, "text", text->text);
    ReadPositive(fields, "fontSize", text->fontSize);
    ReadField(fields, "alignment", text->alignment, TextAnchorNames);
    ReadField(fields, "outlineColor", text->outlineColor);
    ReadField(fields, "outlineWidth", text->outlineWidth);
    ReadField(fields, "bestFit", text->bestFit);
    ReadPositive(fields, "minSize", text->minSize);
}

void ReadRawImage(GameObject& object, const AssetReader& fields, ScreenBuild&)
{
    // The texture is a live one (a camera's), so code hands it over; the screen gives the look.
    ReadGraphic(*object.AddComponent<RawImage>(), fields);
}

void ReadCanvasGroup(GameObject& object, const AssetReader& fields, ScreenBuild&)
{
    CanvasGroup* group = object.AddComponent<CanvasGroup>();
    float alpha = group->Alpha();
    if (ReadField(fields, "alpha", alpha))
    {
        group->SetAlpha(alpha);
    }
    ReadField(fields, "interactable", group->interactable);
    ReadField(fields, "blocksRaycasts", group->blocksRaycasts);
    ReadField(fields, "ignoreParentGroups", group->ignoreParentGroups);
}

void ReadRectMask(GameObject& object, const AssetReader&, ScreenBuild&)
{
    object.AddComponent<RectMask2D>();
}

// Padding as [left, right, top, bottom] or one number for all four.
void ReadPadding(const AssetReader& fields, RectPadding& padding)
{
    // 12 gives 12 on each side, while [10, 10, 40, 0] leaves 40 at the top and nothing at the
    // bottom. A list of another length is reported and leaves the padding as it was.
    if (fields.KindOf("padding") == AssetKind::Number)
    {
        float all = 0.0f;
        ReadField(fields, "padding", all);
        padding = {all, all, all, all};
    }
    else if (fields.Has("padding"))
    {
        std::vector<float> sides;
        if (fields.Read("padding", sides, false) && sides.size() == 4)
        {
            padding = {sides[0], sides[1], sides[2], sides[3]};
        }
        else
        {
            fields.Error("padding", "should be one number or [left, right, top, bottom]");
        }
    }
}

void ReadScaleToFit(GameObject& object, const AssetReader& fields, ScreenBuild&)
{
    auto* fit = object.AddComponent<ScaleToFit>();
    ReadField(fields, "designSize", fit->designSize);
    ReadPadding(fields, fit->padding);
    // A limit of 0 or below has already been stored at this point, so it is put back to 1, the
    // same value that FitScale uses for such a limit.
    if (ReadField(fields, "maxScale", fit->maxScale) && !(fit->maxScale > 0.0f))
    {
        fields.Error("maxScale", "should be above 0; 1 is used");
        fit->maxScale = 1.0f;
    }
}

void ReadLayoutElement(GameObject& object, const AssetReader& fields, ScreenBuild&)
{
    ReadField(fields, "ignoreLayout", object.AddComponent<LayoutElement>()->ignoreLayout);
}

// The part shared by the row, column and grid readers; each adds the component itself and then
// reads what is its own.
void ReadLayoutGroup(LayoutGroup& group, const AssetReader& fields)
{
    ReadPadding(fields, group.padding);
    ReadField(fields, "childAlignment", group.childAlignment, TextAnchorNames);
    ReadField(fields, "fitWidth", group.fitWidth);
    ReadField(fields, "fitHeight", group.fitHeight);
}

// One body for the horizontal and vertical groups, which use the same field names.
// RegisterEngineReaders makes a separate reader from it for each type.
template <class Group> void ReadLinearGroup(GameObject& object, const AssetReader& fields, ScreenBuild&)
{
    Group* group = object.AddComponent<Group>();
    ReadLayoutGroup(*group, fields);
    ReadField(fields, "spacing", group->spacing);
    ReadField(fields, "controlChildWidth", group->controlChildWidth);
    ReadField(fields, "controlChildHeight", group->controlChildHeight);
    ReadField(fields, "reverseArrangement", group->reverseArrangement);
}

void ReadGridGroup(GameObject& object, const AssetReader& fields, ScreenBuild&)
{
    GridLayoutGroup* grid = object.AddComponent<GridLayoutGroup>();
    ReadLayoutGroup(*grid, fields);
    ReadField(fields, "cellSize", grid->cellSize);
    ReadField(fields, "spacing", grid->spacing);
    ReadField(fields, "constraintCount", grid->constraintCount);
}

void ReadButton(GameObject& object, const AssetReader& fields, ScreenBuild& build)
{
    Button* button = object.AddComponent<Button>();
    ReadField(fields, "interactable", button->interactable);
    // The path is queued, so targetGraphic is not yet set while this reader runs; code that needs
    // the graphic has to wait until the screen is built.
    build.ReferenceComponent(fields, "targetGraphic", button->targetGraphic);
    ReadField(fields, "normalColor", button->normalColor);
    ReadField(fields, "pressedColor", button->pressedColor);
    ReadField(fields, "disabledColor", button->disabledColor);
}

void ReadToggle(GameObject& object, const AssetReader& fields, ScreenBuild& build)
{
    Toggle* toggle = object.AddComponent<Toggle>();
    ReadField(fields, "interactable", toggle->interactable);
    build.ReferenceComponent(fields, "graphic", toggle->graphic);
    bool on = toggle->IsOn();
    if (ReadField(fields, "isOn", on))
    {
        toggle->SetIsOnWithoutNotify(on);
    }
}

void ReadCarousel(GameObject& object, const AssetReader& fields, ScreenBuild& build)
{
    Carousel* carousel = object.AddComponent<Carousel>();
    build.ReferenceComponent(fields, "content", carousel->content);
    build.ReferenceComponent(fields, "viewport", carousel->viewport);
    ReadField(fields, "startingPage", carousel->startingPage);
    ReadPositive(fields, "snapDuration", carousel->snapDuration);
    ReadPositive(fields, "flickTime", carousel->flickTime);
}

void ReadScrollRect(GameObject& object, const AssetReader& fields, ScreenBuild& build)
{
    ScrollRect* scroll = object.AddComponent<ScrollRect>();
    build.ReferenceComponent(fields, "content", scroll->content);
    build.ReferenceComponent(fields, "viewport", scroll->viewport);
    ReadField(fields, "horizontal", scroll->horizontal);
    ReadField(fields, "vertical", scroll->vertical);
    ReadField(fields, "movementType", scroll->movementType, ScrollMovementNames);
    ReadPositive(fields, "elasticity", scroll->elasticity);
    ReadField(fields, "inertia", scroll->inertia);
    float rate = scroll->decelerationRate;
    // Checked as a local, so the message can name both the refused rate and the one that stays in
    // force.
    if (ReadField(fields, "decelerationRate", rate))
    {
        if (rate >= 0.0f && rate <= 1.0f)
        {
            scroll->decelerationRate = rate;
        }
        else
        {
            fields.Error("decelerationRate", fmt::format("is {}, outside 0..1; the scroll view keeps {}",
                                                         rate, scroll->decelerationRate));
        }
    }
}

} // namespace

// A second registration under the same name replaces the first, but screens already expanded keep
// the reader stored in their plans. An empty reader counts as an unknown type.
void ScreenTemplates::RegisterComponent(std::string typeName, ComponentReader reader)
{
    SharedRegistry& registry = Shared();
    std::lock_guard lock(registry.mutex);
    registry.readers[std::move(typeName)] = std::move(reader);
}

// Replaces the whole set instead of adding to it, so one call has to pass all the names.
void ScreenTemplates::SetLayerNames(std::map<std::string, int, std::less<>> names)
{
    SharedRegistry& registry = Shared();
    std::lock_guard lock(registry.mutex);
    registry.layers = std::move(names);
}

// Runs its body once per process; a second thread that arrives meanwhile waits until the
// registration is complete. It overwrites entries of the same names, so code that wants its own
// reader for an engine type has to register it after this has run.
void ScreenTemplates::RegisterEngineReaders()
{
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       Assets::RegisterType<ScreenAsset>();
                       RegisterComponent("Canvas", &ReadCanvas);
                       RegisterComponent("Image", &ReadImage);
                       RegisterComponent("Text", &ReadText);
                       RegisterComponent("Button", &ReadButton);
                       RegisterComponent("ScrollRect", &ReadScrollRect);
                       RegisterComponent("Toggle", &ReadToggle);
                       RegisterComponent("Carousel", &ReadCarousel);
                       RegisterComponent("RawImage", &ReadRawImage);
                       RegisterComponent("CanvasGroup", &ReadCanvasGroup);
                       RegisterComponent("RectMask2D", &ReadRectMask);
                       RegisterComponent("LayoutElement", &ReadLayoutElement);
                       RegisterComponent("ScaleToFit", &ReadScaleToFit);
                       RegisterComponent("HorizontalLayoutGroup", &ReadLinearGroup<HorizontalLayoutGroup>);
                       RegisterComponent("VerticalLayoutGroup", &ReadLinearGroup<VerticalLayoutGroup>);
                       RegisterComponent("GridLayoutGroup", &ReadGridGroup);
                   });
}

void ScreenTemplates::RegisterScreens(std::string_view folder)
{
    // Comes first because the asset type has to be registered before the records below can be
    // recognised as screens.
    RegisterEngineReaders();
    for (const std::string& resourcePath : Assets::List(folder, true))
    {
        // Other records may share the folder; only screens become templates.
        if (!dynamic_cast<ScreenAsset*>(Assets::LoadRecord(resourcePath, {})))
        {
            continue;
        }
        // The path is captured by value because the function outlives the loop. Expansion waits
        // until the template is first made, so screens in the folder may include each other
        // whatever their order. No scope is opened here: BuildScreen counts on the caller's.
        Templates::Register(resourcePath, [resourcePath] { return BuildScreen(resourcePath, nullptr); });
    }
}

GameObject* ScreenTemplates::Build(std::string_view resourcePath, Transform* parent)
{
    RegisterEngineReaders();
    // Opened before the first object is made and closed on return, after Resolve has run inside
    // BuildScreen. Without it, objects could wake while their references are still unset.
    ConstructionScope scope;
    return BuildScreen(resourcePath, parent);
}

} // namespace engine
