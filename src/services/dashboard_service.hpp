#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "api/customer_client.hpp"
#include "core/error.hpp"
#include "core/json/record.hpp"
#include "models/dashboard.hpp"
#include "models/reviews.hpp"
#include "models/status.hpp"
#include "services/preamble.hpp"

namespace tavonix::services {

// The bound service behind the home overview and the platform pages. It
// keeps nothing between calls; overlapping calls need no coordination.
class DashboardService {
 public:
  DashboardService(TokenSource tokenForAPI, api::CustomerClient customer);

  // Everything the overview shows, read under one 25-second deadline: the
  // six lists and records at once, then every server's detail and connection
  // at once. Fails only for the token, the server, game, announcement and
  // friend lists and the own presence; a failed billing overview or server
  // read leaves those members null.
  Result<models::DashboardData> Load() const;

  // Public reads.
  Result<models::PlatformStatus> PlatformStatus() const;
  // Hours of 0 or less ask for 24, above 168 for 168.
  Result<models::PlatformStatusHistory> PlatformStatusHistory(std::int64_t hours) const;
  Result<json::List<models::Announcement>> Announcements() const;
  Result<json::List<models::Review>> Reviews() const;
  Result<models::ReviewSummary> ReviewSummary() const;

  // The user's own review; nullopt when there is none.
  Result<std::optional<models::Review>> MyReview() const;
  // The rating must be 1 to 5 (REVIEW_RATING_INVALID), then the trimmed
  // texts non-empty (REVIEW_FIELDS_REQUIRED); the trimmed texts are sent.
  Result<models::ReviewSubmission> SubmitReview(const std::string& authorName, std::int64_t rating,
                                                const std::string& title, const std::string& body) const;
  Status DeleteMyReview() const;

 private:
  TokenSource tokenForAPI_;
  api::CustomerClient customer_;
};

}  // namespace tavonix::services
