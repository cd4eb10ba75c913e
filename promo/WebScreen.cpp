#include "promo/WebScreen.h"

#include "engine/Director.h"
#include "engine/Node.h"
#include "game/GameState.h"

WebScreen WebScreen::current(const Navigation& nav) {
    WebScreen s;
    s.visible = eng::Director::getInstance()->getVisibleSize();
    s.landscape = nav.deviceOrientation == Navigation::kLandscape;
    s.sx = s.visible.width / (s.landscape ? 1024.0f : 768.0f);
    s.sy = s.visible.height / (s.landscape ? 768.0f : 1024.0f);
    s.smin = s.sx > s.sy ? s.sy : s.sx;
    return s;
}

void WebScreen::cover(eng::Node& picture) const {
    eng::Size size = picture.getContentSize();
    if (size.width <= 0 || size.height <= 0) return;
    picture.setScale(visible.width / size.width, visible.height / size.height);
}
