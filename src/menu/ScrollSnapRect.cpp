/*
 * Makes a scroll view come to rest on whole pages. Start measures the view, lays out the pages,
 * jumps to the stored page and then listens for drags. Beginning a drag cancels a running glide;
 * ending one picks a page from the drag's speed and distance, and Update moves the content there
 * frame by frame. These steps share _pagePositions, the content position that shows each page;
 * while it is empty, page moves do nothing. The optional page icons follow whichever page is
 * nearest during drags and glides.
 */
#include "menu/ScrollSnapRect.h"

#include <algorithm>
#include <cmath>

#include "platform/io/Log.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace {

float DistanceSquared(hb::Vec2 a, hb::Vec2 b) {
  const hb::Vec2 d = a - b;
  return d.x * d.x + d.y * d.y;
}

// The snap's glide slows as it nears its page, but never below this many pages a second, so it
// comes to rest within a fraction of a second from anywhere.
constexpr float kSnapFloorPagesPerSecond = 2;

}  // namespace

// Returns content positions, not page positions, centred on zero. For a view of 300 and three
// pages the offsets are -300, 0 and 300, so the content sits at x = 300, 0, -300 when horizontal
// and at y = -300, 0, 300 when vertical.
std::vector<hb::Vec2> ScrollSnapRect::PagePositions(float viewSize, int pageCount, bool horizontal) {
  const int s = static_cast<int>(viewSize);
  const int c = s * pageCount;
  std::vector<hb::Vec2> positions;
  for (int i = 0; i < pageCount; ++i) {
    // NOLINTNEXTLINE(bugprone-integer-division): pages sit on whole pixels
    const float offset = static_cast<float>(i * s - c / 2 + s / 2);
    positions.push_back(horizontal ? hb::Vec2{-offset, 0} : hb::Vec2{0, offset});
  }
  return positions;
}

// A drag counts as a swipe only when it is both quick and strictly between the two distances. With
// limits of 0.3 s, 100 and 300, a 0.2 s drag of d = 150 from page 1 gives page 2, while d = 350
// falls back to the nearest page. The result may lie one past either end; LerpToPage clamps it.
int ScrollSnapRect::PageAfterSwipe(float seconds, float d, int currentPage, int nearestPage, float thresholdTime,
                                   int thresholdDistance, int maxLimit) {
  const float distance = std::abs(d);
  if (seconds < thresholdTime && static_cast<float>(thresholdDistance) < distance &&
      distance < static_cast<float>(maxLimit))
    return d > 0 ? currentPage + 1 : currentPage - 1;
  return nearestPage;
}

void ScrollSnapRect::Start() {
  _scrollRectComponent = GetComponent<hb::ScrollRect>();
  _scrollRectRect = GetComponent<hb::RectTransform>();
  if (!_scrollRectComponent || !_scrollRectRect) return;
  _container = _scrollRectComponent->Content();
  _pageCount = _container ? _container->GetGameObject().ChildCount() : 0;

  const bool h = _scrollRectComponent->Horizontal(), v = _scrollRectComponent->Vertical();
  if (h == v) hb::Log::Info("Confusing setting of horizontal/vertical direction. Default set to horizontal.");
  // Only a purely vertical view gives false; both directions or neither count as horizontal.
  _horizontal = h || !v;

  _lerp = false;
  // The stored preference replaces whatever startingPage held; SetPage clamps a value outside the
  // pages.
  startingPage = hb::PlayerPrefs::GetInt("SHOE_VALUE", 0);
  SetPagePositions();
  // Must follow SetPagePositions, which fills the positions it reads, and precede
  // InitPageSelection, which marks _currentPage.
  SetPage(startingPage);
  InitPageSelection();

  beginToken_ =
      _scrollRectComponent->OnBeginDragEvent().Subscribe([this](const hb::PointerEventData& e) { OnBeginDrag(e); });
  dragToken_ = _scrollRectComponent->OnDragEvent().Subscribe([this](const hb::PointerEventData& e) { OnDrag(e); });
  endToken_ = _scrollRectComponent->OnEndDragEvent().Subscribe([this](const hb::PointerEventData& e) { OnEndDrag(e); });
}

void ScrollSnapRect::SetPagePositions() {
  if (!_container) return;
  // The rectangle's own size: its size delta is only that when its anchors meet.
  const hb::Rect view = _scrollRectRect->LocalRect();
  const int s = static_cast<int>(_horizontal ? view.width : view.height);
  const int c = s * _pageCount;
  // One page's length in whole pixels serves twice: as the upper distance of a swipe and as the
  // page unit of the glide's minimum speed in Update.
  _fastSwipeThresholdMaxLimit = s;
  _container->SetSizeDelta(_horizontal ? hb::Vec2{static_cast<float>(c), 0} : hb::Vec2{0, static_cast<float>(c)});
  const float half = static_cast<float>(c / 2);  // NOLINT(bugprone-integer-division): a whole pixel, as the pages are
  _container->SetAnchoredPosition(_horizontal ? hb::Vec2{half, 0} : hb::Vec2{0, half});
  _pagePositions = PagePositions(static_cast<float>(s), _pageCount, _horizontal);
  for (int i = 0; i < _pageCount; ++i)
    if (auto* page = _container->GetGameObject().GetChild(i)->GetComponent<hb::RectTransform>()) {
      const hb::Vec2 p = _pagePositions[static_cast<std::size_t>(i)];
      // A page sits at the negative of its content position, so moving the content to p cancels
      // the page's own offset.
      page->SetAnchoredPosition({-p.x, -p.y});
    }
}

// The inner max keeps the upper bound at 0 when there are no pages, since std::clamp needs its
// bounds in order.
int ScrollSnapRect::Clamp(int page) const { return std::clamp(page, 0, std::max(0, _pageCount - 1)); }

hb::Vec2 ScrollSnapRect::ContentPosition() const { return _container ? _container->AnchoredPosition() : hb::Vec2{}; }

void ScrollSnapRect::SetPage(int aPageIndex) {
  if (_pagePositions.empty()) return;
  aPageIndex = Clamp(aPageIndex);
  _container->SetAnchoredPosition(_pagePositions[static_cast<std::size_t>(aPageIndex)]);
  _currentPage = aPageIndex;
}

void ScrollSnapRect::LerpToPage(int aPageIndex) {
  if (_pagePositions.empty()) return;
  aPageIndex = Clamp(aPageIndex);
  _lerpTo = _pagePositions[static_cast<std::size_t>(aPageIndex)];
  _lerp = true;
  // The current page changes when the glide starts, not when it arrives, so a swipe made during
  // the glide counts from its target.
  _currentPage = aPageIndex;
  // The snap moves the content from here on: the scroll view's inertia would pull it elsewhere.
  if (_scrollRectComponent) _scrollRectComponent->StopMovement();
}

// On a tie the lower index wins, because a later page must be strictly closer.
int ScrollSnapRect::GetNearestPage() const {
  if (_pagePositions.empty()) return _currentPage;
  const hb::Vec2 at = ContentPosition();
  int nearest = 0;
  for (int i = 1; i < static_cast<int>(_pagePositions.size()); ++i)
    if (DistanceSquared(_pagePositions[static_cast<std::size_t>(i)], at) <
        DistanceSquared(_pagePositions[static_cast<std::size_t>(nearest)], at))
      nearest = i;
  return nearest;
}

void ScrollSnapRect::Update() {
  if (!_lerp || !_container) return;
  const float dt = hb::Time::DeltaTime();
  // Capped at 1 so that a long frame lands on the target instead of overshooting it.
  const float t = std::min(decelerationRate * dt, 1.0f);
  const hb::Vec2 from = ContentPosition();
  hb::Vec2 to = from + (_lerpTo - from) * t;
  const float left = std::sqrt(DistanceSquared(from, _lerpTo));
  const float floor = kSnapFloorPagesPerSecond * static_cast<float>(_fastSwipeThresholdMaxLimit) * dt;
  // With pages of 300 and a frame of 1/60 s the floor is 10. If 30 are left and the eased step is
  // only 5, the content moves 10; with 8 left it lands on the target. The division is reached only
  // when left exceeds the floor, so left is not zero there.
  if (std::sqrt(DistanceSquared(from, to)) < floor)
    to = left <= floor ? _lerpTo : from + (_lerpTo - from) * (floor / left);
  _container->SetAnchoredPosition(to);
  // 0.25 is a squared distance: within half a unit the content is placed exactly and the glide
  // ends.
  if (DistanceSquared(ContentPosition(), _lerpTo) < 0.25f) {
    _container->SetAnchoredPosition(_lerpTo);
    _lerp = false;
    if (_scrollRectComponent) _scrollRectComponent->SetVelocity({});
  }
  if (_showPageSelection) SetPageSelection(GetNearestPage());
}

void ScrollSnapRect::OnBeginDrag(const hb::PointerEventData&) {
  // Cleared so that the first OnDrag records the start of this drag.
  _dragging = false;
  _lerp = false;
}

void ScrollSnapRect::OnDrag(const hb::PointerEventData&) {
  if (!_dragging) {
    _dragging = true;
    _timeStamp = hb::Time::UnscaledNow();
    _startPosition = ContentPosition();
  } else if (_showPageSelection) {
    SetPageSelection(GetNearestPage());
  }
}

void ScrollSnapRect::OnEndDrag(const hb::PointerEventData&) {
  const hb::Vec2 at = ContentPosition();
  // Positive d means towards a higher page: the content's x falls as pages advance, while its y
  // rises, hence the flipped sign.
  const float d = _horizontal ? _startPosition.x - at.x : -(_startPosition.y - at.y);
  const auto seconds = static_cast<float>(hb::Time::UnscaledNow() - _timeStamp);
  LerpToPage(PageAfterSwipe(seconds, d, _currentPage, GetNearestPage(), fastSwipeThresholdTime,
                            fastSwipeThresholdDistance, _fastSwipeThresholdMaxLimit));
  _dragging = false;
}

void ScrollSnapRect::InitPageSelection() {
  _showPageSelection = unselectedPage && selectedPage;
  if (!_showPageSelection) return;
  // Icons are matched to pages by index, so their counts must agree.
  if (pageSelectionIcons && pageSelectionIcons->ChildCount() == _pageCount) {
    _previousPageSelectionIndex = -1;
    _pageSelectionImages.clear();
    for (int i = 0; i < _pageCount; ++i) {
      auto* image = pageSelectionIcons->GetChild(i)->GetComponent<hb::Image>();
      if (!image)
        hb::Log::Warning("Page selection icon at position " + std::to_string(i) + " is missing Image component");
      // A missing image is still added as an empty entry, so later icons keep the index of their
      // page.
      _pageSelectionImages.emplace_back(image);
    }
    // The page it opens on is marked from the start, and every other icon is not.
    for (int i = 0; i < _pageCount; ++i)
      if (hb::Image* image = _pageSelectionImages[static_cast<std::size_t>(i)].Get())
        image->SetSprite(i == _currentPage ? selectedPage : unselectedPage);
    _previousPageSelectionIndex = _currentPage;
  } else {
    _showPageSelection = false;
    hb::Log::Warning("Different count of pages and selection icons - will not show page selection");
  }
}

void ScrollSnapRect::SetPageSelection(int aPageIndex) {
  // Drags and glides call this repeatedly; sprites change only when the nearest page does.
  if (_previousPageSelectionIndex == aPageIndex) return;
  // An icon without an image has an empty entry; it is skipped rather than set. The icons keep
  // the size they were laid out with, whatever the natural sizes of the two sprites.
  auto icon = [this](int i) -> hb::Image* {
    return i >= 0 && i < static_cast<int>(_pageSelectionImages.size())
               ? _pageSelectionImages[static_cast<std::size_t>(i)].Get()
               : nullptr;
  };
  if (hb::Image* previous = icon(_previousPageSelectionIndex)) previous->SetSprite(unselectedPage);
  if (hb::Image* current = icon(aPageIndex)) current->SetSprite(selectedPage);
  _previousPageSelectionIndex = aPageIndex;
}
