// Design sizes are in twips; 15 twips make one Qt logical pixel.
#pragma once

#include <QFont>
#include <QRect>
#include <cmath>

#include "form_types.h"

namespace harrowgate {

inline constexpr int kTwipsPerPixel = 15;

inline int Px(int twips) {
    return static_cast<int>(std::lround(twips / double(kTwipsPerPixel)));
}
inline int Twips(int pixels) {
    return pixels * kTwipsPerPixel;
}
inline QRect PxRect(const TwipsRect& place) {
    return {Px(place.left), Px(place.top), Px(place.width), Px(place.height)};
}

// The controls were sized for the classic 8-point dialog font; the system's family at that size
// keeps captions inside them.
inline QFont DesignFont(QFont font) {
    font.setPixelSize(11);
    return font;
}

}  // namespace harrowgate
