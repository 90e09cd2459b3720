/*
 * Fetches platform status, announcements, game data, downloads and reviews, and lets a customer
 * write or delete their own review. Most answers arrive inside a one-member envelope, which is
 * decoded through its recordOf specialisation and then emptied into the return value. Models that
 * are the whole answer are decoded directly. Numbers that end up in a query string are forced into
 * a range first, with a different ceiling for each endpoint.
 */
#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "api/customer_client.hpp"
#include "api/query_bounds.hpp"

namespace tavonix::api {
namespace {

struct PlatformEnvelope {
  models::PlatformStatus Platform;
};

// A json::List can be unset, which is why code that walks one tests it first. The list methods
// here hand it on unchecked, so an unset list reaches the caller as a success and has to be tested
// there before it is dereferenced.
struct AnnouncementsEnvelope {
  json::List<models::Announcement> Announcements;
};

struct GamesEnvelope {
  json::List<models::GameMetadata> Games;
};

struct DownloadsEnvelope {
  models::TavonixDownloadAvailability Downloads;
};

struct ReviewsEnvelope {
  json::List<models::Review> Reviews;
};

struct ReviewSummaryEnvelope {
  models::ReviewSummary Summary;
};

// The optional lets a successful answer carry no review, which keeps that case apart from a failed
// request.
struct MyReviewEnvelope {
  std::optional<models::Review> Review;
};

}  // namespace
}  // namespace tavonix::api

namespace tavonix::json {

template <>
inline const auto recordOf<api::PlatformEnvelope> =
    record<api::PlatformEnvelope>("platformEnvelope", field("platform", &api::PlatformEnvelope::Platform));

template <>
inline const auto recordOf<api::AnnouncementsEnvelope> = record<api::AnnouncementsEnvelope>(
    "announcementsEnvelope", field("announcements", &api::AnnouncementsEnvelope::Announcements));

template <>
inline const auto recordOf<api::GamesEnvelope> =
    record<api::GamesEnvelope>("gamesEnvelope", field("games", &api::GamesEnvelope::Games));

template <>
inline const auto recordOf<api::DownloadsEnvelope> = record<api::DownloadsEnvelope>(
    "downloadsEnvelope", field("downloads", &api::DownloadsEnvelope::Downloads));

template <>
inline const auto recordOf<api::ReviewsEnvelope> =
    record<api::ReviewsEnvelope>("reviewsEnvelope", field("reviews", &api::ReviewsEnvelope::Reviews));

template <>
inline const auto recordOf<api::ReviewSummaryEnvelope> = record<api::ReviewSummaryEnvelope>(
    "reviewSummaryEnvelope", field("summary", &api::ReviewSummaryEnvelope::Summary));

template <>
inline const auto recordOf<api::MyReviewEnvelope> =
    record<api::MyReviewEnvelope>("myReviewEnvelope", field("review", &api::MyReviewEnvelope::Review));

}  // namespace tavonix::json

namespace tavonix::api {

// The public operations pass no token, so no Authorization header is sent.
Result<models::PlatformStatus> CustomerClient::PlatformStatus(const Context& ctx) const {
  auto answer = getJSON<PlatformEnvelope>(ctx, url("/api/v1/platform/status"), {});
  if (!answer) return failWrapped("platform status request", answer.error());
  return std::move(answer->Platform);
}

Result<models::PlatformStatusHistory> CustomerClient::PlatformStatusHistory(const Context& ctx,
                                                                            std::int64_t hours) const {
  // Zero and negative hours mean the default day, not the lowest bound, so boundedParam would not
  // do here: it would turn 0 into 1. With this line -5 and 0 become 24, 1 stays 1, and 500 becomes
  // 168. The explicit template argument is needed because hours is 64-bit and the literal is an
  // int, which std::min cannot deduce to one type.
  const std::int64_t window = hours <= 0 ? 24 : std::min<std::int64_t>(hours, 168);
  // The history model matches the whole answer, so there is no envelope to unpack and the result
  // is returned as it is.
  auto history = getJSON<models::PlatformStatusHistory>(
      ctx, url("/api/v1/platform/status/history", {{"hours", std::to_string(window)}}), {});
  if (!history) return failWrapped("platform status history request", history.error());
  return history;
}

Result<json::List<models::Announcement>> CustomerClient::Announcements(const Context& ctx,
                                                                       std::int64_t limit) const {
  auto answer = getJSON<AnnouncementsEnvelope>(
      ctx, url("/api/v1/announcements", {{"limit", boundedParam(limit, 1, 200)}}), {});
  if (!answer) return failWrapped("announcements request", answer.error());
  return std::move(answer->Announcements);
}

Result<json::List<models::GameMetadata>> CustomerClient::Games(const Context& ctx, std::int64_t limit) const {
  // The ceiling is 500 here, against 200 for announcements and 100 for reviews, so a limit of 300
  // is sent unchanged by this method but cut by the other two.
  auto answer =
      getJSON<GamesEnvelope>(ctx, url("/api/v1/games", {{"limit", boundedParam(limit, 1, 500)}}), {});
  if (!answer) return failWrapped("games metadata request", answer.error());
  return std::move(answer->Games);
}

Result<models::PublicGameCatalog> CustomerClient::PublicGameCatalog(const Context& ctx) const {
  auto catalog = getJSON<models::PublicGameCatalog>(ctx, url("/api/v1/game-catalog"), {});
  if (!catalog) return failWrapped("public game catalog request", catalog.error());
  return catalog;
}

Result<models::TavonixDownloadAvailability> CustomerClient::TavonixDownloads(const Context& ctx) const {
  auto answer = getJSON<DownloadsEnvelope>(ctx, url("/api/v1/downloads/tavonix"), {});
  if (!answer) return failWrapped("tavonix downloads availability request", answer.error());
  return std::move(answer->Downloads);
}

Result<json::List<models::Review>> CustomerClient::Reviews(const Context& ctx, std::int64_t limit) const {
  auto answer =
      getJSON<ReviewsEnvelope>(ctx, url("/api/v1/reviews", {{"limit", boundedParam(limit, 1, 100)}}), {});
  if (!answer) return failWrapped("reviews", answer.error());
  return std::move(answer->Reviews);
}

Result<models::ReviewSummary> CustomerClient::ReviewSummary(const Context& ctx) const {
  auto answer = getJSON<ReviewSummaryEnvelope>(ctx, url("/api/v1/reviews/summary"), {});
  if (!answer) return failWrapped("review summary", answer.error());
  return std::move(answer->Summary);
}

// The result has two layers. An error in the outer Result means the request failed, while a
// success holding an empty optional means the answer carried no review. Callers must check both
// before reading the review.
Result<std::optional<models::Review>> CustomerClient::MyReview(const Context& ctx,
                                                               std::string_view token) const {
  auto answer = getJSON<MyReviewEnvelope>(ctx, url("/api/v1/reviews/me"), token);
  if (!answer) return failWrapped("my review", answer.error());
  // Moving the optional keeps its empty state, so no separate branch is needed for a missing
  // review.
  return std::move(answer->Review);
}

Result<models::ReviewSubmission> CustomerClient::SubmitReview(const Context& ctx, std::string_view token,
                                                              std::string_view authorName,
                                                              std::int64_t rating, std::string_view title,
                                                              std::string_view body) const {
  // Rating and texts are sent as given, without the clamping used for list limits. The reply is a
  // ReviewSubmission, not the envelope that MyReview decodes, although both use the same path.
  auto submission = sendJSONDecode<models::ReviewSubmission>(
      ctx, Method::Post, url("/api/v1/reviews/me"), token,
      Body{{"author_name", authorName}, {"body", body}, {"rating", rating}, {"title", title}});
  if (!submission) return failWrapped("submit review", submission.error());
  return submission;
}

// Errors come back without a prefix.
Status CustomerClient::DeleteMyReview(const Context& ctx, std::string_view token) const {
  return sendJSON(ctx, Method::Delete, url("/api/v1/reviews/me"), token);
}

}  // namespace tavonix::api
