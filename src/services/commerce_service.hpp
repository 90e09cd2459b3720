#pragma once

#include <cstdint>
#include <string>

#include "api/customer_client.hpp"
#include "core/error.hpp"
#include "core/json/record.hpp"
#include "models/catalog.hpp"
#include "models/commerce_billing.hpp"
#include "models/commerce_checkout.hpp"
#include "platform/uri_opener.hpp"
#include "services/preamble.hpp"

namespace tavonix::services {

// The one order line of a preview or checkout: the trimmed product id
// (PRODUCT_ID_REQUIRED when blank), quantity 1, and the trimmed server name
// unless it is blank.
Result<models::CheckoutItemInput> checkoutItem(const std::string& productID, const std::string& serverName);

// The bound service behind the shop, the checkout, the wallet and the
// billing pages. It keeps nothing between calls. Every order and top-up
// carries a fresh idempotency key, so a repeated attempt is a new order
// only when the user asks again. Payment pages open in the system browser
// only as an https URL with a host and without user information.
class CommerceService {
 public:
  CommerceService(TokenSource tokenForAPI, api::CustomerClient customer, platform::UriOpener openURI);

  // Public reads: no token.
  Result<json::List<models::StoreProduct>> Products() const;
  Result<models::PublicGameCatalog> GameCatalog() const;
  Result<json::List<models::PaymentMethod>> PaymentMethods() const;

  Result<models::CheckoutPreviewResult> Preview(const std::string& productID,
                                                const std::string& serverName) const;
  // The confirmations go to the platform exactly as given.
  Result<models::CheckoutResult> CheckoutWallet(const std::string& productID, const std::string& serverName,
                                                bool earlyPerformanceRequested,
                                                bool withdrawalAcknowledged) const;
  // Fails with STRIPE_CHECKOUT_URL_INVALID when the answer has no usable
  // payment page (the order may exist already; nothing is undone).
  Result<models::CheckoutResult> CheckoutStripe(const std::string& productID, const std::string& serverName,
                                                bool earlyPerformanceRequested,
                                                bool withdrawalAcknowledged) const;
  Result<models::CheckoutResult> CheckoutBankTransfer(const std::string& productID,
                                                      const std::string& serverName,
                                                      bool earlyPerformanceRequested,
                                                      bool withdrawalAcknowledged) const;

  Result<models::WalletTopupOverview> WalletTopups() const;
  // Amounts of 0 or less fail with TOPUP_AMOUNT_INVALID; the platform
  // enforces its own limits.
  Result<models::WalletTopupResult> WalletTopupStripe(std::int64_t amountCents) const;
  Result<models::WalletTopupResult> WalletTopupBankTransfer(std::int64_t amountCents) const;

  Result<json::List<models::InvoiceSummary>> Invoices() const;
  // A blank id fails with INVOICE_ID_REQUIRED.
  Result<models::InvoiceDetail> Invoice(const std::string& invoiceID) const;
  Result<models::InvoiceDetail> PayInvoiceWallet(const std::string& invoiceID) const;
  Result<json::List<models::BillingAdjustment>> Adjustments() const;
  // A blank id fails with SUBSCRIPTION_ID_REQUIRED.
  Result<json::List<models::SubscriptionEvent>> SubscriptionEvents(const std::string& subscriptionID) const;

 private:
  using CheckoutCall = Result<models::CheckoutResult> (api::CustomerClient::*)(
      const Context&, std::string_view, const api::CheckoutOrder&) const;
  Result<models::CheckoutResult> checkout(CheckoutCall call, const std::string& productID,
                                          const std::string& serverName, bool earlyPerformanceRequested,
                                          bool withdrawalAcknowledged) const;
  using TopupCall = Result<models::WalletTopupResult> (api::CustomerClient::*)(const Context&,
                                                                               std::string_view, std::int64_t,
                                                                               std::string_view) const;
  Result<models::WalletTopupResult> topup(TopupCall call, std::int64_t amountCents) const;
  // Opens the checked, trimmed payment page.
  Status openPaymentPage(const std::optional<models::StripeRedirect>& stripe) const;

  TokenSource tokenForAPI_;
  api::CustomerClient customer_;
  platform::UriOpener openURI_;
};

}  // namespace tavonix::services
