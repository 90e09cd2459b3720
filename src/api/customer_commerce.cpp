/*
 * Sends the product, checkout, wallet top-up, invoice and subscription requests of CustomerClient
 * and hands back the payload of the JSON answer. A method builds its address, adds a query or a
 * body from the small helpers where one is needed, and lets getJSON or sendJSONDecode fill an
 * answer type. Where the payload sits under a named key, that type is a private envelope whose
 * recordOf entry ties keys to members, and the method moves the payload out of it. A failed call
 * returns at once with the error wrapped under a label of that method, so no payload is read from
 * it.
 */
#include <string>

#include "api/customer_client.hpp"
#include "api/query_bounds.hpp"

namespace tavonix::api {
namespace {

// An envelope mirrors the outer object of one answer, here an object whose products key holds the
// list. The unnamed namespace keeps these types local to the source file, so another one can
// declare an envelope of the same name without a clash.
struct ProductsEnvelope {
  json::List<models::StoreProduct> Products;
};

struct PaymentMethodsEnvelope {
  json::List<models::PaymentMethod> PaymentMethods;
};

// Each checkout reads only its own redirect; a redirect the answer lacks
// decodes as the empty record, so the result always carries it.
struct WalletCheckoutEnvelope {
  bool Created = false;
};

struct StripeCheckoutEnvelope {
  bool Created = false;
  models::StripeRedirect Stripe;
};

struct BankTransferCheckoutEnvelope {
  bool Created = false;
  models::BankTransferInstructions BankTransfer;
};

// Unlike a checkout envelope, a top-up envelope also carries the top-up record, next to the one
// redirect that belongs to its payment route.
struct StripeTopupEnvelope {
  bool Created = false;
  models::WalletTopup Topup;
  models::StripeRedirect Stripe;
};

struct BankTransferTopupEnvelope {
  bool Created = false;
  models::WalletTopup Topup;
  models::BankTransferInstructions BankTransfer;
};

struct InvoicesEnvelope {
  json::List<models::InvoiceSummary> Invoices;
};

// Shared by Invoice and PayInvoiceWallet, whose answers both hold the invoice under the same key,
// so a change here reaches both calls.
struct InvoiceEnvelope {
  models::InvoiceDetail Invoice;
};

struct AdjustmentsEnvelope {
  json::List<models::BillingAdjustment> Adjustments;
};

struct SubscriptionEventsEnvelope {
  json::List<models::SubscriptionEvent> Events;
};

}  // namespace
}  // namespace tavonix::api

namespace tavonix::json {

// A specialisation must stand in the namespace of its template or one around it, hence the switch
// to tavonix::json and back. It must also come before the first call that decodes its envelope,
// because a template may not be specialised for a type after it has been instantiated for it. The
// api:: names still find the envelopes, as members of an unnamed namespace are visible in the
// enclosing one.
template <>
inline const auto recordOf<api::ProductsEnvelope> =
    record<api::ProductsEnvelope>("productsEnvelope", field("products", &api::ProductsEnvelope::Products));

// The JSON key is the string, not the member name: payment_methods is read into PaymentMethods, so
// renaming the member leaves the key as it is.
template <>
inline const auto recordOf<api::PaymentMethodsEnvelope> = record<api::PaymentMethodsEnvelope>(
    "paymentMethodsEnvelope", field("payment_methods", &api::PaymentMethodsEnvelope::PaymentMethods));

template <>
inline const auto recordOf<api::WalletCheckoutEnvelope> = record<api::WalletCheckoutEnvelope>(
    "walletCheckoutEnvelope", field("created", &api::WalletCheckoutEnvelope::Created));

template <>
inline const auto recordOf<api::StripeCheckoutEnvelope> = record<api::StripeCheckoutEnvelope>(
    "stripeCheckoutEnvelope", field("created", &api::StripeCheckoutEnvelope::Created),
    field("stripe", &api::StripeCheckoutEnvelope::Stripe));

template <>
inline const auto recordOf<api::BankTransferCheckoutEnvelope> = record<api::BankTransferCheckoutEnvelope>(
    "bankTransferCheckoutEnvelope", field("created", &api::BankTransferCheckoutEnvelope::Created),
    field("bank_transfer", &api::BankTransferCheckoutEnvelope::BankTransfer));

template <>
inline const auto recordOf<api::StripeTopupEnvelope> = record<api::StripeTopupEnvelope>(
    "stripeTopupEnvelope", field("created", &api::StripeTopupEnvelope::Created),
    field("topup", &api::StripeTopupEnvelope::Topup), field("stripe", &api::StripeTopupEnvelope::Stripe));

template <>
inline const auto recordOf<api::BankTransferTopupEnvelope> = record<api::BankTransferTopupEnvelope>(
    "bankTransferTopupEnvelope", field("created", &api::BankTransferTopupEnvelope::Created),
    field("topup", &api::BankTransferTopupEnvelope::Topup),
    field("bank_transfer", &api::BankTransferTopupEnvelope::BankTransfer));

template <>
inline const auto recordOf<api::InvoicesEnvelope> =
    record<api::InvoicesEnvelope>("invoicesEnvelope", field("invoices", &api::InvoicesEnvelope::Invoices));

template <>
inline const auto recordOf<api::InvoiceEnvelope> =
    record<api::InvoiceEnvelope>("invoiceEnvelope", field("invoice", &api::InvoiceEnvelope::Invoice));

template <>
inline const auto recordOf<api::AdjustmentsEnvelope> = record<api::AdjustmentsEnvelope>(
    "adjustmentsEnvelope", field("adjustments", &api::AdjustmentsEnvelope::Adjustments));

template <>
inline const auto recordOf<api::SubscriptionEventsEnvelope> = record<api::SubscriptionEventsEnvelope>(
    "subscriptionEventsEnvelope", field("events", &api::SubscriptionEventsEnvelope::Events));

}  // namespace tavonix::json

namespace tavonix::api {
namespace {

// Every list of this area takes a limit of 1 to 200.
QueryParams limitQuery(std::int64_t limit) {
  return {{"limit", boundedParam(limit, 1, 200)}};
}

// The three checkout routes share this body, so they differ only in path and in the answer they
// decode. The flags and the idempotency key are taken from the order as they stand. No key is
// created here, so a caller repeating a checkout has to pass the same IdempotencyKey for both
// attempts to carry it.
Body checkoutBody(const CheckoutOrder& order) {
  return Body{{"early_performance_requested", order.EarlyPerformanceRequested},
              {"idempotency_key", order.IdempotencyKey},
              {"items", json::toValue(order.Items)},
              {"withdrawal_acknowledged", order.WithdrawalAcknowledged}};
}

// Both top-up routes send this body. The amount is a whole number of cents, so 12.50 has to be
// passed as 1250.
Body topupBody(std::int64_t amountCents, std::string_view idempotencyKey) {
  return Body{{"amount_cents", amountCents}, {"idempotency_key", idempotencyKey}};
}

}  // namespace

Result<json::List<models::StoreProduct>> CustomerClient::Products(const Context& ctx,
                                                                  std::int64_t limit) const {
  auto answer = getJSON<ProductsEnvelope>(ctx, url("/api/v1/products", limitQuery(limit)), "");
  if (!answer) return failWrapped("products request", answer.error());
  // The list is a member of answer, so a plain return would copy it; std::move lets the result
  // take it over. That is fine because answer ends here and is not read again.
  return std::move(answer->Products);
}

Result<json::List<models::PaymentMethod>> CustomerClient::PaymentMethods(const Context& ctx) const {
  auto answer = getJSON<PaymentMethodsEnvelope>(ctx, url("/api/v1/payment-methods"), "");
  if (!answer) return failWrapped("payment methods", answer.error());
  return std::move(answer->PaymentMethods);
}

// Sends the items alone, without the flags and the idempotency key of checkoutBody. Both encode
// the items with json::toValue, so a preview and the later checkout describe the same items in the
// same form.
Result<models::CheckoutPreviewResult> CustomerClient::CheckoutPreview(
    const Context& ctx, std::string_view token, const std::vector<models::CheckoutItemInput>& items) const {
  auto answer = sendJSONDecode<models::CheckoutPreviewResult>(
      ctx, Method::Post, url("/api/v1/checkout/preview"), token, Body{{"items", json::toValue(items)}});
  if (!answer) return failWrapped("checkout preview", answer.error());
  // The decoded type is already the return type, so the result goes back whole with nothing to
  // unpack.
  return answer;
}

Result<models::CheckoutResult> CustomerClient::CheckoutWallet(const Context& ctx, std::string_view token,
                                                              const CheckoutOrder& order) const {
  auto answer = sendJSONDecode<WalletCheckoutEnvelope>(ctx, Method::Post, url("/api/v1/checkout/wallet"),
                                                       token, checkoutBody(order));
  if (!answer) return failWrapped("wallet checkout", answer.error());
  // This route decodes no redirect, so the members not named here keep their defaults.
  return models::CheckoutResult{.Created = answer->Created};
}

Result<models::CheckoutResult> CustomerClient::CheckoutStripe(const Context& ctx, std::string_view token,
                                                              const CheckoutOrder& order) const {
  auto answer = sendJSONDecode<StripeCheckoutEnvelope>(ctx, Method::Post, url("/api/v1/checkout/stripe"),
                                                       token, checkoutBody(order));
  if (!answer) return failWrapped("stripe checkout", answer.error());
  // Designated initialisers must follow the order in which CheckoutResult declares its members, so
  // Created has to stay ahead of Stripe. BankTransfer is not named and keeps its default.
  return models::CheckoutResult{.Created = answer->Created, .Stripe = std::move(answer->Stripe)};
}

// Same steps as CheckoutStripe, but the payment kind is chosen by the path and the details come
// from the bank_transfer key, so only BankTransfer is filled beside Created.
Result<models::CheckoutResult> CustomerClient::CheckoutBankTransfer(const Context& ctx,
                                                                    std::string_view token,
                                                                    const CheckoutOrder& order) const {
  auto answer = sendJSONDecode<BankTransferCheckoutEnvelope>(
      ctx, Method::Post, url("/api/v1/checkout/bank-transfer"), token, checkoutBody(order));
  if (!answer) return failWrapped("bank transfer checkout", answer.error());
  return models::CheckoutResult{.Created = answer->Created, .BankTransfer = std::move(answer->BankTransfer)};
}

// Needs no envelope, since the outer object of the answer is itself the overview.
Result<models::BillingOverview> CustomerClient::BillingOverview(const Context& ctx,
                                                                std::string_view token) const {
  auto answer = getJSON<models::BillingOverview>(ctx, url("/api/v1/billing/overview"), token);
  if (!answer) return failWrapped("billing overview request", answer.error());
  return answer;
}

// Reads from the path under which the two methods below post new top-ups by adding stripe or
// bank-transfer to it. The limit goes into the query, while the answer is a whole overview and not
// a bare list.
Result<models::WalletTopupOverview> CustomerClient::WalletTopups(const Context& ctx, std::string_view token,
                                                                 std::int64_t limit) const {
  auto answer = getJSON<models::WalletTopupOverview>(
      ctx, url("/api/v1/billing/wallet/topups", limitQuery(limit)), token);
  if (!answer) return failWrapped("wallet topups", answer.error());
  return answer;
}

Result<models::WalletTopupResult> CustomerClient::WalletTopupStripe(const Context& ctx,
                                                                    std::string_view token,
                                                                    std::int64_t amountCents,
                                                                    std::string_view idempotencyKey) const {
  auto answer =
      sendJSONDecode<StripeTopupEnvelope>(ctx, Method::Post, url("/api/v1/billing/wallet/topups/stripe"),
                                          token, topupBody(amountCents, idempotencyKey));
  if (!answer) return failWrapped("stripe wallet topup", answer.error());
  // Topup and Stripe are separate members, so moving one leaves the other intact. Created is a
  // plain bool and is copied.
  return models::WalletTopupResult{
      .Created = answer->Created, .Topup = std::move(answer->Topup), .Stripe = std::move(answer->Stripe)};
}

// Posts the same body as WalletTopupStripe to another path. Nothing in the body tells the two
// kinds apart, so the path must match the envelope that is decoded.
Result<models::WalletTopupResult> CustomerClient::WalletTopupBankTransfer(
    const Context& ctx, std::string_view token, std::int64_t amountCents,
    std::string_view idempotencyKey) const {
  auto answer = sendJSONDecode<BankTransferTopupEnvelope>(ctx, Method::Post,
                                                          url("/api/v1/billing/wallet/topups/bank-transfer"),
                                                          token, topupBody(amountCents, idempotencyKey));
  if (!answer) return failWrapped("bank transfer wallet topup", answer.error());
  return models::WalletTopupResult{.Created = answer->Created,
                                   .Topup = std::move(answer->Topup),
                                   .BankTransfer = std::move(answer->BankTransfer)};
}

Result<json::List<models::InvoiceSummary>> CustomerClient::Invoices(const Context& ctx,
                                                                    std::string_view token,
                                                                    std::int64_t limit) const {
  auto answer = getJSON<InvoicesEnvelope>(ctx, url("/api/v1/billing/invoices", limitQuery(limit)), token);
  if (!answer) return failWrapped("invoices", answer.error());
  return std::move(answer->Invoices);
}

Result<models::InvoiceDetail> CustomerClient::Invoice(const Context& ctx, std::string_view token,
                                                      std::string_view invoiceID) const {
  // The id is put through escapePathSegment before it joins the path, because a slash or question
  // mark left in it would change which address is asked for.
  auto answer =
      getJSON<InvoiceEnvelope>(ctx, url("/api/v1/billing/invoices/" + escapePathSegment(invoiceID)), token);
  if (!answer) return failWrapped("invoice", answer.error());
  return std::move(answer->Invoice);
}

// Posts without a body: the path names the invoice and its last word names the payment. The answer
// decodes as a full InvoiceDetail, so the caller gets the invoice back without a separate Invoice
// call.
Result<models::InvoiceDetail> CustomerClient::PayInvoiceWallet(const Context& ctx, std::string_view token,
                                                               std::string_view invoiceID) const {
  auto answer = sendJSONDecode<InvoiceEnvelope>(
      ctx, Method::Post, url("/api/v1/billing/invoices/" + escapePathSegment(invoiceID) + "/pay-wallet"),
      token);
  if (!answer) return failWrapped("pay invoice wallet", answer.error());
  return std::move(answer->Invoice);
}

Result<json::List<models::BillingAdjustment>> CustomerClient::BillingAdjustments(const Context& ctx,
                                                                                 std::string_view token,
                                                                                 std::int64_t limit) const {
  auto answer =
      getJSON<AdjustmentsEnvelope>(ctx, url("/api/v1/billing/adjustments", limitQuery(limit)), token);
  if (!answer) return failWrapped("billing adjustments", answer.error());
  return std::move(answer->Adjustments);
}

Result<json::List<models::SubscriptionEvent>> CustomerClient::SubscriptionEvents(
    const Context& ctx, std::string_view token, std::string_view subscriptionID, std::int64_t limit) const {
  // Only the id is escaped, not the joined path, whose own slashes must stay separators. An id
  // such as sub7, which needs no escaping, gives /api/v1/subscriptions/sub7/events, and the limit
  // follows as a query parameter.
  auto answer = getJSON<SubscriptionEventsEnvelope>(
      ctx, url("/api/v1/subscriptions/" + escapePathSegment(subscriptionID) + "/events", limitQuery(limit)),
      token);
  if (!answer) return failWrapped("subscription events", answer.error());
  return std::move(answer->Events);
}

}  // namespace tavonix::api
