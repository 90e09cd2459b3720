/*
 * Represents customer reviews, their totals and the answer to submitting one, with JSON tables for
 * each. The submission nests a complete Review, so the review table serves both uses. Five members
 * of a review are optional and marked omitWhenAbsent, which keeps a missing value from turning up
 * as a key in the output.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/json/record.hpp"
#include "core/json/value.hpp"

namespace tavonix::models {

// The moderation members are not written at all when the platform left them out.
struct Review {
  std::string ID;
  std::string AuthorName;
  // No range is enforced here; a value outside the expected scale is stored like any other.
  std::int64_t Rating = 0;
  std::string Title;
  std::string Body;
  bool VerifiedCustomer = false;
  // Nullopt and an empty string differ: the first leaves the key out, the second is a value that
  // was given.
  std::optional<std::string> Status;
  std::optional<std::string> ModerationNote;
  std::optional<std::string> PublishedAt;
  std::optional<std::string> CreatedAt;
  std::optional<std::string> UpdatedAt;
};

struct ReviewSummary {
  json::Value AverageRating;  // a number or null, passed on as received
  std::int64_t Count = 0;
  std::int64_t VerifiedCount = 0;
};

struct ReviewSubmission {
  // The type is qualified because the member has the same name and hides it inside this struct; an
  // unqualified "Review Review" would change the meaning of the name and be ill-formed.
  models::Review Review;
  bool ModerationRequired = false;
};

}  // namespace tavonix::models

namespace tavonix::json {

// Each optional member needs omitWhenAbsent on its own field; the marker applies per entry, not to
// the whole record.
template <>
inline const auto recordOf<models::Review> = record<models::Review>(
    "Review", field("id", &models::Review::ID), field("author_name", &models::Review::AuthorName),
    field("rating", &models::Review::Rating), field("title", &models::Review::Title),
    field("body", &models::Review::Body), field("verified_customer", &models::Review::VerifiedCustomer),
    field("status", &models::Review::Status, omitWhenAbsent),
    field("moderation_note", &models::Review::ModerationNote, omitWhenAbsent),
    field("published_at", &models::Review::PublishedAt, omitWhenAbsent),
    field("created_at", &models::Review::CreatedAt, omitWhenAbsent),
    field("updated_at", &models::Review::UpdatedAt, omitWhenAbsent));

template <>
inline const auto recordOf<models::ReviewSummary> = record<models::ReviewSummary>(
    "ReviewSummary", field("average_rating", &models::ReviewSummary::AverageRating),
    field("count", &models::ReviewSummary::Count),
    field("verified_count", &models::ReviewSummary::VerifiedCount));

template <>
inline const auto recordOf<models::ReviewSubmission> = record<models::ReviewSubmission>(
    "ReviewSubmission", field("review", &models::ReviewSubmission::Review),
    field("moderation_required", &models::ReviewSubmission::ModerationRequired));

}  // namespace tavonix::json
