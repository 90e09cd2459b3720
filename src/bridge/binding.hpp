#pragma once

// How a member function's signature becomes a bound method: its arguments
// decoded from JSON, its result encoded to JSON, and the records its types
// reach, for the schema dump.

#include <cstddef>
#include <expected>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "core/context.hpp"
#include "core/error.hpp"
#include "core/json/record.hpp"
#include "core/json/value.hpp"

namespace tavonix::bridge {

// What a call produced: the result as JSON (null for methods without one) or
// the error text.
using Reply = std::expected<json::Value, std::string>;

namespace detail {

// The parameters that come from the call's JSON arguments; a leading
// `const Context&` receives the call's context instead.
template <class... A>
struct Arguments {
  using Values = std::tuple<std::remove_cvref_t<A>...>;
  static constexpr bool takesContext = false;
};
template <class... A>
struct Arguments<const Context&, A...> {
  using Values = std::tuple<std::remove_cvref_t<A>...>;
  static constexpr bool takesContext = true;
};

template <class F>
struct MemberFunction;
template <class C, class R, class... A>
struct MemberFunction<R (C::*)(A...)> {
  using Class = C;
  using Return = R;
  using Args = Arguments<A...>;
};
template <class C, class R, class... A>
struct MemberFunction<R (C::*)(A...) const> : MemberFunction<R (C::*)(A...)> {};
template <class C, class R, class... A>
struct MemberFunction<R (C::*)(A...) noexcept> : MemberFunction<R (C::*)(A...)> {};
template <class C, class R, class... A>
struct MemberFunction<R (C::*)(A...) const noexcept> : MemberFunction<R (C::*)(A...)> {};

// "Binding call failed: <Service>.<Method>: <why>".
std::unexpected<std::string> bindingFailed(std::string_view qualified, std::string_view why);

// Decodes args[i] into the i-th value; the first failure's reason, or empty.
template <class Values, std::size_t... I>
std::string decodeArguments(const json::Array& args, Values& values, std::index_sequence<I...>) {
  std::string why;
  [[maybe_unused]] auto decodeOne = [&]<std::size_t Index>(std::integral_constant<std::size_t, Index>) {
    if (!why.empty()) return;
    auto decoded = json::fromValue<std::tuple_element_t<Index, Values>>(args[Index]);
    if (decoded) {
      std::get<Index>(values) = std::move(*decoded);
    } else {
      why = "argument " + std::to_string(Index + 1) + ": " + decoded.error().text();
    }
  };
  (decodeOne(std::integral_constant<std::size_t, I>{}), ...);
  return why;
}

template <class T>
inline constexpr bool isResult = false;
template <class T>
inline constexpr bool isResult<std::expected<T, Error>> = true;

// Runs the call and encodes what it returns.
template <class F>
Reply encodeCall(F&& run) {
  using R = std::invoke_result_t<F>;
  if constexpr (std::is_void_v<R>) {
    run();
    return json::Value();
  } else if constexpr (isResult<R>) {
    R result = run();
    if (!result) return std::unexpected(result.error().text());
    if constexpr (std::is_void_v<typename R::value_type>) {
      return json::Value();
    } else {
      return json::toValue(*result);
    }
  } else {
    return json::toValue(run());
  }
}

template <auto Method>
Reply invokeBound(typename MemberFunction<decltype(Method)>::Class* object, std::string_view qualified,
                  const Context& ctx, const json::Array& args) {
  using Args = typename MemberFunction<decltype(Method)>::Args;
  using Values = typename Args::Values;
  constexpr std::size_t arity = std::tuple_size_v<Values>;
  if (args.size() != arity) {
    return bindingFailed(
        qualified, "expected " + std::to_string(arity) + " argument(s), got " + std::to_string(args.size()));
  }
  Values values{};
  if (std::string why = decodeArguments(args, values, std::make_index_sequence<arity>{}); !why.empty()) {
    return bindingFailed(qualified, why);
  }
  return std::apply(
      [&](auto&... value) {
        if constexpr (Args::takesContext) {
          return encodeCall([&] { return (object->*Method)(ctx, std::move(value)...); });
        } else {
          return encodeCall([&] { return (object->*Method)(std::move(value)...); });
        }
      },
      values);
}

// The wire type of a method's result: T for Result<T> and T, void for Status and void.
template <class R>
struct ResultValue {
  using type = R;
};
template <class T>
struct ResultValue<std::expected<T, Error>> {
  using type = T;
};

template <class T>
json::Value schemaOrNull() {
  if constexpr (std::is_void_v<T>) {
    return json::Value();
  } else {
    return json::schemaOf<T>();
  }
}

// Records by name, for the schema dump.
using RecordSet = std::map<std::string, json::Value, std::less<>>;

template <class T>
void collectRecords(RecordSet& records);

template <class Owner, class Member>
void collectMember(RecordSet& records, const json::Field<Owner, Member>&) {
  collectRecords<Member>(records);
}

template <class Base>
void collectMember(RecordSet& records, const json::Embed<Base>&) {
  std::apply([&](const auto&... members) { (collectMember(records, members), ...); },
             json::recordOf<Base>.members);
}

// T's record and every record reachable through its members, lists, maps
// and optionals.
template <class T>
void collectRecords(RecordSet& records) {
  if constexpr (json::Record<T>) {
    std::string name(json::recordOf<T>.name);
    if (records.contains(name)) return;
    records.emplace(std::move(name), json::describeRecord<T>());
    std::apply([&](const auto&... members) { (collectMember(records, members), ...); },
               json::recordOf<T>.members);
  } else if constexpr (requires { typename T::mapped_type; }) {
    collectRecords<typename T::mapped_type>(records);
  } else if constexpr (requires { typename T::value_type; } && !std::is_same_v<T, std::string>) {
    collectRecords<typename T::value_type>(records);
  }
}

template <class Values, std::size_t... I>
void collectArgumentRecords(RecordSet& records, std::index_sequence<I...>) {
  (collectRecords<std::tuple_element_t<I, Values>>(records), ...);
}

template <class Values, std::size_t... I>
json::Array argumentSchemas(std::index_sequence<I...>) {
  return json::Array{json::schemaOf<std::tuple_element_t<I, Values>>()...};
}

}  // namespace detail
}  // namespace tavonix::bridge
