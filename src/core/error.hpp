#pragma once

#include <expected>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>

namespace tavonix {

// An immutable error value: its text, an optional cause and an optional typed
// payload (for example an APIError). Copies share one node, so a shared
// sentinel can be recognised by identity.
class Error {
 public:
  // An error whose whole text is the given code or sentence.
  static Error code(std::string text);
  // "<prefix>: <cause text>", keeping the cause reachable.
  static Error wrap(std::string_view prefix, const Error& cause);
  // An error that carries a typed payload; find<T>() returns it.
  template <class T>
  static Error withPayload(std::string text, T payload) {
    return Error(std::make_shared<const Node>(
        Node{std::move(text), nullptr, std::make_shared<const T>(std::move(payload)), &typeid(T)}));
  }

  const std::string& text() const { return node_->text; }
  // The wrapped error, or nullptr.
  const Error* cause() const { return node_->cause.get(); }

  // The first payload of type T along the cause chain, or nullptr.
  template <class T>
  const T* find() const {
    for (const Error* e = this; e != nullptr; e = e->cause()) {
      if (e->node_->payloadType != nullptr && *e->node_->payloadType == typeid(T)) {
        return static_cast<const T*>(e->node_->payload.get());
      }
    }
    return nullptr;
  }

  // True when this error is the same value as other (not merely the same text).
  bool same(const Error& other) const { return node_ == other.node_; }
  // True when this error or any error it wraps is the same value as target.
  bool is(const Error& target) const;

 private:
  struct Node {
    std::string text;
    std::shared_ptr<const Error> cause;
    std::shared_ptr<const void> payload;
    const std::type_info* payloadType = nullptr;
  };
  explicit Error(std::shared_ptr<const Node> node) : node_(std::move(node)) {}

  std::shared_ptr<const Node> node_;
};

template <class T>
using Result = std::expected<T, Error>;
// The result of an operation that returns nothing but may fail.
using Status = std::expected<void, Error>;

inline std::unexpected<Error> fail(std::string text) { return std::unexpected(Error::code(std::move(text))); }
inline std::unexpected<Error> fail(Error error) { return std::unexpected(std::move(error)); }
inline std::unexpected<Error> failWrapped(std::string_view prefix, const Error& cause) {
  return std::unexpected(Error::wrap(prefix, cause));
}

}  // namespace tavonix
