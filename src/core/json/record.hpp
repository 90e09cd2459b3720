#pragma once

// Records are declared once, as a name and a list of members:
//
//   template <>
//   inline const auto recordOf<AccountProfile> = record<AccountProfile>(
//       "AccountProfile", field("id", &AccountProfile::ID), field("username", &AccountProfile::Username));
//
// Decoding, encoding and the schema dump all follow from that declaration.
// Member kinds come from the C++ types: std::string (text), std::int64_t
// (integer), double, bool, Value (any JSON value), std::optional<X>,
// std::vector<X> (a list; List<X> tells an absent list from an empty one), std::map<std::string, X> (a JSON
// object) and other records (nested objects). embed<Base>() puts a base record's members at the same level;
// members of the outer record shadow embedded ones with the same key.

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "core/error.hpp"
#include "core/json/text.hpp"
#include "core/json/value.hpp"

namespace tavonix::json {

// A list that remembers whether it was there at all: an absent list is
// written as null, an empty one as [].
template <class T>
using List = std::optional<std::vector<T>>;

// Member option: an absent optional (or an empty text, or a false boolean) is
// not written at all.
inline constexpr unsigned omitWhenAbsent = 1;

namespace detail {
inline constexpr unsigned lenientBit = 2;   // a JSON number is accepted and keeps its literal text
inline constexpr unsigned requiredBit = 4;  // decoding fails when the member is missing
}  // namespace detail

template <class Owner, class Member>
struct Field {
  std::string_view key;
  Member Owner::*member;
  unsigned options;
};

template <class Owner, class Member>
constexpr Field<Owner, Member> field(std::string_view key, Member Owner::*member, unsigned options = 0) {
  return {key, member, options};
}

// A text member that also accepts a JSON number and keeps its literal text.
// Optional text: absent or null gives absent. Required text: null gives empty
// text, a missing member fails the record.
template <class Owner, class Member>
constexpr Field<Owner, Member> textOrNumber(std::string_view key, Member Owner::*member,
                                            unsigned options = 0) {
  static_assert(std::is_same_v<Member, std::string> || std::is_same_v<Member, std::optional<std::string>>,
                "textOrNumber applies to text members only");
  return {key, member,
          options | detail::lenientBit | (std::is_same_v<Member, std::string> ? detail::requiredBit : 0u)};
}

template <class Base>
struct Embed {};
template <class Base>
constexpr Embed<Base> embed() {
  return {};
}

template <class T, class... Members>
struct RecordDecl {
  std::string_view name;
  std::tuple<Members...> members;
};

template <class T, class... Members>
constexpr RecordDecl<T, Members...> record(std::string_view name, Members... members) {
  return {name, std::tuple<Members...>{members...}};
}

// Specialised once per record with its declaration.
template <class T>
inline constexpr int recordOf = 0;

template <class T>
concept Record = !std::is_same_v<std::remove_cvref_t<decltype(recordOf<T>)>, int>;

// A record whose wire form differs from what it hands on may specialise this
// with `using Wire = …;` and `static T from(Wire&&)`; decoding then reads the
// wire form and converts it, while encoding and the schema use T itself.
template <class T>
struct WireForm;

template <class T>
concept HasWireForm = requires(typename WireForm<T>::Wire wire) {
  { WireForm<T>::from(std::move(wire)) } -> std::same_as<T>;
};

namespace detail {

// Where a value sits, for error texts: "AccountProfile.email".
struct Where {
  std::string_view record;
  std::string_view key;
};

Error typeError(const Value& value, std::string_view typeName, const Where& where);
Error endOfInputError();
bool keyEquals(std::string_view a, std::string_view b);  // ASCII letter case ignored
Value normaliseAny(const Value& value);
Status decodeInteger(const Value& value, std::int64_t& out, const Where& where);
Status decodeDouble(const Value& value, double& out, const Where& where);
Status decodeTextOrNumber(const Value& value, std::string& out, const Where& where);

template <class T>
struct Codec;

template <>
struct Codec<std::string> {
  static Status decode(const Value& v, std::string& out, const Where& where) {
    if (v.isNull()) return {};
    if (!v.isString()) return fail(typeError(v, "string", where));
    out = v.asString();
    return {};
  }
  static Value encode(const std::string& v) { return Value(v); }
  static Value schema() { return Object{{"kind", "text"}}; }
};

template <>
struct Codec<bool> {
  static Status decode(const Value& v, bool& out, const Where& where) {
    if (v.isNull()) return {};
    if (!v.isBool()) return fail(typeError(v, "bool", where));
    out = v.asBool();
    return {};
  }
  static Value encode(bool v) { return Value(v); }
  static Value schema() { return Object{{"kind", "boolean"}}; }
};

template <>
struct Codec<std::int64_t> {
  static Status decode(const Value& v, std::int64_t& out, const Where& where) {
    return decodeInteger(v, out, where);
  }
  static Value encode(std::int64_t v) { return Value(v); }
  static Value schema() { return Object{{"kind", "integer"}}; }
};

template <>
struct Codec<double> {
  static Status decode(const Value& v, double& out, const Where& where) {
    return decodeDouble(v, out, where);
  }
  static Value encode(double v) { return Value(v); }
  static Value schema() { return Object{{"kind", "double"}}; }
};

template <>
struct Codec<Value> {
  static Status decode(const Value& v, Value& out, const Where&) {
    out = normaliseAny(v);
    return {};
  }
  static Value encode(const Value& v) { return v; }
  static Value schema() { return Object{{"kind", "any"}}; }
};

template <class X>
struct Codec<std::optional<X>> {
  static Status decode(const Value& v, std::optional<X>& out, const Where& where) {
    if (v.isNull()) {
      out.reset();
      return {};
    }
    X inner{};
    if (auto status = Codec<X>::decode(v, inner, where); !status) return status;
    out = std::move(inner);
    return {};
  }
  static Value encode(const std::optional<X>& v) { return v ? Codec<X>::encode(*v) : Value(); }
  static Value schema() { return Object{{"kind", "optional"}, {"of", Codec<X>::schema()}}; }
};

template <class X>
struct Codec<std::vector<X>> {
  static Status decode(const Value& v, std::vector<X>& out, const Where& where) {
    if (v.isNull()) return {};
    if (!v.isArray()) return fail(typeError(v, "array", where));
    std::vector<X> items;
    items.reserve(v.asArray().size());
    for (const Value& element : v.asArray()) {
      X item{};
      if (auto status = Codec<X>::decode(element, item, where); !status) return status;
      items.push_back(std::move(item));
    }
    out = std::move(items);
    return {};
  }
  static Value encode(const std::vector<X>& v) {
    Array array;
    array.reserve(v.size());
    for (const X& item : v) array.push_back(Codec<X>::encode(item));
    return Value(std::move(array));
  }
  static Value schema() { return Object{{"kind", "list"}, {"of", Codec<X>::schema()}}; }
};

template <class X>
struct Codec<std::map<std::string, X>> {
  static Status decode(const Value& v, std::map<std::string, X>& out, const Where& where) {
    if (v.isNull()) return {};
    if (!v.isObject()) return fail(typeError(v, "object", where));
    std::map<std::string, X> members;
    for (const auto& [key, element] : v.asObject()) {
      X item{};
      if (auto status = Codec<X>::decode(element, item, where); !status) return status;
      members.insert_or_assign(key, std::move(item));
    }
    out = std::move(members);
    return {};
  }
  static Value encode(const std::map<std::string, X>& v) {
    Object object;
    for (const auto& [key, item] : v) object.emplace_back(key, Codec<X>::encode(item));
    return Value(std::move(object));
  }
  static Value schema() { return Object{{"kind", "map"}, {"of", Codec<X>::schema()}}; }
};

// One member of a record, flattened (embedded records contribute theirs).
template <class T>
struct Slot {
  std::string_view key;
  unsigned options = 0;
  int depth = 0;
  std::function<Status(const Value&, T&, std::string_view record)> decode;
  std::function<bool(const T&)> absent;  // only meaningful for omitWhenAbsent
  std::function<Value(const T&)> encode;
  std::function<Value()> schema;
};

template <class T>
struct RecordCodec;

template <class T, class Owner, class Member>
void addSlot(std::vector<Slot<T>>& slots, const Field<Owner, Member>& f, int depth) {
  static_assert(std::is_base_of_v<Owner, T>, "a field must belong to the record or one of its bases");
  constexpr bool isText = std::is_same_v<Member, std::string>;
  constexpr bool isOptionalText = std::is_same_v<Member, std::optional<std::string>>;
  Slot<T> slot;
  slot.key = f.key;
  slot.options = f.options;
  slot.depth = depth;
  const auto member = f.member;
  const bool lenient = (f.options & lenientBit) != 0;
  slot.decode = [member, lenient, key = f.key](const Value& v, T& t, std::string_view record) -> Status {
    const Where where{record, key};
    Member& target = static_cast<Owner&>(t).*member;
    if constexpr (isText) {
      if (lenient) return decodeTextOrNumber(v, target, where);
    } else if constexpr (isOptionalText) {
      if (lenient) {
        if (v.isNull()) {
          target.reset();
          return {};
        }
        std::string text;
        if (auto status = decodeTextOrNumber(v, text, where); !status) return status;
        target = std::move(text);
        return {};
      }
    }
    return Codec<Member>::decode(v, target, where);
  };
  slot.absent = [member](const T& t) {
    if constexpr (requires(const Member& m) { m.has_value(); }) {
      return !(static_cast<const Owner&>(t).*member).has_value();
    } else if constexpr (isText) {
      return (static_cast<const Owner&>(t).*member).empty();
    } else if constexpr (std::is_same_v<Member, bool>) {
      return !(static_cast<const Owner&>(t).*member);
    } else {
      return false;
    }
  };
  slot.encode = [member](const T& t) { return Codec<Member>::encode(static_cast<const Owner&>(t).*member); };
  slot.schema = [] { return Codec<Member>::schema(); };
  slots.push_back(std::move(slot));
}

template <class T, class Base>
void addSlot(std::vector<Slot<T>>& slots, const Embed<Base>&, int depth) {
  static_assert(std::is_base_of_v<Base, T>, "an embedded record must be a base of the record");
  for (const Slot<Base>& inner : RecordCodec<Base>::ownSlots()) {
    Slot<T> slot;
    slot.key = inner.key;
    slot.options = inner.options;
    slot.depth = depth + 1 + inner.depth;
    slot.decode = [d = inner.decode](const Value& v, T& t, std::string_view record) {
      return d(v, static_cast<Base&>(t), record);
    };
    slot.absent = [a = inner.absent](const T& t) { return a(static_cast<const Base&>(t)); };
    slot.encode = [e = inner.encode](const T& t) { return e(static_cast<const Base&>(t)); };
    slot.schema = inner.schema;
    slots.push_back(std::move(slot));
  }
}

template <class T>
struct RecordCodec {
  static std::string_view name() { return recordOf<T>.name; }

  // Every member in declaration order, shadowed embedded members removed.
  static const std::vector<Slot<T>>& ownSlots() {
    static const std::vector<Slot<T>> slots = [] {
      std::vector<Slot<T>> all;
      std::apply([&](const auto&... members) { (addSlot<T>(all, members, 0), ...); }, recordOf<T>.members);
      std::vector<Slot<T>> kept;
      for (const Slot<T>& slot : all) {
        const bool shadowed = std::ranges::any_of(
            all, [&](const Slot<T>& other) { return other.key == slot.key && other.depth < slot.depth; });
        if (!shadowed) kept.push_back(slot);
      }
      return kept;
    }();
    return slots;
  }

  static Status decodeFields(const Value& v, T& out, const Where& where) {
    if (v.isNull()) return {};
    if (!v.isObject()) return fail(typeError(v, name(), where));
    const auto& slots = ownSlots();
    std::vector<bool> seen(slots.size(), false);
    for (const auto& [key, element] : v.asObject()) {
      // An exact key match wins over one that differs only in letter case.
      std::size_t index = slots.size();
      for (std::size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].key == key) {
          index = i;
          break;
        }
      }
      if (index == slots.size()) {
        for (std::size_t i = 0; i < slots.size(); ++i) {
          if (keyEquals(slots[i].key, key)) {
            index = i;
            break;
          }
        }
      }
      if (index == slots.size()) continue;
      if (auto status = slots[index].decode(element, out, name()); !status) return status;
      seen[index] = true;
    }
    for (std::size_t i = 0; i < slots.size(); ++i) {
      if (!seen[i] && (slots[i].options & requiredBit)) return fail(endOfInputError());
    }
    return {};
  }

  static Status decode(const Value& v, T& out, const Where& where) {
    if constexpr (HasWireForm<T>) {
      if (v.isNull()) return {};
      typename WireForm<T>::Wire wire{};
      if (auto status = Codec<typename WireForm<T>::Wire>::decode(v, wire, where); !status) return status;
      out = WireForm<T>::from(std::move(wire));
      return {};
    } else {
      return decodeFields(v, out, where);
    }
  }

  static Value encode(const T& v) {
    Object object;
    for (const Slot<T>& slot : ownSlots()) {
      if ((slot.options & omitWhenAbsent) && slot.absent(v)) continue;
      object.emplace_back(std::string(slot.key), slot.encode(v));
    }
    return Value(std::move(object));
  }

  static Value schema() { return Object{{"kind", "record"}, {"name", name()}}; }

  // The record's own shape for the schema dump.
  static Value describe() {
    Array members;
    for (const Slot<T>& slot : ownSlots()) {
      Object member{{"key", slot.key}, {"type", slot.schema()}};
      if (slot.options & omitWhenAbsent) member.emplace_back("omit_when_absent", true);
      if (slot.options & lenientBit) member.emplace_back("text_or_number", true);
      members.emplace_back(std::move(member));
    }
    return Object{{"name", name()}, {"members", std::move(members)}};
  }
};

template <Record T>
struct Codec<T> : RecordCodec<T> {};

}  // namespace detail

// Decodes a record (or any supported type) from a parsed value.
template <class T>
Result<T> fromValue(const Value& value) {
  T out{};
  if (auto status = detail::Codec<T>::decode(value, out, detail::Where{}); !status)
    return fail(status.error());
  return out;
}

// Parses text and decodes it; what follows the first value is governed by trailing.
template <class T>
Result<T> decode(std::string_view text, Trailing trailing = Trailing::Ignore) {
  auto value = parse(text, trailing);
  if (!value) return fail(value.error());
  return fromValue<T>(*value);
}

template <class T>
Value toValue(const T& value) {
  return detail::Codec<T>::encode(value);
}

template <class T>
std::string encode(const T& value) {
  return write(toValue(value));
}

// The type's shape for the schema dump, e.g. {"kind":"list","of":{"kind":"record","name":"Review"}}.
template <class T>
Value schemaOf() {
  return detail::Codec<T>::schema();
}

// A record's members and their shapes.
template <Record T>
Value describeRecord() {
  return detail::RecordCodec<T>::describe();
}

}  // namespace tavonix::json
