/*
 * Describes announcements, the platform's current status and its status history, each with a JSON
 * table. PlatformStatus and PlatformStatusHistory are containers: the first lists components, the
 * second keeps two lists of history entries along with the period they cover. Severities, states
 * and times are all held as strings, so unknown values pass through and it is up to the reader to
 * interpret them.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/json/record.hpp"

namespace tavonix::models {

// Image and target URLs are passed on as sent, without normalising.
struct Announcement {
  std::string ID;
  std::string Type;
  // The optional texts and links can be absent independently of each other, so a view must cope
  // with, say, a Body without a Summary.
  std::optional<std::string> Category;
  std::string Title;
  std::optional<std::string> Summary;
  std::optional<std::string> Body;
  std::optional<std::string> ImageURL;
  std::optional<std::string> TargetURL;
  std::string Priority;
  std::string Status;
  // StartsAt and EndsAt may each be missing, leaving that side of the period open as far as this
  // type can tell. Nothing here checks that the start comes before the end.
  std::optional<std::string> StartsAt;
  std::optional<std::string> EndsAt;
  std::optional<std::string> PublishedAt;
  std::string CreatedAt;
  std::string UpdatedAt;
};

struct PlatformComponent {
  std::string Code;
  std::string Name;
  // Free text with no enumeration behind it, so code that switches on it needs a branch for values
  // it does not know.
  std::string Status;
  std::string Message;
  std::string UpdatedAt;
};

struct PlatformStatus {
  // Not computed from Components: changing a component's status does not alter the overall one.
  std::string Overall;
  std::string Message;
  json::List<PlatformComponent> Components;
  std::string UpdatedAt;
};

// Has the same first four members as PlatformComponent but a RecordedAt time instead of UpdatedAt.
// They are separate types with no conversion between them, so a field added to one is not added to
// the other.
struct PlatformStatusHistoryEntry {
  std::string Code;
  std::string Name;
  std::string Status;
  std::string Message;
  std::string RecordedAt;
};

struct PlatformStatusHistory {
  // Baseline and History share an element type, so swapping them by mistake compiles; keep the
  // names in the JSON table matched to the right list.
  json::List<PlatformStatusHistoryEntry> Baseline;
  json::List<PlatformStatusHistoryEntry> History;
  // A single number beside two lists, and this type does not say or enforce which of them it
  // counts.
  std::int64_t Count = 0;
  std::string From;
  std::string To;
  // Stored next to From and To without being derived from them, so changing the period means
  // setting all three.
  std::int64_t Hours = 0;
};

}  // namespace tavonix::models

namespace tavonix::json {

// Optional members here carry no omitWhenAbsent marker, so they follow the default handling of
// field for an absent value.
template <>
inline const auto recordOf<models::Announcement> = record<models::Announcement>(
    "Announcement", field("id", &models::Announcement::ID), field("type", &models::Announcement::Type),
    field("category", &models::Announcement::Category), field("title", &models::Announcement::Title),
    field("summary", &models::Announcement::Summary), field("body", &models::Announcement::Body),
    field("image_url", &models::Announcement::ImageURL),
    field("target_url", &models::Announcement::TargetURL), field("priority", &models::Announcement::Priority),
    field("status", &models::Announcement::Status), field("starts_at", &models::Announcement::StartsAt),
    field("ends_at", &models::Announcement::EndsAt),
    field("published_at", &models::Announcement::PublishedAt),
    field("created_at", &models::Announcement::CreatedAt),
    field("updated_at", &models::Announcement::UpdatedAt));

template <>
inline const auto recordOf<models::PlatformComponent> = record<models::PlatformComponent>(
    "PlatformComponent", field("code", &models::PlatformComponent::Code),
    field("name", &models::PlatformComponent::Name), field("status", &models::PlatformComponent::Status),
    field("message", &models::PlatformComponent::Message),
    field("updated_at", &models::PlatformComponent::UpdatedAt));

template <>
inline const auto recordOf<models::PlatformStatus> =
    record<models::PlatformStatus>("PlatformStatus", field("overall", &models::PlatformStatus::Overall),
                                   field("message", &models::PlatformStatus::Message),
                                   field("components", &models::PlatformStatus::Components),
                                   field("updated_at", &models::PlatformStatus::UpdatedAt));

// The time key is "recorded_at", where a current component uses "updated_at"; copying that table
// here would bind the wrong name.
template <>
inline const auto recordOf<models::PlatformStatusHistoryEntry> = record<models::PlatformStatusHistoryEntry>(
    "PlatformStatusHistoryEntry", field("code", &models::PlatformStatusHistoryEntry::Code),
    field("name", &models::PlatformStatusHistoryEntry::Name),
    field("status", &models::PlatformStatusHistoryEntry::Status),
    field("message", &models::PlatformStatusHistoryEntry::Message),
    field("recorded_at", &models::PlatformStatusHistoryEntry::RecordedAt));

// "from" and "to" both map to strings, so exchanging their pointers would compile and quietly
// reverse the period.
template <>
inline const auto recordOf<models::PlatformStatusHistory> = record<models::PlatformStatusHistory>(
    "PlatformStatusHistory", field("baseline", &models::PlatformStatusHistory::Baseline),
    field("history", &models::PlatformStatusHistory::History),
    field("count", &models::PlatformStatusHistory::Count),
    field("from", &models::PlatformStatusHistory::From), field("to", &models::PlatformStatusHistory::To),
    field("hours", &models::PlatformStatusHistory::Hours));

}  // namespace tavonix::json
