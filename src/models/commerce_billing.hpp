/*
 * Models the wallet, top-ups, invoices, payment methods, adjustments and subscription events as
 * plain structs with one recordOf table each. Money is held as signed 64-bit cents, and totals are
 * carried as received, not calculated. A top-up result reuses the Stripe and bank transfer types
 * of the checkout header, and an invoice detail extends the invoice summary by inheritance and by
 * embedding its table. Timestamps are text, optional where the event may not have happened.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/json/record.hpp"
#include "models/commerce_checkout.hpp"

namespace tavonix::models {

// Cents only make sense together with the currency beside them: 1250 with "EUR" is 12.50 euros.
// Whole cents also avoid the rounding errors of floating point.
struct WalletBalance {
  std::string Currency;
  std::int64_t BalanceCents = 0;
};

struct BillingOverview {
  WalletBalance Wallet;
  // This amount has no currency member of its own; the only one in this record is the wallet's.
  std::int64_t OpenAmountCents = 0;
  // Absent when there is no due date to show, so test it before parsing or formatting.
  std::optional<std::string> NextDueAt;
};

struct WalletTopup {
  std::string ID;
  std::string Provider;
  std::int64_t AmountCents = 0;
  std::string Currency;
  std::string Status;
  // Both references are optional and independent of each other; neither replaces ID as the key of
  // a top-up.
  std::optional<std::string> BankReference;
  std::optional<std::string> ProviderReference;
  // May be absent, unlike CreatedAt and UpdatedAt, so a list of top-ups is better sorted by one of
  // those.
  std::optional<std::string> ConfirmedAt;
  std::string CreatedAt;
  std::string UpdatedAt;
};

// Shown to the user only; the platform enforces them.
struct WalletTopupLimits {
  // Zero is merely the value before the record is filled in, for both bounds.
  std::int64_t MinAmountCents = 0;
  std::int64_t MaxAmountCents = 0;
  std::string Currency;
};

struct WalletTopupOverview {
  json::List<WalletTopup> Topups;
  // Carried next to the list, not taken from its size; nothing here keeps them in step.
  std::int64_t Count = 0;
  WalletTopupLimits Limits;
};

// The top-up is there in every result, while the two ways to pay are optional. Test which one is
// set before reading it; the type itself does not stop both or neither from being present.
struct WalletTopupResult {
  bool Created = false;
  WalletTopup Topup;
  std::optional<StripeRedirect> Stripe;
  std::optional<BankTransferInstructions> BankTransfer;
};

struct InvoiceSummary {
  std::string ID;
  std::string InvoiceNumber;
  std::string Status;
  std::string Currency;
  // Three separate values: 1000 net, 190 tax and 1190 in total are each stored, and nothing here
  // checks that they add up. Show them as they are instead of recomputing one from the others.
  std::int64_t SubtotalCents = 0;
  std::int64_t TaxCents = 0;
  std::int64_t TotalCents = 0;
  // The three dates are optional on their own, so an invoice can have a due date and no payment
  // date.
  std::optional<std::string> IssuedAt;
  std::optional<std::string> DueAt;
  std::optional<std::string> PaidAt;
};

struct InvoiceItem {
  // The product members are optional but Description is not, so a line can be displayed without a
  // product behind it.
  std::optional<std::string> ProductID;
  std::optional<std::string> ProductSKU;
  std::optional<std::string> ProductName;
  std::string Description;
  std::int64_t Quantity = 0;
  std::int64_t UnitAmountCents = 0;
  // Stored, not multiplied out from Quantity and UnitAmountCents.
  std::int64_t LineTotalCents = 0;
};

// Inherits the summary's members, so a detail can be passed wherever a summary is expected.
// Copying it into an InvoiceSummary by value drops Items. In brace initialization the base comes
// first, as its own braced group, followed by the items.
struct InvoiceDetail : InvoiceSummary {
  json::List<InvoiceItem> Items;
};

struct PaymentMethod {
  std::string Code;
  std::string Label;
  // False until filled in, so a default-built method is not offered as usable.
  bool Available = false;
  // Optional, so code that shows an unavailable method has to cope without an explanation.
  std::optional<std::string> Message;
};

struct BillingAdjustment {
  std::string ID;
  std::string InvoiceID;
  std::string InvoiceNumber;
  // An adjustment names its invoice in every case, but payment, order and subscription may each be
  // absent.
  std::optional<std::string> PaymentID;
  std::optional<std::string> OrderID;
  std::optional<std::string> SubscriptionID;
  std::string Type;
  // Signed, and Type is free text; this record does not fix which sign stands for a credit.
  std::int64_t AmountCents = 0;
  std::string Currency;
  std::string Provider;
  std::optional<std::string> ProviderReference;
  std::string ReasonCode;
  std::optional<std::string> Note;
  std::string Source;
  std::string CreatedAt;
};

// The version and metadata members belong to the platform; the client passes them on unread.
struct SubscriptionEvent {
  std::string ID;
  std::string Type;
  // Either status may be absent, so an event need not describe a change from one status to
  // another.
  std::optional<std::string> PreviousStatus;
  std::optional<std::string> NewStatus;
  std::optional<std::string> ReasonCode;
  std::string ActorType;
  std::optional<std::string> CorrelationID;
  // json::Value keeps whatever shape arrives, be it number, text or object, so the platform can
  // change it without a change to this struct.
  json::Value VersionBefore;
  json::Value VersionAfter;
  json::Value Metadata;
  std::string CreatedAt;
};

}  // namespace tavonix::models

namespace tavonix::json {

template <>
inline const auto recordOf<models::WalletBalance> =
    record<models::WalletBalance>("WalletBalance", field("currency", &models::WalletBalance::Currency),
                                  field("balance_cents", &models::WalletBalance::BalanceCents));

// "wallet" is a nested object written by the table above, with its own currency and balance keys.
template <>
inline const auto recordOf<models::BillingOverview> =
    record<models::BillingOverview>("BillingOverview", field("wallet", &models::BillingOverview::Wallet),
                                    field("open_amount_cents", &models::BillingOverview::OpenAmountCents),
                                    field("next_due_at", &models::BillingOverview::NextDueAt));

template <>
inline const auto recordOf<models::WalletTopup> = record<models::WalletTopup>(
    "WalletTopup", field("id", &models::WalletTopup::ID), field("provider", &models::WalletTopup::Provider),
    field("amount_cents", &models::WalletTopup::AmountCents),
    field("currency", &models::WalletTopup::Currency), field("status", &models::WalletTopup::Status),
    field("bank_reference", &models::WalletTopup::BankReference),
    field("provider_reference", &models::WalletTopup::ProviderReference),
    field("confirmed_at", &models::WalletTopup::ConfirmedAt),
    field("created_at", &models::WalletTopup::CreatedAt),
    field("updated_at", &models::WalletTopup::UpdatedAt));

template <>
inline const auto recordOf<models::WalletTopupLimits> = record<models::WalletTopupLimits>(
    "WalletTopupLimits", field("min_amount_cents", &models::WalletTopupLimits::MinAmountCents),
    field("max_amount_cents", &models::WalletTopupLimits::MaxAmountCents),
    field("currency", &models::WalletTopupLimits::Currency));

// "topups" and "limits" rely on the two tables before this one, which therefore stay above it.
template <>
inline const auto recordOf<models::WalletTopupOverview> = record<models::WalletTopupOverview>(
    "WalletTopupOverview", field("topups", &models::WalletTopupOverview::Topups),
    field("count", &models::WalletTopupOverview::Count),
    field("limits", &models::WalletTopupOverview::Limits));

// omitWhenAbsent drops the key altogether instead of sending null, so a reader can tell the
// payment kind by which key exists.
template <>
inline const auto recordOf<models::WalletTopupResult> = record<models::WalletTopupResult>(
    "WalletTopupResult", field("created", &models::WalletTopupResult::Created),
    field("topup", &models::WalletTopupResult::Topup),
    field("stripe", &models::WalletTopupResult::Stripe, omitWhenAbsent),
    field("bank_transfer", &models::WalletTopupResult::BankTransfer, omitWhenAbsent));

// Serves twice: for summaries by themselves and, through embed, for the summary part of
// InvoiceDetail. A key changed here changes both.
template <>
inline const auto recordOf<models::InvoiceSummary> = record<models::InvoiceSummary>(
    "InvoiceSummary", field("id", &models::InvoiceSummary::ID),
    field("invoice_number", &models::InvoiceSummary::InvoiceNumber),
    field("status", &models::InvoiceSummary::Status), field("currency", &models::InvoiceSummary::Currency),
    field("subtotal_cents", &models::InvoiceSummary::SubtotalCents),
    field("tax_cents", &models::InvoiceSummary::TaxCents),
    field("total_cents", &models::InvoiceSummary::TotalCents),
    field("issued_at", &models::InvoiceSummary::IssuedAt), field("due_at", &models::InvoiceSummary::DueAt),
    field("paid_at", &models::InvoiceSummary::PaidAt));

template <>
inline const auto recordOf<models::InvoiceItem> =
    record<models::InvoiceItem>("InvoiceItem", field("product_id", &models::InvoiceItem::ProductID),
                                field("product_sku", &models::InvoiceItem::ProductSKU),
                                field("product_name", &models::InvoiceItem::ProductName),
                                field("description", &models::InvoiceItem::Description),
                                field("quantity", &models::InvoiceItem::Quantity),
                                field("unit_amount_cents", &models::InvoiceItem::UnitAmountCents),
                                field("line_total_cents", &models::InvoiceItem::LineTotalCents));

// embed takes over the summary's table for the base class members, so only the items need an entry
// here. Listing a summary member again would describe it twice.
template <>
inline const auto recordOf<models::InvoiceDetail> = record<models::InvoiceDetail>(
    "InvoiceDetail", embed<models::InvoiceSummary>(), field("items", &models::InvoiceDetail::Items));

template <>
inline const auto recordOf<models::PaymentMethod> = record<models::PaymentMethod>(
    "PaymentMethod", field("code", &models::PaymentMethod::Code),
    field("label", &models::PaymentMethod::Label), field("available", &models::PaymentMethod::Available),
    field("message", &models::PaymentMethod::Message));

// The optional ids are plain fields without omitWhenAbsent, unlike the payment members of
// WalletTopupResult.
template <>
inline const auto recordOf<models::BillingAdjustment> = record<models::BillingAdjustment>(
    "BillingAdjustment", field("id", &models::BillingAdjustment::ID),
    field("invoice_id", &models::BillingAdjustment::InvoiceID),
    field("invoice_number", &models::BillingAdjustment::InvoiceNumber),
    field("payment_id", &models::BillingAdjustment::PaymentID),
    field("order_id", &models::BillingAdjustment::OrderID),
    field("subscription_id", &models::BillingAdjustment::SubscriptionID),
    field("type", &models::BillingAdjustment::Type),
    field("amount_cents", &models::BillingAdjustment::AmountCents),
    field("currency", &models::BillingAdjustment::Currency),
    field("provider", &models::BillingAdjustment::Provider),
    field("provider_reference", &models::BillingAdjustment::ProviderReference),
    field("reason_code", &models::BillingAdjustment::ReasonCode),
    field("note", &models::BillingAdjustment::Note), field("source", &models::BillingAdjustment::Source),
    field("created_at", &models::BillingAdjustment::CreatedAt));

// The three json::Value members use the same field call as the typed ones; the member's type
// decides how the value is handled.
template <>
inline const auto recordOf<models::SubscriptionEvent> =
    record<models::SubscriptionEvent>("SubscriptionEvent", field("id", &models::SubscriptionEvent::ID),
                                      field("type", &models::SubscriptionEvent::Type),
                                      field("previous_status", &models::SubscriptionEvent::PreviousStatus),
                                      field("new_status", &models::SubscriptionEvent::NewStatus),
                                      field("reason_code", &models::SubscriptionEvent::ReasonCode),
                                      field("actor_type", &models::SubscriptionEvent::ActorType),
                                      field("correlation_id", &models::SubscriptionEvent::CorrelationID),
                                      field("version_before", &models::SubscriptionEvent::VersionBefore),
                                      field("version_after", &models::SubscriptionEvent::VersionAfter),
                                      field("metadata", &models::SubscriptionEvent::Metadata),
                                      field("created_at", &models::SubscriptionEvent::CreatedAt));

}  // namespace tavonix::json
