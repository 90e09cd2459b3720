/*
 * Runs the commerce service against scripted customer API answers and a recorded browser, and
 * checks what it sends, what it opens and which error it returns. A fixture supplies the token
 * source, the API client and the opener, then keeps the requests, token count and opened addresses
 * for the assertions. The cases follow an order's path: local checks on the input, one token and
 * one request with a fresh idempotency key, then the payment page where Stripe is used. Small
 * builders assemble the JSON answers, and the random key is masked before bodies are compared.
 */
#include "services/commerce_service.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "api/api_error.hpp"
#include "core/json/record.hpp"
#include "support/customer_fake.hpp"

namespace tavonix::services {
namespace {

using testing::Answer;
using testing::Answers;

// The service's opener captures this fixture, so the fixture must stay in place and outlive every
// service made from it. The opener reads openResult when it is called, and an address is recorded
// even if opening is set to fail.
struct Fixture : testing::CustomerFake {
  using CustomerFake::CustomerFake;
  std::vector<std::string> opened;
  Status openResult;
  CommerceService service() {
    return CommerceService(tokens(), client(), [this](std::string_view uri) -> Status {
      opened.emplace_back(uri);
      return openResult;
    });
  }
};

// The answer's "stripe" member with that payment page, after a comma.
std::string stripeMember(const std::string& url) {
  // The address goes in without JSON escaping, so it must not contain quotes or backslashes.
  return R"(,"stripe":{"session_id":"cs_1","checkout_url":")" + url + R"("})";
}
// The argument is either empty or starts with its own comma; an empty one gives {"created":true},
// which is still valid JSON.
std::string checkoutAnswer(const std::string& stripe) {
  return R"({"created":true)" + stripe + "}";
}
// The amount in the answer is fixed at 2500, whatever the test asked for.
std::string topupAnswer(const std::string& stripe) {
  return R"({"created":true,"topup":{"id":"top_1","amount_cents":2500,"status":"pending"})" + stripe + "}";
}

// Exactly 32 lowercase hex digits after the prefix. A key of another shape is not replaced, so
// comparing with KEY also checks the format.
const std::regex keyMember(R"re("idempotency_key":"tavonix-[0-9a-f]{32}")re");

std::string keyless(const std::string& body) {
  return std::regex_replace(body, keyMember, R"("idempotency_key":"KEY")");
}

TEST(CheckoutItemTest, OneTrimmedLineWithQuantityOne) {
  struct Case {
    std::string productID;
    std::string serverName;
    std::string line;  // JSON, or the error
  };
  const Case cases[] = {
      {" prod_valheim ", "  Lenas Welt ",
       R"({"product_id":"prod_valheim","quantity":1,"server_name":"Lenas Welt"})"},
      {"prod_valheim", " \t ", R"({"product_id":"prod_valheim","quantity":1})"},
      {"  ", "Lenas Welt", "PRODUCT_ID_REQUIRED"},
  };
  for (const Case& c : cases) {
    const auto item = checkoutItem(c.productID, c.serverName);
    // Comparing the written JSON shows whether a member is there at all: a server name of " \t "
    // trims to nothing and is left out, not sent as an empty string.
    EXPECT_EQ(item ? json::write(json::toValue(*item)) : item.error().text(), c.line) << c.productID;
  }
}

// Each call gets input that must be refused locally. No answers are scripted, and the zero counts
// show that the refusal came before a token was fetched or a request sent.
TEST(CommerceServiceTest, LocalChecksComeBeforeKeyAndToken) {
  using Call = std::function<std::optional<std::string>(const CommerceService&)>;
  // Generic because the calls return different result types. A call that wrongly succeeds gives
  // nullopt, which never equals the expected error text.
  const auto error = [](const auto& result) -> std::optional<std::string> {
    if (result) return std::nullopt;
    return result.error().text();
  };
  struct Case {
    const char* name;
    Call call;
    const char* error;
  };
  const Case cases[] = {
      {"preview", [&](auto& s) { return error(s.Preview(" ", "x")); }, "PRODUCT_ID_REQUIRED"},
      {"wallet", [&](auto& s) { return error(s.CheckoutWallet("", "x", true, true)); },
       "PRODUCT_ID_REQUIRED"},
      {"stripe", [&](auto& s) { return error(s.CheckoutStripe("\n", "x", true, true)); },
       "PRODUCT_ID_REQUIRED"},
      {"bank", [&](auto& s) { return error(s.CheckoutBankTransfer(" ", "", false, false)); },
       "PRODUCT_ID_REQUIRED"},
      {"top-up of 0", [&](auto& s) { return error(s.WalletTopupStripe(0)); }, "TOPUP_AMOUNT_INVALID"},
      {"negative top-up", [&](auto& s) { return error(s.WalletTopupBankTransfer(-500)); },
       "TOPUP_AMOUNT_INVALID"},
      {"invoice", [&](auto& s) { return error(s.Invoice(" ")); }, "INVOICE_ID_REQUIRED"},
      {"pay invoice", [&](auto& s) { return error(s.PayInvoiceWallet("")); }, "INVOICE_ID_REQUIRED"},
      {"subscription", [&](auto& s) { return error(s.SubscriptionEvents("  ")); },
       "SUBSCRIPTION_ID_REQUIRED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f(Answers{});
    EXPECT_EQ(c.call(f.service()), c.error);
    EXPECT_EQ(f.tokenRequests, 0);
    EXPECT_TRUE(f.api.requests().empty());
    EXPECT_TRUE(f.opened.empty());
  }
}

TEST(CommerceServiceTest, CheckoutsSendOneLineTheConfirmationsAndAFreshKey) {
  // Both answers lack a payment page, which these two ways of paying do not need.
  Fixture f({{"POST /api/v1/checkout/wallet", {201, R"({"created":true})"}},
             {"POST /api/v1/checkout/bank-transfer",
              {201, R"({"created":true,"bank_transfer":{"reference":"HK-1","amount_cents":999}})"}}});
  const CommerceService service = f.service();
  // The first order has blanks around its values and the second has none, so equal masked bodies
  // also prove the trimming.
  ASSERT_TRUE(service.CheckoutWallet(" prod_1 ", " Lenas Welt ", true, false));
  ASSERT_TRUE(service.CheckoutWallet("prod_1", "Lenas Welt", true, false));
  // The two confirmations are the reverse of the wallet orders, so swapping them on the way to the
  // body would show. The blank server name drops out of the item.
  const auto bank = service.CheckoutBankTransfer("prod_1", " ", false, true);
  ASSERT_TRUE(bank) << bank.error().text();
  ASSERT_TRUE(bank->BankTransfer);

  const auto requests = f.api.requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(keyless(requests[0].body),
            R"({"early_performance_requested":true,"idempotency_key":"KEY",)"
            R"("items":[{"product_id":"prod_1","quantity":1,"server_name":"Lenas Welt"}],)"
            R"("withdrawal_acknowledged":false})");
  // The same order twice is two orders to the platform, with two keys.
  EXPECT_EQ(keyless(requests[1].body), keyless(requests[0].body));
  // The masked bodies were equal, so the key is all that can differ here.
  EXPECT_NE(requests[1].body, requests[0].body);
  EXPECT_EQ(keyless(requests[2].body),
            R"({"early_performance_requested":false,"idempotency_key":"KEY",)"
            R"("items":[{"product_id":"prod_1","quantity":1}],"withdrawal_acknowledged":true})");
  EXPECT_TRUE(f.opened.empty());
}

// Each case runs through both a checkout and a top-up, which have to apply the same rule to the
// address. A 201 from the platform is not enough for success: without an acceptable address the
// call returns an error and opens nothing.
TEST(CommerceServiceTest, OnlyACheckedHTTPSPaymentPageOpens) {
  struct Case {
    const char* name;
    std::string stripe;
    std::optional<std::string> opened;  // nothing: STRIPE_CHECKOUT_URL_INVALID
  };
  const Case cases[] = {
      {"https", stripeMember("https://checkout.stripe.example/c/cs_1"),
       "https://checkout.stripe.example/c/cs_1"},
      {"capital scheme, blanks around", stripeMember("  HTTPS://checkout.stripe.example/c/cs_1 "),
       "HTTPS://checkout.stripe.example/c/cs_1"},
      {"http", stripeMember("http://checkout.stripe.example/c/cs_1"), std::nullopt},
      {"user information", stripeMember("https://lena@checkout.stripe.example/c"), std::nullopt},
      {"relative", stripeMember("/c/cs_1"), std::nullopt},
      {"no stripe member", "", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Two fixtures keep the opened addresses apart, so each call must open exactly one page by
    // itself.
    Fixture checkout({{"POST /api/v1/checkout/stripe", {201, checkoutAnswer(c.stripe)}}});
    const auto ordered = checkout.service().CheckoutStripe("prod_1", "", true, true);
    Fixture topup({{"POST /api/v1/billing/wallet/topups/stripe", {201, topupAnswer(c.stripe)}}});
    const auto toppedUp = topup.service().WalletTopupStripe(2500);

    if (c.opened) {
      ASSERT_TRUE(ordered) << ordered.error().text();
      ASSERT_TRUE(toppedUp) << toppedUp.error().text();
      EXPECT_EQ(checkout.opened, std::vector<std::string>{*c.opened});
      EXPECT_EQ(topup.opened, std::vector<std::string>{*c.opened});
    } else {
      ASSERT_FALSE(ordered);
      EXPECT_EQ(ordered.error().text(), "STRIPE_CHECKOUT_URL_INVALID");
      ASSERT_FALSE(toppedUp);
      EXPECT_EQ(toppedUp.error().text(), "STRIPE_CHECKOUT_URL_INVALID");
      EXPECT_TRUE(checkout.opened.empty());
      EXPECT_TRUE(topup.opened.empty());
    }
  }
}

TEST(CommerceServiceTest, ABrowserThatDoesNotOpenIsTheAnswer) {
  Fixture f({{"POST /api/v1/checkout/stripe",
              {201, checkoutAnswer(stripeMember("https://checkout.stripe.example/c"))}}});
  // The page address is valid here, so the failure can only come from the opener, and its text
  // must arrive unchanged.
  f.openResult = fail("open system browser: xdg-open missing");
  const auto ordered = f.service().CheckoutStripe("prod_1", "", true, true);
  ASSERT_FALSE(ordered);
  EXPECT_EQ(ordered.error().text(), "open system browser: xdg-open missing");
}

TEST(CommerceServiceTest, BankTransferTopupsOpenNothingAndPlatformLimitsComeBack) {
  // The bank transfer answer carries a valid payment page on purpose: it must be ignored. The
  // Stripe top-up has no entry in the list and gets the 422 instead.
  Fixture f(
      {{"POST /api/v1/billing/wallet/topups/bank-transfer",
        {201, topupAnswer(R"(,"bank_transfer":{"reference":"HK-2"})" + stripeMember("https://x.example/"))}}},
      {422, R"({"error":{"code":"TOPUP_AMOUNT_TOO_HIGH","message":"zu hoch"}})"});
  const CommerceService service = f.service();
  // One cent is the smallest amount that passes the local check, which refuses 0 and below.
  const auto small = service.WalletTopupBankTransfer(1);
  ASSERT_TRUE(small) << small.error().text();
  EXPECT_TRUE(f.opened.empty());
  EXPECT_EQ(keyless(f.api.requests().at(0).body), R"({"amount_cents":1,"idempotency_key":"KEY"})");

  // There is no local upper limit at this amount: 100,000,000 cents still reach the platform,
  // whose error code comes back to the caller.
  const auto large = service.WalletTopupStripe(100'000'000);
  ASSERT_FALSE(large);
  EXPECT_TRUE(api::IsAPIErrorCode(large.error(), {"TOPUP_AMOUNT_TOO_HIGH"})) << large.error().text();
  EXPECT_TRUE(f.opened.empty());
}

TEST(CommerceServiceTest, ReadsUseTheTrimmedIdsAndTheirLimits) {
  // The scripted paths hold the bare ids and the limit of 200, so an untrimmed id or another limit
  // would miss its answer.
  Fixture f({{"GET /api/v1/products?limit=200", {200, R"({"products":[]})"}},
             {"GET /api/v1/billing/invoices/inv_1", {200, R"({"invoice":{"id":"inv_1"}})"}},
             {"POST /api/v1/billing/invoices/inv_1/pay-wallet", {200, R"({"invoice":{"id":"inv_1"}})"}},
             {"GET /api/v1/subscriptions/sub_1/events?limit=200", {200, R"({"events":[]})"}}});
  const CommerceService service = f.service();
  EXPECT_TRUE(service.Products());
  EXPECT_EQ(f.tokenRequests, 0);  // a public read
  EXPECT_TRUE(service.Invoice(" inv_1 "));
  EXPECT_TRUE(service.PayInvoiceWallet("inv_1\n"));
  const auto events = service.SubscriptionEvents(" sub_1");
  EXPECT_TRUE(events) << events.error().text();
  // One token request each for the invoice, its payment and the events.
  EXPECT_EQ(f.tokenRequests, 3);
}

}  // namespace
}  // namespace tavonix::services
