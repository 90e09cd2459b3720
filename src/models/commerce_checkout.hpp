/*
 * Models the shop's products and the checkout, from the order lines sent out, through the price
 * preview, to the result with its payment instructions. Each struct has a recordOf table that maps
 * JSON keys to members. The structs compute nothing: totals, wallet sufficiency and availability
 * are values of their own. StripeRedirect and BankTransferInstructions are also used by the wallet
 * top-up result, so a change to them or their tables reaches both flows.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/json/record.hpp"

namespace tavonix::models {

struct ProductAvailability {
  // False until filled in, so a default-built product cannot be ordered.
  bool Orderable = false;
  std::string Code;
  std::string Label;
};

// Amounts are cents throughout; the client never converts or rounds them.
struct StoreProduct {
  std::string ID;
  std::string Name;
  std::optional<std::string> PlatformProfile;
  std::optional<std::string> ShopShortDescription;
  std::optional<std::string> ShopImageURL;
  std::optional<std::string> ShopBadge;
  bool Featured = false;
  // No value is not the same as zero slots; test it before showing or comparing a number.
  std::optional<std::int64_t> Slots;
  // The only amount in this record, and it has no currency beside it; recurring amounts and the
  // currency are found in CheckoutPreview.
  std::int64_t SetupFeeCents = 0;
  std::int64_t BackupLimit = 0;
  std::int64_t BillingPeriodDays = 0;
  ProductAvailability Availability;
};

// One order line of a preview or checkout body.
struct CheckoutItemInput {
  std::string ProductID;
  // Starts at zero, so whoever builds an order line has to set it.
  std::int64_t Quantity = 0;
  // When unset, the key is left out of the body; an empty string would still be sent as a name.
  std::optional<std::string> ServerName;
};

struct CheckoutPreview {
  std::string Currency;
  // Recurring and one-off parts are kept apart from the subtotal, tax and total. All five are
  // stored values, and nothing here checks that they agree.
  std::int64_t RecurringSubtotalCents = 0;
  std::int64_t SetupFeeTotalCents = 0;
  std::int64_t SubtotalCents = 0;
  std::int64_t TaxCents = 0;
  std::int64_t TotalCents = 0;
  std::int64_t WalletBalanceCents = 0;
  // A separate flag, not worked out here from the balance and TotalCents. The two flags after it
  // are independent as well, so a sufficient wallet does not imply that checkout is available.
  bool WalletSufficient = false;
  bool PlacementAvailable = false;
  bool CheckoutAvailable = false;
};

// A flag for logic and a text for display; nothing here ties one to the other.
struct PricingNotice {
  bool SmallBusiness = false;
  std::string Text;
};

struct CheckoutLegal {
  // The flags start false, so a default-built value looks like "nothing required" even though no
  // answer has been filled in.
  bool Required = false;
  // Text, so compare it for equality only; as strings, "10" sorts before "9".
  std::string NoticeVersion;
  bool EarlyPerformanceRequestRequired = false;
  bool WithdrawalAcknowledgementRequired = false;
};

// Two members share their type's name, so their types are spelt qualified.
struct CheckoutPreviewResult {
  CheckoutPreview Preview;
  // Written bare, the name would mean the type at first and the member afterwards, which C++ does
  // not allow within one class.
  models::PricingNotice PricingNotice;
  models::CheckoutLegal CheckoutLegal;
};

struct StripeRedirect {
  // Neither member is optional: if there is a redirect at all, it has both the session and the
  // URL.
  std::string SessionID;
  std::string CheckoutURL;
};

struct BankTransferInstructions {
  std::string AccountHolder;
  // Kept as text, which preserves letters, leading zeros and any grouping.
  std::string IBAN;
  std::string BIC;
  std::string BankName;
  std::string Reference;
  // The amount and currency of the transfer travel with the instructions, so they can be shown
  // without the order or top-up they belong to.
  std::int64_t AmountCents = 0;
  std::string Currency;
};

// A wallet checkout carries neither redirect; the front end tells the kinds
// apart by which member is there at all.
struct CheckoutResult {
  // Says nothing about how to pay; that depends on which of the two optionals below is set.
  bool Created = false;
  std::optional<StripeRedirect> Stripe;
  std::optional<BankTransferInstructions> BankTransfer;
};

}  // namespace tavonix::models

namespace tavonix::json {

template <>
inline const auto recordOf<models::ProductAvailability> = record<models::ProductAvailability>(
    "ProductAvailability", field("orderable", &models::ProductAvailability::Orderable),
    field("code", &models::ProductAvailability::Code), field("label", &models::ProductAvailability::Label));

// The optional members here are plain fields, in contrast to server_name in the next table.
// "availability" nests the record described just above.
template <>
inline const auto recordOf<models::StoreProduct> = record<models::StoreProduct>(
    "StoreProduct", field("id", &models::StoreProduct::ID), field("name", &models::StoreProduct::Name),
    field("platform_profile", &models::StoreProduct::PlatformProfile),
    field("shop_short_description", &models::StoreProduct::ShopShortDescription),
    field("shop_image_url", &models::StoreProduct::ShopImageURL),
    field("shop_badge", &models::StoreProduct::ShopBadge), field("featured", &models::StoreProduct::Featured),
    field("slots", &models::StoreProduct::Slots),
    field("setup_fee_cents", &models::StoreProduct::SetupFeeCents),
    field("backup_limit", &models::StoreProduct::BackupLimit),
    field("billing_period_days", &models::StoreProduct::BillingPeriodDays),
    field("availability", &models::StoreProduct::Availability));

// Only the server name may be missing from an order line; product_id and quantity are written each
// time, a zero quantity included.
template <>
inline const auto recordOf<models::CheckoutItemInput> = record<models::CheckoutItemInput>(
    "CheckoutItemInput", field("product_id", &models::CheckoutItemInput::ProductID),
    field("quantity", &models::CheckoutItemInput::Quantity),
    field("server_name", &models::CheckoutItemInput::ServerName, omitWhenAbsent));

// Keys with "_cents" hold whole cents, and the suffix is part of the JSON format; dropping it on
// one side alone would break the match.
template <>
inline const auto recordOf<models::CheckoutPreview> = record<models::CheckoutPreview>(
    "CheckoutPreview", field("currency", &models::CheckoutPreview::Currency),
    field("recurring_subtotal_cents", &models::CheckoutPreview::RecurringSubtotalCents),
    field("setup_fee_total_cents", &models::CheckoutPreview::SetupFeeTotalCents),
    field("subtotal_cents", &models::CheckoutPreview::SubtotalCents),
    field("tax_cents", &models::CheckoutPreview::TaxCents),
    field("total_cents", &models::CheckoutPreview::TotalCents),
    field("wallet_balance_cents", &models::CheckoutPreview::WalletBalanceCents),
    field("wallet_sufficient", &models::CheckoutPreview::WalletSufficient),
    field("placement_available", &models::CheckoutPreview::PlacementAvailable),
    field("checkout_available", &models::CheckoutPreview::CheckoutAvailable));

template <>
inline const auto recordOf<models::PricingNotice> = record<models::PricingNotice>(
    "PricingNotice", field("small_business", &models::PricingNotice::SmallBusiness),
    field("text", &models::PricingNotice::Text));

template <>
inline const auto recordOf<models::CheckoutLegal> = record<models::CheckoutLegal>(
    "CheckoutLegal", field("required", &models::CheckoutLegal::Required),
    field("notice_version", &models::CheckoutLegal::NoticeVersion),
    field("early_performance_request_required", &models::CheckoutLegal::EarlyPerformanceRequestRequired),
    field("withdrawal_acknowledgement_required", &models::CheckoutLegal::WithdrawalAcknowledgementRequired));

// Gathers three nested objects under separate keys, so equal key names within them could not
// collide.
template <>
inline const auto recordOf<models::CheckoutPreviewResult> = record<models::CheckoutPreviewResult>(
    "CheckoutPreviewResult", field("preview", &models::CheckoutPreviewResult::Preview),
    field("pricing_notice", &models::CheckoutPreviewResult::PricingNotice),
    field("checkout_legal", &models::CheckoutPreviewResult::CheckoutLegal));

// Used for "stripe" in both the checkout and the top-up result, so a renamed key affects both.
template <>
inline const auto recordOf<models::StripeRedirect> =
    record<models::StripeRedirect>("StripeRedirect", field("session_id", &models::StripeRedirect::SessionID),
                                   field("checkout_url", &models::StripeRedirect::CheckoutURL));

// Shared in the same way under "bank_transfer". The keys are lower case while IBAN and BIC are
// not; the string decides, not the member's name.
template <>
inline const auto recordOf<models::BankTransferInstructions> = record<models::BankTransferInstructions>(
    "BankTransferInstructions", field("account_holder", &models::BankTransferInstructions::AccountHolder),
    field("iban", &models::BankTransferInstructions::IBAN),
    field("bic", &models::BankTransferInstructions::BIC),
    field("bank_name", &models::BankTransferInstructions::BankName),
    field("reference", &models::BankTransferInstructions::Reference),
    field("amount_cents", &models::BankTransferInstructions::AmountCents),
    field("currency", &models::BankTransferInstructions::Currency));

// omitWhenAbsent is essential here: a null would leave the key in place, and a wallet checkout
// would then look as if it had a redirect.
template <>
inline const auto recordOf<models::CheckoutResult> = record<models::CheckoutResult>(
    "CheckoutResult", field("created", &models::CheckoutResult::Created),
    field("stripe", &models::CheckoutResult::Stripe, omitWhenAbsent),
    field("bank_transfer", &models::CheckoutResult::BankTransfer, omitWhenAbsent));

}  // namespace tavonix::json
