/*
 * Checks the shop and billing calls of CustomerClient: products, checkout, wallet top-ups,
 * invoices, adjustments and subscription events. Small builder functions produce the rows that
 * differ in just a few values, the other rows are written out, and one test hands the whole table
 * to testing::runEndpointCase. JSON fragments such as topup and stripeRedirect are spliced into
 * both answers and expected results, which shows what a call keeps, drops or fills in. A second
 * test covers writes that get a success status with no body, which has to end in a decode error.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/endpoint_case.hpp"
#include "support/fake_server.hpp"

namespace tavonix::api {
namespace {

using testing::asJSON;
using testing::EndpointCase;

// A fixed idempotency key lets the expected bodies be plain literals. orderBody and the body of
// the row "CheckoutWallet sends both confirmations as given" spell it out again, so a change here
// must be repeated in both; topupRow inserts the constant itself and follows along.
constexpr const char* key = "tavonix-00112233445566778899aabbccddeeff";

// The server name is set here, so bodies built from this item must contain server_name. The
// preview row without a name builds its own item to show the opposite. The values reappear
// literally in orderBody and in two more expected bodies further down.
const std::vector<models::CheckoutItemInput> namedItem = {
    {.ProductID = "p-ark-20", .Quantity = 1, .ServerName = "Inselwelt"}};

// Both confirmations are plain bools and easy to swap at a call. The table therefore uses
// order(true, false) in checkoutRow and order(false, true) in a separate wallet row: if the client
// exchanged the two members, or sent a constant for one of them, at least one of these bodies
// would not match.
CheckoutOrder order(bool earlyPerformance, bool withdrawal) {
  return CheckoutOrder{.Items = namedItem,
                       .EarlyPerformanceRequested = earlyPerformance,
                       .WithdrawalAcknowledged = withdrawal,
                       .IdempotencyKey = key};
}

// The body for order(true, false), and for no other combination. Its top-level members stand in
// alphabetical order, from early_performance_requested to withdrawal_acknowledged, and not in the
// order in which order() fills the struct.
constexpr const char* orderBody =
    R"({"early_performance_requested":true,"idempotency_key":"tavonix-00112233445566778899aabbccddeeff",)"
    R"("items":[{"product_id":"p-ark-20","quantity":1,"server_name":"Inselwelt"}],)"
    R"("withdrawal_acknowledged":false})";

// Used on both sides of a row: inside the answer, and inside the result of the calls that keep the
// redirect. The wallet and bank transfer rows also receive it, but their results leave it out.
constexpr const char* stripeRedirect =
    R"({"session_id":"cs_test_1","checkout_url":"https://checkout.stripe.com/c/pay/cs_test_1"})";
// The counterpart of stripeRedirect for transfers. Answers that carry both fragments show that a
// call picks the one for its own payment method and does not pass on whatever it received.
constexpr const char* bankTransfer =
    R"({"account_holder":"Halvenkor GmbH","iban":"DE02120300000000202051","bic":"BYLADEM1001",)"
    R"("bank_name":"Deutsche Kreditbank","reference":"HK-4711","amount_cents":2500,"currency":"EUR"})";
// What a Stripe call returns when the answer has no redirect: the object is still present, with
// both strings empty. Code that reads the result must therefore test the checkout address for
// being empty, not the object for being absent.
constexpr const char* emptyStripe = R"({"session_id":"","checkout_url":""})";
// The same rule for transfer instructions: text members are empty and the amount is 0. It applies
// to a member that is missing as well as to one that is null, since the checkout row answers with
// null and the top-up row omits it.
constexpr const char* emptyBankTransfer =
    R"({"account_holder":"","iban":"","bic":"","bank_name":"","reference":"","amount_cents":0,"currency":""})";
// Every member is present, including the two that are null, so the same text can serve as answer
// and as expected result. Were a member left out here, the result could differ from the answer, as
// it does for the invoices.
constexpr const char* topup =
    R"({"id":"t-9","provider":"stripe","amount_cents":2500,"currency":"EUR","status":"pending",)"
    R"("bank_reference":null,"provider_reference":"pi_1","confirmed_at":null,)"
    R"("created_at":"2025-03-01T10:00:00Z","updated_at":"2025-03-01T10:00:00Z"})";

// Joins fragments into one string, since constants held in pointers cannot be joined like adjacent
// literals. The views may point into temporaries, such as the result of std::to_string in
// topupRow: these live until the end of the full expression, and by then their characters have
// been copied into out.
std::string text(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (const std::string_view part : parts) out += part;
  return out;
}

using CheckoutOperation = Result<models::CheckoutResult> (CustomerClient::*)(const Context&, std::string_view,
                                                                             const CheckoutOrder&) const;

// Builds a row for one of the three checkout calls, which share a signature and can therefore be
// passed as a member pointer. The order is fixed to order(true, false) because the body is fixed
// to orderBody; the two have to be changed together. Only target, answer, result and error prefix
// vary between payment methods.
EndpointCase checkoutRow(std::string name, CheckoutOperation operation, std::string target,
                         std::string answer, std::string result, std::string errorPrefix) {
  // The lambda holds a copy of the member pointer, as the parameter is gone when the row runs. The
  // parentheses around c.*operation are required, because a call binds more tightly than the
  // member pointer operator.
  return {.name = std::move(name),
          .call = [operation](
                      const CustomerClient& c,
                      const Context& ctx) { return asJSON((c.*operation)(ctx, "tok", order(true, false))); },
          .method = "POST",
          .target = std::move(target),
          .body = orderBody,
          .answer = std::move(answer),
          .result = std::move(result),
          .errorPrefix = std::move(errorPrefix)};
}

using TopupOperation = Result<models::WalletTopupResult> (CustomerClient::*)(const Context&, std::string_view,
                                                                             std::int64_t,
                                                                             std::string_view) const;

// Builds a row for a wallet top-up. The amount goes into the call and into the expected body, so
// the two cannot drift apart: 2500 gives a body that starts with amount_cents 2500, followed by
// the idempotency key. The bank transfer rows use 1, which is below the minimum of 500 in the
// WalletTopups answer, and still expect it to be sent unchanged.
EndpointCase topupRow(std::string name, TopupOperation operation, std::string target,
                      std::int64_t amountCents, std::string answer, std::string result,
                      std::string errorPrefix) {
  return {.name = std::move(name),
          .call = [operation, amountCents](
                      const CustomerClient& c,
                      const Context& ctx) { return asJSON((c.*operation)(ctx, "tok", amountCents, key)); },
          .method = "POST",
          .target = std::move(target),
          .body = text(
              {R"({"amount_cents":)", std::to_string(amountCents), R"(,"idempotency_key":")", key, R"("})"}),
          .answer = std::move(answer),
          .result = std::move(result),
          .errorPrefix = std::move(errorPrefix)};
}

// Builds a product listing for one limit, together with the target it should lead to. The limit is
// passed as the caller gives it and the target holds the value after clamping to 1 through 200: 50
// stays 50, 0 and -7 become 1, and 1000 becomes 200. The listing is public, hence token is false.
EndpointCase productsRow(std::int64_t limit, std::string target) {
  // The answer has an empty list and the result is "[]". The row "Products without the list stay
  // absent" covers the other case, where the member is missing and the result is "null".
  return {
      .name = "Products limit " + std::to_string(limit),
      .call = [limit](const CustomerClient& c, const Context& ctx) { return asJSON(c.Products(ctx, limit)); },
      .method = "GET",
      .target = std::move(target),
      .token = false,
      .answer = R"({"products":[],"count":0})",
      .result = "[]",
      .errorPrefix = "products request"};
}

// The invoice counterpart of productsRow, with a token and the same bounds: 100 stays, -1 becomes
// 1 and 999 becomes 200. No result is stated, so these rows are about the request; how absent
// invoice members are filled in is spelled out by the Invoice and PayInvoiceWallet rows.
EndpointCase invoicesRow(std::int64_t limit, std::string target) {
  return {.name = "Invoices limit " + std::to_string(limit),
          .call = [limit](const CustomerClient& c,
                          const Context& ctx) { return asJSON(c.Invoices(ctx, "tok", limit)); },
          .method = "GET",
          .target = std::move(target),
          .answer =
              R"({"invoices":[{"id":"inv-1","invoice_number":"RE-2025-0001","status":"paid",)"
              R"("currency":"EUR","subtotal_cents":1000,"tax_cents":190,"total_cents":1190}],"count":1})",
          .errorPrefix = "invoices"};
}

// Ids are escaped as one path segment: "inv/1 a" becomes inv%2F1%20a, so its slash cannot add a
// path level, and "sub 1" becomes sub%201. In PayInvoiceWallet the absent texts become empty, the
// amounts 0, and the dates and items null. The event members version_before, version_after and
// metadata have no fixed type: objects, a number, a string and an array have to come back as they
// were sent. In WalletTopups the count of 7 is kept although the list holds one entry, so it must
// not be recomputed from the list.
const std::vector<EndpointCase> commerceCases = {
    productsRow(50, "/api/v1/products?limit=50"),
    productsRow(0, "/api/v1/products?limit=1"),
    productsRow(-7, "/api/v1/products?limit=1"),
    productsRow(1000, "/api/v1/products?limit=200"),
    {.name = "Products without the list stay absent",
     .call = [](const CustomerClient& c, const Context& ctx) { return asJSON(c.Products(ctx, 200)); },
     .method = "GET",
     .target = "/api/v1/products?limit=200",
     .token = false,
     .answer = R"({"count":0})",
     .result = "null",
     .errorPrefix = "products request"},
    {.name = "PaymentMethods",
     .call = [](const CustomerClient& c, const Context& ctx) { return asJSON(c.PaymentMethods(ctx)); },
     .method = "GET",
     .target = "/api/v1/payment-methods",
     .token = false,
     .answer = R"({"payment_methods":[{"code":"wallet","label":"Guthaben","available":true},)"
               R"({"code":"stripe","label":"Karte","available":false,"message":"Wartung"}],"count":2})",
     .result = R"([{"code":"wallet","label":"Guthaben","available":true,"message":null},)"
               R"({"code":"stripe","label":"Karte","available":false,"message":"Wartung"}])",
     .errorPrefix = "payment methods"},
    {.name = "CheckoutPreview with a server name",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.CheckoutPreview(ctx, "tok", namedItem)); },
     .method = "POST",
     .target = "/api/v1/checkout/preview",
     .body = R"({"items":[{"product_id":"p-ark-20","quantity":1,"server_name":"Inselwelt"}]})",
     .answer = R"({"preview":{"currency":"EUR","recurring_subtotal_cents":1500,"setup_fee_total_cents":0,)"
               R"("subtotal_cents":1500,"tax_cents":0,"total_cents":1500,"wallet_balance_cents":2000,)"
               R"("wallet_sufficient":true,"placement_available":true,"checkout_available":true},)"
               R"("pricing_notice":{"small_business":true,"text":"Kleinunternehmer"},)"
               R"("checkout_legal":{"required":true,"notice_version":"2025-01",)"
               R"("early_performance_request_required":true,"withdrawal_acknowledgement_required":true}})",
     .result = R"({"preview":{"currency":"EUR","recurring_subtotal_cents":1500,"setup_fee_total_cents":0,)"
               R"("subtotal_cents":1500,"tax_cents":0,"total_cents":1500,"wallet_balance_cents":2000,)"
               R"("wallet_sufficient":true,"placement_available":true,"checkout_available":true},)"
               R"("pricing_notice":{"small_business":true,"text":"Kleinunternehmer"},)"
               R"("checkout_legal":{"required":true,"notice_version":"2025-01",)"
               R"("early_performance_request_required":true,"withdrawal_acknowledgement_required":true}})",
     .errorPrefix = "checkout preview"},
    {.name = "CheckoutPreview without a server name",
     .call =
         [](const CustomerClient& c, const Context& ctx) {
           // ServerName stays unset, and the expected body has no server_name at all. This differs
           // from the account profile update, where unset members are sent as null.
           return asJSON(c.CheckoutPreview(ctx, "tok", {{.ProductID = "p-ark-20", .Quantity = 1}}));
         },
     .method = "POST",
     .target = "/api/v1/checkout/preview",
     .body = R"({"items":[{"product_id":"p-ark-20","quantity":1}]})",
     .answer = R"({"preview":{"currency":"EUR"}})",
     .errorPrefix = "checkout preview"},
    checkoutRow("CheckoutWallet keeps neither redirect", &CustomerClient::CheckoutWallet,
                "/api/v1/checkout/wallet",
                text({R"({"created":true,"order_id":"o-1","stripe":)", stripeRedirect, R"(,"bank_transfer":)",
                      bankTransfer, "}"}),
                R"({"created":true})", "wallet checkout"),
    {.name = "CheckoutWallet sends both confirmations as given",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.CheckoutWallet(ctx, "tok", order(false, true))); },
     .method = "POST",
     .target = "/api/v1/checkout/wallet",
     .body =
         R"({"early_performance_requested":false,"idempotency_key":"tavonix-00112233445566778899aabbccddeeff",)"
         R"("items":[{"product_id":"p-ark-20","quantity":1,"server_name":"Inselwelt"}],)"
         R"("withdrawal_acknowledged":true})",
     .answer = R"({"created":false})",
     .result = R"({"created":false})",
     .errorPrefix = "wallet checkout"},
    checkoutRow(
        "CheckoutStripe", &CustomerClient::CheckoutStripe, "/api/v1/checkout/stripe",
        text({R"({"created":true,"stripe":)", stripeRedirect, R"(,"bank_transfer":)", bankTransfer, "}"}),
        text({R"({"created":true,"stripe":)", stripeRedirect, "}"}), "stripe checkout"),
    checkoutRow("CheckoutStripe without a redirect still carries one", &CustomerClient::CheckoutStripe,
                "/api/v1/checkout/stripe", R"({"created":true})",
                text({R"({"created":true,"stripe":)", emptyStripe, "}"}), "stripe checkout"),
    checkoutRow(
        "CheckoutBankTransfer", &CustomerClient::CheckoutBankTransfer, "/api/v1/checkout/bank-transfer",
        text({R"({"created":true,"stripe":)", stripeRedirect, R"(,"bank_transfer":)", bankTransfer, "}"}),
        text({R"({"created":true,"bank_transfer":)", bankTransfer, "}"}), "bank transfer checkout"),
    checkoutRow(
        "CheckoutBankTransfer without instructions still carries them", &CustomerClient::CheckoutBankTransfer,
        "/api/v1/checkout/bank-transfer", R"({"created":false,"bank_transfer":null})",
        text({R"({"created":false,"bank_transfer":)", emptyBankTransfer, "}"}), "bank transfer checkout"),
    {.name = "BillingOverview",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.BillingOverview(ctx, "tok")); },
     .method = "GET",
     .target = "/api/v1/billing/overview",
     .answer = R"({"wallet":{"currency":"EUR","balance_cents":1250},"open_amount_cents":1190})",
     .result =
         R"({"wallet":{"currency":"EUR","balance_cents":1250},"open_amount_cents":1190,"next_due_at":null})",
     .errorPrefix = "billing overview request"},
    {.name = "WalletTopups",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.WalletTopups(ctx, "tok", 100)); },
     .method = "GET",
     .target = "/api/v1/billing/wallet/topups?limit=100",
     .answer = text(
         {R"({"topups":[)", topup,
          R"(],"count":7,"limits":{"min_amount_cents":500,"max_amount_cents":50000,"currency":"EUR"}})"}),
     .result = text(
         {R"({"topups":[)", topup,
          R"(],"count":7,"limits":{"min_amount_cents":500,"max_amount_cents":50000,"currency":"EUR"}})"}),
     .errorPrefix = "wallet topups"},
    {.name = "WalletTopups limit clamped up",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.WalletTopups(ctx, "tok", 0)); },
     .method = "GET",
     .target = "/api/v1/billing/wallet/topups?limit=1",
     .errorPrefix = "wallet topups"},
    {.name = "WalletTopups limit clamped down",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.WalletTopups(ctx, "tok", 201)); },
     .method = "GET",
     .target = "/api/v1/billing/wallet/topups?limit=200",
     .errorPrefix = "wallet topups"},
    topupRow("WalletTopupStripe", &CustomerClient::WalletTopupStripe, "/api/v1/billing/wallet/topups/stripe",
             2500,
             text({R"({"created":true,"topup":)", topup, R"(,"stripe":)", stripeRedirect,
                   R"(,"bank_transfer":)", bankTransfer, "}"}),
             text({R"({"created":true,"topup":)", topup, R"(,"stripe":)", stripeRedirect, "}"}),
             "stripe wallet topup"),
    topupRow("WalletTopupStripe without a redirect still carries one", &CustomerClient::WalletTopupStripe,
             "/api/v1/billing/wallet/topups/stripe", 2500, text({R"({"created":true,"topup":)", topup, "}"}),
             text({R"({"created":true,"topup":)", topup, R"(,"stripe":)", emptyStripe, "}"}),
             "stripe wallet topup"),
    topupRow("WalletTopupBankTransfer", &CustomerClient::WalletTopupBankTransfer,
             "/api/v1/billing/wallet/topups/bank-transfer", 1,
             text({R"({"created":true,"topup":)", topup, R"(,"stripe":)", stripeRedirect,
                   R"(,"bank_transfer":)", bankTransfer, "}"}),
             text({R"({"created":true,"topup":)", topup, R"(,"bank_transfer":)", bankTransfer, "}"}),
             "bank transfer wallet topup"),
    topupRow("WalletTopupBankTransfer without instructions still carries them",
             &CustomerClient::WalletTopupBankTransfer, "/api/v1/billing/wallet/topups/bank-transfer", 1,
             text({R"({"created":true,"topup":)", topup, "}"}),
             text({R"({"created":true,"topup":)", topup, R"(,"bank_transfer":)", emptyBankTransfer, "}"}),
             "bank transfer wallet topup"),
    invoicesRow(100, "/api/v1/billing/invoices?limit=100"),
    invoicesRow(-1, "/api/v1/billing/invoices?limit=1"),
    invoicesRow(999, "/api/v1/billing/invoices?limit=200"),
    {.name = "Invoice is one flat object with its items",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.Invoice(ctx, "tok", "inv/1 a")); },
     .method = "GET",
     .target = "/api/v1/billing/invoices/inv%2F1%20a",
     .answer =
         R"({"invoice":{"id":"inv/1 a","invoice_number":"RE-2025-0001","status":"open","currency":"EUR",)"
         R"("subtotal_cents":1000,"tax_cents":190,"total_cents":1190,"issued_at":"2025-03-01T10:00:00Z",)"
         R"("due_at":"2025-03-15T10:00:00Z","items":[{"product_id":"p-ark-20","description":"ARK 20 Slots",)"
         R"("quantity":1,"unit_amount_cents":1000,"line_total_cents":1000}]}})",
     .result =
         R"({"id":"inv/1 a","invoice_number":"RE-2025-0001","status":"open","currency":"EUR",)"
         R"("subtotal_cents":1000,"tax_cents":190,"total_cents":1190,"issued_at":"2025-03-01T10:00:00Z",)"
         R"("due_at":"2025-03-15T10:00:00Z","paid_at":null,"items":[{"product_id":"p-ark-20",)"
         R"("product_sku":null,"product_name":null,"description":"ARK 20 Slots","quantity":1,)"
         R"("unit_amount_cents":1000,"line_total_cents":1000}]})",
     .errorPrefix = "invoice"},
    {.name = "PayInvoiceWallet",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.PayInvoiceWallet(ctx, "tok", "inv-1")); },
     .method = "POST",
     .target = "/api/v1/billing/invoices/inv-1/pay-wallet",
     .answer = R"({"invoice":{"id":"inv-1","status":"paid","paid_at":"2025-03-02T09:00:00Z"}})",
     .result = R"({"id":"inv-1","invoice_number":"","status":"paid","currency":"","subtotal_cents":0,)"
               R"("tax_cents":0,"total_cents":0,"issued_at":null,"due_at":null,)"
               R"("paid_at":"2025-03-02T09:00:00Z","items":null})",
     .errorPrefix = "pay invoice wallet"},
    {.name = "BillingAdjustments",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.BillingAdjustments(ctx, "tok", 100)); },
     .method = "GET",
     .target = "/api/v1/billing/adjustments?limit=100",
     .answer =
         R"({"adjustments":[{"id":"adj-1","invoice_id":"inv-1","invoice_number":"RE-2025-0001",)"
         R"("type":"credit","amount_cents":-500,"currency":"EUR","provider":"wallet",)"
         R"("reason_code":"goodwill","source":"support","created_at":"2025-03-03T08:00:00Z"}],"count":1})",
     .errorPrefix = "billing adjustments"},
    {.name = "BillingAdjustments limit clamped",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.BillingAdjustments(ctx, "tok", 5000)); },
     .method = "GET",
     .target = "/api/v1/billing/adjustments?limit=200",
     .answer = R"({"adjustments":[]})",
     .result = "[]",
     .errorPrefix = "billing adjustments"},
    {.name = "SubscriptionEvents pass the platform's members through",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.SubscriptionEvents(ctx, "tok", "sub 1", 200)); },
     .method = "GET",
     .target = "/api/v1/subscriptions/sub%201/events?limit=200",
     .answer = R"({"events":[{"id":"ev-1","type":"renewed","previous_status":"active","new_status":"active",)"
               R"("actor_type":"system","version_before":{"plan":"ark-20","seq":3},"version_after":4,)"
               R"("metadata":null,"created_at":"2025-03-01T00:00:00Z"},{"id":"ev-2","type":"note",)"
               R"("actor_type":"user","version_before":"v1","version_after":[true],)"
               R"("metadata":{"k":"v"},"created_at":"2025-03-02T00:00:00Z"}],"count":2})",
     .result = R"([{"id":"ev-1","type":"renewed","previous_status":"active","new_status":"active",)"
               R"("reason_code":null,"actor_type":"system","correlation_id":null,)"
               R"("version_before":{"plan":"ark-20","seq":3},"version_after":4,"metadata":null,)"
               R"("created_at":"2025-03-01T00:00:00Z"},{"id":"ev-2","type":"note","previous_status":null,)"
               R"("new_status":null,"reason_code":null,"actor_type":"user","correlation_id":null,)"
               R"("version_before":"v1","version_after":[true],"metadata":{"k":"v"},)"
               R"("created_at":"2025-03-02T00:00:00Z"}])",
     .errorPrefix = "subscription events"},
    {.name = "SubscriptionEvents limit clamped",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.SubscriptionEvents(ctx, "tok", "sub-1", 0)); },
     .method = "GET",
     .target = "/api/v1/subscriptions/sub-1/events?limit=1",
     .errorPrefix = "subscription events"},
};

// The rows are independent of one another, so a new endpoint needs only another entry in
// commerceCases and no test of its own.
TEST(CommerceEndpointsTest, Table) {
  for (const EndpointCase& row : commerceCases) testing::runEndpointCase(row);
}

// The writes whose result comes from the answer must not take an empty
// success answer for one.
TEST(CommerceEndpointsTest, EmptySuccessAnswersFailToDecode) {
  // Status 204 counts as success and brings no body, so the failure expected below can come only
  // from decoding and not from the status.
  testing::FakeServer server(
      [](const testing::RecordedRequest&, httplib::Response& response) { response.status = 204; });
  const CustomerClient client(server.url());
  const Context ctx = Context::background().withTimeout(std::chrono::seconds(10));

  // The three calls return different result types; asJSON turns them into one type so that they
  // fit into a single list. The requests are sent while this list is being built, and the loop
  // below only looks at the outcomes. Each text is the error prefix of its call, the same one its
  // table rows use.
  const std::vector<std::pair<std::string, Result<json::Value>>> answers = {
      {"wallet checkout", asJSON(client.CheckoutWallet(ctx, "tok", order(true, true)))},
      {"bank transfer wallet topup", asJSON(client.WalletTopupBankTransfer(ctx, "tok", 100, key))},
      {"pay invoice wallet", asJSON(client.PayInvoiceWallet(ctx, "tok", "inv-1"))},
  };
  for (const auto& [prefix, answer] : answers) {
    // Stops the test if a call succeeded, because the next line reads the error, which exists only
    // on failure.
    ASSERT_FALSE(answer) << prefix;
    // The full text is compared, for example "wallet checkout: decode response: unexpected end of
    // JSON input". The caller thus learns which operation failed and that the answer was at fault.
    // A default result here would be worse than an error, since it would look like a real checkout
    // or invoice.
    EXPECT_EQ(answer.error().text(), prefix + ": decode response: unexpected end of JSON input");
  }
}

}  // namespace
}  // namespace tavonix::api
