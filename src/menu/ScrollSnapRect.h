// Turns a scroll view into a row (or column) of equal pages that always comes to rest on one page:
// a short fast swipe moves one page on, anything else snaps to the nearest page. Optional
// indicator icons (one child of pageSelectionIcons per page) mark the current page. The main game's
// shoe picker is one: it opens on the page stored under "SHOE_VALUE".
//
// Sits next to the engine's ScrollRect, whose drag events it follows.
#pragma once

#include <memory>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Math.h"
#include "platform/scene/Object.h"

namespace hb {
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
class Sprite;
struct PointerEventData;
}  // namespace hb

class ScrollSnapRect : public hb::Component {
 public:
  int startingPage = 0;
  float fastSwipeThresholdTime = 0.3f;
  int fastSwipeThresholdDistance = 100;
  float decelerationRate = 10;
  std::shared_ptr<hb::Sprite> unselectedPage;
  std::shared_ptr<hb::Sprite> selectedPage;
  hb::Ref<hb::GameObject> pageSelectionIcons;
  bool checkFirtSpa = true;

  int GetNearestPage() const;
  void SetPage(int aPageIndex);
  void LerpToPage(int aPageIndex);
  void NextScreen() { LerpToPage(_currentPage + 1); }
  void PreviousScreen() { LerpToPage(_currentPage - 1); }

  void OnBeginDrag(const hb::PointerEventData& data);
  void OnDrag(const hb::PointerEventData& data);
  void OnEndDrag(const hb::PointerEventData& data);

  void Start() override;
  void Update() override;

  // The page a drag of d (positive: towards later pages) that took `seconds` ends on.
  static int PageAfterSwipe(float seconds, float d, int currentPage, int nearestPage, float thresholdTime,
                            int thresholdDistance, int maxLimit);
  // The content position of each page for a view of `viewSize` (cut to whole units) and n pages.
  static std::vector<hb::Vec2> PagePositions(float viewSize, int pageCount, bool horizontal);

  int CurrentPage() const { return _currentPage; }
  int PageCount() const { return _pageCount; }
  bool Lerping() const { return _lerp; }
  int SelectedIcon() const { return _previousPageSelectionIndex; }
  bool ShowsPageSelection() const { return _showPageSelection; }

 private:
  void SetPagePositions();
  void InitPageSelection();
  void SetPageSelection(int aPageIndex);
  int Clamp(int page) const;
  hb::Vec2 ContentPosition() const;

  int _fastSwipeThresholdMaxLimit = 0;
  hb::Ref<hb::ScrollRect> _scrollRectComponent;
  hb::Ref<hb::RectTransform> _scrollRectRect;
  hb::Ref<hb::RectTransform> _container;
  bool _horizontal = true;
  int _pageCount = 0;
  int _currentPage = 0;
  bool _lerp = false;
  hb::Vec2 _lerpTo;
  std::vector<hb::Vec2> _pagePositions;
  bool _dragging = false;
  double _timeStamp = 0;
  hb::Vec2 _startPosition;
  bool _showPageSelection = false;
  int _previousPageSelectionIndex = -1;
  std::vector<hb::Ref<hb::Image>> _pageSelectionImages;
  hb::EventToken beginToken_, dragToken_, endToken_;
};
