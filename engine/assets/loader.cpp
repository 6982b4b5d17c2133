// Building object trees: from asset JSON (loader.h) and by copying live trees (instantiate.h).

#include "engine/assets/loader.h"

#include <cxxabi.h>

#include <cstdlib>
#include <deque>
#include <unordered_map>

#include "engine/assets/instantiate.h"
#include "engine/assets/internal/asset_files.h"
#include "engine/log/log.h"

namespace engine {
namespace {

using assets_internal::FileKind;

/// "Root/Child/Grandchild": the names from the world root down to `o`.
std::string PathOf(const Object* o) {
    // Collects pointers leaf first and then walks them backwards, so only the final string copies
    // the names. A null `o` gives an empty path.
    std::vector<const std::string*> names;
    for (; o; o = o->Parent()) names.push_back(&o->Name());
    std::string out;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!out.empty()) out += '/';
        out += **it;
    }
    return out;
}

std::string TypeNameOf(const Component& c) {
    const char* mangled = typeid(c).name();
    int status = 0;
    // Passing no buffer makes __cxa_demangle allocate one with malloc, so it must be released with
    // free. On failure the result is null, the mangled name is used instead, and free of null does
    // nothing.
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = status == 0 && plain ? plain : mangled;
    std::free(plain);
    return out;
}

// --- copying live trees ---------------------------------------------------------------------

/// Which copy each original object and component of a cloned tree became.
struct CloneMap {
    // Keyed by the original's address. The presence of a key is also what tells whether an object
    // belongs to the cloned tree, so every copied object must be entered here.
    std::unordered_map<const Object*, Object*> objects;
    // Holds only components that were really copied; one that could not be created has no entry
    // although its object has one.
    std::unordered_map<const Component*, Component*> components;
};

/// Carries field values from an original component to its copy. References travel as indices
/// into tables kept here (no text, no lookups by name) and come back remapped to the copies
/// when they point into the cloned tree.
class CloneContext final : public WriteContext, public ReadContext {
public:
    // Must run before each field is written. It empties the tables, so indices start at 0 again
    // and cannot refer to entries left by the previous field. The map is borrowed and must outlive
    // the reads that follow.
    void Begin(const CloneMap& map) {
        map_ = &map;
        objects_.clear();
        components_.clear();
    }

    Json WriteObject(const Object* object) override {
        if (!object) return nullptr;
        objects_.push_back(object);
        // The index is the whole encoding: the first object reference of a field becomes 0, the
        // second 1. size_t makes it an unsigned JSON number, which is the kind Lookup insists on.
        return objects_.size() - 1;
    }
    Json WriteComponent(const Component* component) override {
        if (!component) return nullptr;
        components_.push_back(component);
        // Component indices count separately from object indices, so a field holding one of each
        // writes 0 for both.
        return components_.size() - 1;
    }

    bool ReadObject(const Json& j, Object*& out, std::string& error) override {
        out = nullptr;
        // A null reference is a valid value: it succeeds with `out` null, unlike a failed lookup,
        // which returns false with `error` set.
        if (j.is_null()) return true;
        const Object* original = Lookup(objects_, j, error);
        if (!original) return false;
        // A hit means the reference points into the cloned tree and must follow it to the copy.
        // With A holding a reference to its child B, the copy of A gets the copy of B.
        auto it = map_->objects.find(original);
        // References leave the tree unchanged; the original held them as non-const.
        out = it != map_->objects.end() ? it->second : const_cast<Object*>(original);
        return true;
    }
    bool ReadComponent(const Json& j, const std::type_index&, Component*& out, std::string& error) override {
        out = nullptr;
        if (j.is_null()) return true;
        const Component* original = Lookup(components_, j, error);
        if (!original) return false;
        // Three outcomes: a copied component gives its copy, a component on an object outside the
        // tree is kept as it is, and a component on a copied object that has no copy of its own
        // leaves `out` null.
        if (auto it = map_->components.find(original); it != map_->components.end()) {
            out = it->second;
        } else if (!map_->objects.contains(&original->object())) {
            // Reached only when the owning object is outside the cloned tree, so the copy shares
            // the original's target.
            out = const_cast<Component*>(original);
        }
        // Otherwise it is a component of the tree that could not be copied: the copy gets null.
        return true;
    }

private:
    template <typename T>
    static const T* Lookup(const std::vector<const T*>& table, const Json& j, std::string& error) {
        // Accepts only an index that WriteObject or WriteComponent could have handed out since the
        // last Begin. The type test comes first because get on a non-number would throw.
        if (!j.is_number_unsigned() || j.get<size_t>() >= table.size()) {
            error = "a reference that was not written by the copy";
            return nullptr;
        }
        return table[j.get<size_t>()];
    }

    // Null until the first Begin, which must come before any read of a non-null reference.
    const CloneMap* map_ = nullptr;
    std::vector<const Object*> objects_;
    std::vector<const Component*> components_;
};

/// Creates the objects of one build. Its roots (objects created directly under the build's
/// parent, or as scene roots) stay inactive until Activate, so no hook runs while fields are
/// still being set.
class TreeBuilder {
public:
    TreeBuilder(World& world, SceneId scene, Object* parent)
        : world_(world), scene_(scene), parent_(parent) {}

    World& world() const { return world_; }

    // A null `parent` makes a scene root in scene_. The given `active` flag is applied at once for
    // inner objects but only stored for the build's roots.
    Object& Create(std::string name, Object* parent, bool active) {
        Object& o = parent ? world_.CreateObject(std::move(name), parent)
                           : world_.CreateObjectInScene(std::move(name), scene_);
        // Compares with the build's own parent, which is null when building scene roots, so the
        // same test covers both cases. Objects created deeper have a parent made by this build and
        // do not match.
        if (parent == parent_) {
            o.SetActive(false);
            // The wanted flag is kept beside the object because the object itself now says
            // inactive; Activate puts the flag back.
            roots_.push_back({&o, active});
        } else {
            // Setting the real flag right away is fine here, since an inactive root above still
            // holds the hooks back.
            o.SetActive(active);
        }
        return o;
    }

    /// Creates the copy of `original`'s tree (objects and components; fields come later in
    /// CopyClonedFields) under `parent`, its root active per `active`.
    Object& CloneTree(const Object& original, Object* parent, bool active) {
        // List the original's tree first: the copy may be going inside that very tree.
        std::vector<Node> nodes;
        // Yields parents before children. For a root with child A and grandchild B the nodes are
        // (root, kNoParent), (A, 0), (B, 1).
        Flatten(original, kNoParent, nodes);
        // Each cloned tree gets its own map, so two instances of one template in the same build
        // resolve their inner references to their own copies. The reference stays valid because
        // adding to the end of a deque does not move its elements.
        CloneMap& map = maps_.emplace_back();
        map.objects.reserve(nodes.size());
        // Runs parallel to `nodes`: copies[i] is the copy of nodes[i], which turns a parent index
        // into the new parent.
        std::vector<Object*> copies(nodes.size());
        for (size_t i = 0; i < nodes.size(); ++i) {
            const Object& from = *nodes[i].object;
            // Only the first node takes the caller's parent and active flag; the others keep their
            // own flag. copies[nodes[i].parent] is already filled because a parent's index is
            // lower than its child's.
            Object& copy = i == 0 ? Create(from.Name(), parent, active)
                                  : Create(from.Name(), copies[nodes[i].parent], from.ActiveSelf());
            copies[i] = &copy;
            map.objects.emplace(&from, &copy);
            copy.SetTag(from.Tag());
            copy.SetLayer(from.Layer());
            copy.transform().SetLocalPosition(from.transform().LocalPosition());
            copy.transform().SetLocalRotation(from.transform().LocalRotation());
            copy.transform().SetLocalScale(from.transform().LocalScale());
            for (const auto& c : from.Components()) {
                // Components already marked destroyed are left out without a message, and
                // references to them become null in the copy.
                if (c->IsDestroyed()) continue;
                const TypeInfo* type = ComponentTypes::Of(*c);
                // A component that cannot be created is logged and skipped, and the rest of the
                // tree is still copied. A clone therefore does not fail because of one component.
                if (!type || !type->create) {
                    LogError("cannot copy a component of type '{}' on '{}': {}", TypeNameOf(*c),
                             PathOf(&from),
                             type ? "it has no default constructor" : "the type is not registered");
                    continue;
                }
                std::unique_ptr<Component> made = type->create();
                // Set before the component joins its object, so it is attached with its final
                // enabled state.
                made->SetEnabled(c->Enabled());
                Component& added = copy.AddComponent(std::move(made));
                map.components.emplace(c.get(), &added);
                // Only noted here. Fields wait until all objects and components exist, because a
                // field may refer to something later in the tree.
                clones_.push_back({c.get(), &added, type, &map});
            }
        }
        return *copies[0];
    }

    /// Copies every field of every cloned component from its original.
    void CopyClonedFields() {
        // One context serves as both writer and reader: each value goes from the original into
        // JSON and straight back into the copy, with the references kept in the context's tables.
        CloneContext ctx;
        for (const ClonedComponent& c : clones_) {
            for (const FieldInfo& field : c.type->fields) {
                // The map changes with the component, since `clones_` may hold components from
                // several cloned trees.
                ctx.Begin(*c.map);
                Json value = field.write(*c.from, ctx);
                std::string error;
                // A failed field is logged and copying goes on with the next one; no error reaches
                // the caller.
                if (!field.read(*c.to, value, ctx, error)) {
                    LogError("cannot copy field '{}' of {} on '{}': {}", field.name, c.type->name,
                             PathOf(&c.to->object()), error);
                }
            }
        }
        // The work is done once; a second call finds nothing to copy.
        clones_.clear();
    }

    /// Gives the roots their own active flags: Awake and OnEnable run, tree order.
    void Activate() {
        // Roots are switched on in the order they were created. All fields must have been read
        // before this, because the hooks may use them.
        for (const Root& r : roots_) r.object->SetActive(r.active);
    }

    /// Destroys everything the build created. No hook has run on it, so none runs now.
    void Abort() {
        // Goes in reverse order of creation. Listing the roots is enough, as every other object of
        // the build sits below one of them.
        for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) world_.DestroyImmediate(*it->object);
        roots_.clear();
        clones_.clear();
    }

    // The roots in creation order. The pointers are not owned, and after Abort the list is empty.
    std::vector<Object*> Roots() const {
        std::vector<Object*> out;
        for (const Root& r : roots_) out.push_back(r.object);
        return out;
    }

private:
    // Marks the first node, which has no parent inside the list. CloneTree handles index 0 apart,
    // so this value is not used as an index.
    static constexpr size_t kNoParent = static_cast<size_t>(-1);
    struct Node {
        const Object* object;
        // Index of the parent's node in the same list, or kNoParent.
        size_t parent;
    };
    // Appends `o` before its children, depth first, which gives CloneTree its parent-before-child
    // order. A destroyed child is dropped with everything below it.
    static void Flatten(const Object& o, size_t parent, std::vector<Node>& out) {
        out.push_back({&o, parent});
        // An index rather than a pointer, because the recursive calls grow `out` and may move its
        // elements.
        const size_t me = out.size() - 1;
        for (const Object* child : o.Children()) {
            if (!child->IsDestroyed()) Flatten(*child, me, out);
        }
    }
    struct Root {
        Object* object;
        // The active flag the root gets in Activate, not its current one.
        bool active;
    };
    struct ClonedComponent {
        const Component* from;
        Component* to;
        const TypeInfo* type;
        // Points into maps_, at the map of the tree this component was cloned in.
        const CloneMap* map;
    };

    World& world_;
    SceneId scene_;
    // Parent of the build's roots, or null for scene roots. Create compares against it to
    // recognize a root.
    Object* parent_;
    std::vector<Root> roots_;
    std::vector<ClonedComponent> clones_;
    std::deque<CloneMap> maps_;  // a deque keeps the maps in place while clones point at them
};

// --- building from JSON ---------------------------------------------------------------------

/// The ids of one file, and the file's name for messages.
struct FileScope {
    std::string file;
    // Keys are in the text form made by IdKey. For a template instance the value is the root of
    // the copy.
    std::unordered_map<std::string, Object*> ids;

    // Searches the map by value, one entry after another, and is used only to word messages. An
    // object without an id gives an empty string.
    std::string IdOf(const Object* o) const {
        for (const auto& [id, object] : ids) {
            if (object == o) return id;
        }
        return {};
    }
};

// Brings both allowed id forms to one text key, so 7 and "7" name the same object and clash if
// both are used as ids. Returns false for other kinds, including fractions, and leaves `key`
// alone.
bool IdKey(const Json& id, std::string& key) {
    if (id.is_string()) {
        key = id.get<std::string>();
        return true;
    }
    if (id.is_number_integer()) {
        key = std::to_string(id.get<long long>());
        return true;
    }
    return false;
}

/// Resolves references in a file's field values: {"ref": id}, {"asset": path}, null.
class FileContext final : public ReadContext {
public:
    // Keeps a reference to the scope, not a copy, so ids added after construction are visible when
    // references are resolved.
    FileContext(World& world, const FileScope& scope) : world_(world), scope_(scope) {}

    bool ReadObject(const Json& j, Object*& out, std::string& error) override {
        return Resolve(j, false, out, error);
    }

    // First finds the object as ReadObject does, then picks a component on it. The type comes from
    // "component" if given, otherwise from the field's declared type, which must then be
    // registered.
    bool ReadComponent(const Json& j, const std::type_index& type, Component*& out,
                       std::string& error) override {
        out = nullptr;
        Object* o = nullptr;
        if (!Resolve(j, true, o, error)) return false;
        // Resolve succeeded with null, which means the value was a JSON null: a valid empty
        // reference.
        if (!o) return true;
        std::string name;
        if (auto it = j.find("component"); it != j.end()) {
            if (!it->is_string()) {
                error = "\"component\" must be a type name";
                return false;
            }
            name = it->get<std::string>();
        } else if (const TypeInfo* own = ComponentTypes::Of(type)) {
            name = own->name;
        } else {
            error = "name the component's type with \"component\"";
            return false;
        }
        const TypeInfo* info = ComponentTypes::Find(name);
        if (!info) {
            error = "unknown component type \"" + name + "\"";
            return false;
        }
        for (const auto& c : o->Components()) {
            // The first live match in component order wins. Only the object itself is searched,
            // not its children.
            if (!c->IsDestroyed() && info->isInstance(*c)) {
                out = c.get();
                return true;
            }
        }
        error = "object \"" + PathOf(o) + "\" has no component \"" + name + "\"";
        return false;
    }

private:
    // Shared by both reference kinds; `component` only allows the extra "component" key and
    // changes the wording. On success a null `out` means the JSON was null.
    bool Resolve(const Json& j, bool component, Object*& out, std::string& error) {
        out = nullptr;
        if (j.is_null()) return true;
        const char* form = component ? R"(expected {"ref": id, "component": type}, {"asset": path} or null)"
                                     : R"(expected {"ref": id}, {"asset": path} or null)";
        if (!j.is_object()) {
            error = form;
            return false;
        }
        for (const auto& [key, value] : j.items()) {
            // Unknown keys are refused so that a misspelled key is reported instead of being
            // ignored.
            if (key != "ref" && key != "asset" && !(component && key == "component")) {
                error = std::string(form) + ", found key \"" + key + "\"";
                return false;
            }
        }
        auto ref = j.find("ref");
        auto asset = j.find("asset");
        // True when both keys are present or both are missing, so exactly one of "ref" and "asset"
        // has to be there.
        if ((ref == j.end()) == (asset == j.end())) {
            error = form;
            return false;
        }
        if (ref != j.end()) {
            std::string key;
            if (!IdKey(*ref, key)) {
                error = "an id is a string or an integer";
                return false;
            }
            // Needs the complete id table, which is why fields are read only after all entries are
            // created; a reference may name an object that comes later in the file.
            auto it = scope_.ids.find(key);
            if (it == scope_.ids.end()) {
                error = "no object with id \"" + key + "\" in this file";
                return false;
            }
            out = it->second;
            return true;
        }
        if (!asset->is_string()) {
            error = "\"asset\" must be a resource path";
            return false;
        }
        std::string err;
        // The result is the loaded template's root itself, not a copy. Copies are made only for
        // entries with "template".
        out = assets_internal::LoadTemplate(world_, asset->get<std::string>(), err);
        if (!out) {
            error = "asset \"" + asset->get<std::string>() + "\": " + err;
            return false;
        }
        return true;
    }

    World& world_;
    const FileScope& scope_;
};

/// Reads the entries of one file into a TreeBuilder: objects and components first, fields in
/// ReadFields once every object (and so every id) exists.
class FileBuilder {
public:
    FileBuilder(TreeBuilder& tree, FileScope& scope)
        : tree_(tree), scope_(scope), context_(tree.world(), scope) {}

    // Creates one entry and, by recursion, its children. Keys, name and active flag are checked
    // before the object is made. A later failure leaves the object in place, and BuildFile clears
    // it with Abort.
    bool CreateEntry(const Json& e, Object* parent, const std::string& defaultName, std::string& error) {
        if (!e.is_object())
            return Fail(error, Label(parent, nullptr), "an object entry must be a JSON object");
        // The mere presence of "template" decides which other keys are allowed, before its value
        // is checked.
        const bool instance = e.contains("template");
        for (const auto& [key, value] : e.items()) {
            if (!KnownKey(key, instance))
                return Fail(error, Label(parent, &e), "unknown key \"" + key + "\"");
        }
        auto name = e.find("name");
        if (name != e.end() && !name->is_string())
            return Fail(error, Label(parent, nullptr), "\"name\" must be a string");
        auto active = e.find("active");
        if (active != e.end() && !active->is_boolean())
            return Fail(error, Label(parent, &e), "\"active\" must be true or false");

        Object* o = nullptr;
        if (instance) {
            const Json& path = e["template"];
            if (!path.is_string())
                return Fail(error, Label(parent, &e), "\"template\" must be a resource path");
            std::string err;
            Object* source = assets_internal::LoadTemplate(tree_.world(), path.get<std::string>(), err);
            if (!source)
                return Fail(error, Label(parent, &e), "template \"" + path.get<std::string>() + "\": " + err);
            // Copies the template's objects and components now; their field values follow in
            // CopyClonedFields. "active" in the entry wins over the template root's own flag.
            o = &tree_.CloneTree(*source, parent,
                                 active != e.end() ? active->get<bool>() : source->ActiveSelf());
            if (name != e.end()) o->SetName(name->get<std::string>());
        } else {
            // `defaultName` matters only for a plain entry without "name"; an instance without one
            // keeps the name of the template root.
            o = &tree_.Create(name != e.end() ? name->get<std::string>() : defaultName, parent,
                              active == e.end() || active->get<bool>());
        }

        if (auto id = e.find("id"); id != e.end()) {
            std::string key;
            if (!IdKey(*id, key)) return Fail(error, Where(o), "\"id\" must be a string or an integer");
            // emplace does not replace an existing key, so a false second means that an earlier
            // entry of this file has the id.
            if (!scope_.ids.emplace(key, o).second)
                return Fail(error, Where(o), "id \"" + key + "\" is used twice");
        }
        // Runs after the clone, so values given in the entry replace those copied from the
        // template root.
        if (!ReadObjectValues(e, *o, error)) return false;

        if (instance) {
            if (auto overrides = e.find("overrides"); overrides != e.end()) {
                if (!overrides->is_object())
                    return Fail(error, Where(o), "\"overrides\" must map component types to fields");
                // Keeps a pointer into the parsed file, so the JSON must stay alive and unchanged
                // until ReadFields is done.
                overrides_.push_back({o, &*overrides});
            }
        } else if (auto components = e.find("components"); components != e.end()) {
            if (!components->is_array()) return Fail(error, Where(o), "\"components\" must be an array");
            for (const Json& c : *components) {
                if (!CreateComponent(c, *o, error)) return false;
            }
        }

        if (auto children = e.find("children"); children != e.end()) {
            if (!children->is_array()) return Fail(error, Where(o), "\"children\" must be an array");
            for (const Json& child : *children) {
                // Children get `o` as parent and so are not roots of the build. They always use
                // the fallback name "Object", whatever the outer default was.
                if (!CreateEntry(child, o, "Object", error)) return false;
            }
        }
        return true;
    }

    /// Reads the file's field values and the instances' overrides, resolving references.
    bool ReadFields(std::string& error) {
        // Requires that every entry was created without error. Stops at the first bad value;
        // fields read so far stay changed, and the caller is expected to abort the build.
        for (const PendingFields& p : fields_) {
            if (!ReadValues(*p.component, *p.type, *p.values, false, error)) return false;
        }
        for (const PendingOverrides& p : overrides_) {
            for (const auto& [typeName, values] : p.overrides->items()) {
                const std::string where = Where(p.instance) + ": overrides";
                const TypeInfo* type = ComponentTypes::Find(typeName);
                if (!type) return Fail(error, where, "unknown component type \"" + typeName + "\"");
                if (!values.is_object())
                    return Fail(error, where, "\"" + typeName + "\" must map fields to values");
                // The search covers the whole copy, so an override can reach a component on a
                // child of the instance.
                Component* target = FindInTree(*p.instance, *type);
                if (!target) return Fail(error, where, "the instance has no component \"" + typeName + "\"");
                if (!ReadValues(*target, *type, values, true, error)) return false;
            }
        }
        return true;
    }

private:
    struct PendingFields {
        Component* component;
        const TypeInfo* type;
        // The component's whole JSON entry, borrowed from the parsed file, including "type" and
        // "enabled".
        const Json* values;
    };
    struct PendingOverrides {
        Object* instance;
        const Json* overrides;
    };

    static bool KnownKey(const std::string& key, bool instance) {
        static constexpr std::string_view kCommon[] = {"id",       "name",     "tag",   "layer",   "active",
                                                       "position", "rotation", "scale", "children"};
        for (std::string_view k : kCommon) {
            if (key == k) return true;
        }
        // "components" belongs to plain entries, "template" and "overrides" to instances. An
        // instance that lists "components" is therefore refused.
        return instance ? key == "template" || key == "overrides" : key == "components";
    }

    bool CreateComponent(const Json& c, Object& o, std::string& error) {
        if (!c.is_object()) return Fail(error, Where(&o), "a component entry must be a JSON object");
        auto typeName = c.find("type");
        if (typeName == c.end() || !typeName->is_string()) {
            return Fail(error, Where(&o), "a component entry needs a \"type\" name");
        }
        const std::string& name = typeName->get_ref<const std::string&>();
        const TypeInfo* type = ComponentTypes::Find(name);
        if (!type) return Fail(error, Where(&o), "unknown component type \"" + name + "\"");
        // A type can be registered without a way to create it. Fields may still refer to it, but a
        // file cannot add one.
        if (!type->create)
            return Fail(error, Where(&o), "component type \"" + name + "\" cannot be created from assets");
        std::unique_ptr<Component> made = type->create();
        if (auto enabled = c.find("enabled"); enabled != c.end()) {
            if (!enabled->is_boolean()) {
                return Fail(error, Where(&o) + ": component \"" + name + "\"",
                            "\"enabled\" must be true or false");
            }
            // Set before AddComponent, as in CloneTree. ReadValues later skips this key for
            // component entries.
            made->SetEnabled(enabled->get<bool>());
        }
        Component& added = o.AddComponent(std::move(made));
        // The entry is only remembered here, because its references may name objects that do not
        // exist yet.
        fields_.push_back({&added, type, &c});
        return true;
    }

    /// Reads "<field>": value pairs into a component. Component entries carry "type" (already
    /// used) and "enabled" (already set); overrides may carry "enabled".
    bool ReadValues(Component& c, const TypeInfo& type, const Json& values, bool isOverride,
                    std::string& error) {
        const std::string where =
            Where(&c.object()) + (isOverride ? ": overrides" : "") + ": component \"" + type.name + "\"";
        for (const auto& [key, value] : values.items()) {
            if (key == "enabled") {
                // For a component entry the value was checked and applied in CreateComponent; an
                // override is seen here for the first time.
                if (!isOverride) continue;
                if (!value.is_boolean()) return Fail(error, where, "\"enabled\" must be true or false");
                c.SetEnabled(value.get<bool>());
                continue;
            }
            // In an override "type" has no special meaning and is looked up as a field like any
            // other key.
            if (key == "type" && !isOverride) continue;
            const FieldInfo* field = type.FindField(key);
            if (!field) return Fail(error, where, "unknown field \"" + key + "\"");
            std::string err;
            // The reader only describes the problem; the location is added here from `where`.
            if (!field->read(c, value, context_, err))
                return Fail(error, where + ": field \"" + key + "\"", err);
        }
        return true;
    }

    // A key that is absent leaves the object as it is: a new object keeps its defaults, an
    // instance the values copied from its template.
    bool ReadObjectValues(const Json& e, Object& o, std::string& error) {
        if (auto tag = e.find("tag"); tag != e.end()) {
            if (!tag->is_string()) return Fail(error, Where(&o), "\"tag\" must be a string");
            o.SetTag(tag->get<std::string>());
        }
        if (auto layer = e.find("layer"); layer != e.end()) {
            if (!layer->is_number_integer()) return Fail(error, Where(&o), "\"layer\" must be an integer");
            o.SetLayer(layer->get<int>());
        }
        glm::vec3 v;
        std::string err;
        if (auto position = e.find("position"); position != e.end()) {
            // Uses the same codec as component fields, so transforms accept the same JSON forms.
            // The transform is set only after the read succeeded.
            if (!FieldCodec<glm::vec3>::Read(v, *position, context_, err))
                return Fail(error, Where(&o), "\"position\": " + err);
            o.transform().SetLocalPosition(v);
        }
        if (auto rotation = e.find("rotation"); rotation != e.end()) {
            glm::quat q;
            if (!FieldCodec<glm::quat>::Read(q, *rotation, context_, err))
                return Fail(error, Where(&o), "\"rotation\": " + err);
            o.transform().SetLocalRotation(q);
        }
        if (auto scale = e.find("scale"); scale != e.end()) {
            if (!FieldCodec<glm::vec3>::Read(v, *scale, context_, err))
                return Fail(error, Where(&o), "\"scale\": " + err);
            o.transform().SetLocalScale(v);
        }
        return true;
    }

    // Checks an object's own components before going down, child by child, so the root wins over
    // its descendants. Returns null when nothing in the tree matches.
    static Component* FindInTree(const Object& o, const TypeInfo& type) {
        for (const auto& c : o.Components()) {
            if (!c->IsDestroyed() && type.isInstance(*c)) return c.get();
        }
        for (const Object* child : o.Children()) {
            if (Component* c = FindInTree(*child, type)) return c;
        }
        return nullptr;
    }

    /// `<file>: object "<path>" (id "<id>")`
    std::string Where(const Object* o) const {
        // The path is built from the object's current names and parents, so a renamed instance
        // shows its new name.
        std::string out = scope_.file + ": object \"" + PathOf(o) + "\"";
        if (std::string id = scope_.IdOf(o); !id.empty()) out += " (id \"" + id + "\")";
        return out;
    }
    /// Location of an entry whose object does not exist yet.
    std::string Label(const Object* parent, const Json* e) const {
        // Falls back from the entry's name to its template path and then to this text. An instance
        // of Prefabs/Enemy without a name under Root shows as Root/(instance of Prefabs/Enemy).
        std::string name = "(unnamed)";
        if (e) {
            if (auto n = e->find("name"); n != e->end() && n->is_string()) {
                name = n->get<std::string>();
            } else if (auto t = e->find("template"); t != e->end() && t->is_string()) {
                name = "(instance of " + t->get<std::string>() + ")";
            }
        }
        return scope_.file + ": object \"" + (parent ? PathOf(parent) + "/" : "") + name + "\"";
    }
    // Returns false every time, so a caller can set the error and leave in one statement.
    static bool Fail(std::string& error, const std::string& where, const std::string& what) {
        error = where + ": " + what;
        return false;
    }

    TreeBuilder& tree_;
    FileScope& scope_;
    FileContext context_;
    // Filled in creation order, which is also the order in which ReadFields works through it.
    std::vector<PendingFields> fields_;
    std::vector<PendingOverrides> overrides_;
};

Object* InstantiateAt(const Object& original, Object* parent, const glm::vec3* position,
                      const glm::quat* rotation) {
    // Refused before anything is built, so there is nothing to undo.
    if (original.IsDestroyed()) {
        LogError("cannot instantiate '{}': it was destroyed", original.Name());
        return nullptr;
    }
    World& world = original.world();
    // The copy goes into the parent's scene, or into the active scene when there is no parent; the
    // original's own scene plays no part.
    TreeBuilder tree(world, parent ? parent->Scene() : world.ActiveScene(), parent);
    Object& copy = tree.CloneTree(original, parent, original.ActiveSelf());
    // Comes after CloneTree, which has already copied the original's local transform and would
    // otherwise overwrite this. Null means keep the copied value.
    if (position) copy.transform().SetPosition(*position);
    if (rotation) copy.transform().SetRotation(*rotation);
    // Must come before Activate, so that hooks see the copied values. A field that fails is
    // logged, and the copy is still returned.
    tree.CopyClonedFields();
    tree.Activate();
    return &copy;
}

}  // namespace

namespace assets_internal {

// Runs the three passes for either kind of file. `json` must stay unchanged throughout, since the
// builder keeps pointers into it between passes. Reports through `error` without logging, which is
// left to the caller.
bool BuildFile(World& world, const Json& json, std::string_view file, FileKind kind, SceneId scene,
               Object* parent, const std::string& defaultName, std::vector<Object*>* roots,
               std::string& error) {
    TreeBuilder tree(world, scene, parent);
    FileScope scope{std::string(file), {}};
    FileBuilder builder(tree, scope);
    bool ok = true;
    if (kind == FileKind::Scene) {
        auto objects = json.is_object() ? json.find("objects") : json.end();
        // The size test makes "objects" the only key allowed at the top level. An empty array
        // passes and builds nothing.
        if (!json.is_object() || json.size() != 1 || objects == json.end() || !objects->is_array()) {
            error = scope.file + R"(: a scene file is {"objects": [ ... ]})";
            // No object exists yet at this point, so returning without Abort leaves nothing
            // behind.
            return false;
        }
        for (const Json& entry : *objects) {
            // Stores the result and stops at the first bad entry, so `error` keeps describing that
            // one.
            if (!(ok = builder.CreateEntry(entry, parent, "Object", error))) break;
        }
    } else {
        ok = builder.CreateEntry(json, parent, defaultName, error);
    }
    if (ok) {
        // Has to precede ReadFields, or the template's values would overwrite the overrides. With
        // a template field of 100 and an override of 50, the copy first gets 100 and then 50.
        tree.CopyClonedFields();
        ok = builder.ReadFields(error);
    }
    if (!ok) {
        // Removes the entries that were built correctly as well: a file is built whole or not at
        // all.
        tree.Abort();
        return false;
    }
    tree.Activate();
    // Filled only on success and appended to, so anything already in the vector stays.
    if (roots) {
        for (Object* r : tree.Roots()) roots->push_back(r);
    }
    return true;
}

}  // namespace assets_internal

bool BuildScene(World& world, const Json& scene, std::string_view file, std::string* error) {
    std::string err;
    // A null parent makes every entry a scene root. The roots are not asked for, as only success
    // is reported.
    if (assets_internal::BuildFile(world, scene, file, FileKind::Scene, world.ActiveScene(), nullptr,
                                   "Object", nullptr, err)) {
        return true;
    }
    // Logged even when the caller passes no `error`, so a failure is not silent.
    LogError("{}", err);
    if (error) *error = err;
    return false;
}

Object* BuildObject(World& world, const Json& entry, std::string_view file, Object* parent,
                    std::string* error) {
    std::string err;
    std::vector<Object*> roots;
    if (assets_internal::BuildFile(world, entry, file, FileKind::Template,
                                   parent ? parent->Scene() : world.ActiveScene(), parent, "Object", &roots,
                                   err)) {
        // A template build creates exactly one root from its single entry, so after success the
        // vector is not empty.
        return roots.front();
    }
    LogError("{}", err);
    if (error) *error = err;
    return nullptr;
}

Object* Instantiate(const Object& original, Object* parent) {
    // Without a position and rotation the copy keeps the original's local transform, now relative
    // to `parent`.
    return InstantiateAt(original, parent, nullptr, nullptr);
}

Object* Instantiate(const Object& original, const glm::vec3& position, const glm::quat& rotation,
                    Object* parent) {
    // The pointers to the arguments are used only during this call. The scale still comes from the
    // original.
    return InstantiateAt(original, parent, &position, &rotation);
}

}  // namespace engine
