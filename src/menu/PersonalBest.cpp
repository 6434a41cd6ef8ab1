/*
 * Merges an ended run into a song's record field by field, and keeps score and share in the
 * preferences; the stars come in from the caller and are not stored here.
 */
#include "menu/PersonalBest.h"

#include <algorithm>
#include <cmath>

#include "platform/io/PlayerPrefs.h"

float PersonalBest::ShareOf(const Run& run) {
  if (run.columns <= 0) return 0;
  return std::clamp(static_cast<float>(run.landings) / static_cast<float>(run.columns), 0.0f, 1.0f);
}

int PersonalBest::StarsFor(const Run& run) {
  if (!run.won) return 0;
  const float share = ShareOf(run);
  if (share >= kThreeStarShare) return 3;  // n / n is exactly 1
  // 19 landings of 20 columns divide to the same float as 0.95f and earn two stars; 18 of 20 give
  // 0.9 and one.
  if (share >= kTwoStarShare) return 2;
  return 1;
}

PersonalBest PersonalBest::After(const Run& run) const {
  PersonalBest next = *this;
  next.played = true;
  next.score = std::max(score, run.score);
  next.share = std::max(share, ShareOf(run));
  next.stars = std::max(stars, StarsFor(run));
  return next;
}

PersonalBest PersonalBest::Load(const std::string& name, int star) {
  PersonalBest best;
  // The score key alone marks a song as played, so a stored score of 0 still counts as a record.
  best.played = hb::PlayerPrefs::HasKey(ScoreKey(name));
  best.score = std::max(0, hb::PlayerPrefs::GetInt(ScoreKey(name), 0));
  const float share = hb::PlayerPrefs::GetFloat(ShareKey(name), 0);
  // A damaged store must not show a share outside 0..1.
  best.share = std::isnan(share) ? 0.0f : std::clamp(share, 0.0f, 1.0f);
  best.stars = std::clamp(star, 0, 3);
  return best;
}

void PersonalBest::Store(const std::string& name) const {
  hb::PlayerPrefs::SetInt(ScoreKey(name), score);
  hb::PlayerPrefs::SetFloat(ShareKey(name), share);
}
