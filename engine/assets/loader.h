#pragma once
// Scene and template files: JSON that builds object trees.
//
// A template file holds one object entry, the root of the template:
//   { "name": "Enemy", "components": [ ... ], "children": [ ... ] }
// A scene file holds the root objects of the scene:
//   { "objects": [ <object entry>, ... ] }
//
// Object entry (every key optional):
//   "id"          string or integer, unique within the file; what references in the file name
//   "name"        string; default "Object" (a template root defaults to its file's base name)
//   "tag"         string; default "Untagged"
//   "layer"       integer; default 0
//   "active"      bool; default true
//   "position"    [x, y, z] local position, world units
//   "rotation"    [x, y, z] local rotation, Euler degrees
//   "scale"       [x, y, z] local scale
//   "components"  [ { "type": "<registered name>", "enabled": true, "<field>": <value>, ... }, ... ]
//   "children"    [ <object entry>, ... ]
//
// Template instance entry: an entry with "template" copies the whole tree of a template:
//   { "template": "Prefabs/Enemy", "id": ..., "name": ..., "tag": ..., "layer": ...,
//     "active": ..., "position": ..., "rotation": ..., "scale": ...,
//     "overrides": { "<component type>": { "enabled": false, "<field>": <value>, ... }, ... },
//     "children": [ <object entry>, ... ] }
//   Keys given replace the template root's own values. Each override goes to the first
//   component of that type (or a derived type) in the copy, the root first, then depth first.
//   "children" are extra objects added under the copy's root, after the template's own.
//
// Field values take the forms listed in fields.h. References:
//   {"ref": id} is the object with that "id" in the same file; an instance is named by its own
//   entry's "id". Ids inside an instanced template are private to it: the template's own
//   references are remapped to its copy. {"asset": "<resource path>"} is the root of a loaded
//   template (see resources.h); null is no reference.
//
// Strictness: unknown keys in an entry, unknown component types and unknown fields are errors;
// fields left out keep the component's default value.
//
// A build runs in three passes: it creates every object and component (the build's roots stay
// inactive, so no hook runs yet); it reads every field (values copied from templates first,
// then the file's own values and overrides, resolving references); then it activates the
// roots, so Awake and OnEnable run in tree order, parents first. A failure in any pass
// destroys everything the build created and is logged and returned as one line:
//   <file>: object "<name path>" (id "<id>"): component "<type>": field "<field>": <problem>

#include <string>
#include <string_view>

#include "engine/assets/fields_fwd.h"
#include "engine/object/world.h"

namespace engine {

/// Builds the root objects of a parsed scene file into the active scene of `world`. `file`
/// names the asset in messages. Returns false with `error` set (and logged) on failure, with
/// nothing of the scene left in the world.
bool BuildScene(World& world, const Json& scene, std::string_view file, std::string* error = nullptr);

/// Builds one object entry (the content of a template file) as a live tree in the active
/// scene, or under `parent`. Returns its root, or nullptr with `error` set (and logged).
Object* BuildObject(World& world, const Json& entry, std::string_view file, Object* parent = nullptr,
                    std::string* error = nullptr);

}  // namespace engine
