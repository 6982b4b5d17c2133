#pragma once
// The names a component header needs to declare its field table, without the JSON library.
//
// A header declares `static void Describe(engine::FieldTable<T>& t);` with this include; the
// .cpp that defines Describe (or reads fields, or registers types) includes
// engine/assets/fields.h. Only those files then compile the JSON library.

#include <nlohmann/json_fwd.hpp>

namespace engine {

using Json = nlohmann::json;

struct TypeInfo;
class WriteContext;
class ReadContext;

template <typename C>
class FieldTable;

/// How one field type converts; specialisations live with their types (see fields.h).
template <typename T, typename Enable = void>
struct FieldCodec;

}  // namespace engine
