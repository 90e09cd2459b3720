/*
 * Checks how checkout, invoice, subscription and wallet records are read from an answer and
 * written for the front end. Most tests hand a JSON text to reencode and compare the result with
 * an exact text, so key order, nulls and omitted members all count. Where one member is of
 * interest, writtenMember picks it out of the encoded record. Complete answers must come back
 * unchanged, sparse ones with their defaults, and wrongly typed ones must fail as a whole.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/record.hpp"
#include "models/commerce_billing.hpp"
#include "models/commerce_checkout.hpp"
#include "support/reencode.hpp"

namespace tavonix::models {
namespace {

using testing::reencode;

// One member of a decoded answer as the front end receives it.
template <class T>
std::string writtenMember(std::string_view text, std::string_view key) {
  const auto decoded = json::decode<T>(text);
  // ASSERT_TRUE cannot be used in a function that returns a value, so the test goes on after a
  // failed decode; the next line then searches an empty value instead of reading the failed
  // result.
  EXPECT_TRUE(decoded) << decoded.error().text();
  const json::Value written = decoded ? json::toValue(*decoded) : json::Value();
  const json::Value* member = written.find(key);
  // A member written as null gives "null", a key that was left out gives "<missing>". The marker
  // cannot be mistaken for a JSON text, since a string value would carry quotes.
  return member ? json::write(*member) : "<missing>";
}

TEST(CommerceRecordsTest, CheckoutResultCarriesOnlyTheRedirectOfItsKind) {
  struct Case {
    const char* answer;
    const char* written;
  };
  // A redirect that is absent or null is left out of the output altogether. In the last row the
  // members arrive in the other order and are still written with "created" first, because the
  // record sets the order and not the answer.
  const Case cases[] = {
      {R"({"created":true})", R"({"created":true})"},
      {R"({"created":true,"stripe":null,"bank_transfer":null})", R"({"created":true})"},
      {R"({"created":true,"stripe":{"session_id":"cs_1","checkout_url":"https://pay.example/cs_1"}})",
       R"({"created":true,"stripe":{"session_id":"cs_1","checkout_url":"https://pay.example/cs_1"}})"},
      {R"({"bank_transfer":{"account_holder":"Halvenkor GmbH","iban":"DE02120300000000202051",)"
       R"("bic":"BYLADEM1001","bank_name":"Beispielbank","reference":"HK-2026-0042",)"
       R"("amount_cents":1499,"currency":"EUR"},"created":true})",
       R"({"created":true,"bank_transfer":{"account_holder":"Halvenkor GmbH","iban":"DE02120300000000202051",)"
       R"("bic":"BYLADEM1001","bank_name":"Beispielbank","reference":"HK-2026-0042",)"
       R"("amount_cents":1499,"currency":"EUR"}})"},
  };
  for (const Case& c : cases) EXPECT_EQ(reencode<CheckoutResult>(c.answer), c.written) << c.answer;

  // A top-up result follows the same rule around its always-present top-up.
  WalletTopupResult topup;
  topup.Created = true;
  topup.Topup.ID = "t1";
  const std::string written = json::encode(topup);
  // The key is searched with its quotes, so the check fails if the member is written at all, even
  // as null.
  EXPECT_EQ(written.find("\"stripe\""), std::string::npos);
  EXPECT_EQ(written.find("\"bank_transfer\""), std::string::npos);
  // The redirect is filled by position: first the session id, then the checkout URL.
  topup.Stripe = StripeRedirect{"cs_2", "https://pay.example/cs_2"};
  EXPECT_NE(json::encode(topup).find(R"("stripe":{"session_id":"cs_2")"), std::string::npos);
}

TEST(CommerceRecordsTest, CheckoutItemLeavesOutAnAbsentServerName) {
  struct Case {
    std::optional<std::string> serverName;
    const char* written;
  };
  const Case cases[] = {
      {std::nullopt, R"({"product_id":"prod-m","quantity":1})"},
      {"Abend Runde", R"({"product_id":"prod-m","quantity":1,"server_name":"Abend Runde"})"},
  };
  for (const Case& c : cases) {
    // The values follow the order of the members: product, quantity, server name. An unset name
    // must drop its key instead of sending null.
    const CheckoutItemInput item{"prod-m", 1, c.serverName};
    EXPECT_EQ(json::encode(item), c.written);
    // The same item is encoded inside a list as well, so the omission has to hold for elements
    // too.
    EXPECT_EQ(json::encode(std::vector<CheckoutItemInput>{item}), std::string("[") + c.written + "]");
  }
}

TEST(CommerceRecordsTest, InvoiceDetailIsOneFlatObjectWithItsLines) {
  const char* invoice =
      R"({"id":"inv-7","invoice_number":"HK-2026-0007","status":"open","currency":"EUR",)"
      R"("subtotal_cents":1260,"tax_cents":240,"total_cents":1500,"issued_at":"2026-03-01T10:00:00Z",)"
      R"("due_at":"2026-03-15T10:00:00Z","paid_at":null,"items":[{"product_id":"prod-m","product_sku":"GS-M",)"
      R"("product_name":"Gameserver M","description":"Gameserver M, März","quantity":1,)"
      R"("unit_amount_cents":1260,"line_total_cents":1260}]})";
  // Comparing with the input itself requires the invoice's own members first and the lines last in
  // the same object, paid_at kept as null and the umlaut in März left unescaped.
  EXPECT_EQ(reencode<InvoiceDetail>(invoice), invoice);

  const auto decoded = json::decode<InvoiceDetail>(invoice);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->InvoiceNumber, "HK-2026-0007");
  EXPECT_EQ(decoded->TotalCents, 1500);
  // The list may be unset, so it is asserted before its first line is read.
  ASSERT_TRUE(decoded->Items);
  EXPECT_EQ((*decoded->Items)[0].ProductSKU, "GS-M");

  // Without lines the list reaches the front end as null; with none as [].
  EXPECT_EQ(writtenMember<InvoiceDetail>(R"({"id":"inv-8"})", "items"), "null");
  EXPECT_EQ(writtenMember<InvoiceDetail>(R"({"id":"inv-8","items":[]})", "items"), "[]");
}

TEST(CommerceRecordsTest, SubscriptionEventPassesPlatformValuesOnAsReceived) {
  const char* values[] = {
      R"({"flags":[true,null,"x"],"plan":"m","slots":16})",
      R"(3)",
      R"(-2.5)",
      R"("v3")",
      R"(null)",
      R"(false)",
      R"([])",
      R"({})",
  };
  // One value fills version_before, version_after and metadata in turn, so each of the three must
  // take an object, number, string, null, boolean or array without changing its type. The members
  // of the object row already stand in alphabetical order, so the row does not tell whether order
  // is kept or sorted.
  for (const char* value : values) {
    const std::string answer = std::string(R"({"id":"ev1","type":"renewed","previous_status":null,)") +
                               R"("new_status":"active","reason_code":null,"actor_type":"system",)" +
                               R"("correlation_id":"c-1","version_before":)" + value +
                               R"(,"version_after":)" + value + R"(,"metadata":)" + value +
                               R"(,"created_at":"2026-03-01T10:00:00Z"})";
    EXPECT_EQ(reencode<SubscriptionEvent>(answer), answer) << value;
  }
  // Absent members reach the front end as null.
  for (const char* key : {"version_before", "version_after", "metadata"})
    EXPECT_EQ(writtenMember<SubscriptionEvent>(R"({"id":"ev2"})", key), "null") << key;
}

TEST(CommerceRecordsTest, FullAnswersKeepKeysAndOrder) {
  // Each literal below names the members in the order in which the record writes them. A new
  // member that is written even when absent must therefore be added here at its place, or the
  // comparison fails.
  const char* product =
      R"({"id":"prod-m","name":"Gameserver M","platform_profile":"standard","shop_short_description":"16 Slots",)"
      R"("shop_image_url":"https://cdn.example/m.png","shop_badge":"Beliebt","featured":true,"slots":16,)"
      R"("setup_fee_cents":0,"backup_limit":5,"billing_period_days":30,)"
      R"("availability":{"orderable":true,"code":"available","label":"Sofort verfügbar"}})";
  EXPECT_EQ(reencode<StoreProduct>(product), product);

  // The three parts stay separate nested objects, unlike the flat invoice above. The amounts are
  // whole cents and fit together: 1260 + 500 = 1760, and with 334 tax 2094.
  const char* preview =
      R"({"preview":{"currency":"EUR","recurring_subtotal_cents":1260,"setup_fee_total_cents":500,)"
      R"("subtotal_cents":1760,"tax_cents":334,"total_cents":2094,"wallet_balance_cents":3000,)"
      R"("wallet_sufficient":true,"placement_available":true,"checkout_available":true},)"
      R"("pricing_notice":{"small_business":false,"text":"inkl. MwSt."},)"
      R"("checkout_legal":{"required":true,"notice_version":"2026-01",)"
      R"("early_performance_request_required":true,"withdrawal_acknowledgement_required":true}})";
  EXPECT_EQ(reencode<CheckoutPreviewResult>(preview), preview);

  const char* topups =
      R"({"topups":[{"id":"t1","provider":"bank_transfer","amount_cents":2500,"currency":"EUR",)"
      R"("status":"pending","bank_reference":"HK-T-1","provider_reference":null,"confirmed_at":null,)"
      R"("created_at":"2026-03-01T10:00:00Z","updated_at":"2026-03-01T10:00:00Z"}],"count":1,)"
      R"("limits":{"min_amount_cents":500,"max_amount_cents":50000,"currency":"EUR"}})";
  EXPECT_EQ(reencode<WalletTopupOverview>(topups), topups);

  // The negative balance must keep its sign, and next_due_at is written back as null rather than
  // left out.
  const char* overview =
      R"({"wallet":{"currency":"EUR","balance_cents":-120},"open_amount_cents":1500,"next_due_at":null})";
  EXPECT_EQ(reencode<BillingOverview>(overview), overview);

  // Here too the unset references stay visible as null, and the credit remains a negative amount.
  const char* adjustment =
      R"({"id":"adj-1","invoice_id":"inv-7","invoice_number":"HK-2026-0007","payment_id":"pay-3",)"
      R"("order_id":null,"subscription_id":"sub-9","type":"credit","amount_cents":-500,"currency":"EUR",)"
      R"("provider":"wallet","provider_reference":null,"reason_code":"goodwill","note":"Ausfall 12.02.",)"
      R"("source":"support","created_at":"2026-03-02T08:30:00Z"})";
  EXPECT_EQ(reencode<BillingAdjustment>(adjustment), adjustment);

  const char* method = R"({"code":"stripe","label":"Karte","available":false,"message":"Wartung"})";
  EXPECT_EQ(reencode<PaymentMethod>(method), method);
}

TEST(CommerceRecordsTest, AbsentListsStayNullAndWrongTypesFailTheWholeAnswer) {
  // The absent list becomes null, but limits is written as a full object with zero amounts,
  // although the answer did not contain it.
  EXPECT_EQ(
      reencode<WalletTopupOverview>(R"({"count":0})"),
      R"({"topups":null,"count":0,"limits":{"min_amount_cents":0,"max_amount_cents":0,"currency":""}})");
  EXPECT_EQ(writtenMember<WalletTopupOverview>(R"({"topups":[],"count":0})", "topups"), "[]");

  // A quoted number, a word in place of a boolean and a fraction for a cent amount are all
  // refused; 4.99 is not cut to 4. In the first row the valid product p1 does not save the list.
  const char* broken[] = {
      R"([{"id":"p1"},{"id":"p2","slots":"16"}])",
      R"([{"id":"p1","availability":{"orderable":"yes"}}])",
      R"([{"id":"p1","setup_fee_cents":4.99}])",
  };
  for (const char* text : broken) EXPECT_FALSE(json::decode<std::vector<StoreProduct>>(text)) << text;
  // A redirect must be an object; a bare URL fails the whole result even though "created" is
  // valid.
  EXPECT_FALSE(json::decode<CheckoutResult>(R"({"created":true,"stripe":"https://pay.example"})"));
}

}  // namespace
}  // namespace tavonix::models
