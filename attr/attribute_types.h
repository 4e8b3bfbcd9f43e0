#pragma once

#include "core/shared_ptr.h"

#include <string>

namespace QEL {
class DataChunk;
}

namespace Attr {

class AttributeObject;

// Type ids of the seven attribute types; the id is also the template argument
// of the typed attribute and of its value holders.
constexpr int TypeBinary = 0;
constexpr int TypeBoolean = 1;
constexpr int TypeWideString = 2;
constexpr int TypeInteger = 3;
constexpr int TypeFloat = 4;
constexpr int TypeString = 5;
constexpr int TypeObject = 6;
constexpr int TypeCount = 7;

// The names of types 0 to 5; the empty name for every other id, 6 included.
const std::string& getTypeName(int type);

// The name of every type, "object" included; the empty name for unknown ids.
const std::string& getTypeNameOf(int type);

// The C++ type of the value each attribute type holds (`Type`), and how the
// value is handed to `set` and returned by `ref` (`Pass`): small values by
// value, the others by constant reference.
template <int N>
struct ValueTraits;

template <>
struct ValueTraits<TypeBinary> {
    using Type = SharedPtr<QEL::DataChunk>;
    using Pass = const Type&;
};

template <>
struct ValueTraits<TypeBoolean> {
    using Type = bool;
    using Pass = bool;
};

template <>
struct ValueTraits<TypeWideString> {
    using Type = std::u16string;
    using Pass = const Type&;
};

template <>
struct ValueTraits<TypeInteger> {
    using Type = int;
    using Pass = int;
};

template <>
struct ValueTraits<TypeFloat> {
    using Type = double;
    using Pass = const Type&;
};

template <>
struct ValueTraits<TypeString> {
    using Type = std::string;
    using Pass = const Type&;
};

template <>
struct ValueTraits<TypeObject> {
    using Type = SharedPtr<AttributeObject>;
    using Pass = const Type&;
};

template <int N>
using ValueOf = typename ValueTraits<N>::Type;

template <int N>
using ValuePass = typename ValueTraits<N>::Pass;

} // namespace Attr
