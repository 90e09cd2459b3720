/*
 * Serves the shop, checkout, wallet top-ups and billing by checking input, obtaining a token and
 * handing the request to the customer client. Catalogue and payment-method reads go out with just
 * a deadline; the account calls go through tokenAndContext, and the first step that fails returns
 * its error and ends the call. Checkouts and top-ups run through two shared helpers that take the
 * client method as a member pointer, so the payment variants differ only in that pointer and in
 * what follows. The Stripe variants add a last step: the returned payment page is checked and
 * opened in the browser.
 */
#include "services/commerce_service.hpp"

#include <chrono>
#include <string_view>
#include <utility>
#include <vector>

#include "api/idempotency.hpp"
#include "core/http/url_parts.hpp"
#include "core/text.hpp"

namespace tavonix::services {
namespace {

using namespace std::chrono_literals;

// Deadlines for one call: reads get 20 s, the payment-method list 15 s, and orders, top-ups and
// payments 30 s. Cutting off an order is costlier than cutting off a read, because the platform
// may have acted on it before the answer was lost.
constexpr auto readLimit = 20s;
constexpr auto methodsLimit = 15s;
constexpr auto orderLimit = 30s;

constexpr std::int64_t productLimit = 200;
constexpr std::int64_t topupLimit = 100;
constexpr std::int64_t invoiceLimit = 100;
constexpr std::int64_t adjustmentLimit = 100;
constexpr std::int64_t subscriptionEventLimit = 200;

// The deadline is counted from this call, so a request takes a new context instead of sharing a
// stored one whose time has already run down.
Context publicContext(Context::Clock::duration limit) {
  return Context::background().withTimeout(limit);
}

}  // namespace

// The trimmed texts are views into the caller's strings and are copied into the item, which can
// therefore outlive the arguments. A server name of " vps-1 " becomes "vps-1", while one made of
// blanks leaves ServerName untouched.
Result<models::CheckoutItemInput> checkoutItem(const std::string& productID, const std::string& serverName) {
  const std::string_view product = trimSpace(productID);
  if (product.empty()) return fail("PRODUCT_ID_REQUIRED");
  models::CheckoutItemInput item;
  item.ProductID = std::string(product);
  item.Quantity = 1;
  if (const std::string_view name = trimSpace(serverName); !name.empty()) item.ServerName = std::string(name);
  return item;
}

CommerceService::CommerceService(TokenSource tokenForAPI, api::CustomerClient customer,
                                 platform::UriOpener openURI)
    : tokenForAPI_(std::move(tokenForAPI)), customer_(std::move(customer)), openURI_(std::move(openURI)) {}

Result<json::List<models::StoreProduct>> CommerceService::Products() const {
  return customer_.Products(publicContext(readLimit), productLimit);
}

Result<models::PublicGameCatalog> CommerceService::GameCatalog() const {
  return customer_.PublicGameCatalog(publicContext(readLimit));
}

Result<json::List<models::PaymentMethod>> CommerceService::PaymentMethods() const {
  return customer_.PaymentMethods(publicContext(methodsLimit));
}

Result<models::CheckoutPreviewResult> CommerceService::Preview(const std::string& productID,
                                                               const std::string& serverName) const {
  auto item = checkoutItem(productID, serverName);
  if (!item) return fail(item.error());
  auto scope = tokenAndContext(tokenForAPI_, readLimit);
  if (!scope) return fail(scope.error());
  return customer_.CheckoutPreview(scope->ctx, scope->token, {std::move(*item)});
}

// Common path of the three checkouts; call names the client method that places the order. A
// further payment method needs a client method of the same signature and a wrapper that passes its
// address.
Result<models::CheckoutResult> CommerceService::checkout(CheckoutCall call, const std::string& productID,
                                                         const std::string& serverName,
                                                         bool earlyPerformanceRequested,
                                                         bool withdrawalAcknowledged) const {
  auto item = checkoutItem(productID, serverName);
  if (!item) return fail(item.error());
  // Made once per call and before a token is asked for: a failure here sends no order, and the
  // order built below carries this one key.
  auto key = api::newIdempotencyKey();
  if (!key) return fail(key.error());
  auto scope = tokenAndContext(tokenForAPI_, orderLimit);
  if (!scope) return fail(scope.error());
  api::CheckoutOrder order;
  order.Items.push_back(std::move(*item));
  order.EarlyPerformanceRequested = earlyPerformanceRequested;
  order.WithdrawalAcknowledged = withdrawalAcknowledged;
  order.IdempotencyKey = std::move(*key);
  return (customer_.*call)(scope->ctx, scope->token, order);
}

Result<models::CheckoutResult> CommerceService::CheckoutWallet(const std::string& productID,
                                                               const std::string& serverName,
                                                               bool earlyPerformanceRequested,
                                                               bool withdrawalAcknowledged) const {
  return checkout(&api::CustomerClient::CheckoutWallet, productID, serverName, earlyPerformanceRequested,
                  withdrawalAcknowledged);
}

Result<models::CheckoutResult> CommerceService::CheckoutStripe(const std::string& productID,
                                                               const std::string& serverName,
                                                               bool earlyPerformanceRequested,
                                                               bool withdrawalAcknowledged) const {
  auto result = checkout(&api::CustomerClient::CheckoutStripe, productID, serverName,
                         earlyPerformanceRequested, withdrawalAcknowledged);
  if (!result) return result;
  // A browser that cannot be opened fails the call as well, although the order was already
  // accepted; its result is dropped in favour of the error.
  if (Status opened = openPaymentPage(result->Stripe); !opened) return fail(opened.error());
  return result;
}

Result<models::CheckoutResult> CommerceService::CheckoutBankTransfer(const std::string& productID,
                                                                     const std::string& serverName,
                                                                     bool earlyPerformanceRequested,
                                                                     bool withdrawalAcknowledged) const {
  return checkout(&api::CustomerClient::CheckoutBankTransfer, productID, serverName,
                  earlyPerformanceRequested, withdrawalAcknowledged);
}

Result<models::WalletTopupOverview> CommerceService::WalletTopups() const {
  auto scope = tokenAndContext(tokenForAPI_, readLimit);
  if (!scope) return fail(scope.error());
  return customer_.WalletTopups(scope->ctx, scope->token, topupLimit);
}

Result<models::WalletTopupResult> CommerceService::topup(TopupCall call, std::int64_t amountCents) const {
  // Amounts are whole cents: 0 and -500 are refused before a key or a token is asked for, 1
  // passes, and 2500 means 25.00.
  if (amountCents <= 0) return fail("TOPUP_AMOUNT_INVALID");
  auto key = api::newIdempotencyKey();
  if (!key) return fail(key.error());
  auto scope = tokenAndContext(tokenForAPI_, orderLimit);
  if (!scope) return fail(scope.error());
  return (customer_.*call)(scope->ctx, scope->token, amountCents, *key);
}

Result<models::WalletTopupResult> CommerceService::WalletTopupStripe(std::int64_t amountCents) const {
  auto result = topup(&api::CustomerClient::WalletTopupStripe, amountCents);
  if (!result) return result;
  // The top-up has been requested by now, so a failure to open the page does not mean that nothing
  // was created.
  if (Status opened = openPaymentPage(result->Stripe); !opened) return fail(opened.error());
  return result;
}

Result<models::WalletTopupResult> CommerceService::WalletTopupBankTransfer(std::int64_t amountCents) const {
  return topup(&api::CustomerClient::WalletTopupBankTransfer, amountCents);
}

Status CommerceService::openPaymentPage(const std::optional<models::StripeRedirect>& stripe) const {
  // The null test must come first, since an answer without Stripe data has no URL to read. The
  // https check stands before openURI_ because the URL comes from the answer and is handed on to
  // the system.
  if (!stripe || !http::validHTTPSURL(stripe->CheckoutURL)) return fail("STRIPE_CHECKOUT_URL_INVALID");
  // The checked text is what opens, so blanks around it never reach the browser.
  return openURI_(trimSpace(stripe->CheckoutURL));
}

Result<json::List<models::InvoiceSummary>> CommerceService::Invoices() const {
  auto scope = tokenAndContext(tokenForAPI_, readLimit);
  if (!scope) return fail(scope.error());
  return customer_.Invoices(scope->ctx, scope->token, invoiceLimit);
}

Result<models::InvoiceDetail> CommerceService::Invoice(const std::string& invoiceID) const {
  const std::string_view invoice = trimSpace(invoiceID);
  if (invoice.empty()) return fail("INVOICE_ID_REQUIRED");
  auto scope = tokenAndContext(tokenForAPI_, readLimit);
  if (!scope) return fail(scope.error());
  return customer_.Invoice(scope->ctx, scope->token, invoice);
}

Result<models::InvoiceDetail> CommerceService::PayInvoiceWallet(const std::string& invoiceID) const {
  const std::string_view invoice = trimSpace(invoiceID);
  if (invoice.empty()) return fail("INVOICE_ID_REQUIRED");
  // Paying moves money, so it gets the 30 s order deadline, not the 20 s that reading the same
  // invoice gets.
  auto scope = tokenAndContext(tokenForAPI_, orderLimit);
  if (!scope) return fail(scope.error());
  return customer_.PayInvoiceWallet(scope->ctx, scope->token, invoice);
}

Result<json::List<models::BillingAdjustment>> CommerceService::Adjustments() const {
  auto scope = tokenAndContext(tokenForAPI_, readLimit);
  if (!scope) return fail(scope.error());
  return customer_.BillingAdjustments(scope->ctx, scope->token, adjustmentLimit);
}

Result<json::List<models::SubscriptionEvent>> CommerceService::SubscriptionEvents(
    const std::string& subscriptionID) const {
  // A blank id is refused here so that it never becomes part of a request; an id with blanks
  // around it, such as " sub-7 ", goes out as "sub-7".
  const std::string_view subscription = trimSpace(subscriptionID);
  if (subscription.empty()) return fail("SUBSCRIPTION_ID_REQUIRED");
  auto scope = tokenAndContext(tokenForAPI_, readLimit);
  if (!scope) return fail(scope.error());
  return customer_.SubscriptionEvents(scope->ctx, scope->token, subscription, subscriptionEventLimit);
}

}  // namespace tavonix::services
