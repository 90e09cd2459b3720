#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "core/json/text.hpp"

namespace tavonix::json {
namespace {

// Deeper documents are refused so that neither parsing nor destroying a
// hostile answer can exhaust the stack.
constexpr std::size_t maxDepth = 512;

// nlohmann's message without the input it quotes ("; last read: '…'", the
// token it stopped in): that text comes from the answer and may be a password
// or a key. The rest is fixed text, positions and at most one character's name.
std::string withoutQuotedInput(std::string message, std::string_view lastToken) {
  constexpr std::string_view lastRead = "; last read: '";
  const std::string quoted = std::string(lastRead) + std::string(lastToken) + "'";
  if (const auto at = message.find(quoted); at != std::string::npos) {
    message.erase(at, quoted.size());
  } else if (const auto from = message.find(lastRead); from != std::string::npos) {
    message.erase(from);
  }
  return message;
}

// Builds a Value from nlohmann's SAX events, keeping each number's literal.
class Builder final : public nlohmann::json_sax<nlohmann::json> {
 public:
  bool null() override { return add(); }
  bool boolean(bool val) override { return add(val); }
  bool number_integer(number_integer_t val) override { return add(Number{std::to_string(val)}); }
  bool number_unsigned(number_unsigned_t val) override { return add(Number{std::to_string(val)}); }
  bool number_float(number_float_t, const string_t& literal) override { return add(Number{literal}); }
  bool string(string_t& val) override { return add(std::move(val)); }
  bool binary(binary_t&) override { return false; }

  bool start_object(std::size_t) override { return open(Value(Object{})); }
  bool key(string_t& val) override {
    key_ = std::move(val);
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(Value(Array{})); }
  bool end_array() override { return close(); }

  bool parse_error(std::size_t, const std::string& lastToken,
                   const nlohmann::detail::exception& ex) override {
    error_ = withoutQuotedInput(ex.what(), lastToken);
    atEnd_ = error_.find("unexpected end of input") != std::string::npos;
    return false;
  }

  Result<Value> result() && {
    if (tooDeep_) return fail("json: nesting too deep");
    if (!error_.empty()) {
      if (atEnd_) return fail("unexpected end of JSON input");
      // nlohmann prefixes its messages with "[json.exception.parse_error.101] ".
      const auto bracket = error_.find("] ");
      return fail("invalid JSON: " + (bracket == std::string::npos ? error_ : error_.substr(bracket + 2)));
    }
    return std::move(root_);
  }

 private:
  // Open containers, each with the key it will be stored under in its parent.
  struct Frame {
    Value value;
    std::string key;
  };

  // Builds the value where it is stored. A Value made first and moved in
  // makes GCC 12's optimiser see the move read members of the variant's other
  // alternatives (a false -Wmaybe-uninitialized); built in place, nothing moves.
  template <class... Args>
  bool add(Args&&... args) {
    if (stack_.empty()) {
      root_ = Value(std::forward<Args>(args)...);
    } else if (stack_.back().value.isArray()) {
      stack_.back().value.asArray().emplace_back(std::forward<Args>(args)...);
    } else {
      stack_.back().value.asObject().emplace_back(std::piecewise_construct,
                                                  std::forward_as_tuple(std::move(key_)),
                                                  std::forward_as_tuple(std::forward<Args>(args)...));
    }
    return true;
  }

  bool open(Value container) {
    if (stack_.size() >= maxDepth) {
      tooDeep_ = true;
      return false;
    }
    stack_.push_back(Frame{std::move(container), std::move(key_)});
    return true;
  }

  bool close() {
    Frame frame = std::move(stack_.back());
    stack_.pop_back();
    key_ = std::move(frame.key);
    return add(std::move(frame.value));
  }

  std::vector<Frame> stack_;
  std::string key_;
  Value root_;
  std::string error_;
  bool atEnd_ = false;
  bool tooDeep_ = false;
};

}  // namespace

Result<Value> parse(std::string_view text, Trailing trailing) {
  Builder builder;
  nlohmann::json::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json,
                            trailing == Trailing::Reject);
  return std::move(builder).result();
}

}  // namespace tavonix::json
