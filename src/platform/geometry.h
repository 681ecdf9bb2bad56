#pragma once

namespace platform {

struct Point {
  double x = 0;
  double y = 0;
};

struct Rect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

// NSPointInRect: the lower and left edges are inside, the upper and right edges are not.
inline bool pointInRect(Point p, Rect r) {
  return p.x >= r.x && p.y >= r.y && p.x < r.x + r.width && p.y < r.y + r.height;
}

}  // namespace platform
